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
            TJwwEntCircle& c = testing::AddEnt(d.EntCirc);
            c.cx = cx * s, c.cy = cy * s, c.cr = r * s;
            ASSERT_EQ(c.cx / s, cx);
            expected = PickArcOrEllipse(q, true, TPickArc{cx, cy, r, 1.0, 0, 0, 0}, ex, ey);
        } else if (kind == 1) {
            TJwwEntArc& a = testing::AddEnt(d.EntArc);
            a.cx = cx * s, a.cy = cy * s, a.cr = r * s;
            a.he = he, a.ka = ka, a.sa = sa, a.ea = ea;
            const double a0 = WrapHalfOpen(sa, 360.0), sweep = WrapHalfOpen(ea - sa, 360.0);
            expected = PickArcOrEllipse(q, std::fabs(sweep) <= 1e-10,
                                        TPickArc{cx, cy, r, he, ka * kDeg, a0 * kDeg, sweep * kDeg},
                                        ex, ey);
        } else {
            TJwwEntSldC& e = testing::AddEnt(d.EntSldE);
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

namespace kevra {
namespace {

// A long line list is picked from a side-by-side copy of its end points: clicks over many lines
// in groups of different scales find the first line with an end in the square, as a walk over the
// records does, also after the scales change and after the list is read again.
TEST(PickingLongLists, FirstLineWithAnEndInTheSquare) {
    std::mt19937_64 rng(5);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    TJGdata d;
    auto fill = [&](int n) {
        d.EntLine.clear();
        for (int i = 0; i < n; ++i) {
            TJwwEntLine& l = testing::AddEnt(d.EntLine);
            l.att.LGrp = i % 17 - 1;  // -1 and 16 lie outside the groups: scale 1
            l.x1 = real(-100, 100) * 3;
            l.y1 = real(-100, 100) * 3;
            l.x2 = real(-100, 100) * 3;
            l.y2 = real(-100, 100) * 3;
        }
    };
    auto expected = [&](const TPickQuery& q, int& eno, double& px, double& py) {
        for (int i = 0; i < d.EntLineN(); ++i) {
            const TJwwEntLine& e = d.EntLine[i];
            const double s = d.GetLGrpScale(e.att.LGrp);
            for (const auto& [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
                if (InPickSquare(q, x / s, y / s)) {
                    eno = i, px = x / s, py = y / s;
                    return true;
                }
            }
        }
        return false;
    };
    int hits = 0;
    for (int round = 0; round < 3; ++round) {
        if (round != 1) fill(6000 + round);  // round 1 keeps the list, changes the scales
        for (int g = 0; g < 16; ++g) d.LGrpScale[g] = round == 1 ? 0.5 + g : 1 + g % 3;
        for (int k = 0; k < 300; ++k) {
            // Clicks on line ends (hits, sometimes at the very edge of the square) and anywhere.
            TPickQuery q{real(-120, 120), real(-120, 120), real(0.01, 2)};
            if (k % 2 == 0) {
                const TJwwEntLine& e = d.EntLine[static_cast<std::size_t>(k) % d.EntLine.size()];
                const double s = d.GetLGrpScale(e.att.LGrp);
                q.x = e.x2 / s + (k % 4 == 0 ? q.sra : 0);
                q.y = e.y2 / s;
            }
            int eno = -1, etp = -1, want = -1;
            double px = 0, py = 0, wx = 0, wy = 0;
            const bool found = d.GetElement2(q.x, q.y, q.sra, etp, eno, px, py);
            ASSERT_EQ(found, expected(q, want, wx, wy)) << "round " << round << ", click " << k;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(etp, kEntLine);
            EXPECT_EQ(eno, want);
            EXPECT_EQ(px, wx);
            EXPECT_EQ(py, wy);
        }
    }
    EXPECT_GT(hits, 400);
}

}  // namespace
}  // namespace kevra
