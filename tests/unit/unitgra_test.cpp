// World-to-pixel mapping, pen and brush set-up, and the pixel and world drawing routines, on the
// recording canvas.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "graphics/unitgra.h"
#include "view_fixture.h"

namespace kevra {
namespace {

using testing::ViewFixture;
using Gra = ViewFixture;

std::vector<TPixPoint> Pts(std::initializer_list<TPixPoint> l) { return l; }

TEST_F(Gra, MapsWorldToPixels) {
    struct Case {
        double x, y;
        int32_t px, py;
    } cases[] = {
        {10, 10, 20, 80},
        {0.25, 0.25, 1, 99},     // 0.5 rounds away from zero
        {-0.25, -0.25, -1, 101}, // −0.5 too
        {0.24, 0.24, 0, 100},
        {0, 50, 0, 0},
        {1e308, -1e308, INT32_MAX, INT32_MAX},  // saturates, also after the flip
        {-1e308, 1e308, INT32_MIN, 100 - INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(V.WorldToPixX(c.x), c.px) << c.x;
        EXPECT_EQ(V.WorldToPixY(c.y), c.py) << c.y;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(V.WorldToPix(nan, nan), (TPixPoint{0, 100}));
    // The offset of the view moves the origin.
    SetView(-10, 5, 40, 55, 2, 100, 100);
    EXPECT_EQ(V.WorldToPix(-10, 5), (TPixPoint{0, 100}));
    EXPECT_EQ(V.WorldToPix(0, 55), (TPixPoint{20, 0}));
}

TEST_F(Gra, StyleCodes) {
    const PenStyle pens[] = {PenStyle::Solid, PenStyle::Dash,       PenStyle::Dot,
                             PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Clear};
    for (int code = 0; code <= 5; ++code) EXPECT_EQ(PenStyleOfCode(code), pens[code]) << code;
    EXPECT_EQ(PenStyleOfCode(6), PenStyle::Solid);
    EXPECT_EQ(PenStyleOfCode(-1), PenStyle::Solid);
    const BrushStyle brushes[] = {BrushStyle::Clear,     BrushStyle::Solid,     BrushStyle::Horizontal,
                                  BrushStyle::Vertical,  BrushStyle::FDiagonal, BrushStyle::BDiagonal,
                                  BrushStyle::Cross,     BrushStyle::DiagCross};
    for (int code = 0; code <= 7; ++code) EXPECT_EQ(BrushStyleOfCode(code), brushes[code]) << code;
    EXPECT_EQ(BrushStyleOfCode(8), BrushStyle::Clear);
    EXPECT_EQ(BrushStyleOfCode(-1), BrushStyle::Clear);
}

TEST_F(Gra, EntityPenByLineType) {
    struct Case {
        int pen, lineType;
        TColor color;
        PenStyle style;
    } cases[] = {
        {1, 1, 0xC0C000, PenStyle::Solid}, {1, 31, 0xC0C000, PenStyle::Solid},
        {2, 2, 0x000000, PenStyle::Dot},   {6, 9, 0xFF0000, PenStyle::Dot},
        {6, 0, 0xFF0000, PenStyle::Dot},   {10, 1, 0xFFFFFF, PenStyle::Solid},  // no entry: white
    };
    for (const Case& c : cases) {
        canvas.SetPenWidth(3);
        canvas.SetBrushStyle(BrushStyle::Solid);
        SetEntityPen(canvas, c.pen, c.lineType);
        const CanvasState& s = canvas.State();
        EXPECT_EQ(s.penColor, c.color) << c.pen;
        EXPECT_EQ(s.penStyle, c.style) << c.lineType;
        EXPECT_EQ(s.penWidth, 0);
        EXPECT_EQ(s.brushStyle, BrushStyle::Clear);
    }
    SetEntityBrush(canvas, 3, 5);
    EXPECT_EQ(canvas.State().brushColor, 0x00C000u);
    EXPECT_EQ(canvas.State().brushStyle, BrushStyle::BDiagonal);
    SetEntityBrush(canvas, -1, 1);  // no entry: the background colour
    EXPECT_EQ(canvas.State().brushColor, 0xFFFFFFu);
}

TEST_F(Gra, PlainPenBrushAndXor) {
    SetPlainBrush(canvas, clRed, 1);
    SetPlainPen(canvas, clAqua, 2, 3);
    EXPECT_EQ(canvas.State().brushStyle, BrushStyle::Clear);  // the pen clears the brush
    EXPECT_EQ(canvas.State().penColor, clAqua);
    EXPECT_EQ(canvas.State().penStyle, PenStyle::Dot);
    EXPECT_EQ(canvas.State().penWidth, 3);
    SetPlainBrush(canvas, clRed, 6);
    EXPECT_EQ(canvas.State().brushColor, clRed);
    EXPECT_EQ(canvas.State().brushStyle, BrushStyle::Cross);

    SetXorPen(canvas);
    EXPECT_EQ(canvas.State().penMode, PenMode::Xor);
    SetPlainPen(canvas, clRed, 0, 1);
    EXPECT_EQ(canvas.State().penMode, PenMode::Xor);  // stays until the next clear
    canvas.ClearCalls();
    ClearCanvas(canvas, 640, 480);
    auto rects = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].a[2], 640);
    EXPECT_EQ(rects[0].a[3], 480);
    EXPECT_EQ(rects[0].state.penMode, PenMode::Copy);
    EXPECT_EQ(rects[0].state.penColor, 0xFFFFFFu);
    EXPECT_EQ(rects[0].state.brushColor, 0xFFFFFFu);
    EXPECT_EQ(rects[0].state.brushStyle, BrushStyle::Solid);
    EXPECT_EQ(rects[0].state.penWidth, 1);
    EXPECT_EQ(canvas.State().brushStyle, BrushStyle::Clear);
}

TEST_F(Gra, PixLineDrawsBothEnds) {
    canvas.SetPenColor(0x112233);
    PixLine(canvas, 1, 2, 30, 40);
    const auto& calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].op, CanvasOp::MoveTo);
    EXPECT_EQ(calls[2].op, CanvasOp::LineTo);
    EXPECT_EQ(calls[2].a[0], 30);
    EXPECT_EQ(calls[2].a[1], 40);
    EXPECT_EQ(calls[3].op, CanvasOp::SetPixel);
    EXPECT_EQ(calls[3].a[0], 30);
    EXPECT_EQ(calls[3].a[1], 40);
    EXPECT_EQ(calls[3].color, 0x112233u);
}

TEST_F(Gra, PixRectBySize) {
    struct Case {
        int32_t x1, y1, x2, y2;
        int lines, rects;
        int32_t ex2, ey2;  // end of the line drawn
    } cases[] = {
        {10, 10, 12, 12, 0, 0, 0, 0},    // under 3 × 3: nothing
        {12, 12, 10, 10, 0, 0, 0, 0},
        {10, 10, 11, 40, 1, 0, 10, 40},  // thin: vertical line at x1
        {10, 10, 40, 12, 1, 0, 40, 10},  // flat: horizontal line at y1
        {10, 10, 13, 13, 0, 1, 0, 0},
        {10, 10, 50, 40, 0, 1, 0, 0},
        {INT32_MIN, 0, INT32_MAX, 1, 1, 0, INT32_MAX, 0},  // the difference does not overflow
    };
    for (const Case& c : cases) {
        RecordingCanvas rc;
        PixRect(rc, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(rc.Count(CanvasOp::LineTo), static_cast<size_t>(c.lines)) << c.x1 << "," << c.y1;
        EXPECT_EQ(rc.Count(CanvasOp::Rectangle), static_cast<size_t>(c.rects));
        if (c.lines) {
            auto seg = rc.Segments()[0];
            EXPECT_EQ(seg.x1, c.x1);
            EXPECT_EQ(seg.y1, c.y1);
            EXPECT_EQ(seg.x2, c.ex2);
            EXPECT_EQ(seg.y2, c.ey2);
        }
        if (c.rects) {
            auto r = rc.CallsOf(CanvasOp::Rectangle)[0];
            EXPECT_EQ(r.a[0], c.x1);
            EXPECT_EQ(r.a[3], c.y2);
        }
    }
}

TEST_F(Gra, WorldLineClipsAndMaps) {
    struct Case {
        double x1, y1, x2, y2;
        bool drawn;
        int32_t px1, py1, px2, py2;
    } cases[] = {
        {10, 10, 20, 30, true, 20, 80, 40, 40},
        {-10, 5, 5, 5, true, 0, 90, 10, 90},   // clipped at the left edge
        {0, 1, 0, 9, false, 0, 0, 0, 0},       // on the left edge
        {-5, 49, 1, 60, false, 0, 0, 0, 0},    // outside the upper left corner
        {60, 0, 70, 50, false, 0, 0, 0, 0},    // right of the window
    };
    for (const Case& c : cases) {
        RecordingCanvas rc;
        WorldLine(rc, V, c.x1, c.y1, c.x2, c.y2);
        auto segs = rc.Segments();
        ASSERT_EQ(segs.size(), c.drawn ? 1u : 0u) << c.x1 << "," << c.y1;
        if (!c.drawn) continue;
        EXPECT_EQ(segs[0].x1, c.px1);
        EXPECT_EQ(segs[0].y1, c.py1);
        EXPECT_EQ(segs[0].x2, c.px2);
        EXPECT_EQ(segs[0].y2, c.py2);
        EXPECT_EQ(rc.Count(CanvasOp::SetPixel), 1u);
    }
}

// Ends of the chords drawn, in world units back from pixels, for the checks of curves.
std::vector<RecordedSegment> Chords(const RecordingCanvas& rc) { return rc.Segments(); }

TEST_F(Gra, EllipseIs72ChordsFromParameterZero) {
    // Circle of radius 10 about (25, 25): fully inside the view.
    WorldEllipse(canvas, V, 25, 25, 10, 1, 0);
    auto ch = Chords(canvas);
    ASSERT_EQ(ch.size(), 72u);
    EXPECT_EQ(ch[0].x1, 70);  // (35, 25)
    EXPECT_EQ(ch[0].y1, 50);
    EXPECT_EQ(ch[17].x2, 50);  // k = 18 at 90°: (25, 35)
    EXPECT_EQ(ch[17].y2, 30);
    EXPECT_EQ(ch[35].x2, 30);  // k = 36 at 180°: (15, 25)
    EXPECT_EQ(ch[71].x2, 70);  // closes on the start
    EXPECT_EQ(ch[71].y2, 50);
    for (size_t i = 1; i < ch.size(); ++i) {
        EXPECT_EQ(ch[i].x1, ch[i - 1].x2);
        EXPECT_EQ(ch[i].y1, ch[i - 1].y2);
    }
    // Chord k ends at the rounded point of parameter 5k°.
    for (size_t k = 0; k < ch.size(); ++k) {
        const double t = static_cast<double>(k + 1) * kFiveDegrees;
        EXPECT_EQ(ch[k].x2, V.WorldToPixX(25 + 10 * std::cos(t))) << k;
        EXPECT_EQ(ch[k].y2, V.WorldToPixY(25 + 10 * std::sin(t))) << k;
    }
}

TEST_F(Gra, TiltedFlatEllipse) {
    // Semi-axes 10 along 90° and 5 along 180°: the parameter-0 point is above the centre.
    SetView(0, 0, 100, 100, 1, 100, 100);
    WorldEllipse(canvas, V, 50, 50, 10, 0.5, std::numbers::pi / 2);
    auto ch = Chords(canvas);
    ASSERT_EQ(ch.size(), 72u);
    EXPECT_EQ(ch[0].x1, 50);
    EXPECT_EQ(ch[0].y1, 40);   // (50, 60)
    EXPECT_EQ(ch[17].x2, 45);  // (45, 50)
    EXPECT_EQ(ch[17].y2, 50);
    EXPECT_EQ(ch[35].y2, 60);  // (50, 40)
}

TEST_F(Gra, PartlyVisibleEllipseClipsEachChord) {
    // A circle about the lower left corner: only the quarter inside the view shows, each chord
    // clipped on its own, and the chords on the edges themselves vanish.
    WorldEllipse(canvas, V, 0, 0, 10, 1, 0);
    auto ch = Chords(canvas);
    EXPECT_EQ(ch.size(), 18u);  // the chords of the first quadrant
    for (const auto& s : ch) {
        EXPECT_GE(std::min(s.x1, s.x2), 0);
        EXPECT_LE(std::max(s.y1, s.y2), 100);
    }
}

TEST_F(Gra, ArcRunsOverTheSweepEitherWay) {
    SetView(0, 0, 100, 100, 1, 100, 100);
    // From 90° clockwise over a half turn: top, right, bottom.
    WorldEllipseArc(canvas, V, 50, 50, 10, 1, 0, std::numbers::pi / 2, -std::numbers::pi);
    auto ch = Chords(canvas);
    ASSERT_EQ(ch.size(), 72u);
    EXPECT_EQ(ch[0].x1, 50);
    EXPECT_EQ(ch[0].y1, 40);
    EXPECT_EQ(ch[35].x2, 60);  // k = 36 at 0°
    EXPECT_EQ(ch[35].y2, 50);
    EXPECT_EQ(ch[71].x2, 50);
    EXPECT_EQ(ch[71].y2, 60);
    // A zero sweep inside the view gives 72 chords of one point: only the set end pixel shows.
    RecordingCanvas rc;
    WorldEllipseArc(rc, V, 50, 50, 10, 1, 0, 0, 0);
    auto zero = rc.Segments();
    ASSERT_EQ(zero.size(), 72u);
    for (const auto& s : zero) EXPECT_TRUE(s.x1 == 60 && s.x2 == 60 && s.y1 == 50 && s.y2 == 50);
    EXPECT_EQ(rc.Count(CanvasOp::SetPixel), 72u);
}

std::vector<TGraph_Point> World(std::initializer_list<TGraph_Point> pts) { return pts; }

TEST_F(Gra, PolylineEnteringFromTheLeft) {
    WorldPolyline(canvas, V, World({{-10, 5}, {5, 5}}));
    auto runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pts, Pts({{0, 90}, {10, 90}}));
}

TEST_F(Gra, PolylineLeavingAndReenteringIsDrawnAsRuns) {
    WorldPolyline(canvas, V, World({{5, 5}, {20, 5}, {20, 60}, {30, 60}, {30, 5}, {40, 5}, {45, 10}}));
    auto runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 3u);
    // The run up to the top edge, ended by its clipped segment.
    EXPECT_EQ(runs[0].pts, Pts({{10, 90}, {40, 90}, {40, 0}}));
    // The clipped segment coming back down stands alone.
    EXPECT_EQ(runs[1].pts, Pts({{60, 0}, {60, 90}}));
    // The rest inside.
    EXPECT_EQ(runs[2].pts, Pts({{60, 90}, {80, 90}, {90, 80}}));
}

TEST_F(Gra, PolylineRejectsAndDegenerates) {
    WorldPolyline(canvas, V, World({{-5, 60}, {10, 70}, {60, 55}}));  // all above the view
    WorldPolyline(canvas, V, World({{5, 5}}));  // one point
    EXPECT_EQ(canvas.Calls().size(), 0u);
    // A repeated point beyond one edge clips to nothing, whereas inside it is drawn as it is.
    WorldPolyline(canvas, V, World({{5, 5}, {-5, 20}, {-5, 20}, {5, 6}}));
    auto runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].pts.front(), (TPixPoint{10, 90}));
    EXPECT_EQ(runs[1].pts.back(), (TPixPoint{10, 88}));
}

TEST_F(Gra, PolygonFilledWhenSmallOutlinedWhenHuge) {
    WorldPolygon(canvas, V, World({{10, 10}, {20, 10}, {10, 20}}));
    auto polys = canvas.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].pts, Pts({{20, 80}, {40, 80}, {20, 60}}));

    // First edge exactly 10000 pixels: still filled.
    RecordingCanvas rc;
    WorldPolygon(rc, V, World({{10, 10}, {5010, 10}, {10, 20}}));
    EXPECT_EQ(rc.Count(CanvasOp::Polygon), 1u);

    // First edge 20000 pixels: an outline through the closing point, clipped, never filled.
    RecordingCanvas big;
    WorldPolygon(big, V, World({{10, 10}, {10010, 10}, {10, 20}}));
    EXPECT_EQ(big.Count(CanvasOp::Polygon), 0u);
    // Each clipped edge is a run of its own; the closing edge comes back to the start.
    auto runs = big.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pts, Pts({{20, 80}, {100, 80}}));
    EXPECT_EQ(runs[1].pts.back(), (TPixPoint{20, 60}));
    EXPECT_EQ(runs[2].pts, Pts({{20, 60}, {20, 80}}));
}

TEST_F(Gra, PolygonRejectsAndDegenerates) {
    WorldPolygon(canvas, V, World({{10, 60}, {20, 70}, {30, 60}}));  // all above
    WorldPolygon(canvas, V, World({{10, 10}, {20, 20}}));  // two points
    EXPECT_EQ(canvas.Calls().size(), 0u);
    // Points spread over different edges are not rejected, and go out unclipped.
    WorldPolygon(canvas, V, World({{-10, 25}, {25, -10}, {60, 25}, {25, 60}}));
    auto polys = canvas.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].pts, Pts({{-20, 50}, {50, 120}, {120, 50}, {50, -20}}));
}

TEST_F(Gra, RectangleByVisibility) {
    // Inside: the canvas rectangle in pixels.
    WorldRect(canvas, V, 10, 10, 30, 20);
    auto rects = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].a[0], 20);
    EXPECT_EQ(rects[0].a[1], 80);
    EXPECT_EQ(rects[0].a[2], 60);
    EXPECT_EQ(rects[0].a[3], 60);

    // Under 3 pixels both ways: nothing; thin: one line.
    RecordingCanvas tiny;
    WorldRect(tiny, V, 10, 10, 11, 11);
    EXPECT_EQ(tiny.Calls().size(), 0u);
    RecordingCanvas thin;
    WorldRect(thin, V, 10, 10, 10.5, 30);
    EXPECT_EQ(thin.Count(CanvasOp::LineTo), 1u);

    // Partly visible: the four corners as a polygon, unclipped.
    RecordingCanvas part;
    WorldRect(part, V, 40, 40, 60, 60);
    auto polys = part.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].pts, Pts({{80, 20}, {120, 20}, {120, -20}, {80, -20}}));

    // Wholly beyond one edge: nothing.
    RecordingCanvas out;
    WorldRect(out, V, 60, 10, 70, 20);
    EXPECT_EQ(out.Calls().size(), 0u);
}

// Ends that are not numbers, or that clipping would move to infinity, draw nothing (rather than
// lines along the view's edge where the rounding of NaN puts them); what is drawn stays in the view.
TEST_F(Gra, UntrustedNumbersDrawNothingStrange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    WorldLine(canvas, V, -inf, 5, inf, 5);
    WorldLine(canvas, V, nan, nan, 5, 5);
    WorldLine(canvas, V, 5, 5, 5, nan);
    WorldEllipse(canvas, V, 25, 25, 1e308, 1, 0);
    WorldEllipse(canvas, V, nan, 25, 10, 1, 0);
    WorldEllipseArc(canvas, V, 25, 25, 10, 1, 0, 0, inf);
    WorldRect(canvas, V, -1e308, -1e308, 1e308, 1e308);
    WorldPolyline(canvas, V, World({{nan, 5}, {10, 10}, {20, inf}}));
    EXPECT_EQ(DrawnWithinView(canvas), 0u);
    // Too large to fill: the outline, of which only the first edge crosses the view.
    WorldPolygon(canvas, V, World({{-1e308, 5}, {1e308, 5}, {5, 1e308}}));
    EXPECT_EQ(DrawnWithinView(canvas), 1u);
    const auto runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pts, Pts({{0, 90}, {100, 90}}));
}

}  // namespace
}  // namespace kevra
