// Out-code clipping: each end is moved onto the edges it lies beyond, interpolating from the
// unmoved segment, in the order left, right, bottom, top.
#include "graphics/clipping.h"

#include <cmath>

namespace kevra {

namespace {
constexpr double kEps = 1e-12;
}

int ClipOutCode(double x, double y, double X1, double Y1, double X2, double Y2) {
    int c = 0;
    if (x - X1 < kEps) c |= kClipLeft;
    if (x - X2 > -kEps) c |= kClipRight;
    if (y - Y1 < kEps) c |= kClipBottom;
    if (y - Y2 > -kEps) c |= kClipTop;
    return c;
}

int PointClipCode(double x, double y, double X1, double Y1, double X2, double Y2) {
    return ClipOutCode(x, y, X1, Y1, X2, Y2) == 0 ? 0 : 2;
}

int RectClipCode(double x1, double y1, double x2, double y2, double X1, double Y1, double X2,
                 double Y2) {
    const int c1 = ClipOutCode(x1, y1, X1, Y1, X2, Y2);
    const int c2 = ClipOutCode(x2, y2, X1, Y1, X2, Y2);
    if (c1 == 0 && c2 == 0) return 0;
    if ((c1 & c2) != 0) return 2;
    return 1;
}

int ClipLine(double& x1, double& y1, double& x2, double& y2, double X1, double Y1, double X2,
             double Y2) {
    const int c1 = ClipOutCode(x1, y1, X1, Y1, X2, Y2);
    const int c2 = ClipOutCode(x2, y2, X1, Y1, X2, Y2);
    if (c1 == 0 && c2 == 0) return 0;
    if ((c1 & c2) != 0) return 2;

    const double ox = x1, oy = y1;
    const double dx = x2 - x1, dy = y2 - y1;
    // Each test looks at the code as it stands after the previous move; a segment parallel to an
    // edge is never moved onto it.
    auto move = [&](double& x, double& y) {
        if ((ClipOutCode(x, y, X1, Y1, X2, Y2) & kClipLeft) && std::fabs(dx) > kEps) {
            x = X1;
            y = oy + (X1 - ox) * dy / dx;
        }
        if ((ClipOutCode(x, y, X1, Y1, X2, Y2) & kClipRight) && std::fabs(dx) > kEps) {
            x = X2;
            y = oy + (X2 - ox) * dy / dx;
        }
        if ((ClipOutCode(x, y, X1, Y1, X2, Y2) & kClipBottom) && std::fabs(dy) > kEps) {
            y = Y1;
            x = ox + (Y1 - oy) * dx / dy;
        }
        if ((ClipOutCode(x, y, X1, Y1, X2, Y2) & kClipTop) && std::fabs(dy) > kEps) {
            y = Y2;
            x = ox + (Y2 - oy) * dx / dy;
        }
    };
    move(x1, y1);
    move(x2, y2);
    if (std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps) return 2;
    return 1;
}

}  // namespace kevra
