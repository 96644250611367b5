// What kevra-find does with a drawing: read it as the window does, run the search pass, and draw
// the view the window would show after fitting the drawing to its size.
#pragma once

#include <memory>
#include <string>

#include "graphics/canvas.h"
#include "model/jgdata.h"

namespace kevra::tools {

// A drawing read from path (an exchange file, or a Jw_cad drawing or part file, by its first
// bytes), with the attribute tables and the text-variable context set up as at the window's
// start-up. Null when the file cannot be read; why then says why.
std::unique_ptr<TJGdata> LoadDrawing(const std::u16string& path, std::string* why = nullptr);

// "error: cannot read PATH" and the reason when there is one, with a line end.
std::string CannotRead(const std::u16string& path, const std::string& why);

// Sets the search state as the search command does: the keyword normalised, the exact-match
// switch, drawing on or off. With wildcard the keyword is a wildcard pattern (TWildcard).
void SetSearch(TJGdata& d, std::u16string_view keyword, bool exact, bool draw,
               bool wildcard = false);

// The hits of the keyword set by SetSearch, counted without drawing; b_out1 and b_out2 hold the
// counts afterwards, as after a pass of the window.
void CountHits(TJGdata& d);

// Fits the drawing extent to a width × height view, then draws as the window's redraw does:
// background, frame and origin mark, the drawing pass (which counts), and the hit marks when
// mark is set. The search state must have been set. Returns the view it drew.
TView DrawFittedView(TJGdata& d, Canvas& c, int width, int height, bool mark);

// The three report lines of the search command for the counts of the last pass, UTF-8, LF.
std::string ReportText(const TJGdata& d);

// A canvas that draws nothing: the search pass without drawing still sets the brush style.
class NullCanvas final : public Canvas {
  public:
    void SetPenColor(TColor color) override { pen_ = color; }
    void SetPenWidth(int32_t) override {}
    void SetPenStyle(PenStyle) override {}
    void SetPenMode(PenMode) override {}
    TColor PenColor() const override { return pen_; }
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(BrushStyle) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, TColor) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void Polyline(const TPixPoint*, int32_t) override {}
    void Polygon(const TPixPoint*, int32_t) override {}
    void SetFont(const FontDesc&) override {}
    void SetFontColor(TColor) override {}
    void PutText(int32_t, int32_t, std::u16string_view) override {}
    TextExtent MeasureText(const FontDesc& font, std::u16string_view) override {
        return {0, font.height};
    }
    std::unique_ptr<CanvasBitmap> CopyToBitmap(int32_t, int32_t) override { return nullptr; }
    void DrawBitmap(int32_t, int32_t, const CanvasBitmap&) override {}

  private:
    TColor pen_ = 0;
};

}  // namespace kevra::tools
