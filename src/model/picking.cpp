// Picking: the geometry tests and GetElement2, which walks the kinds in a fixed order and returns
// the first entity under the pick square.
#include "model/picking.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/angle_range.h"
#include "model/entity_kinds.h"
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

namespace {

// A characteristic point (x, y) in file units of a record with scale divisor s: in the square,
// it is the picked point.
bool PickAt(const TPickQuery& q, double s, double x, double y, double& picx, double& picy) {
    if (!InPickSquare(q, x / s, y / s)) return false;
    picx = x / s;
    picy = y / s;
    return true;
}

// A record's characteristic points, all in its layer group's scale.
template <class R, class... XY>
bool PickPoints(const TJGdata& d, const TPickQuery& q, const R& e, double& picx, double& picy,
                XY... xy) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    const double p[] = {xy...};
    for (std::size_t i = 0; i < sizeof...(XY); i += 2)
        if (PickAt(q, s, p[i], p[i + 1], picx, picy)) return true;
    return false;
}

// Circular solids keep their angles in radians.
template <class R>
TPickArc ArcOfSolid(const TJGdata& d, const R& e) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    return TPickArc{e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da};
}

// Rings: an end of the outer or of the inner arc, else anywhere on the ring's area.
bool PickRing(const TJGdata& d, const TPickQuery& q, const TJwwEntSldD& e, bool equalWidth,
              double& picx, double& picy) {
    const TPickArc outer = ArcOfSolid(d, e);
    const double ri = e.ri / d.GetLGrpScale(e.att.LGrp);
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
}

}  // namespace

template <>
bool TKind<kEntPnt>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntPnt& e, double& px,
                          double& py) {
    return PickPoints(d, q, e, px, py, e.px, e.py);
}
template <>
bool TKind<kEntMark>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntMark& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.px, e.py);
}
template <>
bool TKind<kEntLine>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntLine& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.x1, e.y1, e.x2, e.y2);
}
template <>
bool TKind<kEntCircle>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntCircle& e,
                             double& px, double& py) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    const TPickArc a{e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0, 0.0, 0.0};
    return !OutOfReach(q, a) && PickArcOrEllipse(q, true, a, px, py);
}
template <>
bool TKind<kEntArc>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntArc& e, double& px,
                          double& py) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    const double a0 = WrapHalfOpen(e.sa, 360.0);
    const double sweep = WrapHalfOpen(e.ea - e.sa, 360.0);
    const TPickArc a{e.cx / s,         e.cy / s,       e.cr / s,         e.he,
                     e.ka * kDegToRad, a0 * kDegToRad, sweep * kDegToRad};
    return !OutOfReach(q, a) && PickArcOrEllipse(q, std::fabs(sweep) <= 1e-10, a, px, py);
}
template <>
bool TKind<kEntText>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntText& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.x1, e.y1);
}
template <>
bool TKind<kEntDim>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntDim& e, double& px,
                          double& py) {
    return PickPoints(d, q, e.lin, px, py, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2) ||
           PickPoints(d, q, e.txt, px, py, e.txt.x1, e.txt.y1);
}
template <>
bool TKind<kEntSld2>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSld2& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.x1, e.y1, e.x2, e.y2);
}
template <>
bool TKind<kEntSld3>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSld3& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
}
template <>
bool TKind<kEntSld4>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSld4& e, double& px,
                           double& py) {
    return PickPoints(d, q, e, px, py, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
}
template <>
bool TKind<kEntSldC>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSldC& e, double& px,
                           double& py) {
    const TPickArc a = ArcOfSolid(d, e);
    if (e.fl == 100) {  // whole disc
        if (!InEllipse(q, a)) return PickEllipseRim(q, a, px, py);
        if (!PickEllipseRim(q, a, px, py)) {
            px = a.cx;
            py = a.cy;
        }
        return true;
    }
    if (e.fl == 0 || e.fl == 5) {  // sector, segment
        const bool inside = e.fl == 0 ? InSector(q, a) : InSegment(q, a);
        const bool rim = PickArcRim(q, a, px, py);
        return inside || rim;
    }
    // The corner between the arc and its tangents.
    double sx, sy, ex, ey, tx, ty;
    ArcEndsAndApex(a, sx, sy, ex, ey, tx, ty);
    for (const auto& [x, y] : {std::pair{sx, sy}, std::pair{ex, ey}, std::pair{tx, ty}}) {
        if (InPickSquare(q, x, y)) {
            px = x;
            py = y;
            return true;
        }
    }
    const bool inside = InCorner(q, a);
    const bool rim = PickArcRim(q, a, px, py);
    return inside || rim;
}
template <>
bool TKind<kEntSldE>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSldC& e, double& px,
                           double& py) {
    const TPickArc a = ArcOfSolid(d, e);
    if (OutOfReach(q, a)) return false;
    return e.fl != 0 ? PickEllipseRim(q, a, px, py) : PickArcRim(q, a, px, py);
}
template <>
bool TKind<kEntSldO>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSldD& e, double& px,
                           double& py) {
    return PickRing(d, q, e, false, px, py);
}
template <>
bool TKind<kEntSldG>::Pick(const TJGdata& d, const TPickQuery& q, const TJwwEntSldD& e, double& px,
                           double& py) {
    return PickRing(d, q, e, true, px, py);
}

bool TJGdata::GetElement2(double srx, double sry, double sra, int& etp, int& eno, double& picx,
                          double& picy) {
    const TPickQuery q{srx, sry, sra};
    picx = 0;
    picy = 0;
    etp = 0;
    eno = 0;
    const bool picked = !WalkKinds(TPickKinds{}, [&](auto kind) {
        using K = decltype(kind);
        const auto& list = K::List(*this);
        const int n = Count(list);
        auto found = [&](int i) {
            etp = K::code;
            eno = i;
            return false;  // the walk stops here
        };
        if constexpr (K::code == kEntLine) {
            if (n >= kPickLinesFrom) {
                // Lists are not edited once read: the side-by-side copy stays while the list does.
                if (pickLines_.data != EntLine.data() || pickLines_.n != n) {
                    pickLines_.Clear();
                    pickLines_.ends.reserve(static_cast<std::size_t>(n) * 4);
                    pickLines_.groups.reserve(static_cast<std::size_t>(n));
                    for (const TJwwEntLine& e : EntLine) {
                        pickLines_.ends.insert(pickLines_.ends.end(), {e.x1, e.y1, e.x2, e.y2});
                        pickLines_.groups.push_back(e.att.LGrp);
                    }
                    pickLines_.data = EntLine.data();
                    pickLines_.n = n;
                }
                const double* p = pickLines_.ends.data();
                const int* g = pickLines_.groups.data();
                for (int i = 0; i < n; ++i, p += 4) {
                    const double s = GetLGrpScale(g[i]);
                    if (PickAt(q, s, p[0], p[1], picx, picy) ||
                        PickAt(q, s, p[2], p[3], picx, picy))
                        return found(i);
                }
                return true;
            }
        }
        for (int i = 0; i < n; ++i)
            if (K::Pick(*this, q, list[i], picx, picy)) return found(i);
        return true;
    });
    if (!picked) picx = picy = 0;
    return picked;
}

}  // namespace kevra
