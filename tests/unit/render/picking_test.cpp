// Picking: every kind with its characteristic points, curves with their rims, arcs with their
// ranges, the four circular solid kinds with their areas, the order of kinds, and the geometry
// routines underneath.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "model/jgdata.h"
#include "model/picking.h"
#include "render_fixture.h"

namespace kevra {
namespace {

using testing::AddEnt;

constexpr double kPi = std::numbers::pi;

// Centre at the origin, angles in degrees. The second angle is where the arc ends, not how far it
// sweeps: 350 and 10 describe a 20° arc across zero. This differs from the solid builders below,
// which take radians and a sweep.
TJwwEntArc Arc(double r, double sa, double ea, double he = 1, double ka = 0) {
    return {{0, 0, 0, 1, 1, 0, 0}, 0, 0, r, sa, ea, he, ka};
}
// Centre at the origin, radius 10, no tilt; sa and da are a start angle and a sweep in radians. In
// the cases below, fl picks the shape: 100 is the whole disc, 0 a sector, 5 the segment beyond the
// chord, 1 the corner between the arc and its tangents.
TJwwEntSldC SldC(int fl, double sa, double da, double he = 1) {
    return {{0, 0, 0, 10, 1, 0, 0}, 0, 0, 0, 10, he, 0, sa, da, fl};
}
// Same frame as SldC, but the last value is the inner radius: the ring lies between 5 and 10 along
// the major axis.
TJwwEntSldD SldD(double sa, double da, double he = 1) {
    return {{0, 0, 0, 10, 1, 0, 0}, 0, 0, 0, 10, he, 0, sa, da, 5};
}

// One click on one small model. The click and the expected point are in view units, that is, after
// division by the layer group's scale, while build stores file units.
struct Case {
    const char* what;
    std::function<void(TJGdata&)> build;
    double x, y;
    // A miss must also give eno 0, so cases that find nothing list 0 here; their px and py are not
    // compared.
    int etp, eno;  // etp 0: nothing found
    double px, py;
    // Half the side of the pick square, so a point exactly 0.5 away in x or y is still found and
    // one 0.51 away is not.
    double sra = 0.5;
};

// Runs a case on a model of its own, so entities of one case cannot be hit by the click of
// another.
void Pick(const Case& c) {
    TJGdata jg;
    c.build(jg);
    // The start value -1 is neither a valid kind nor a valid index, so the checks below show that
    // GetElement2 writes both outputs on a miss as well.
    int etp = -1, eno = -1;
    double px = -1, py = -1;
    const bool found = jg.GetElement2(c.x, c.y, c.sra, etp, eno, px, py);
    EXPECT_EQ(found, c.etp != 0) << c.what;
    EXPECT_EQ(etp, c.etp) << c.what;
    EXPECT_EQ(eno, c.eno) << c.what;
    if (found) {
        // End points of arcs come from sines and cosines, where a zero may turn out as about
        // 1e-16, hence a tolerance rather than equality.
        EXPECT_NEAR(px, c.px, 1e-9) << c.what;
        EXPECT_NEAR(py, c.py, 1e-9) << c.what;
    }
}

void Line(TJGdata& jg, double x1, double y1, double x2, double y2, int lgrp = 0) {
    TJwwEntLine& l = AddEnt(jg.EntLine);
    l.att.LGrp = lgrp;
    l.x1 = x1;
    l.y1 = y1;
    l.x2 = x2;
    l.y2 = y2;
}
void Point(TJGdata& jg, double x, double y) {
    TJwwEntPnt& p = AddEnt(jg.EntPnt);
    p.px = x;
    p.py = y;
}

// Entities other than curves and solid areas are found only by their characteristic points: the
// middle of a line or the inside of a triangle gives nothing. Where several points share a place,
// the order of the kinds decides first, then the order in the list.
TEST(Picking, PointsLinesTextsDimensionsAndCorners) {
    const Case cases[] = {
        {"two points at one place: the first",
         [](TJGdata& jg) {
             // Out of reach, but it takes index 0, so the expected 1 is a position in the list and
             // not a count of hits.
             Point(jg, 9, 9);
             Point(jg, 1, 1);
             Point(jg, 1, 1);
         },
         1, 1, kEntPnt, 1, 1, 1},
        {"a point before a line end",
         [](TJGdata& jg) {
             // Added before the point, so a search in order of insertion would wrongly answer with
             // the line.
             Line(jg, 1, 1, 5, 5);
             Point(jg, 1, 1);
         },
         1, 1, kEntPnt, 0, 1, 1},
        {"a mark", [](TJGdata& jg) { AddEnt(jg.EntMark) = {{}, 3, 4, 1, 0, 2}; }, 3.2, 4.2,
         kEntMark, 0, 3, 4},
        {"line end, square edge included", [](TJGdata& jg) { Line(jg, 0, 0, 10, 0); }, 0.5, 0,
         kEntLine, 0, 0, 0},
        {"line end, square corner", [](TJGdata& jg) { Line(jg, 0, 0, 10, 0); }, 0.5, -0.5, kEntLine,
         0, 0, 0},
        {"just outside the square", [](TJGdata& jg) { Line(jg, 0, 0, 10, 0); }, 0.51, 0, 0, 0, 0,
         0},
        {"middle of a line", [](TJGdata& jg) { Line(jg, 0, 0, 10, 0); }, 5, 0, 0, 0, 0, 0},
        {"second end of the second line",
         [](TJGdata& jg) {
             Line(jg, 0, 0, 10, 0);
             Line(jg, 20, 0, 30, 5);
         },
         30, 5, kEntLine, 1, 30, 5},
        {"line in a group of scale 50",
         [](TJGdata& jg) {
             // 500 / 50 = 10 and 250 / 50 = 5 give the clicked end; the other end lands far away
             // at (0, 199.98).
             jg.LGrpScale[2] = 50;
             Line(jg, 500, 250, 0, 9999, 2);
         },
         10, 5, kEntLine, 0, 10, 5},
        {"scale ignored with paper units",
         [](TJGdata& jg) {
             // The same end and scale as in the case above, but with this switch on the stored 500
             // and 250 are compared undivided.
             jg.Zusun = true;
             jg.LGrpScale[2] = 50;
             Line(jg, 500, 250, 0, 0, 2);
         },
         500, 250, kEntLine, 0, 500, 250},
        {"text base point",
         [](TJGdata& jg) {
             TJwwEntText& t = AddEnt(jg.EntText);
             t.att.LGrp = 1;
             jg.LGrpScale[1] = 2;
             t.x1 = 8;
             t.y1 = 6;
         },
         4, 3, kEntText, 0, 4, 3},
        {"dimension text in its own group",
         [](TJGdata& jg) {
             // The text lies at 50 / 10 = 5 and 20 / 10 = 2. The ends of the dimension line are
             // well outside the square, so only the text's own group can produce this hit.
             jg.LGrpScale[1] = 10;
             TJwwEntDim& d = AddEnt(jg.EntDim);
             d.lin = {{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 10, 0};
             d.txt.att.LGrp = 1;
             d.txt.x1 = 50;
             d.txt.y1 = 20;
         },
         5, 2, kEntDim, 0, 5, 2},
        {"dimension line end",
         [](TJGdata& jg) {
             // The hit returns the end of the dimension line, not the base point of the text,
             // which is out of reach at (5, 2).
             TJwwEntDim& d = AddEnt(jg.EntDim);
             d.lin = {{0, 0, 0, 1, 1, 0, 0}, 0, 0, 0, 10, 0};
             d.txt.x1 = 5;
             d.txt.y1 = 2;
         },
         10, 0, kEntDim, 0, 10, 0},
        {"two-point solid", [](TJGdata& jg) { AddEnt(jg.EntSld2) = {{}, 0, 1, 1, 7, 7}; }, 7, 7,
         kEntSld2, 0, 7, 7},
        {"three-point solid, third corner",
         [](TJGdata& jg) { AddEnt(jg.EntSld3) = {{}, 0, 0, 0, 4, 0, 4, 4}; }, 4, 4, kEntSld3, 0, 4,
         4},
        {"inside a triangle is nothing",
         [](TJGdata& jg) { AddEnt(jg.EntSld3) = {{}, 0, 0, 0, 4, 0, 4, 4}; }, 3, 1, 0, 0, 0, 0},
        {"four-point solid, fourth corner",
         [](TJGdata& jg) { AddEnt(jg.EntSld4) = {{}, 0, 0, 0, 4, 0, 4, 4, 0, 4}; }, 0, 4, kEntSld4,
         0, 0, 4},
        {"a text before a solid corner",
         [](TJGdata& jg) {
             // Its fourth corner and the text's base point coincide at (0, 4); the text wins
             // although it is added later.
             AddEnt(jg.EntSld4) = {{}, 0, 0, 0, 4, 0, 4, 4, 0, 4};
             AddEnt(jg.EntText).y1 = 4;
         },
         0, 4, kEntText, 0, 0, 4},
        {"empty drawing", [](TJGdata&) {}, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) Pick(c);
}

// A curve is hit on its rim. The point returned is a characteristic point if one lies in the
// square, otherwise the centre: (7.2, 7.2) is about 10.18 from the centre, close enough to radius
// 10, and has no quadrant point near, so (0, 0) comes back.
TEST(Picking, CirclesAndArcs) {
    auto circle = [](TJGdata& jg) { AddEnt(jg.EntCirc) = {{}, 0, 0, 10}; };
    // The inner lambda copies the arc because the builder is called after this parameter is gone.
    auto arc = [](TJwwEntArc a) { return [a](TJGdata& jg) { AddEnt(jg.EntArc) = a; }; };
    // A partial arc offers its start and end but not the quadrant points: (9.9, 0.5) has (10, 0)
    // on the edge of its square, yet the arc from 350 to 10 answers with the centre. Equal start
    // and end make a whole curve, which does offer them.
    const Case cases[] = {
        {"circle rim away from the quadrants: the centre", circle, 7.2, 7.2, kEntCircle, 0, 0, 0},
        {"circle near a quadrant point", circle, 10.2, 0.3, kEntCircle, 0, 10, 0},
        {"circle, lowest quadrant", circle, 0.3, -10.4, kEntCircle, 0, 0, -10},
        {"inside a circle", circle, 5, 5, 0, 0, 0, 0},
        {"outside a circle", circle, 10.6, 0, 0, 0, 0, 0},
        {"arc outside its range", arc(Arc(10, 0, 90)), 0, -10, 0, 0, 0, 0},
        {"arc rim in range", arc(Arc(10, 0, 90)), 7.07, 7.07, kEntArc, 0, 0, 0},
        {"arc start", arc(Arc(10, 0, 90)), 10, 0.2, kEntArc, 0, 10, 0},
        {"arc end", arc(Arc(10, 0, 90)), 0.3, 9.8, kEntArc, 0, 0, 10},
        {"arc with a negative start", arc(Arc(10, -90, 0)), 0.2, -10.1, kEntArc, 0, 0, -10},
        {"arc over zero degrees", arc(Arc(10, 350, 10)), 9.9, 0.5, kEntArc, 0, 0, 0},
        {"arc whose end is its start: whole", arc(Arc(10, 30, 30)), 0, -10.2, kEntArc, 0, 0, -10},
        {"arc of a whole turn", arc(Arc(10, 30, 390)), -7.07, -7.07, kEntArc, 0, 0, 0},
        // Major axis turned upright, minor radius 5: the rim passes (−5, 0) and (5, 0); the
        // arc from 0° to 180° runs over the left half.
        {"tilted flat arc, rim in range", arc(Arc(10, 0, 180, 0.5, 90)), -5, 0, kEntArc, 0, 0, 0},
        {"tilted flat arc, out of range", arc(Arc(10, 0, 180, 0.5, 90)), 5, 0, 0, 0, 0, 0},
        {"tilted flat arc, start", arc(Arc(10, 0, 180, 0.5, 90)), 0, 10, kEntArc, 0, 0, 10},
        {"a circle before an arc",
         [&](TJGdata& jg) {
             // The arc's start and the circle's quadrant point are both (10, 0), and the arc is
             // added first, so only the order of kinds favours the circle.
             arc(Arc(10, 0, 90))(jg);
             circle(jg);
         },
         10, 0, kEntCircle, 0, 10, 0},
    };
    for (const Case& c : cases) Pick(c);
}

// Filled shapes are hit anywhere in their area and answer with the centre unless a characteristic
// point is in the square.
TEST(Picking, CircularSolids) {
    auto sc = [](TJwwEntSldC e) { return [e](TJGdata& jg) { AddEnt(jg.EntSldC) = e; }; };
    // The same record in this list is an outline: only the rim counts, and a nonzero fl makes it
    // the full ellipse whatever the sweep, which is why a quarter sweep is still hit at (-10.1,
    // 0.1).
    auto se = [](TJwwEntSldC e) { return [e](TJGdata& jg) { AddEnt(jg.EntSldE) = e; }; };
    auto so = [](TJwwEntSldD e) { return [e](TJGdata& jg) { AddEnt(jg.EntSldO) = e; }; };
    auto sg = [](TJwwEntSldD e) { return [e](TJGdata& jg) { AddEnt(jg.EntSldG) = e; }; };
    const double q = kPi / 2;
    // The area test takes the click itself, without the square's tolerance: (5, -0.3) misses the
    // sector although its edge is only 0.3 away. The chord is x + y = 10, so (6, 6) lies beyond it
    // and (3, 3) does not. The corner's apex is found from (9.8, 10.1), just outside the area,
    // because it is a characteristic point.
    const Case cases[] = {
        // Whole disc.
        {"disc inside", sc(SldC(100, 0, 0)), 3, -4, kEntSldC, 0, 0, 0},
        {"disc near a quadrant point", sc(SldC(100, 0, 0)), 0.2, 10.3, kEntSldC, 0, 0, 10},
        {"beyond the disc", sc(SldC(100, 0, 0)), 12, 0, 0, 0, 0, 0},
        // Sector over the first quadrant.
        {"sector inside", sc(SldC(0, 0, q)), 3, 3, kEntSldC, 0, 0, 0},
        {"sector start", sc(SldC(0, 0, q)), 10, 0.2, kEntSldC, 0, 10, 0},
        {"beside the sector", sc(SldC(0, 0, q)), -3, -3, 0, 0, 0, 0},
        {"just below the sector's edge", sc(SldC(0, 0, q)), 5, -0.3, 0, 0, 0, 0},
        // Segment: the part beyond the chord from (10, 0) to (0, 10).
        {"segment beyond the chord", sc(SldC(5, 0, q)), 6, 6, kEntSldC, 0, 0, 0},
        {"inside the circle, before the chord", sc(SldC(5, 0, q)), 3, 3, 0, 0, 0, 0},
        {"segment end", sc(SldC(5, 0, q)), 0, 10.4, kEntSldC, 0, 0, 10},
        // Corner: between the arc and its tangents, apex (10, 10).
        {"corner apex", sc(SldC(1, 0, q)), 9.8, 10.1, kEntSldC, 0, 10, 10},
        {"corner area", sc(SldC(1, 0, q)), 9, 9, kEntSldC, 0, 0, 0},
        {"inside the arc of a corner", sc(SldC(1, 0, q)), 3, 3, 0, 0, 0, 0},
        {"beyond the corner's tangent", sc(SldC(1, 0, q)), 11, 5, 0, 0, 0, 0},
        // Outline solids: rim only.
        {"outline ellipse rim", se(SldC(100, 0, q)), -10.1, 0.1, kEntSldE, 0, -10, 0},
        {"inside an outline ellipse", se(SldC(100, 0, q)), 3, 3, 0, 0, 0, 0},
        {"outline arc rim in range", se(SldC(0, 0, q)), 7.07, 7.07, kEntSldE, 0, 0, 0},
        {"outline arc rim out of range", se(SldC(0, 0, q)), -7.07, -7.07, 0, 0, 0, 0},
        // Rings, outer radius 10, inner radius 5.
        {"ring outer start", so(SldD(0, q)), 10, 0.2, kEntSldO, 0, 10, 0},
        {"ring inner start", so(SldD(0, q)), 5, 0.2, kEntSldO, 0, 5, 0},
        {"ring area", so(SldD(0, q)), 5, 5, kEntSldO, 0, 0, 0},
        {"ring hole", so(SldD(0, q)), 2, 2, 0, 0, 0, 0},
        {"ring out of range", so(SldD(0, q)), -7, 0, 0, 0, 0, 0},
        {"closed ring", so(SldD(0, 2 * kPi)), -7, 0, kEntSldO, 0, 0, 0},
        {"ring of no sweep is closed", so(SldD(1, 0)), -7, 0, kEntSldO, 0, 0, 0},
        // Flat rings (minor radius 5): the inner edge of an "so" ring is the outer one halved
        // (minor 2.5); an "sg" ring keeps the width, so its inner minor radius is 0.
        {"so ring hole along the minor axis", so(SldD(0, 2 * kPi, 0.5)), 0, 1.5, 0, 0, 0, 0},
        {"sg ring along the minor axis", sg(SldD(0, 2 * kPi, 0.5)), 0, 1.5, kEntSldG, 0, 0, 0},
        {"sg ring hole along the major axis", sg(SldD(0, 2 * kPi, 0.5)), 4, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) Pick(c);
}

// Guards against hanging as much as against false hits: wrapping an angle by repeated subtraction
// would never end for infinity or for 1e308, which a step of one turn leaves unchanged.
TEST(Picking, UntrustedNumbersFindNothingAndEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TJGdata jg;
    for (double v : {nan, inf, 1e308}) {
        AddEnt(jg.EntArc) = Arc(10, v, -v, v, v);
        AddEnt(jg.EntSldC) = SldC(1, v, v, v);
        AddEnt(jg.EntSldG) = {{}, 0, 0, 0, 10, 0.5, 0, v, v, 0};
    }
    // A plain division of the centres by this scale would be 0 / 0, which is NaN, so the
    // coordinates are put to the test along with the angles.
    jg.LGrpScale[0] = 0;
    // Left unset on purpose of the checks at the end, which need a miss to write 0 to both.
    int etp, eno;
    double px, py;
    EXPECT_FALSE(jg.GetElement2(50, 50, 0.5, etp, eno, px, py));
    EXPECT_FALSE(jg.GetElement2(nan, 0, 0.5, etp, eno, px, py));
    EXPECT_EQ(etp, 0);
    EXPECT_EQ(eno, 0);
}

TEST(PickGeometry, LineMeet) {
    // The result is 0 for no meeting point, 1 for one within both segments and 2 for one on their
    // extensions, as with y = x and y = 10 - x meeting at (5, 5) beyond both. Vertical lines have
    // no finite slope, so each position of a vertical line has its own case.
    struct Case {
        double a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y;
        int result;
        double x, y;
    } cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, 1, 5, 5},  // crossing inside both
        {0, 0, 1, 1, 0, 10, 1, 9, 2, 5, 5},     // crossing outside the segments
        {0, 0, 10, 0, 0, 1, 10, 1, 0, 0, 0},    // parallel
        {3, 0, 3, 10, 5, 0, 5, 10, 0, 0, 0},    // both vertical
        {3, 0, 3, 10, 0, 0, 10, 10, 1, 3, 3},   // the first vertical
        {0, 2, 10, 2, 7, -5, 7, 5, 1, 7, 2},    // the second vertical
        {0, 0, 1, 1e-13, 0, 5, 1, 5, 0, 0, 0},  // slopes differing by 1e-13 count as equal
        {0, 0, 10, 0, 10 + 1e-13, -1, 10 + 1e-13, 1, 1, 10 + 1e-13, 0},  // on the widened box
    };
    for (const Case& c : cases) {
        // Rows with result 0 expect the point to be still, or again, at zero.
        double x = 0, y = 0;
        EXPECT_EQ(LineMeet(x, y, c.a1x, c.a1y, c.a2x, c.a2y, c.b1x, c.b1y, c.b2x, c.b2y), c.result);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

TEST(PickGeometry, SquareSidesAndApex) {
    // The edge belongs to the square; 1.5, 1 and 0.5 are exact in binary, so this comparison
    // involves no rounding.
    EXPECT_TRUE(InPickSquare(1.5, 0.5, 1, 0, 0.5));
    EXPECT_FALSE(InPickSquare(1.5000001, 0.5, 1, 0, 0.5));
    // Left of a line going right is positive, right of it negative.
    EXPECT_DOUBLE_EQ(SideDistance(0, 0, 10, 0, 3, 2), 2);
    EXPECT_DOUBLE_EQ(SideDistance(0, 0, 10, 0, 3, -2), -2);
    // The sign follows the direction of the line: seen going up, (3, 2) lies 3 to the right, hence
    // -3.
    EXPECT_NEAR(SideDistance(0, 0, 0, 10, 3, 2), -3, 1e-12);
    // Quarter arc of radius 10: tangents meet at (10, 10); a half arc has parallel tangents.
    double sx, sy, ex, ey, tx, ty;
    ArcEndsAndApex({0, 0, 10, 1, 0, 0, kPi / 2}, sx, sy, ex, ey, tx, ty);
    EXPECT_NEAR(sx, 10, 1e-12);
    EXPECT_NEAR(ey, 10, 1e-12);
    EXPECT_NEAR(tx, 10, 1e-9);
    EXPECT_NEAR(ty, 10, 1e-9);
    // Parallel tangents never meet, so the arc's centre (1, 2) stands in for the apex, and
    // exactly, without rounding.
    ArcEndsAndApex({1, 2, 10, 1, 0, 0, kPi}, sx, sy, ex, ey, tx, ty);
    EXPECT_EQ(tx, 1);
    EXPECT_EQ(ty, 2);
    // Ranges, either direction of sweep, across 0.
    const TPickArc cw{0, 0, 1, 1, 0, kPi / 2, -kPi};  // from 90° clockwise to −90°
    EXPECT_TRUE(AngleInArc(cw, 0));
    // 1.6π is 288°, the same direction as -72°, which the sweep from 90° down to -90° covers; the
    // angle has to be brought into range by whole turns first.
    EXPECT_TRUE(AngleInArc(cw, 1.6 * kPi));
    EXPECT_FALSE(AngleInArc(cw, kPi));
}

}  // namespace
}  // namespace kevra
