// A canvas that draws nothing and keeps every call with its arguments and the state in effect, so
// tests can assert exact pixels, chords, polygons, fonts and bitmap copies.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "graphics/canvas.h"

namespace kevra {

// Pen, brush, font and position as they stand when a call is made.
struct CanvasState {
    TColor penColor = 0;
    int32_t penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    PenMode penMode = PenMode::Copy;
    TColor brushColor = clWhite;
    BrushStyle brushStyle = BrushStyle::Solid;
    FontDesc font;
    TColor fontColor = 0;
    TPixPoint pos;  // current position (MoveTo / LineTo)
};

enum class CanvasOp : uint8_t {
    PenColor,      // color
    PenWidth,      // a[0]
    PenStyle,      // a[0] = int(PenStyle)
    PenMode,       // a[0] = int(PenMode)
    BrushColor,    // color
    BrushStyle,    // a[0] = int(BrushStyle)
    MoveTo,        // a[0], a[1]
    LineTo,        // a[0], a[1]; the segment starts at state.pos
    SetPixel,      // a[0], a[1], color
    Rectangle,     // a[0..3] = x1, y1, x2, y2 as passed
    Polyline,      // pts
    Polygon,       // pts
    SetFont,       // font
    FontColor,     // color
    PutText,       // a[0], a[1], text
    MeasureText,   // font, text
    CopyToBitmap,  // a[0], a[1] = width, height; a[2] = id of the bitmap made, −1 when it failed
    DrawBitmap,    // a[0], a[1] = x, y; a[2] = id of the bitmap drawn
};

struct CanvasCall {
    CanvasOp op;
    int32_t a[4] = {0, 0, 0, 0};
    TColor color = 0;
    std::vector<TPixPoint> pts;
    FontDesc font;
    std::u16string text;
    CanvasState state;  // the state before the call took effect
};

// A drawn straight piece with its pen: from LineTo, Polyline or Polygon (the closing edge
// included). The end pixel (x2, y2) is excluded as the canvas excludes it.
struct RecordedSegment {
    int32_t x1, y1, x2, y2;
    CanvasOp from;
    CanvasState state;
};

// The bitmap token of the recording canvas.
class RecordingBitmap final : public CanvasBitmap {
public:
    RecordingBitmap(int id, int32_t w, int32_t h) : id_(id), w_(w), h_(h) {}
    int32_t Width() const override { return w_; }
    int32_t Height() const override { return h_; }
    int Id() const { return id_; }

private:
    int id_;
    int32_t w_, h_;
};

class RecordingCanvas final : public Canvas {
public:
    // Metric for MeasureText. The default: cy = font.height; cx = the sum over code units of
    // u = (font.width > 0 ? font.width : font.height / 2), once for a code unit below U+0100 or in
    // U+FF61..U+FF9F (half-width katakana), twice for any other; a trail surrogate adds nothing.
    std::function<TextExtent(const FontDesc&, std::u16string_view)> measure;
    // When set, CopyToBitmap fails (returns null) as a platform might.
    bool failBitmaps = false;

    // --- Canvas --------------------------------------------------------------------------------
    void SetPenColor(TColor color) override;
    void SetPenWidth(int32_t width) override;
    void SetPenStyle(PenStyle style) override;
    void SetPenMode(PenMode mode) override;
    TColor PenColor() const override { return state_.penColor; }
    void SetBrushColor(TColor color) override;
    void SetBrushStyle(BrushStyle style) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Polyline(const TPixPoint* pts, int32_t count) override;
    void Polygon(const TPixPoint* pts, int32_t count) override;
    void SetFont(const FontDesc& font) override;
    void SetFontColor(TColor color) override;
    void PutText(int32_t x, int32_t y, std::u16string_view text) override;
    TextExtent MeasureText(const FontDesc& font, std::u16string_view text) override;
    std::unique_ptr<CanvasBitmap> CopyToBitmap(int32_t width, int32_t height) override;
    void DrawBitmap(int32_t x, int32_t y, const CanvasBitmap& bitmap) override;

    // --- Inspection ----------------------------------------------------------------------------
    const std::vector<CanvasCall>& Calls() const { return calls_; }
    const CanvasState& State() const { return state_; }
    // Calls of one kind, in order.
    std::vector<CanvasCall> CallsOf(CanvasOp op) const;
    std::size_t Count(CanvasOp op) const;
    // Every straight piece drawn, in order (LineTo, Polyline and Polygon edges).
    std::vector<RecordedSegment> Segments() const;
    // Forgets the calls; the state stays.
    void ClearCalls() { calls_.clear(); }

private:
    CanvasCall& Add(CanvasOp op);
    std::vector<CanvasCall> calls_;
    CanvasState state_;
    int nextBitmapId_ = 1;
};

}  // namespace kevra
