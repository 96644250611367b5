// Block insertions as affine maps, and each kind of entity record carried through one.
#include "model/jww_geometry.h"

#include <cmath>

namespace kevra {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// The length factor of m's linear part along the unit vector (ux, uy).
double Stretch(const TXform& m, double ux, double uy) {
    m.Vector(ux, uy);
    return std::hypot(ux, uy);
}

}  // namespace

TXform TXform::Insertion(double px, double py, double sx, double sy, double rad) {
    const double c = std::cos(rad), s = std::sin(rad);
    TXform m;
    m.m11 = c * sx;
    m.m12 = -s * sy;
    m.m21 = s * sx;
    m.m22 = c * sy;
    m.tx = px;
    m.ty = py;
    return m;
}

TXform TXform::Then(const TXform& inner) const {
    TXform r;
    r.m11 = m11 * inner.m11 + m12 * inner.m21;
    r.m12 = m11 * inner.m12 + m12 * inner.m22;
    r.m21 = m21 * inner.m11 + m22 * inner.m21;
    r.m22 = m21 * inner.m12 + m22 * inner.m22;
    r.tx = m11 * inner.tx + m12 * inner.ty + tx;
    r.ty = m21 * inner.tx + m22 * inner.ty + ty;
    return r;
}

void TXform::Point(double& x, double& y) const {
    const double nx = m11 * x + m12 * y + tx;
    y = m21 * x + m22 * y + ty;
    x = nx;
}

void TXform::Vector(double& x, double& y) const {
    const double nx = m11 * x + m12 * y;
    y = m21 * x + m22 * y;
    x = nx;
}

TEllipseMap MapEllipse(const TXform& m, double r, double he, double ka) {
    // B = M·R(ka)·diag(r, r·he), split as R(phi)·diag(s1, s2)·R(theta) with s1 >= |s2| (the
    // closed form of a 2 × 2 singular value decomposition; s2 < 0 when B mirrors).
    const double c = std::cos(ka), s = std::sin(ka);
    const double a = r, b = r * he;
    const double p = (m.m11 * c + m.m12 * s) * a, q = (-m.m11 * s + m.m12 * c) * b;
    const double u = (m.m21 * c + m.m22 * s) * a, v = (-m.m21 * s + m.m22 * c) * b;
    const double E = (p + v) / 2, F = (p - v) / 2, G = (u + q) / 2, H = (u - q) / 2;
    const double Q = std::hypot(E, H), R = std::hypot(F, G);
    const double a1 = std::atan2(G, F), a2 = std::atan2(H, E);
    const double theta = (a2 - a1) / 2, phi = (a2 + a1) / 2;
    TEllipseMap out;
    out.r = Q + R;
    const double s2 = Q - R;
    out.he = out.r > 0 ? std::fabs(s2) / out.r : 1.0;
    out.ka = phi;
    out.mirrored = s2 < 0;
    out.shift = out.mirrored ? -theta : theta;
    return out;
}

void MapLine(const TXform& m, TJwwEntLine& e) {
    m.Point(e.x1, e.y1);
    m.Point(e.x2, e.y2);
}

bool MapCircle(const TXform& m, const TJwwEntCircle& e, TJwwEntArc& asArc, TJwwEntCircle& out) {
    const double sx = Stretch(m, 1, 0), sy = Stretch(m, 0, 1);
    const bool keepsShape = std::fabs(m.m11 * m.m12 + m.m21 * m.m22) <= 1e-12 * (sx * sy) &&
                            std::fabs(sx - sy) <= 1e-12 * sx;
    if (keepsShape) {
        out = e;
        m.Point(out.cx, out.cy);
        out.cr = e.cr * sx;
        return false;
    }
    asArc = TJwwEntArc{};
    asArc.att = e.att;
    asArc.cx = e.cx;
    asArc.cy = e.cy;
    asArc.cr = e.cr;
    asArc.sa = 0;
    asArc.ea = 360;
    asArc.he = 1;
    asArc.ka = 0;
    MapArc(m, asArc);
    return true;
}

void MapArc(const TXform& m, TJwwEntArc& e) {
    m.Point(e.cx, e.cy);
    const TEllipseMap k = MapEllipse(m, e.cr, e.he, e.ka * kDegToRad);
    const double shift = k.shift * kRadToDeg;
    const double sa = e.sa, ea = e.ea;
    if (k.mirrored) {
        e.sa = shift - ea;
        e.ea = shift - sa;
    } else {
        e.sa = sa + shift;
        e.ea = ea + shift;
    }
    e.cr = k.r;
    e.he = k.he;
    e.ka = k.ka * kRadToDeg;
}

void MapText(const TXform& m, TJwwEntText& e) {
    m.Point(e.x1, e.y1);
    // Unit vectors along and across the run; a run without length keeps the x axis.
    const double len = std::hypot(e.x2, e.y2);
    const double ux = len > 0 ? e.x2 / len : 1, uy = len > 0 ? e.y2 / len : 0;
    const double along = Stretch(m, ux, uy), across = Stretch(m, -uy, ux);
    m.Vector(e.x2, e.y2);
    // Vertical writing (kind 1) runs its height along the line and its width across.
    if (e.no == 1) {
        e.mh *= along;
        e.mw *= across;
    } else {
        e.mw *= along;
        e.mh *= across;
    }
    e.md *= along;
}

void MapPnt(const TXform& m, TJwwEntPnt& e) {
    m.Point(e.px, e.py);
}

void MapMark(const TXform& m, TJwwEntMark& e) {
    m.Point(e.px, e.py);
    double dx = std::cos(e.ang * kDegToRad), dy = std::sin(e.ang * kDegToRad);
    m.Vector(dx, dy);
    e.ang = std::atan2(dy, dx) * kRadToDeg;
    e.bai *= std::sqrt(std::fabs(m.Det()));
}

void MapDim(const TXform& m, TJwwEntDim& e) {
    MapLine(m, e.lin);
    MapText(m, e.txt);
}

void MapSld2(const TXform& m, TJwwEntSld2& e) {
    m.Point(e.x1, e.y1);
    m.Point(e.x2, e.y2);
}

void MapSld3(const TXform& m, TJwwEntSld3& e) {
    m.Point(e.x1, e.y1);
    m.Point(e.x2, e.y2);
    m.Point(e.x3, e.y3);
}

void MapSld4(const TXform& m, TJwwEntSld4& e) {
    m.Point(e.x1, e.y1);
    m.Point(e.x2, e.y2);
    m.Point(e.x3, e.y3);
    m.Point(e.x4, e.y4);
}

namespace {

// The curved solids' common fields; angles in radians here.
template <class T>
double MapRound(const TXform& m, T& e) {
    m.Point(e.cx, e.cy);
    const double r0 = e.cr;
    const TEllipseMap k = MapEllipse(m, e.cr, e.he, e.ka);
    if (k.mirrored)
        e.sa = k.shift - e.sa - e.da;
    else
        e.sa += k.shift;
    e.cr = k.r;
    e.he = k.he;
    e.ka = k.ka;
    // How much the outer radius grew, for an inner radius that keeps its proportion.
    return r0 != 0 ? k.r / std::fabs(r0) : std::sqrt(std::fabs(m.Det()));
}

}  // namespace

void MapSldC(const TXform& m, TJwwEntSldC& e) {
    MapRound(m, e);
}

void MapSldD(const TXform& m, TJwwEntSldD& e) {
    e.ri *= MapRound(m, e);
}

}  // namespace kevra
