// Every point and mark symbol, checked against the same figure drawn from its construction table
// with the world primitives, plus the sizing rules of points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/point_mark.h"
#include "graphics/unitgra.h"
#include "view_fixture.h"

namespace kevra {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

// One part of a symbol in the unturned frame, sizes already multiplied by the scale.
struct Part {
    enum Kind { Line, Circle, Arc, Poly } kind;
    std::vector<TGraph_Point> pts;  // line ends, polygon corners, or the arc's centre
    double r = 0;
    double start = 0, sweep = 0;
    int fill = 0;  // polygons: 0 brush clear, 1 background colour, 2 pen colour
};

TGraph_Point Ray(double deg, double d) { return {d * std::cos(deg * kDeg), d * std::sin(deg * kDeg)}; }

Part L(TGraph_Point a, TGraph_Point b) { return {Part::Line, {a, b}}; }
Part C(double r) { return {Part::Circle, {}, r}; }

// The construction table for scale s (pen line width w, point radius t, for codes 0 and −3).
std::vector<Part> Table(int code, double s, double w, double t) {
    const double h = 1.25 * s;
    const std::vector<TGraph_Point> arrow = {{0, 0}, {-7.5 * s, h}, {-7.5 * s, -h}};
    const std::vector<TGraph_Point> square = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const double d = 1.25 * std::sqrt(2.0) * s;
    const double q = 5.0 / 3.0 * s;
    switch (code) {
        case 0: return {C(w / 2 + t)};
        case 1: return {{Part::Poly, arrow, 0, 0, 0, 1}};
        case 2: return {{Part::Poly, square, 0, 0, 0, 1}};
        case 5: return {{Part::Poly, square, 0, 0, 0, 2}};
        case 6: return {{Part::Poly, arrow, 0, 0, 0, 2}};
        case 8:
            return {{Part::Arc, {{d, 0}}, d, kPi / 2, kPi / 2},
                    {Part::Arc, {{-d, 0}}, d, 3 * kPi / 2, kPi / 2}};
        case 9: return {L({0, 0}, {-7.5 * s, h}), L({0, 0}, {-7.5 * s, -h})};
        case 10: return {L(Ray(45, 2.5 * s), Ray(225, 2.5 * s))};
        case 11: return {{Part::Poly, arrow, 0, 0, 0, 0}};
        case -1:
            return {L({0, h}, {0, -h}), L(Ray(30, h), Ray(210, h)), L(Ray(150, h), Ray(330, h))};
        case -3: return {C(w * s)};
        case -4: return {L({0, h}, {0, -h}), L({-h, 0}, {h, 0})};
        case -5:
            return {L({-h, -h}, {h, -h}), L({h, -h}, {h, h}), L({h, h}, {-h, h}),
                    L({-h, h}, {-h, -h})};
        case -6: return {L(Ray(90, q), Ray(210, q)), L(Ray(210, q), Ray(330, q)), L(Ray(330, q), Ray(90, q))};
        case -7: return {L(Ray(45, h), Ray(225, h)), L(Ray(135, h), Ray(315, h))};
        default: return {C(h)};  // 3, 4, 7, −2 and any other code
    }
}

// Draws the parts at (x, y) turned by angle, as the symbol should be drawn.
void DrawExpected(Canvas& c, const TView& V, const std::vector<Part>& parts, double x, double y, double angle,
                  TColor penColor) {
    auto at = [&](TGraph_Point o) {
        return TGraph_Point{x + o.x * std::cos(angle) - o.y * std::sin(angle),
                            y + o.x * std::sin(angle) + o.y * std::cos(angle)};
    };
    for (const Part& p : parts) {
        switch (p.kind) {
            case Part::Line: {
                auto a = at(p.pts[0]), b = at(p.pts[1]);
                WorldLine(c, V, a.x, a.y, b.x, b.y);
                break;
            }
            case Part::Circle:
                WorldEllipse(c, V, x, y, p.r, 1, 0);
                break;
            case Part::Arc: {
                auto m = at(p.pts[0]);
                WorldEllipseArc(c, V, m.x, m.y, p.r, 1, angle, p.start, p.sweep);
                break;
            }
            case Part::Poly: {
                c.SetBrushStyle(p.fill ? BrushStyle::Solid : BrushStyle::Clear);
                c.SetBrushColor(p.fill == 1 ? 0xFFFFFF : penColor);
                std::vector<TGraph_Point> pts;
                for (auto o : p.pts) pts.push_back(at(o));
                WorldPolygon(c, V, pts);
                break;
            }
        }
    }
}

class Mark : public testing::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        SetView(-50, -50, 50, 50, 100, 10000, 10000);
    }
};

TEST_F(Mark, EverySymbolFollowsItsConstruction) {
    const double x = 1, y = 2, angle = 30 * kDeg, scale = 2;
    const int pen = 3;  // colour 0x00C000, width 0.2 mm, point radius 0.4 mm
    for (int code = -9; code <= 13; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        RecordingCanvas got, want;
        DrawPointMark(got, V, code, x, y, angle, scale, pen, 0);
        DrawExpected(want, V, Table(code, scale, 0.2, 0.4), x, y, angle, 0x00C000);

        auto gs = got.Segments(), ws = want.Segments();
        ASSERT_EQ(gs.size(), ws.size());
        ASSERT_FALSE(gs.empty());
        for (size_t i = 0; i < gs.size(); ++i) {
            EXPECT_EQ(gs[i].x1, ws[i].x1) << i;
            EXPECT_EQ(gs[i].y1, ws[i].y1) << i;
            EXPECT_EQ(gs[i].x2, ws[i].x2) << i;
            EXPECT_EQ(gs[i].y2, ws[i].y2) << i;
            // Solid one-pixel pen in the pen's colour.
            EXPECT_EQ(gs[i].state.penColor, 0x00C000u);
            EXPECT_EQ(gs[i].state.penStyle, PenStyle::Solid);
            EXPECT_EQ(gs[i].state.penWidth, 0);
        }
        auto gp = got.CallsOf(CanvasOp::Polygon), wp = want.CallsOf(CanvasOp::Polygon);
        ASSERT_EQ(gp.size(), wp.size());
        for (size_t i = 0; i < gp.size(); ++i) {
            EXPECT_EQ(gp[i].state.brushStyle, wp[i].state.brushStyle);
            if (gp[i].state.brushStyle == BrushStyle::Solid) {
                EXPECT_EQ(gp[i].state.brushColor, wp[i].state.brushColor);
            }
        }
    }
}

TEST_F(Mark, OpenArrowheadPointsAlongTheAngle) {
    SetView(-20, -20, 20, 20, 10, 400, 400);
    DrawPointMark(canvas, V, 9, 0, 0, 90 * kDeg, 2, 1, 0);
    auto segs = canvas.Segments();
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].x1, V.WorldToPixX(0));
    EXPECT_EQ(segs[0].y1, V.WorldToPixY(0));
    EXPECT_EQ(segs[0].x2, V.WorldToPixX(-2.5));
    EXPECT_EQ(segs[0].y2, V.WorldToPixY(-15));
    EXPECT_EQ(segs[1].x2, V.WorldToPixX(2.5));
    EXPECT_EQ(segs[1].y2, V.WorldToPixY(-15));
}

// Radius of the circle drawn: its first chord starts at parameter 0, (x + r, y).
double CircleRadius(const TView& V, const RecordingCanvas& rc, double x) {
    auto segs = rc.Segments();
    EXPECT_EQ(segs.size(), 72u);
    if (segs.empty()) return -1;
    return (segs[0].x1 - V.WorldToPixX(x)) / V.ViewScale;
}

TEST_F(Mark, PointRadiusFromWidthAndPointRadius) {
    struct Case {
        int pen, wid;
        double radius;
    } cases[] = {
        {3, 0, 0.5},     // 0.2 / 2 + 0.4
        {3, 50, 0.65},   // 0.5 / 2 + 0.4
        {9, 0, 0.205},   // 0.01 / 2 + 0.2
        {10, 0, 0.1},    // no entry: width 0, point radius 0.1
        {8, -20, 0.4},   // a negative width shrinks it: −0.1 + 0.5
    };
    SetView(-1, -1, 1, 1, 10000, 20000, 20000);
    for (const Case& c : cases) {
        RecordingCanvas rc;
        DrawPointMark(rc, V, 0, 0, 0, 0, 1, c.pen, c.wid);
        EXPECT_NEAR(CircleRadius(V, rc, 0), c.radius, 1e-9) << c.pen << " " << c.wid;
    }
}

TEST_F(Mark, TinyCirclesKeepOnePixel) {
    SetView(-50, -50, 50, 50, 0.5, 50, 50);  // 0.5 pixel per unit: one pixel is 2 units
    RecordingCanvas point, width;
    DrawPointMark(point, V, 0, 0, 0, 0, 1, 3, 0);
    EXPECT_NEAR(CircleRadius(V, point, 0), 2, 1e-9);
    DrawPointMark(width, V, -3, 0, 0, 0, 1, 3, 0);
    EXPECT_NEAR(CircleRadius(V, width, 0), 2, 1e-9);
}

TEST_F(Mark, ScaleAndAngleRules) {
    struct Case {
        int code;
        double scale, angle, radius;
    } cases[] = {
        {3, 0, 0, 1.25},  // scale 0 draws as scale 1
        {3, -4, 0, 1.25},
        {3, 1e-10, 0, 1.25},
        {3, std::nan(""), 0, 1.25},
        {3, 2, 1.0, 2.5},  // circles ignore the angle
        {-2, 2, 2.0, 2.5},
        {12, 3, 0, 3.75},  // unknown codes: circle of 1.25 × scale
        {-8, 3, 0, 3.75},
        {-3, 10, 0.5, 2.0},  // width circle: 0.2 mm × 10
    };
    for (const Case& c : cases) {
        RecordingCanvas rc;
        DrawPointMark(rc, V, c.code, 0, 0, c.angle, c.scale, 3, 0);
        EXPECT_NEAR(CircleRadius(V, rc, 0), c.radius, 1e-9) << c.code << " " << c.scale;
    }
}

TEST_F(Mark, BackgroundFillHidesWhatIsUnder) {
    DrawPointMark(canvas, V, 2, 0, 0, 0, 1, 5, 0);
    auto polys = canvas.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].state.brushStyle, BrushStyle::Solid);
    EXPECT_EQ(polys[0].state.brushColor, 0xFFFFFFu);
    EXPECT_EQ(polys[0].state.penColor, 0xC000C0u);
    // The square outline draws lines only.
    RecordingCanvas outline;
    DrawPointMark(outline, V, -5, 0, 0, 0, 1, 5, 0);
    EXPECT_EQ(outline.Count(CanvasOp::Polygon), 0u);
    EXPECT_EQ(outline.Count(CanvasOp::Rectangle), 0u);
    EXPECT_EQ(outline.Segments().size(), 4u);
}

TEST_F(Mark, SCurveEndsAndMeetsAtThePosition) {
    SetView(-10, -10, 10, 10, 1000, 20000, 20000);
    DrawPointMark(canvas, V, 8, 1, 1, 0, 1, 1, 0);
    auto segs = canvas.Segments();
    ASSERT_EQ(segs.size(), 144u);
    const double d = 1.25 * std::sqrt(2.0);
    EXPECT_EQ(segs[0].x1, V.WorldToPixX(1 + d));  // first arc from (d, d)
    EXPECT_EQ(segs[0].y1, V.WorldToPixY(1 + d));
    EXPECT_EQ(segs[71].x2, V.WorldToPixX(1));     // … to the position
    EXPECT_EQ(segs[71].y2, V.WorldToPixY(1));
    EXPECT_EQ(segs[72].x1, V.WorldToPixX(1 - d));  // second from (−d, −d)
    EXPECT_EQ(segs[72].y1, V.WorldToPixY(1 - d));
    EXPECT_EQ(segs[143].x2, V.WorldToPixX(1));
    EXPECT_EQ(segs[143].y2, V.WorldToPixY(1));
}

}  // namespace
}  // namespace kevra
