// Out-codes, point and rectangle codes, and segment clipping against the world window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/clipping.h"

namespace kevra {
namespace {

// The window [0, 10] × [0, 10].
constexpr double X1 = 0, Y1 = 0, X2 = 10, Y2 = 10;

TEST(Clipping, OutCodes) {
    struct Case {
        double x, y;
        int code;
    } cases[] = {
        {5, 5, 0},
        {0, 5, kClipLeft},  // on an edge counts as outside
        {10, 5, kClipRight},
        {5, 0, kClipBottom},
        {5, 10, kClipTop},
        {0.5e-12, 5, kClipLeft},  // within 1e-12 of the edge
        {2e-12, 5, 0},
        {10 - 2e-12, 10 - 2e-12, 0},
        {-1, -1, kClipLeft | kClipBottom},
        {11, 11, kClipRight | kClipTop},
        {-1, 11, kClipLeft | kClipTop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClipOutCode(c.x, c.y, X1, Y1, X2, Y2), c.code) << c.x << "," << c.y;
        EXPECT_EQ(PointClipCode(c.x, c.y, X1, Y1, X2, Y2), c.code == 0 ? 0 : 2);
    }
    // A degenerate window contains nothing.
    EXPECT_EQ(ClipOutCode(5, 5, 5, 5, 5, 5), 15);
}

TEST(Clipping, RectCodes) {
    struct Case {
        double x1, y1, x2, y2;
        int code;
    } cases[] = {
        {1, 1, 9, 9, 0},
        {1, 1, 12, 9, 1},     // one corner out
        {-5, -5, 15, 15, 1},  // covers the window
        {-5, 11, 15, 12, 2},  // both above
        {-5, -5, -1, 15, 2},  // both left
        {-5, 5, 5, 15, 1},    // beyond different edges
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectClipCode(c.x1, c.y1, c.x2, c.y2, X1, Y1, X2, Y2), c.code)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST(Clipping, Segments) {
    struct Case {
        double x1, y1, x2, y2;
        int result;
        double ex1, ey1, ex2, ey2;  // ends after the call
    } cases[] = {
        // Both ends inside: unchanged.
        {1, 2, 3, 4, 0, 1, 2, 3, 4},
        // Entering from the left.
        {-10, 5, 5, 5, 1, 0, 5, 5, 5},
        // Leaving through the right, and reversed.
        {5, 5, 20, 5, 1, 5, 5, 10, 5},
        {20, 5, 5, 5, 1, 10, 5, 5, 5},
        // Crossing the whole window diagonally: both ends move.
        {-5, -5, 15, 15, 1, 0, 0, 10, 10},
        // Vertical through bottom and top: never moved onto a side edge.
        {4, -3, 4, 13, 1, 4, 0, 4, 10},
        // Sloped, clipped at the bottom and the right.
        {5, -5, 15, 10, 1, 5 + 5 / 1.5, 0, 10, 2.5},
        // Touching only the corner (10, 0): clips to a point, nothing to draw.
        {5, -5, 15, 5, 2, 10, 0, 10, 0},
        // Both ends beyond the top: nothing.
        {-5, 11, 15, 12, 2, -5, 11, 15, 12},
        // Lying exactly on the left edge: both ends outside it.
        {0, 1, 0, 9, 2, 0, 1, 0, 9},
        // Passing outside the upper left corner: both ends clip to one point.
        {-5, 9, 1, 20, 2, -5 + 6.0 / 11, 10, -5 + 6.0 / 11, 10},
        // Beyond the left and the top on one end, the right and the bottom on the other.
        {-3, 16, 16, -3, 1, 3, 10, 10, 3},
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        const int r = ClipLine(x1, y1, x2, y2, X1, Y1, X2, Y2);
        EXPECT_EQ(r, c.result) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_NEAR(x1, c.ex1, 1e-9);
        EXPECT_NEAR(y1, c.ey1, 1e-9);
        EXPECT_NEAR(x2, c.ex2, 1e-9);
        EXPECT_NEAR(y2, c.ey2, 1e-9);
    }
}

TEST(Clipping, UntrustedNumbersNeverTrap) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double cases[][4] = {{nan, 5, 5, 5}, {-inf, 5, 5, 5}, {-1e308, 5, 1e308, 5}, {inf, inf, -inf, -inf}};
    for (auto& c : cases) {
        double x1 = c[0], y1 = c[1], x2 = c[2], y2 = c[3];
        const int r = ClipLine(x1, y1, x2, y2, X1, Y1, X2, Y2);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 2);
    }
    // A huge horizontal segment through the window clips to its width.
    double x1 = -1e308, y1 = 5, x2 = 1e308, y2 = 5;
    EXPECT_EQ(ClipLine(x1, y1, x2, y2, X1, Y1, X2, Y2), 1);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 10);
}

}  // namespace
}  // namespace kevra
