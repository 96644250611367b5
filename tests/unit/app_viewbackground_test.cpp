// The redraw's background: clearing, frame, grid with its limit, grid-origin and origin crosses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "app/viewbackground.h"
#include "view_fixture.h"

namespace kevra {
namespace {

class ViewBackground : public testing::ViewFixture {
  protected:
    std::vector<RecordedSegment> SegmentsIn(TColor color) const {
        std::vector<RecordedSegment> out;
        for (const RecordedSegment& s : canvas.Segments()) {
            if (s.state.penColor == color) out.push_back(s);
        }
        return out;
    }
};

TEST_F(ViewBackground, ClearFrameThenOriginCrossInThatOrder) {
    SetView(-50, -50, 50, 50, 2, 200, 200);
    DrawViewBackground(canvas, V, 200, 200, {});
    const auto rects = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // The clearing rectangle in the white background, solid brush, copy mode.
    EXPECT_EQ((std::vector<int>{rects[0].a[0], rects[0].a[1], rects[0].a[2], rects[0].a[3]}),
              (std::vector<int>{0, 0, 200, 200}));
    EXPECT_EQ(rects[0].state.brushColor, clWhite);
    EXPECT_EQ(rects[0].state.brushStyle, BrushStyle::Solid);
    EXPECT_EQ(rects[0].state.penMode, PenMode::Copy);
    // The aqua frame, unfilled.
    EXPECT_EQ((std::vector<int>{rects[1].a[0], rects[1].a[1], rects[1].a[2], rects[1].a[3]}),
              (std::vector<int>{0, 0, 199, 199}));
    EXPECT_EQ(rects[1].state.penColor, clAqua);
    EXPECT_EQ(rects[1].state.brushStyle, BrushStyle::Clear);
    // No grid: only the red diagonal cross of 10 pixels about the view origin (pixel 100, 100).
    const auto segs = canvas.Segments();
    ASSERT_EQ(segs.size(), 2u);
    for (const auto& s : segs) {
        EXPECT_EQ(s.state.penColor, clRed);
        EXPECT_EQ(s.state.penWidth, 2);
    }
    EXPECT_EQ((std::vector<int>{segs[0].x1, segs[0].y1, segs[0].x2, segs[0].y2}),
              (std::vector<int>{95, 105, 105, 95}));
    EXPECT_EQ((std::vector<int>{segs[1].x1, segs[1].y1, segs[1].x2, segs[1].y2}),
              (std::vector<int>{95, 95, 105, 105}));
    // Nothing after the cross.
    EXPECT_EQ(canvas.Calls().back().op, CanvasOp::SetPixel);
}

TEST_F(ViewBackground, OriginCrossOutsideTheViewIsClippedAway) {
    SetView(100, 100, 200, 200, 1, 100, 100);
    DrawViewBackground(canvas, V, 100, 100, {});
    EXPECT_TRUE(SegmentsIn(clRed).empty());
}

TEST_F(ViewBackground, GridOfAHundredIntervalsIsDrawnOfMoreIsNot) {
    // Spacing 10 over 1000 units: exactly 100 intervals. Lines on the view's edges are clipped
    // away, which leaves 99 inner lines each way.
    SetView(0, 0, 1000, 1000, 0.4, 400, 400);
    DrawViewBackground(canvas, V, 400, 400, {1, 10.0, 0, 0});
    EXPECT_EQ(SegmentsIn(clSilver).size(), 99u + 99u);

    canvas.ClearCalls();
    SetView(0, 0, 1001, 500, 0.4, 400, 200);
    DrawViewBackground(canvas, V, 400, 200, {1, 10.0, 0, 0});
    EXPECT_TRUE(SegmentsIn(clSilver).empty());

    canvas.ClearCalls();
    SetView(0, 0, 500, 1001, 0.4, 200, 400);
    DrawViewBackground(canvas, V, 200, 400, {1, 10.0, 0, 0});
    EXPECT_TRUE(SegmentsIn(clSilver).empty());
}

TEST_F(ViewBackground, GridLinesStartFromTheGridOriginCutTowardZero) {
    SetView(25, 0, 125, 100, 1, 100, 100);
    DrawViewBackground(canvas, V, 100, 100, {1, 10.0, 3, 0});
    std::set<int> columns;
    for (const auto& s : SegmentsIn(clSilver)) {
        if (s.x1 == s.x2) columns.insert(s.x1);
    }
    // Lines at 33, 43, ... 123 units: pixels 8, 18, ... 98 (23 lies left of the view).
    std::set<int> expected;
    for (int x = 8; x <= 98; x += 10) expected.insert(x);
    EXPECT_EQ(columns, expected);
    // The grid is drawn before the crosses: silver first, then blue (origin (3, 0) is not 0, 0).
    const auto segs = canvas.Segments();
    ASSERT_FALSE(segs.empty());
    EXPECT_EQ(segs.front().state.penColor, clSilver);
}

TEST_F(ViewBackground, GridOriginCrossEvenWhenTheLinesAreSkipped) {
    SetView(-1000, -1000, 1000, 1000, 0.1, 200, 200);
    DrawViewBackground(canvas, V, 200, 200, {1, 10.0, 5, 5});
    EXPECT_TRUE(SegmentsIn(clSilver).empty());
    const auto blue = SegmentsIn(clBlue);
    ASSERT_EQ(blue.size(), 2u);
    // (5, 5) maps to x = round(1005 × 0.1) = 101, y = 200 − round(100.5) = 99; ten pixels
    // across, two wide.
    EXPECT_EQ((std::vector<int>{blue[0].x1, blue[0].y1, blue[0].x2, blue[0].y2}),
              (std::vector<int>{96, 99, 106, 99}));
    EXPECT_EQ((std::vector<int>{blue[1].x1, blue[1].y1, blue[1].x2, blue[1].y2}),
              (std::vector<int>{101, 94, 101, 104}));
    EXPECT_EQ(blue[0].state.penWidth, 2);

    canvas.ClearCalls();
    DrawViewBackground(canvas, V, 200, 200, {1, 10.0, 0, 0});
    EXPECT_TRUE(SegmentsIn(clBlue).empty());
}

TEST_F(ViewBackground, BadSpacingsDrawNoLinesAndEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double d : {0.0, -10.0, nan, 1e308}) {
        canvas.ClearCalls();
        SetView(0, 0, 100, 100, 1, 100, 100);
        DrawViewBackground(canvas, V, 100, 100, {1, d, 0, 0});
        EXPECT_TRUE(SegmentsIn(clSilver).empty()) << d;
        EXPECT_EQ(SegmentsIn(clRed).size(), 1u) << d;  // one diagonal reaches into the corner
    }
    // A spacing too small to move the coordinate on: the line count stays bounded.
    canvas.ClearCalls();
    SetView(1e17, 1e17, 1e17 + 64, 1e17 + 64, 1, 64, 64);
    DrawViewBackground(canvas, V, 64, 64, {1, 1.0, 0, 0});
    EXPECT_LE(canvas.Count(CanvasOp::LineTo), 2u * 103u + 2u);
}

}  // namespace
}  // namespace kevra
