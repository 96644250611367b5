// Chord polygons of the curved solids, handed to the world polyline and polygon.
#include "graphics/round_solid.h"

#include <cmath>

#include "common/gval.h"
#include "graphics/linecross.h"
#include "graphics/unitgra.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct Ellipse {
    double cx, cy, a, b, tilt;
    TGraph_Point At(double t) const {
        const double u = a * std::cos(t);
        const double v = b * std::sin(t);
        return {RotateX(u, v, 0, 0, tilt) + cx, RotateY(u, v, 0, 0, tilt) + cy};
    }
};

bool IsFlag(double fl, double v) { return std::fabs(fl - v) <= 1e-12; }

// The 73 points from sa over da, the parameter advanced by da / 72 after each.
void AddArcRun(const Ellipse& e, double sa, double da) {
    const double step = da / 72;
    double t = sa;
    for (int k = 0; k <= 72; ++k) {
        WorldPts.push_back(e.At(t));
        t += step;
    }
}

// k × 5° for k = 0 .. n − 1, the parameter advanced from 0.
void AddFullTurn(const Ellipse& e, int n) {
    double t = 0;
    for (int k = 0; k < n; ++k) {
        WorldPts.push_back(e.At(t));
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

void Finish() {
    WorldPts.clear();
    WorldPtN = 0;
}

}  // namespace

void DrawRoundSolid(Canvas& c, int kind, double cx, double cy, double r, double he, double ka,
                    double sa, double da, double extra) {
    const Ellipse outer{cx, cy, r, r * he, ka};
    WorldPts.clear();
    switch (kind) {
        case kSolidKindC: {
            const double fl = extra;
            if (IsFlag(fl, 100)) {
                AddFullTurn(outer, 72);
            } else {
                AddArcRun(outer, sa, da);
                if (IsFlag(fl, 0)) {
                    WorldPts.push_back({cx, cy});
                } else if (!IsFlag(fl, 5)) {
                    WorldPts.push_back(TangentCorner(cx, cy, ka, sa, da, WorldPts[0], WorldPts[72]));
                }
            }
            WorldPtN = static_cast<int>(WorldPts.size());
            WorldPolygon(c);
            break;
        }
        case kSolidKindE:
            if (IsFlag(extra, 100)) {
                AddFullTurn(outer, 73);
            } else {
                AddArcRun(outer, sa, da);
            }
            WorldPtN = static_cast<int>(WorldPts.size());
            WorldPolyline(c);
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
            AddArcRun(outer, sa, da);
            const double step = da / 72;
            double t = sa + da;
            for (int k = 0; k <= 72; ++k) {
                WorldPts.push_back(inner.At(t));
                t -= step;
            }
            WorldPtN = static_cast<int>(WorldPts.size());
            WorldPolygon(c);
            break;
        }
        default:
            break;
    }
    Finish();
}

}  // namespace kevra
