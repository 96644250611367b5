// What kevra-find does with a drawing: read it as the window does, run the search pass, and draw
// the view the window would show after fitting the drawing to its size.
#pragma once

#include <memory>
#include <string>

#include "app/file_search.h"
#include "graphics/canvas.h"
#include "model/jgdata.h"

namespace kevra::tools {

// Reading and searching a drawing are the window's (app/file_search.h).
using kevra::CountHits;
using kevra::LoadDrawing;
using kevra::SetSearch;

// "error: cannot read PATH" and the reason when there is one, with a line end.
std::string CannotRead(const std::u16string& path, const std::string& why);

// Why a file that a reader could not read was not read, when the reader did not say: the
// system's reason when it cannot be opened (missing, a dangling link, not allowed, no regular
// file), else that its text is no exchange file that can be read.
std::string WhyUnreadable(const std::u16string& path);

// Fits the drawing extent to a width × height view, then draws as the window's redraw does:
// background, frame and origin mark, the drawing pass (which counts), and the hit marks when
// mark is set. The search state must have been set. Returns the view it drew.
TView DrawFittedView(TJGdata& d, Canvas& c, int width, int height, bool mark);

// The three report lines of the search command for the counts of the last pass, UTF-8, LF.
std::string ReportText(const TJGdata& d);
// The same for the counts of a search of one file.
std::string ReportText(int texts, int dims);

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
