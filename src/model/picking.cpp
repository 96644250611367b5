// Picking: the geometry tests and GetElement2, which walks the kinds in a fixed order and returns
// the first entity under the pick square.
#include "model/picking.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/angle_range.h"
#include "model/jgdata.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;
// From this many lines on, GetElement2 reads them from a side-by-side copy of their end points.
constexpr int kPickLinesFrom = 4096;

// A difference that rounds to 0 on a grid of 1e-12 (halves upwards, then truncation toward 0).
bool QuantZero(double v) {
    return std::trunc(v / 1e-12 + 0.5) * 1e-12 == 0.0;
}

bool InBox(double v, double a, double b) {
    return v >= std::min(a, b) - 1e-12 && v <= std::max(a, b) + 1e-12;
}

// Direction of P from the centre in the ellipse's own frame, its radius in that direction, and
// the distance of P from the centre.
struct TPolar {
    double phi, rho, d;
};

double RadiusAt(double r, double f, double phi) {
    const double a = r * std::cos(phi);
    const double b = r * f * std::sin(phi);
    return std::sqrt(a * a + b * b);
}

TPolar PolarOf(const TPickQuery& q, const TPickArc& a) {
    TPolar p;
    p.phi = AngleOf(q.x - a.cx, q.y - a.cy) - a.tilt;
    p.rho = RadiusAt(a.r, a.f, p.phi);
    p.d = PointDistance(q.x, q.y, a.cx, a.cy);
    return p;
}

// a ≤ b, false when either is NaN: the area tests are written as exclusions, and an entity
// with a NaN radius or centre must not take every click.
bool Within(double a, double b) {
    return a <= b;
}

bool OnRim(const TPickQuery& q, const TPolar& p) {
    return p.rho - q.sra <= p.d && p.d <= p.rho + q.sra;
}

// The pick square cannot reach the ellipse with semi-axes r and r·f about the centre: no rim, end
// or area test of it can succeed, so GetElement2 skips their trigonometry. Every point of the
// ellipse lies within r (1 + |f|) of the centre; the factor covers rounding. NaN never rejects.
bool OutOfReach(const TPickQuery& q, const TPickArc& a) {
    const double reach = (std::fabs(a.r) * (1 + std::fabs(a.f)) + q.sra) * (1 + 1e-9);
    return std::fabs(q.x - a.cx) > reach || std::fabs(q.y - a.cy) > reach;
}

bool EndInSquare(const TPickQuery& q, const TPickArc& a) {
    double x, y;
    ArcPointAt(a, a.start, x, y);
    if (InPickSquare(q, x, y)) return true;
    ArcPointAt(a, a.start + a.sweep, x, y);
    return InPickSquare(q, x, y);
}

}  // namespace

bool InPickSquare(double x, double y, double cx, double cy, double r) {
    return cx - r <= x && x <= cx + r && cy - r <= y && y <= cy + r;
}

double SideDistance(double x1, double y1, double x2, double y2, double px, double py) {
    const double t = AngleOf(x2 - x1, y2 - y1);
    return -std::sin(t) * (px - x1) + std::cos(t) * (py - y1);
}

int LineMeet(double& x, double& y, double a1x, double a1y, double a2x, double a2y, double b1x,
             double b1y, double b2x, double b2y) {
    const bool vertA = QuantZero(a1x - a2x);
    const bool vertB = QuantZero(b1x - b2x);
    if (vertA && vertB) return 0;
    double rx, ry;
    if (vertA) {
        const double m2 = (b2y - b1y) / (b2x - b1x);
        rx = a1x;
        ry = b1y + m2 * (rx - b1x);
    } else if (vertB) {
        const double m1 = (a2y - a1y) / (a2x - a1x);
        rx = b1x;
        ry = a1y + m1 * (rx - a1x);
    } else {
        const double m1 = (a2y - a1y) / (a2x - a1x);
        const double m2 = (b2y - b1y) / (b2x - b1x);
        if (QuantZero(m1 - m2)) return 0;
        const double c1 = a1y - m1 * a1x;
        const double c2 = b1y - m2 * b1x;
        rx = (c2 - c1) / (m1 - m2);
        ry = c1 + m1 * rx;
    }
    x = rx;
    y = ry;
    const bool inside =
        InBox(rx, a1x, a2x) && InBox(ry, a1y, a2y) && InBox(rx, b1x, b2x) && InBox(ry, b1y, b2y);
    return inside ? 1 : 2;
}

void ArcPointAt(const TPickArc& a, double t, double& x, double& y) {
    const double u = a.r * std::cos(t);
    const double v = a.r * a.f * std::sin(t);
    x = RotateX(u, v, 0, 0, a.tilt) + a.cx;
    y = RotateY(u, v, 0, 0, a.tilt) + a.cy;
}

void ArcEndsAndApex(const TPickArc& a, double& sx, double& sy, double& ex, double& ey, double& tx,
                    double& ty) {
    ArcPointAt(a, a.start, sx, sy);
    ArcPointAt(a, a.start + a.sweep, ex, ey);
    const double ts = a.start + a.tilt + kPi / 2;
    const double te = a.start + a.sweep + a.tilt - kPi / 2;
    if (LineMeet(tx, ty, sx, sy, sx + 10 * std::cos(ts), sy + 10 * std::sin(ts), ex, ey,
                 ex + 10 * std::cos(te), ey + 10 * std::sin(te)) == 0) {
        tx = a.cx;
        ty = a.cy;
    }
}

bool AngleInArc(const TPickArc& a, double phi) {
    const double lo = a.sweep >= 0 ? a.start : a.start + a.sweep;
    const double hi = a.sweep >= 0 ? a.start + a.sweep : a.start;
    return WrapClosed(hi - lo, kTwoPi) >= WrapClosed(phi - lo, kTwoPi);
}

bool PickEllipseRim(const TPickQuery& q, const TPickArc& a, double& picx, double& picy) {
    picx = 0;
    picy = 0;
    if (!OnRim(q, PolarOf(q, a))) return false;
    for (int k = 0; k < 4; ++k) {
        double x, y;
        ArcPointAt(a, k * (kPi / 2), x, y);
        if (InPickSquare(q, x, y)) {
            picx = x;
            picy = y;
            return true;
        }
    }
    picx = a.cx;
    picy = a.cy;
    return true;
}

bool PickArcRim(const TPickQuery& q, const TPickArc& a, double& picx, double& picy) {
    double x, y;
    ArcPointAt(a, a.start, x, y);
    if (InPickSquare(q, x, y)) {
        picx = x;
        picy = y;
        return true;
    }
    ArcPointAt(a, a.start + a.sweep, x, y);
    if (InPickSquare(q, x, y)) {
        picx = x;
        picy = y;
        return true;
    }
    picx = a.cx;
    picy = a.cy;
    const TPolar p = PolarOf(q, a);
    return OnRim(q, p) && AngleInArc(a, p.phi);
}

bool PickArcOrEllipse(const TPickQuery& q, bool whole, TPickArc a, double& picx, double& picy) {
    a.sweep = WrapSigned(a.sweep, kTwoPi);
    if (whole || std::fabs(a.sweep) < 1e-12 || std::fabs(a.sweep - kTwoPi) < 1e-12)
        return PickEllipseRim(q, a, picx, picy);
    return PickArcRim(q, a, picx, picy);
}

bool InEllipse(const TPickQuery& q, const TPickArc& a) {
    const TPolar p = PolarOf(q, a);
    return p.d <= p.rho + q.sra;
}

bool InSector(const TPickQuery& q, const TPickArc& a) {
    const TPolar p = PolarOf(q, a);
    if (!Within(p.d, p.rho + q.sra)) return false;
    if (AngleInArc(a, p.phi)) return true;
    return EndInSquare(q, a);
}

// The segment is cut off by the chord S–E: the pick point must lie beyond the chord as seen
// from the centre, or within sra of it.
bool InSegment(const TPickQuery& q, const TPickArc& a) {
    const TPolar p = PolarOf(q, a);
    if (!Within(p.d, p.rho + q.sra)) return false;
    if (!AngleInArc(a, p.phi)) return EndInSquare(q, a);
    double sx, sy, ex, ey;
    ArcPointAt(a, a.start, sx, sy);
    ArcPointAt(a, a.start + a.sweep, ex, ey);
    const double g = SideDistance(sx, sy, ex, ey, a.cx, a.cy);
    const double u = SideDistance(sx, sy, ex, ey, q.x, q.y);
    return (g >= 0 && u <= q.sra) || (g < 0 && u >= -q.sra);
}

// The corner lies outside the arc, between it and the two tangents that meet at the apex T.
bool InCorner(const TPickQuery& q, const TPickArc& a) {
    const TPolar p = PolarOf(q, a);
    if (!Within(p.rho - q.sra, p.d)) return false;
    if (!AngleInArc(a, p.phi)) return EndInSquare(q, a);
    double sx, sy, ex, ey, tx, ty;
    ArcEndsAndApex(a, sx, sy, ex, ey, tx, ty);
    const double g = SideDistance(sx, sy, ex, ey, a.cx, a.cy);
    const double h = SideDistance(sx, sy, tx, ty, q.x, q.y);
    const double i = SideDistance(tx, ty, ex, ey, q.x, q.y);
    return (g >= 0 && h >= -q.sra && i >= -q.sra) || (g < 0 && h <= q.sra && i <= q.sra);
}

bool InRing(const TPickQuery& q, const TPickArc& a, double f2, double ri) {
    const TPolar p = PolarOf(q, a);
    const double rho2 = RadiusAt(ri, f2, p.phi);
    if (!Within(p.d, p.rho + q.sra) || !Within(rho2 - q.sra, p.d)) return false;
    const double turns = std::fabs(a.sweep) / kTwoPi;
    if (turns - std::floor(turns) < 1e-12) return true;  // no sweep or whole turns: closed ring
    if (AngleInArc(a, p.phi)) return true;
    TPickArc inner = a;
    inner.r = ri;
    inner.f = f2;
    return EndInSquare(q, a) || EndInSquare(q, inner);
}

bool TJGdata::GetElement2(double srx, double sry, double sra, int& etp, int& eno, double& picx,
                          double& picy) {
    const TPickQuery q{srx, sry, sra};
    picx = 0;
    picy = 0;
    auto found = [&](int kind, int index) {
        etp = kind;
        eno = index;
        return true;
    };
    // A characteristic point (x, y) in file units of a record with scale divisor s.
    auto at = [&](double s, double x, double y) {
        if (!InPickSquare(q, x / s, y / s)) return false;
        picx = x / s;
        picy = y / s;
        return true;
    };

    for (int i = 0, n = EntPntN(); i < n; ++i) {
        const TJwwEntPnt& e = EntPnt[i];
        if (at(GetLGrpScale(e.att.LGrp), e.px, e.py)) return found(kEntPnt, i);
    }
    for (int i = 0, n = EntMarkN(); i < n; ++i) {
        const TJwwEntMark& e = EntMark[i];
        if (at(GetLGrpScale(e.att.LGrp), e.px, e.py)) return found(kEntMark, i);
    }
    const int nLine = EntLineN();
    if (nLine >= kPickLinesFrom) {
        // Lists are not edited once read: the side-by-side copy stays while the list does.
        if (pickLines_.data != EntLine.data() || pickLines_.n != nLine) {
            pickLines_.Clear();
            pickLines_.ends.reserve(static_cast<std::size_t>(nLine) * 4);
            pickLines_.groups.reserve(static_cast<std::size_t>(nLine));
            for (int i = 0; i < nLine; ++i) {
                const TJwwEntLine& e = EntLine[i];
                pickLines_.ends.insert(pickLines_.ends.end(), {e.x1, e.y1, e.x2, e.y2});
                pickLines_.groups.push_back(e.att.LGrp);
            }
            pickLines_.data = EntLine.data();
            pickLines_.n = nLine;
        }
        const double* p = pickLines_.ends.data();
        const int* g = pickLines_.groups.data();
        for (int i = 0; i < nLine; ++i, p += 4) {
            const double s = GetLGrpScale(g[i]);
            if (at(s, p[0], p[1]) || at(s, p[2], p[3])) return found(kEntLine, i);
        }
    } else {
        for (int i = 0; i < nLine; ++i) {
            const TJwwEntLine& e = EntLine[i];
            const double s = GetLGrpScale(e.att.LGrp);
            if (at(s, e.x1, e.y1) || at(s, e.x2, e.y2)) return found(kEntLine, i);
        }
    }
    for (int i = 0, n = EntCircN(); i < n; ++i) {
        const TJwwEntCircle& e = EntCirc[i];
        const double s = GetLGrpScale(e.att.LGrp);
        const TPickArc a{e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0, 0.0, 0.0};
        if (OutOfReach(q, a)) continue;
        if (PickArcOrEllipse(q, true, a, picx, picy)) return found(kEntCircle, i);
    }
    for (int i = 0, n = EntArcN(); i < n; ++i) {
        const TJwwEntArc& e = EntArc[i];
        const double s = GetLGrpScale(e.att.LGrp);
        const double a0 = WrapHalfOpen(e.sa, 360.0);
        const double d = WrapHalfOpen(e.ea - e.sa, 360.0);
        const TPickArc a{e.cx / s,         e.cy / s,       e.cr / s,     e.he,
                         e.ka * kDegToRad, a0 * kDegToRad, d * kDegToRad};
        if (OutOfReach(q, a)) continue;
        if (PickArcOrEllipse(q, std::fabs(d) <= 1e-10, a, picx, picy)) return found(kEntArc, i);
    }
    for (int i = 0, n = EntTextN(); i < n; ++i) {
        const TJwwEntText& e = EntText[i];
        if (at(GetLGrpScale(e.att.LGrp), e.x1, e.y1)) return found(kEntText, i);
    }
    for (int i = 0, n = EntDimN(); i < n; ++i) {
        const TJwwEntDim& e = EntDim[i];
        const double sl = GetLGrpScale(e.lin.att.LGrp);
        if (at(sl, e.lin.x1, e.lin.y1) || at(sl, e.lin.x2, e.lin.y2) ||
            at(GetLGrpScale(e.txt.att.LGrp), e.txt.x1, e.txt.y1))
            return found(kEntDim, i);
    }
    for (int i = 0, n = EntSld2N(); i < n; ++i) {
        const TJwwEntSld2& e = EntSld2[i];
        const double s = GetLGrpScale(e.att.LGrp);
        if (at(s, e.x1, e.y1) || at(s, e.x2, e.y2)) return found(kEntSld2, i);
    }
    for (int i = 0, n = EntSld3N(); i < n; ++i) {
        const TJwwEntSld3& e = EntSld3[i];
        const double s = GetLGrpScale(e.att.LGrp);
        if (at(s, e.x1, e.y1) || at(s, e.x2, e.y2) || at(s, e.x3, e.y3)) return found(kEntSld3, i);
    }
    for (int i = 0, n = EntSld4N(); i < n; ++i) {
        const TJwwEntSld4& e = EntSld4[i];
        const double s = GetLGrpScale(e.att.LGrp);
        if (at(s, e.x1, e.y1) || at(s, e.x2, e.y2) || at(s, e.x3, e.y3) || at(s, e.x4, e.y4))
            return found(kEntSld4, i);
    }
    // Circular solids keep their angles in radians.
    auto arcOf = [&](const auto& e) {
        const double s = GetLGrpScale(e.att.LGrp);
        return TPickArc{e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da};
    };
    for (int i = 0, n = EntSldCN(); i < n; ++i) {
        const TJwwEntSldC& e = EntSldC[i];
        const TPickArc a = arcOf(e);
        bool hit;
        if (e.fl == 100) {  // whole disc
            if (!InEllipse(q, a)) {
                hit = PickEllipseRim(q, a, picx, picy);
            } else {
                hit = true;
                if (!PickEllipseRim(q, a, picx, picy)) {
                    picx = a.cx;
                    picy = a.cy;
                }
            }
        } else if (e.fl == 0 || e.fl == 5) {  // sector, segment
            const bool inside = e.fl == 0 ? InSector(q, a) : InSegment(q, a);
            const bool rim = PickArcRim(q, a, picx, picy);
            hit = inside || rim;
        } else {  // the corner between the arc and its tangents
            double sx, sy, ex, ey, tx, ty;
            ArcEndsAndApex(a, sx, sy, ex, ey, tx, ty);
            if (InPickSquare(q, sx, sy)) {
                picx = sx;
                picy = sy;
                hit = true;
            } else if (InPickSquare(q, ex, ey)) {
                picx = ex;
                picy = ey;
                hit = true;
            } else if (InPickSquare(q, tx, ty)) {
                picx = tx;
                picy = ty;
                hit = true;
            } else {
                const bool inside = InCorner(q, a);
                const bool rim = PickArcRim(q, a, picx, picy);
                hit = inside || rim;
            }
        }
        if (hit) return found(kEntSldC, i);
    }
    for (int i = 0, n = EntSldEN(); i < n; ++i) {
        const TJwwEntSldC& e = EntSldE[i];
        const TPickArc a = arcOf(e);
        if (OutOfReach(q, a)) continue;
        const bool hit =
            e.fl != 0 ? PickEllipseRim(q, a, picx, picy) : PickArcRim(q, a, picx, picy);
        if (hit) return found(kEntSldE, i);
    }
    // Rings: an end of the outer or of the inner arc, else anywhere on the ring's area.
    auto ring = [&](const TJwwEntSldD& e, bool equalWidth) {
        const TPickArc outer = arcOf(e);
        const double ri = e.ri / GetLGrpScale(e.att.LGrp);
        const double f2 = equalWidth ? (outer.f * outer.r - outer.r) / ri + 1 : outer.f;
        TPickArc inner = outer;
        inner.r = ri;
        inner.f = f2;
        double x, y;
        for (const TPickArc* a : {&outer, static_cast<const TPickArc*>(&inner)}) {
            if (PickArcRim(q, *a, x, y) && !SamePoint(x, y, a->cx, a->cy)) {
                picx = x;
                picy = y;
                return true;
            }
        }
        if (InRing(q, outer, f2, ri)) {
            picx = outer.cx;
            picy = outer.cy;
            return true;
        }
        return false;
    };
    for (int i = 0, n = EntSldON(); i < n; ++i)
        if (ring(EntSldO[i], false)) return found(kEntSldO, i);
    for (int i = 0, n = EntSldGN(); i < n; ++i)
        if (ring(EntSldG[i], true)) return found(kEntSldG, i);

    etp = 0;
    eno = 0;
    picx = 0;
    picy = 0;
    return false;
}

}  // namespace kevra
