// Rotation, direction angle, distance and tolerant comparisons of reals.
#include <cmath>
#include <utility>

#include "util/myfunc.h"

namespace kevra {

void ExchangeReal(double& a, double& b) {
    std::swap(a, b);
}

double RotateX(double x, double y, double cx, double cy, double angle) {
    return cx + std::cos(angle) * (x - cx) - std::sin(angle) * (y - cy);
}

double RotateY(double x, double y, double cx, double cy, double angle) {
    return cy + std::sin(angle) * (x - cx) + std::cos(angle) * (y - cy);
}

double AngleOf(double dx, double dy) {
    if (std::abs(dx) < 1e-14 && std::abs(dy) < 1e-14) return 0.0;
    const double a = std::atan2(dy, dx);
    if (SameReal(0.0, a)) return 0.0;
    // This truncated constant, not the full 2π, so that angles agree with stored drawings.
    return a < 0 ? a + 6.28318530717958 : a;
}

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

bool SameReal(double a, double b) {
    return std::abs(a - b) <= 1e-10;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::abs(x1 - x2) <= 1e-10 && std::abs(y1 - y2) <= 1e-10;
}

}  // namespace kevra
