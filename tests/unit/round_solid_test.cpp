// Curved solids as chord polygons, the tangent corner point, and the line crossing under it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "graphics/linecross.h"
#include "graphics/round_solid.h"
#include "graphics/unitgra.h"
#include "view_fixture.h"

namespace kevra {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(LineCross, Cases) {
    struct Case {
        double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        int result;
        double x, y;
    } cases[] = {
        // The x axis and a vertical beyond its end: written, outside the first segment.
        {0, 0, 1, 0, 2, -1, 2, 1, 2, 2, 0},
        // Crossing inside both.
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
        // Line A vertical, B sloped.
        {1, -5, 1, 5, 0, 0, 2, 4, 1, 1, 2},
        {1, 3, 1, 5, 0, 0, 2, 4, 2, 1, 2},
        // B vertical.
        {0, 0, 4, 2, 3, -1, 3, 9, 1, 3, 1.5},
        // Ending exactly at the other segment, and within 1e-8 beyond it.
        {0, 0, 1, 0, 1, -1, 1, 1, 1, 1, 0},
        {0, 0, 1 - 5e-9, 0, 1, -1, 1, 1, 1, 1, 0},
        {0, 0, 1 - 5e-8, 0, 1, -1, 1, 1, 2, 1, 0},
        // Parallel: untouched.
        {0, 0, 1, 0, 0, 1, 5, 1, 0, -7, -7},
        {0, 0, 0, 1, 3, 0, 3, 1, 0, -7, -7},     // both vertical
        {0, 0, 1, 1, 0, 1, 1, 2 + 4e-9, 0, -7, -7},  // slopes equal to 1e-8
    };
    for (const Case& c : cases) {
        double x = -7, y = -7;
        EXPECT_EQ(LineCross(x, y, c.ax1, c.ay1, c.ax2, c.ay2, c.bx1, c.by1, c.bx2, c.by2), c.result)
            << c.ax1 << "," << c.ay1 << " " << c.ax2 << "," << c.ay2;
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
    // Non-finite input is reported as crossing outside, without trapping.
    double x = 0, y = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LineCross(x, y, nan, 0, 1, 1, 0, 1, 1, 0), 2);
    EXPECT_EQ(LineCross(x, y, 0, 0, 1e308, 1, -1e308, 1, 1, 0), 0);  // both slopes about 0
    EXPECT_EQ(LineCross(x, y, 0, 0, 1, 1e308, 0, 1, 1, -1e308), 1);  // steep: meet at the origin
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// Views the square [−5, 5]² at 1000 pixels per unit, so the pixels show the world points to 1e-3.
class Solid : public testing::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        SetView(-5, -5, 5, 5, 1000, 10000, 10000);
    }
    std::vector<TPixPoint> Pix(const std::vector<TGraph_Point>& w) {
        std::vector<TPixPoint> out;
        for (const auto& p : w) out.push_back(V.WorldToPix(p.x, p.y));
        return out;
    }
    // The one polygon drawn.
    std::vector<TPixPoint> Polygon() const {
        auto calls = canvas.CallsOf(CanvasOp::Polygon);
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(canvas.Count(CanvasOp::Polyline), 0u);
        return calls.empty() ? std::vector<TPixPoint>{} : calls[0].pts;
    }
};

// Points of an ellipse about the origin, the parameter run as the solids run it.
std::vector<TGraph_Point> Arc(double r, double he, double ka, double sa, double da) {
    std::vector<TGraph_Point> out;
    double t = sa;
    for (int k = 0; k <= 72; ++k) {
        const double u = r * std::cos(t), v = r * he * std::sin(t);
        out.push_back({u * std::cos(ka) - v * std::sin(ka), u * std::sin(ka) + v * std::cos(ka)});
        t += da / 72;
    }
    return out;
}

TEST_F(Solid, WholeEllipseIgnoresTheRange) {
    DrawRoundSolid(canvas, V, kSolidKindC, 0, 0, 1, 1, 0, 0, kPi / 2, 100);
    auto poly = Polygon();
    ASSERT_EQ(poly.size(), 72u);
    auto full = Arc(1, 1, 0, 0, 2 * kPi);
    full.pop_back();
    EXPECT_EQ(poly, Pix(full));
}

TEST_F(Solid, SectorSegmentAndCorner) {
    struct Case {
        const char* what;
        double he, ka, sa, da, fl;
        size_t n;
        TGraph_Point last;  // the point after the arc, or the arc's end
    } cases[] = {
        {"quarter sector", 1, 0, 0, kPi / 2, 0, 74, {0, 0}},
        {"half segment", 1, 0, 0, kPi, 5, 73, {-1, 0}},
        {"quarter with tangent corner", 1, 0, 0, kPi / 2, 1, 74, {1, 1}},
        {"half: parallel tangents, corner at the centre", 1, 0, 0, kPi, 1, 74, {0, 0}},
        {"flat quarter corner", 0.5, 0, 0, kPi / 2, 1, 74, {1, 0.5}},
        {"tilted flat quarter corner", 0.5, kPi / 2, 0, kPi / 2, 1, 74, {-0.5, 1}},
        {"flag within 1e-12 of 0", 1, 0, 0, kPi / 2, 1e-13, 74, {0, 0}},
        {"flag 2 is a corner too", 1, 0, kPi / 2, kPi / 2, 2, 74, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.ClearCalls();
        DrawRoundSolid(canvas, V, kSolidKindC, 0, 0, 1, c.he, c.ka, c.sa, c.da, c.fl);
        auto poly = Polygon();
        ASSERT_EQ(poly.size(), c.n);
        auto arc = Arc(1, c.he, c.ka, c.sa, c.da);
        EXPECT_EQ(std::vector<TPixPoint>(poly.begin(), poly.begin() + 73), Pix(arc));
        EXPECT_EQ(poly.back(), V.WorldToPix(c.last.x, c.last.y));
    }
}

TEST_F(Solid, CentreMovesEveryPoint) {
    DrawRoundSolid(canvas, V, kSolidKindC, 1, 2, 1, 1, 0, 0, kPi / 2, 1);
    auto poly = Polygon();
    ASSERT_EQ(poly.size(), 74u);
    EXPECT_EQ(poly[0], V.WorldToPix(2, 2));
    EXPECT_EQ(poly[72], V.WorldToPix(1, 3));
    EXPECT_EQ(poly[73], V.WorldToPix(2, 3));
}

TEST_F(Solid, OutlineKindNeverFills) {
    DrawRoundSolid(canvas, V, kSolidKindE, 0, 0, 2, 0.5, 0, 0, kPi / 2, 100);
    auto runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].pts.size(), 73u);  // closed: the last point repeats the first
    EXPECT_EQ(runs[0].pts.front(), V.WorldToPix(2, 0));
    EXPECT_EQ(runs[0].pts.back(), runs[0].pts.front());
    EXPECT_EQ(runs[0].pts[18], V.WorldToPix(0, 1));

    canvas.ClearCalls();
    DrawRoundSolid(canvas, V, kSolidKindE, 0, 0, 2, 0.5, 0, 0, kPi / 2, 0);
    runs = canvas.CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].pts, Pix(Arc(2, 0.5, 0, 0, kPi / 2)));
    EXPECT_EQ(canvas.Count(CanvasOp::Polygon), 0u);
}

TEST_F(Solid, RingSectorsInnerEdges) {
    struct Case {
        int kind;
        double ri;
        double innerB;  // inner semi-axis across
    } cases[] = {
        {kSolidKindO, 1, 0.5},  // the outer ellipse scaled by ri / r
        {kSolidKindG, 1, 0.0},  // 2 × 0.5 − (2 − 1)
        {kSolidKindG, 1.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        canvas.ClearCalls();
        DrawRoundSolid(canvas, V, c.kind, 0, 0, 2, 0.5, 0, 0, 2 * kPi, c.ri);
        auto poly = Polygon();
        ASSERT_EQ(poly.size(), 146u);
        EXPECT_EQ(std::vector<TPixPoint>(poly.begin(), poly.begin() + 73), Pix(Arc(2, 0.5, 0, 0, 2 * kPi)));
        // The inner edge runs backwards from the end of the range.
        EXPECT_EQ(poly[73], V.WorldToPix(c.ri, 0));
        EXPECT_EQ(poly[73 + 18], V.WorldToPix(0, -c.innerB));  // t = 2π − π/2
        EXPECT_EQ(poly[73 + 54], V.WorldToPix(0, c.innerB));   // t = π/2
        EXPECT_EQ(poly[145], V.WorldToPix(c.ri, 0));
    }
}

TEST_F(Solid, RingQuarterRunsBackOverTheRange) {
    DrawRoundSolid(canvas, V, kSolidKindO, 0, 0, 2, 1, 0, 0, kPi / 2, 1);
    auto poly = Polygon();
    ASSERT_EQ(poly.size(), 146u);
    EXPECT_EQ(poly[72], V.WorldToPix(0, 2));
    EXPECT_EQ(poly[73], V.WorldToPix(0, 1));
    EXPECT_EQ(poly[145], V.WorldToPix(1, 0));
}

TEST_F(Solid, EqualWidthRingWithoutInnerRadiusIsTheSector) {
    DrawRoundSolid(canvas, V, kSolidKindG, 1, 1, 2, 0.5, 0, 0, kPi / 2, 0);
    auto poly = Polygon();
    ASSERT_EQ(poly.size(), 146u);
    for (size_t i = 73; i < 146; ++i) EXPECT_EQ(poly[i], V.WorldToPix(1, 1)) << i;
    EXPECT_EQ(poly[0], V.WorldToPix(3, 1));
}

TEST_F(Solid, SkippedOrOutlinedLikeAnyPolygon) {
    // Wholly right of the view.
    DrawRoundSolid(canvas, V, kSolidKindC, 20, 0, 1, 1, 0, 0, kPi, 0);
    DrawRoundSolid(canvas, V, 999, 0, 0, 1, 1, 0, 0, kPi, 0);  // unknown kind
    EXPECT_EQ(canvas.Calls().size(), 0u);
    // First chord longer than 10000 pixels: outline only.
    DrawRoundSolid(canvas, V, kSolidKindC, 0, 0, 1000, 1, 0, 0, kPi, 0);
    EXPECT_EQ(canvas.Count(CanvasOp::Polygon), 0u);
    EXPECT_GT(canvas.Count(CanvasOp::Polyline), 0u);
}

}  // namespace
}  // namespace kevra
