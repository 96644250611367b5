// The recording canvas: state tracking, segments of lines and polygons, metrics and bitmap tokens.
#include <gtest/gtest.h>

#include "graphics/recording_canvas.h"

namespace kevra {
namespace {

TEST(RecordingCanvas, KeepsCallsWithTheStateInEffect) {
    RecordingCanvas c;
    c.SetPenColor(0x123456);
    c.SetPenStyle(PenStyle::Dot);
    c.SetBrushStyle(BrushStyle::BDiagonal);
    c.MoveTo(1, 2);
    c.LineTo(5, 2);
    // The pen position carries over, so this line starts at (5, 2), where the previous one ended.
    c.LineTo(5, 9);
    const TPixPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    c.Polygon(tri, 3);
    c.Polyline(tri, 1);  // one point: no segment

    // Two LineTo calls give two segments, the triangle three and the one-point polyline none: 2 +
    // 3 + 0 = 5.
    auto segs = c.Segments();
    ASSERT_EQ(segs.size(), 5u);
    EXPECT_EQ(segs[0].x1, 1);
    EXPECT_EQ(segs[0].y1, 2);
    EXPECT_EQ(segs[0].x2, 5);
    EXPECT_EQ(segs[1].y1, 2);
    EXPECT_EQ(segs[1].y2, 9);
    EXPECT_EQ(segs[0].state.penColor, 0x123456u);
    EXPECT_EQ(segs[0].state.penStyle, PenStyle::Dot);
    // The polygon's closing edge is part of its outline.
    EXPECT_EQ(segs[4].from, CanvasOp::Polygon);
    EXPECT_EQ(segs[4].x1, 0);
    EXPECT_EQ(segs[4].y1, 10);
    EXPECT_EQ(segs[4].x2, 0);
    EXPECT_EQ(segs[4].y2, 0);
    EXPECT_EQ(c.CallsOf(CanvasOp::Polygon)[0].state.brushStyle, BrushStyle::BDiagonal);
    EXPECT_EQ(c.PenColor(), 0x123456u);
    EXPECT_EQ(c.Count(CanvasOp::LineTo), 2u);
}

TEST(RecordingCanvas, MeasuresHalfAndFullWidthUnits) {
    RecordingCanvas c;
    FontDesc f;
    // With only the height set, a full-width character measures 400 across and a half-width one
    // half of that, 200.
    f.height = 400;
    EXPECT_EQ(c.MeasureText(f, u"A"), (TextExtent{200, 400}));
    EXPECT_EQ(c.MeasureText(f, u"あ"), (TextExtent{400, 400}));
    EXPECT_EQ(c.MeasureText(f, u"\xD842\xDFB7"), (TextExtent{400, 400}));  // one pair, full width
    f.width = 30;
    // A set width is the advance of a half-width character, and a full-width one takes double: 30
    // + 30 + 60 = 120.
    EXPECT_EQ(c.MeasureText(f, u"Aｱ漢"), (TextExtent{120, 400}));
    c.measure = [](const FontDesc&, std::u16string_view) { return TextExtent{7, 9}; };
    EXPECT_EQ(c.MeasureText(f, u"x"), (TextExtent{7, 9}));
    // The call answered by the replacement function is recorded too: four built-in measurements
    // plus that one.
    EXPECT_EQ(c.Count(CanvasOp::MeasureText), 5u);
}

TEST(RecordingCanvas, BitmapsCarryIdsAndCanFail) {
    RecordingCanvas c;
    auto b = c.CopyToBitmap(640, 480);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 640);
    EXPECT_EQ(b->Height(), 480);
    c.DrawBitmap(3, 4, *b);
    auto draws = c.CallsOf(CanvasOp::DrawBitmap);
    ASSERT_EQ(draws.size(), 1u);
    // Slot 2 of both calls holds the bitmap's id, which ties a drawing to the copy it came from.
    EXPECT_EQ(draws[0].a[2], c.CallsOf(CanvasOp::CopyToBitmap)[0].a[2]);
    // An empty size yields no bitmap, but the attempt is still recorded, so the forced failure
    // below is at index 2.
    EXPECT_FALSE(c.CopyToBitmap(0, 10));
    c.failBitmaps = true;
    EXPECT_FALSE(c.CopyToBitmap(10, 10));
    EXPECT_EQ(c.CallsOf(CanvasOp::CopyToBitmap)[2].a[2], -1);
}

}  // namespace
}  // namespace kevra
