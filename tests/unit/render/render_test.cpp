// The renderers: each entity drawn as the same figure that the world routines give for its view
// units, with the pen and brush of its pen number, line type or own colour.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "attributes/graattr.h"
#include "graphics/point_mark.h"
#include "graphics/round_solid.h"
#include "graphics/unitgra.h"
#include "render_fixture.h"

namespace kevra {
namespace {

using testing::AddEnt;
using Render = testing::RenderFixture;

// Each test draws an entity through one of the GLDraw methods of jg onto a RecordingCanvas, then
// either checks the recorded calls directly or builds a second canvas with the pen, brush and
// world routine that should give the same figure. SameDrawing compares two such canvases, so an
// expected canvas needs its pen and brush set before its figure is drawn. The fixture supplies the
// view V and the drawing data, and the tests change layer group scales in that data to show which
// stored numbers are divided before drawing.
constexpr double kDeg = std::numbers::pi / 180;

// The drawing calls of two canvases agree: same operations, coordinates, points and colours,
// and the same pen and brush in effect.
::testing::AssertionResult SameDrawing(const RecordingCanvas& got, const RecordingCanvas& want) {
    // State changes are filtered out, so the two sides may set pens and brushes in a different
    // order or number; what counts is the state recorded with each drawing call. Text output is
    // filtered out too and needs a check of its own.
    auto drawing = [](const RecordingCanvas& c) {
        std::vector<CanvasCall> v;
        for (const CanvasCall& k : c.Calls())
            if (k.op == CanvasOp::MoveTo || k.op == CanvasOp::LineTo ||
                k.op == CanvasOp::Polyline || k.op == CanvasOp::Polygon ||
                k.op == CanvasOp::Rectangle || k.op == CanvasOp::SetPixel)
                v.push_back(k);
        return v;
    };
    const std::vector<CanvasCall> g = drawing(got), w = drawing(want);
    if (g.size() != w.size())
        return ::testing::AssertionFailure() << g.size() << " drawing calls, expected " << w.size();
    // Two empty recordings would agree trivially, so a figure that misses the view on both sides
    // fails here instead of passing unnoticed.
    if (w.empty()) return ::testing::AssertionFailure() << "nothing drawn on either";
    for (std::size_t i = 0; i < g.size(); ++i) {
        const CanvasCall &a = g[i], &b = w[i];
        // The brush is compared just for polygons and rectangles, the calls that fill an area. A
        // line may therefore differ in the brush left over from earlier drawing without failing.
        const bool same = a.op == b.op && std::equal(a.a, a.a + 4, b.a) && a.color == b.color &&
                          a.pts == b.pts && a.state.penColor == b.state.penColor &&
                          a.state.penStyle == b.state.penStyle &&
                          a.state.penWidth == b.state.penWidth &&
                          ((a.op != CanvasOp::Polygon && a.op != CanvasOp::Rectangle) ||
                           (a.state.brushColor == b.state.brushColor &&
                            a.state.brushStyle == b.state.brushStyle));
        if (!same) return ::testing::AssertionFailure() << "call " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Render, DividesByTheLayerGroupScale) {
    // 1200 units at 0.5 pixels per unit fill the 600 pixels, so both the divided end (20, 10) and
    // the undivided end (1000, 500) lie in view and a wrong choice shows up as different pixels.
    SetView(-100, -100, 1100, 1100, 0.5, 600, 600);
    jg.LGrpScale[3] = 50;
    TJwwEntLine& l = AddLine(0, 0, 1000, 500);
    l.att.LGrp = 3;
    struct Case {
        bool zusun;
        double x2, y2;
    } cases[] = {{false, 20, 10}, {true, 1000, 500}};
    // With Zusun off, 1000 / 50 = 20 and 500 / 50 = 10; with it on, the coordinates are used as
    // stored.
    for (const Case& c : cases) {
        jg.Zusun = c.zusun;
        RecordingCanvas got, want;
        jg.GLDrawLine(got, V, false, -1, l);
        SetEntityPen(want, 2, 1);
        WorldLine(want, V, 0, 0, c.x2, c.y2);
        EXPECT_TRUE(SameDrawing(got, want)) << c.zusun;
    }
    // Circles divide centre and radius; marks their position but not their size factor.
    TJwwEntCircle ci{{0, 3, 0, 1, 1, 0, 0}, 1000, 500, 250};
    RecordingCanvas got, want;
    // The last case of the loop left Zusun on, and the figures below expect divided positions.
    jg.Zusun = false;
    jg.GLDrawCirc(got, V, false, -1, ci);
    SetEntityPen(want, 1, 1);
    // The radius shrinks with the centre: 250 / 50 = 5.
    WorldEllipse(want, V, 20, 10, 5, 1.0, 0.0);
    EXPECT_TRUE(SameDrawing(got, want));
    TJwwEntMark mk{{0, 3, 0, 4, 1, 0, 0}, 1000, 500, 2.0, 90.0, 9};
    RecordingCanvas gotMark, wantMark;
    jg.GLDrawMark(gotMark, V, false, -1, mk);
    // The position becomes (20, 10), the size stays 2.0 and the stored angle of 90 degrees is
    // handed over in radians.
    DrawPointMark(wantMark, V, 9, 20, 10, 90 * kDeg, 2.0, 4, 0);
    EXPECT_TRUE(SameDrawing(gotMark, wantMark));
    TJwwEntPnt pt{{0, 3, 0, 3, 1, 50, 0}, 1000, 500};
    RecordingCanvas gotPnt, wantPnt;
    jg.GLDrawPnt(gotPnt, V, false, -1, pt);
    // A point is drawn as mark code 0 at size 1 without rotation; the 50 among its attributes is
    // passed on as the last argument.
    DrawPointMark(wantPnt, V, 0, 20, 10, 0.0, 1.0, 3, 50);
    EXPECT_TRUE(SameDrawing(gotPnt, wantPnt));
}

// Line types 1 and 31 give a solid pen, while the others tried here, including 0 and the negative
// one, give a dotted pen rather than an error.
TEST_F(Render, LinePenFromPenNumberAndLineType) {
    struct Case {
        int pen, ltp;
        PenStyle style;
    } cases[] = {
        {1, 1, PenStyle::Solid},  {1, 31, PenStyle::Solid}, {1, 2, PenStyle::Dot},
        {9, 9, PenStyle::Dot},    {3, 0, PenStyle::Dot},    {3, -1, PenStyle::Dot},
        {10, 1, PenStyle::Solid},  // pen 10 has no colour of its own: the background's
    };
    for (const Case& c : cases) {
        RecordingCanvas got;
        jg.GLDrawLine(got, V, false, -1, TJwwEntLine{{0, 0, 0, c.pen, c.ltp, 0, 0}, 0, 5, 5, 20, 20});
        const auto lines = got.CallsOf(CanvasOp::LineTo);
        // This must be an ASSERT, since the checks below index the first element.
        ASSERT_EQ(lines.size(), 1u) << c.pen << " " << c.ltp;
        EXPECT_EQ(lines[0].state.penStyle, c.style) << c.ltp;
        EXPECT_EQ(lines[0].state.penColor, static_cast<TColor>(GraAttr().GetAttrColcol(c.pen)));
        EXPECT_LE(lines[0].state.penWidth, 1);
    }
    // Together with the colour check in the loop, this pins the pen 10 row to the background
    // colour.
    EXPECT_EQ(GraAttr().GetAttrColcol(10), GraAttr().GetBackColor());
}

TEST_F(Render, SolidsInTheirOwnColourForPenTen) {
    struct Case {
        int pen;
        int color;
        TColor drawn;
    } cases[] = {
        {10, 0x123456, 0x123456},
        {10, 0x7F123456, 0x123456},  // only the three colour bytes of a file value count
        {3, 0x123456, 0x00C000},     // any other pen: the pen's colour
    };
    // All three solids share one canvas; the first is told apart by its Polyline call, the other
    // two by the order of their Polygon calls.
    for (const Case& c : cases) {
        const TJwwEntAttr att{0, 0, 0, c.pen, 2, 0, 0};
        RecordingCanvas got;
        jg.GLDrawSolid2(got, V, false, -1, TJwwEntSld2{att, c.color, 2, 2, 30, 20});
        jg.GLDrawSolid3(got, V, false, -1, TJwwEntSld3{att, c.color, 2, 2, 30, 2, 30, 20});
        jg.GLDrawSolid4(got, V, false, -1, TJwwEntSld4{att, c.color, 2, 2, 30, 2, 30, 20, 2, 20});
        // The two-point solid is a line, never an area.
        const auto lines = got.CallsOf(CanvasOp::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        // At 2 pixels per unit in a view 100 pixels high with y upwards, (2, 2) becomes (4, 100 -
        // 4) = (4, 96) and (30, 20) becomes (60, 100 - 40) = (60, 60).
        EXPECT_EQ(lines[0].pts, (std::vector<TPixPoint>{{4, 96}, {60, 60}}));
        EXPECT_EQ(lines[0].state.penColor, c.drawn);
        const auto areas = got.CallsOf(CanvasOp::Polygon);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_EQ(areas[0].pts, (std::vector<TPixPoint>{{4, 96}, {60, 96}, {60, 60}}));
        EXPECT_EQ(areas[1].pts, (std::vector<TPixPoint>{{4, 96}, {60, 96}, {60, 60}, {4, 60}}));
        for (const CanvasCall& k : areas) {
            EXPECT_EQ(k.state.penColor, c.drawn);
            EXPECT_EQ(k.state.penStyle, PenStyle::Solid);  // line type 2 does not apply
            EXPECT_LE(k.state.penWidth, 1);
            EXPECT_EQ(k.state.brushColor, c.drawn);
            EXPECT_EQ(k.state.brushStyle, BrushStyle::Solid);
        }
    }
}

TEST_F(Render, CircularSolidsGoToTheSolidFill) {
    jg.LGrpScale[1] = 2;
    const TJwwEntAttr att{0, 1, 0, 10, 1, 0, 0};
    // The last value differs in meaning: here it is passed on as stored, while for the record
    // below it is a radius and is divided by the scale. 5 and 10 / 2 therefore both arrive as 5,
    // the extra value of every row.
    const TJwwEntSldC c{att, 0x336699, 50, 40, 30, 0.5, 0.3, 0.2, 2.0, 5};
    const TJwwEntSldD d{att, 0x336699, 50, 40, 30, 0.5, 0.3, 0.2, 2.0, 10};
    struct Case {
        int kind;
        double extra;
    } cases[] = {{kSolidKindC, 5}, {kSolidKindE, 5}, {kSolidKindO, 5}, {kSolidKindG, 5}};
    for (const Case& k : cases) {
        RecordingCanvas got, want;
        switch (k.kind) {
            case kSolidKindC:
                jg.GLDrawSolidC(got, V, false, -1, c);
                break;
            case kSolidKindE:
                jg.GLDrawSolidE(got, V, false, -1, c);
                break;
            case kSolidKindO:
                jg.GLDrawSolidO(got, V, false, -1, d);
                break;
            default:
                jg.GLDrawSolidG(got, V, false, -1, d);
                break;
        }
        // The colour is set directly because pen 10 makes a solid use its own colour, which
        // SetEntityPen cannot know from a pen number. The width has to be exactly 0, as
        // SameDrawing compares it.
        want.SetPenColor(0x336699);
        want.SetPenStyle(PenStyle::Solid);
        want.SetPenWidth(0);
        want.SetBrushColor(0x336699);
        want.SetBrushStyle(BrushStyle::Solid);
        // Centre and radii halved; flatness and the angles (radians) as stored.
        DrawRoundSolid(want, V, k.kind, 25, 20, 15, 0.5, 0.3, 0.2, 2.0, k.extra);
        EXPECT_TRUE(SameDrawing(got, want)) << k.kind;
    }
}

// The start is brought into 0 to 360 degrees and the sweep is end minus start, also brought into
// that range: 350 to 10 gives -340 + 360 = 20, and -450 to -360 starts at -450 + 720 = 270 and
// sweeps 90. A difference of 0 or 360 means the whole ellipse, not an empty arc.
TEST_F(Render, ArcsNormaliseStartAndSweep) {
    struct Case {
        double sa, ea;
        bool whole;
        double start, sweep;  // degrees
    } cases[] = {
        {-90, 90, false, 270, 180}, {30, 390, true, 0, 0},        {30, 30, true, 0, 0},
        {350, 10, false, 350, 20},  {-450, -360, false, 270, 90}, {720, 45, false, 0, 45},
        {1e300, 0, false, 0, 0},  // a huge angle ends, whatever it draws
    };
    for (const Case& c : cases) {
        const TJwwEntArc a{{0, 0, 0, 5, 1, 0, 0}, 25, 25, 10, c.sa, c.ea, 0.5, 30};
        RecordingCanvas got, want;
        jg.GLDrawArc(got, V, false, -1, a);
        // For the huge angle the test is just that the call above returns; no figure is expected
        // of it.
        if (c.sa == 1e300) continue;
        SetEntityPen(want, 5, 1);
        if (c.whole)
            WorldEllipse(want, V, 25, 25, 10, 0.5, 30 * kDeg);
        else
            WorldEllipseArc(want, V, 25, 25, 10, 0.5, 30 * kDeg, c.start * kDeg, c.sweep * kDeg);
        EXPECT_TRUE(SameDrawing(got, want)) << c.sa << " " << c.ea;
    }
}

TEST_F(Render, DimensionDrawsLineThenText) {
    TJwwEntDim& d = AddDim(u"1234");
    d.lin.att.Col = 9;
    d.lin.att.Ltp = 9;
    d.txt.att.Col = 9;
    jg.GLDrawDim(canvas, V, false, false, -1, d);
    const std::vector<CanvasCall>& calls = canvas.Calls();
    // The number of calls serves as "not found", which the two ASSERT_LT checks rely on before
    // anything is indexed.
    std::size_t firstLine = calls.size(), firstText = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == CanvasOp::LineTo && firstLine == calls.size()) firstLine = i;
        if (calls[i].op == CanvasOp::PutText && firstText == calls.size()) firstText = i;
    }
    ASSERT_LT(firstLine, calls.size());
    ASSERT_LT(firstText, calls.size());
    EXPECT_LT(firstLine, firstText);
    EXPECT_EQ(calls[firstLine].state.penColor, 0xFF80FFu);  // auxiliary pen 9, shown
    EXPECT_EQ(calls[firstLine].state.penStyle, PenStyle::Dot);
    // The four characters of the text give four PutText calls.
    EXPECT_EQ(canvas.Count(CanvasOp::PutText), 4u);
}

TEST_F(Render, PictureFrames) {
    SetView(0, 0, 200, 200, 1, 200, 200);
    struct Case {
        std::u16string st;
        int lgrp;
        double scale, x, y;
        double bx, by;  // the far corner; the near one is (10, 20)
        bool drawn;
    } cases[] = {
        {u"^@BMplan.bmp,100,50", 0, 1, 10, 20, 110, 70, true},
        {u"^@BMplan.bmp,100,50", 2, 100, 1000, 2000, 110, 70, true},  // the size is not scaled
        {u"^@BMplan.bmp,100", 0, 1, 10, 20, 110, 120, true},
        {u"^@BMplan.bmp", 0, 1, 10, 20, 0, 0, false},
        {u"^@bmplan.bmp,100,50", 0, 1, 10, 20, 0, 0, false},
    };
    // The name may be followed by a width and a height. With 100,50 the far corner is (10 + 100,
    // 20 + 50); with the width alone the height equals it, giving (110, 120). Without a size, or
    // with the marker in lower case, nothing is drawn.
    for (const Case& c : cases) {
        jg.LGrpScale[c.lgrp] = c.scale;
        TJwwEntText t;
        t.att.Col = 3;
        t.att.LGrp = c.lgrp;
        t.x1 = c.x;
        t.y1 = c.y;
        t.st = c.st;
        RecordingCanvas got, want;
        jg.GLDrawImage(got, V, t);
        if (!c.drawn) {
            // Not even a pen or brush change is allowed here, as Calls also records state changes.
            EXPECT_TRUE(got.Calls().empty()) << platform::ToUtf8(c.st);
            continue;
        }
        SetEntityPen(want, 3, 1);
        SetEntityBrush(want, 3, 5);
        WorldRect(want, V, 10, 20, c.bx, c.by);
        EXPECT_TRUE(SameDrawing(got, want)) << platform::ToUtf8(c.st);
        const auto shapes = got.CallsOf(CanvasOp::Rectangle);
        ASSERT_EQ(shapes.size(), 1u);
        // The style is checked by itself because the comparison above would still pass if
        // SetEntityBrush gave both canvases the same wrong hatch.
        EXPECT_EQ(shapes[0].state.brushStyle, BrushStyle::BDiagonal);
    }
}

TEST_F(Render, UntrustedNumbersDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    jg.LGrpScale[4] = 0;  // a scale of 0 from the file
    // The values 1e308 and -1e308 are finite, so a test for NaN and infinity on the stored numbers
    // alone would let them through; they overflow once divided by the scale of 0. All calls gather
    // on one canvas that is checked after the loop.
    for (double v : {nan, inf, -inf, 1e308, -1e308}) {
        const TJwwEntAttr att{0, 4, 0, 10, 1, 0, 0};
        jg.GLDrawLine(canvas, V, false, -1, TJwwEntLine{att, 0, v, 1, 2, v});
        jg.GLDrawCirc(canvas, V, false, -1, TJwwEntCircle{att, v, 1, v});
        jg.GLDrawArc(canvas, V, false, -1, TJwwEntArc{att, 1, 1, 5, v, -v, v, v});
        jg.GLDrawSolidC(canvas, V, false, -1, TJwwEntSldC{att, 0, 1, 1, v, v, v, v, v, 0});
        jg.GLDrawSolidG(canvas, V, false, -1, TJwwEntSldD{att, 0, 1, 1, 5, 1, 0, v, v, 0});
        jg.GLDrawMark(canvas, V, false, -1, TJwwEntMark{att, v, v, v, v, 1});
    }
    // Every place divided by 0 is infinite or not a number: nothing is drawn.
    EXPECT_EQ(DrawnWithinView(canvas), 0u);
}

}  // namespace
}  // namespace kevra
