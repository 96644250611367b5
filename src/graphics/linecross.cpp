// Line intersection: vertical lines handled apart, the others by slope and intercept.
#include "graphics/linecross.h"

#include <algorithm>
#include <cmath>

namespace kevra {

namespace {

constexpr double kStep = 1e-8;

// d rounded to the 1e-8 grid: the fraction of d / 1e-8 + 0.5 dropped toward zero. Kept in double so
// that huge or non-finite differences never meet an integer conversion.
double Quantise(double d) { return std::trunc(d / kStep + 0.5) * kStep; }

bool Within(double v, double a, double b) {
    return v >= std::min(a, b) - kStep && v <= std::max(a, b) + kStep;
}

}  // namespace

int LineCross(double& x, double& y, double ax1, double ay1, double ax2, double ay2, double bx1,
              double by1, double bx2, double by2) {
    const bool aVertical = Quantise(ax1 - ax2) == 0;
    const bool bVertical = Quantise(bx1 - bx2) == 0;
    double cx, cy;
    if (aVertical && bVertical) return 0;
    if (aVertical) {
        cx = ax1;
        cy = by1 + (ax1 - bx1) * (by2 - by1) / (bx2 - bx1);
    } else if (bVertical) {
        cx = bx1;
        cy = ay1 + (bx1 - ax1) * (ay2 - ay1) / (ax2 - ax1);
    } else {
        const double ma = (ay2 - ay1) / (ax2 - ax1);
        const double mb = (by2 - by1) / (bx2 - bx1);
        const double ca = ay1 - ma * ax1;
        const double cb = by1 - mb * bx1;
        if (Quantise(ma - mb) == 0) return 0;
        cx = (cb - ca) / (ma - mb);
        cy = ma * cx + ca;
    }
    x = cx;
    y = cy;
    const bool onA = Within(cx, ax1, ax2) && Within(cy, ay1, ay2);
    const bool onB = Within(cx, bx1, bx2) && Within(cy, by1, by2);
    return onA && onB ? 1 : 2;
}

}  // namespace kevra
