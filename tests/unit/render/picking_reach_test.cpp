// Picking skips the trigonometry of circles, arcs and elliptic outlines that the pick square cannot
// reach: clicks all around them, near and far, find exactly what the rim tests alone find.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "model/angle_range.h"
#include "model/picking.h"
#include "render_fixture.h"

namespace kevra {
namespace {

class PickingReach : public testing::RenderFixture {};

TEST_F(PickingReach, SameHitsAsTheRimTestsAlone) {
    std::mt19937_64 rng(11);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    constexpr double kDeg = std::numbers::pi / 180;
    int hits = 0, misses = 0;
    for (int n = 0; n < 4000; ++n) {
        const double s = n % 3 == 0 ? 100.0 : 1.0;
        jg.LGrpScale[0] = s;
        // In view units as the model holds them: file units divided by the scale.
        const double cx = real(-50, 50) * s / s, cy = real(-50, 50) * s / s;
        const double r = real(0, 30) * s / s;
        const double he = real(-1.5, 1.5), ka = real(0, 360), sa = real(-400, 400),
                     ea = real(-400, 400);
        // A click anywhere from the centre to well beyond the rim, with squares of all sizes.
        const double dist = real(0, 2.5) * r * (1 + std::fabs(he));
        const double dir = real(0, 2 * std::numbers::pi);
        const TPickQuery q{cx + dist * std::cos(dir), cy + dist * std::sin(dir), real(0, 3)};

        TJGdata d;
        d.LGrpScale[0] = s;
        int kind = n % 3;
        bool expected;
        double ex = 0, ey = 0;
        if (kind == 0) {
            TJwwEntCircle& c = testing::AddEnt(d.EntCirc, d.EntCircN);
            c.cx = cx * s, c.cy = cy * s, c.cr = r * s;
            ASSERT_EQ(c.cx / s, cx);
            expected = PickArcOrEllipse(q, true, TPickArc{cx, cy, r, 1.0, 0, 0, 0}, ex, ey);
        } else if (kind == 1) {
            TJwwEntArc& a = testing::AddEnt(d.EntArc, d.EntArcN);
            a.cx = cx * s, a.cy = cy * s, a.cr = r * s;
            a.he = he, a.ka = ka, a.sa = sa, a.ea = ea;
            const double a0 = WrapHalfOpen(sa, 360.0), sweep = WrapHalfOpen(ea - sa, 360.0);
            expected = PickArcOrEllipse(q, std::fabs(sweep) <= 1e-10,
                                        TPickArc{cx, cy, r, he, ka * kDeg, a0 * kDeg, sweep * kDeg},
                                        ex, ey);
        } else {
            TJwwEntSldC& e = testing::AddEnt(d.EntSldE, d.EntSldEN);
            e.cx = cx * s, e.cy = cy * s, e.cr = r * s;
            e.he = he, e.ka = ka * kDeg, e.sa = sa * kDeg, e.da = (ea - sa) * kDeg;
            e.fl = n % 2 ? 100 : 0;
            const TPickArc arc{cx, cy, r, he, e.ka, e.sa, e.da};
            expected = e.fl != 0 ? PickEllipseRim(q, arc, ex, ey) : PickArcRim(q, arc, ex, ey);
        }
        int etp = 0, eno = 0;
        double px = 0, py = 0;
        const bool got = d.GetElement2(q.x, q.y, q.sra, etp, eno, px, py);
        ASSERT_EQ(got, expected) << "case " << n;
        if (got) {
            EXPECT_EQ(px, ex) << "case " << n;
            EXPECT_EQ(py, ey) << "case " << n;
        }
        (got ? hits : misses)++;
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 400);
}

}  // namespace
}  // namespace kevra
