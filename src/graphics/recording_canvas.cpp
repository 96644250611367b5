// The recording canvas: appends one CanvasCall per operation and tracks the canvas state.
#include "graphics/recording_canvas.h"

#include <cstdint>

namespace kevra {

namespace {

// Each canvas operation goes through Add, which stores the state as it stood before the call. The
// setters, MoveTo, LineTo and SetFont then update that state, so a change first shows in the next
// record. Nothing is rasterised: Segments later rebuilds the straight pieces from the stored
// positions and points, while text gets its size from the caller's metric or from the fixed-width
// rule here. Bitmaps are mere tokens, linked to the calls that made and drew them by id.
TextExtent DefaultMeasure(const FontDesc& font, std::u16string_view text) {
    // Integer division: a font of height 15 without a width gives 7 per half-width unit and 14 per
    // full one.
    const int32_t unit = font.width > 0 ? font.width : font.height / 2;
    int64_t cx = 0;
    for (char16_t c : text) {
        if (c >= 0xDC00 && c <= 0xDFFF) continue;  // trail of a pair: counted with its lead
        const bool half = c < 0x0100 || (c >= 0xFF61 && c <= 0xFF9F);
        // Widened before doubling, so neither the product nor the running sum is held to 32 bits.
        cx += half ? unit : 2 * static_cast<int64_t>(unit);
    }
    // Clamped first, because the narrowing below would otherwise change the value of a very long
    // text's width.
    if (cx > INT32_MAX) cx = INT32_MAX;
    return {static_cast<int32_t>(cx), font.height};
}

}  // namespace

// The returned reference points into calls_, so it holds only until the next Add, which may
// reallocate the vector. Callers fill in their arguments at once.
CanvasCall& RecordingCanvas::Add(CanvasOp op) {
    CanvasCall& c = calls_.emplace_back();
    c.op = op;
    c.state = state_;
    return c;
}

void RecordingCanvas::SetPenColor(TColor color) {
    Add(CanvasOp::PenColor).color = color;
    state_.penColor = color;
}

void RecordingCanvas::SetPenWidth(int32_t width) {
    Add(CanvasOp::PenWidth).a[0] = width;
    state_.penWidth = width;
}

void RecordingCanvas::SetPenStyle(PenStyle style) {
    Add(CanvasOp::PenStyle).a[0] = static_cast<int32_t>(style);
    state_.penStyle = style;
}

void RecordingCanvas::SetPenMode(PenMode mode) {
    Add(CanvasOp::PenMode).a[0] = static_cast<int32_t>(mode);
    state_.penMode = mode;
}

void RecordingCanvas::SetBrushColor(TColor color) {
    Add(CanvasOp::BrushColor).color = color;
    state_.brushColor = color;
}

void RecordingCanvas::SetBrushStyle(BrushStyle style) {
    Add(CanvasOp::BrushStyle).a[0] = static_cast<int32_t>(style);
    state_.brushStyle = style;
}

void RecordingCanvas::MoveTo(int32_t x, int32_t y) {
    CanvasCall& c = Add(CanvasOp::MoveTo);
    c.a[0] = x;
    c.a[1] = y;
    state_.pos = {x, y};
}

// After MoveTo(3, 4), LineTo(9, 4) records state.pos (3, 4) and a = (9, 4); only then does the
// position become (9, 4). Updating it earlier would lose the segment's start.
void RecordingCanvas::LineTo(int32_t x, int32_t y) {
    CanvasCall& c = Add(CanvasOp::LineTo);
    c.a[0] = x;
    c.a[1] = y;
    state_.pos = {x, y};
}

void RecordingCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
    CanvasCall& c = Add(CanvasOp::SetPixel);
    c.a[0] = x;
    c.a[1] = y;
    c.color = color;
}

void RecordingCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CanvasCall& c = Add(CanvasOp::Rectangle);
    c.a[0] = x1;
    c.a[1] = y1;
    c.a[2] = x2;
    c.a[3] = y2;
}

// A null pointer or a count of zero or less is still recorded, with no points. The current
// position stays as it was.
void RecordingCanvas::Polyline(const TPixPoint* pts, int32_t count) {
    CanvasCall& c = Add(CanvasOp::Polyline);
    if (pts && count > 0) c.pts.assign(pts, pts + count);
}

void RecordingCanvas::Polygon(const TPixPoint* pts, int32_t count) {
    CanvasCall& c = Add(CanvasOp::Polygon);
    if (pts && count > 0) c.pts.assign(pts, pts + count);
}

void RecordingCanvas::SetFont(const FontDesc& font) {
    Add(CanvasOp::SetFont).font = font;
    state_.font = font;
}

void RecordingCanvas::SetFontColor(TColor color) {
    Add(CanvasOp::FontColor).color = color;
    state_.fontColor = color;
}

void RecordingCanvas::PutText(int32_t x, int32_t y, std::u16string_view text) {
    CanvasCall& c = Add(CanvasOp::PutText);
    c.a[0] = x;
    c.a[1] = y;
    c.text = text;
}

TextExtent RecordingCanvas::MeasureText(const FontDesc& font, std::u16string_view text) {
    CanvasCall& c = Add(CanvasOp::MeasureText);
    c.font = font;
    c.text = text;
    return measure ? measure(font, text) : DefaultMeasure(font, text);
}

std::unique_ptr<CanvasBitmap> RecordingCanvas::CopyToBitmap(int32_t width, int32_t height) {
    CanvasCall& c = Add(CanvasOp::CopyToBitmap);
    c.a[0] = width;
    c.a[1] = height;
    // Set ahead of the failure return, so a failed copy is still recorded and can be told from a
    // successful one.
    c.a[2] = -1;
    if (failBitmaps || width <= 0 || height <= 0) return nullptr;
    c.a[2] = nextBitmapId_;
    // The id advances only on success: a failed copy between two good ones leaves them numbered 1
    // and 2.
    return std::make_unique<RecordingBitmap>(nextBitmapId_++, width, height);
}

void RecordingCanvas::DrawBitmap(int32_t x, int32_t y, const CanvasBitmap& bitmap) {
    CanvasCall& c = Add(CanvasOp::DrawBitmap);
    c.a[0] = x;
    c.a[1] = y;
    // The pointer cast yields null for a bitmap of another class, which is then recorded as −1.
    const auto* rb = dynamic_cast<const RecordingBitmap*>(&bitmap);
    c.a[2] = rb ? rb->Id() : -1;
}

// Returns copies, so the result outlives ClearCalls and later drawing.
std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasOp op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

std::size_t RecordingCanvas::Count(CanvasOp op) const {
    std::size_t n = 0;
    for (const CanvasCall& c : calls_)
        if (c.op == op) ++n;
    return n;
}

std::vector<RecordedSegment> RecordingCanvas::Segments() const {
    std::vector<RecordedSegment> out;
    for (const CanvasCall& c : calls_) {
        switch (c.op) {
            case CanvasOp::LineTo:
                out.push_back({c.state.pos.X, c.state.pos.Y, c.a[0], c.a[1], c.op, c.state});
                break;
            case CanvasOp::Polyline:
            case CanvasOp::Polygon: {
                const std::size_t n = c.pts.size();
                // A single point has no edge; without this a one-point polygon would gain a
                // closing edge onto itself.
                if (n < 2) break;
                for (std::size_t i = 1; i < n; ++i)
                    out.push_back({c.pts[i - 1].X, c.pts[i - 1].Y, c.pts[i].X, c.pts[i].Y, c.op,
                                   c.state});
                // Three points give two segments as a polyline and three as a polygon.
                if (c.op == CanvasOp::Polygon)
                    out.push_back(
                        {c.pts[n - 1].X, c.pts[n - 1].Y, c.pts[0].X, c.pts[0].Y, c.op, c.state});
                break;
            }
            // Rectangles and single pixels add no segment, so the end pixel PixLine sets must be
            // looked up among the calls.
            default:
                break;
        }
    }
    return out;
}

}  // namespace kevra
