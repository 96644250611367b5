// Chord polygons of the curved solids, handed to the world polyline and polygon.
#include "graphics/round_solid.h"

#include <algorithm>
#include <cmath>

#include "common/view.h"
#include "graphics/linecross.h"
#include "graphics/unitgra.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct Ellipse {
    Ellipse(double cx, double cy, double a, double b, double tilt)
        : cx(cx), cy(cy), a(a), b(b), tiltCos(std::cos(tilt)), tiltSin(std::sin(tilt)) {}
    double cx, cy, a, b;
    double tiltCos, tiltSin;  // of the tilt, taken once rather than per point
    TGraph_Point At(double t) const {
        double x, y;
        RotateAboutOrigin(a * std::cos(t), b * std::sin(t), tiltCos, tiltSin, x, y);
        return {x + cx, y + cy};
    }
};

bool IsFlag(double fl, double v) {
    return std::fabs(fl - v) <= 1e-12;
}

// The 73 points from sa over da, the parameter advanced by da / 72 after each.
void AddArcRun(TWorldPoints& pts, const Ellipse& e, double sa, double da) {
    const double step = da / 72;
    double t = sa;
    for (int k = 0; k <= 72; ++k) {
        pts.push_back(e.At(t));
        t += step;
    }
}

// k × 5° for k = 0 .. n − 1, the parameter advanced from 0.
void AddFullTurn(TWorldPoints& pts, const Ellipse& e, int n) {
    double t = 0;
    for (int k = 0; k < n; ++k) {
        pts.push_back(e.At(t));
        t += kFiveDegrees;
    }
}

// Where the lines leaving the arc's ends at right angles to the radius meet; the centre when they
// are parallel.
TGraph_Point TangentCorner(double cx, double cy, double ka, double sa, double da,
                           const TGraph_Point& a0, const TGraph_Point& a72) {
    const double a1 = sa + ka + kHalfPi;
    const double a2 = sa + da + ka - kHalfPi;
    double x = cx, y = cy;
    if (LineCross(x, y, a0.x, a0.y, a0.x + 10 * std::cos(a1), a0.y + 10 * std::sin(a1), a72.x,
                  a72.y, a72.x + 10 * std::cos(a2), a72.y + 10 * std::sin(a2)) == 0) {
        return {cx, cy};
    }
    return {x, y};
}

}  // namespace

void DrawRoundSolid(Canvas& c, const TView& v, int kind, double cx, double cy, double r, double he,
                    double ka, double sa, double da, double extra) {
    const Ellipse outer{cx, cy, r, r * he, ka};
    TWorldPoints pts;
    switch (kind) {
        case kSolidKindC: {
            const double fl = extra;
            if (IsFlag(fl, 100)) {
                AddFullTurn(pts, outer, 72);
            } else {
                AddArcRun(pts, outer, sa, da);
                if (IsFlag(fl, 0)) {
                    pts.push_back({cx, cy});
                } else if (!IsFlag(fl, 5)) {
                    pts.push_back(TangentCorner(cx, cy, ka, sa, da, pts[0], pts[72]));
                }
            }
            WorldPolygon(c, v, pts.span());
            break;
        }
        case kSolidKindE:
            if (IsFlag(extra, 100)) {
                AddFullTurn(pts, outer, 73);
            } else {
                AddArcRun(pts, outer, sa, da);
            }
            WorldPolyline(c, v, pts.span());
            break;
        case kSolidKindO:
        case kSolidKindG: {
            const double ri = extra;
            double scale = he;
            if (kind == kSolidKindG) {
                // Inner semi-axis ri × C = r × he − (r − ri): the ring is r − ri wide on both axes.
                // With no inner radius there is nothing to scale: the inner edge is the centre.
                scale = std::fabs(ri) <= 1e-12 ? 1.0 : (r * he - r) / ri + 1;
            }
            const Ellipse inner{cx, cy, ri, ri * scale, ka};
            AddArcRun(pts, outer, sa, da);
            const double step = da / 72;
            double t = sa + da;
            for (int k = 0; k <= 72; ++k) {
                pts.push_back(inner.At(t));
                t -= step;
            }
            WorldPolygon(c, v, pts.span());
            break;
        }
        default:
            break;
    }
}

bool RoundSolidBox(int kind, double cx, double cy, double r, double he, double ka, double sa,
                   double da, double extra, double& x1, double& y1, double& x2, double& y2) {
    for (double v : {cx, cy, r, he, ka, sa, da, extra})
        if (!std::isfinite(v)) return false;
    // A point (a cos t, a·f sin t) turned about the centre lies within a (1 + |f|) of it; the
    // inner edge of a ring has semi-axes ri and ri × scale, within (|r| + |ri|)(1 + |he|).
    double reach = std::fabs(r) * (1 + std::fabs(he));
    if (kind == kSolidKindO || kind == kSolidKindG) {
        reach = (std::fabs(r) + std::fabs(extra)) * (1 + std::fabs(he));
    } else if (kind != kSolidKindC && kind != kSolidKindE) {
        return false;
    }
    reach *= 1 + 1e-9;  // room for the rounding of the points
    x1 = cx - reach, y1 = cy - reach, x2 = cx + reach, y2 = cy + reach;
    if (kind == kSolidKindC && !IsFlag(extra, 100) && !IsFlag(extra, 0) && !IsFlag(extra, 5)) {
        // The apex of the corner, from the first and last of the 73 points as AddArcRun makes
        // them (the parameter advanced step by step).
        const Ellipse outer{cx, cy, r, r * he, ka};
        const double step = da / 72;
        double t = sa;
        for (int k = 0; k < 72; ++k) t += step;
        const TGraph_Point apex = TangentCorner(cx, cy, ka, sa, da, outer.At(sa), outer.At(t));
        if (!std::isfinite(apex.x) || !std::isfinite(apex.y)) return false;
        x1 = std::min(x1, apex.x), y1 = std::min(y1, apex.y);
        x2 = std::max(x2, apex.x), y2 = std::max(y2, apex.y);
    }
    return true;
}

}  // namespace kevra
