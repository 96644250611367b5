// The symbol table of points and marks. Offsets are given for the unturned symbol and turned by the
// mark's angle about its position; circles are never turned or filled.
#include "graphics/point_mark.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "attributes/graattr.h"
#include "graphics/unitgra.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

struct Symbol {
    Canvas& c;
    const TView& v;
    double x, y, angle, s;

    TGraph_Point At(double u, double v) const {
        return {RotateX(u, v, 0, 0, angle) + x, RotateY(u, v, 0, 0, angle) + y};
    }
    // The offset at distance d in direction a (radians) of the unturned symbol.
    TGraph_Point Ray(double a, double d) const { return At(d * std::cos(a), d * std::sin(a)); }

    void Line(const TGraph_Point& a, const TGraph_Point& b) const {
        WorldLine(c, v, a.x, a.y, b.x, b.y);
    }
    void Circle(double r) const { WorldEllipse(c, v, x, y, r, 1, 0); }
    void Polygon(std::initializer_list<TGraph_Point> offsets) const {
        TWorldPoints pts;
        for (const TGraph_Point& o : offsets) pts.push_back(At(o.x, o.y));
        WorldPolygon(c, v, pts.span());
    }
    void Arrowhead() const { Polygon({{0, 0}, {-7.5 * s, 1.25 * s}, {-7.5 * s, -1.25 * s}}); }
    void Square() const {
        const double h = 1.25 * s;
        Polygon({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
    }
};

double PenWidthMm(int pen) {
    return GraAttr().GetAttrColwid(pen);
}
double PointRadiusMm(int pen) {
    return GraAttr().GetAttrColten(pen);
}
TColor Background() {
    return static_cast<TColor>(GraAttr().GetBackColor());
}

// Radius r, raised to one pixel when it is not larger.
double AtLeastOnePixel(double viewScale, double r) {
    if (viewScale > 0 && r <= 1 / viewScale) return 1 / viewScale;
    return r;
}

}  // namespace

void DrawPointMark(Canvas& c, const TView& v, int code, double x, double y, double angle,
                   double scale, int pen, int wid) {
    const double s = scale > 1e-10 ? scale : 1.0;  // also for NaN
    const double w = wid != 0 ? wid * 0.01 : PenWidthMm(pen);
    const Symbol m{c, v, x, y, angle, s};
    const double h = 1.25 * s;

    SetEntityPen(c, pen, 1);
    switch (code) {
        case 0:
            m.Circle(AtLeastOnePixel(v.ViewScale, w / 2 + PointRadiusMm(pen)));
            break;
        case 1:
            SetPlainBrush(c, Background(), 1);
            m.Arrowhead();
            break;
        case 2:
            SetPlainBrush(c, Background(), 1);
            m.Square();
            break;
        case 5:
            SetEntityBrush(c, pen, 1);
            m.Square();
            break;
        case 6:
            SetEntityBrush(c, pen, 1);
            m.Arrowhead();
            break;
        case 8: {
            // Two quarter circles meeting at the position with a common tangent.
            const double d = 1.25 * std::sqrt(2.0) * s;
            const TGraph_Point c1 = m.At(d, 0), c2 = m.At(-d, 0);
            WorldEllipseArc(c, v, c1.x, c1.y, d, 1, angle, kPi / 2, kPi / 2);
            WorldEllipseArc(c, v, c2.x, c2.y, d, 1, angle, 3 * kPi / 2, kPi / 2);
            break;
        }
        case 9:
            m.Line(m.At(0, 0), m.At(-7.5 * s, h));
            m.Line(m.At(0, 0), m.At(-7.5 * s, -h));
            break;
        case 10:
            m.Line(m.Ray(45 * kDeg, 2.5 * s), m.Ray(225 * kDeg, 2.5 * s));
            break;
        case 11:
            m.Arrowhead();  // the brush stays clear: outline only
            break;
        case -1:
            m.Line(m.At(0, h), m.At(0, -h));
            m.Line(m.Ray(30 * kDeg, h), m.Ray(210 * kDeg, h));
            m.Line(m.Ray(150 * kDeg, h), m.Ray(330 * kDeg, h));
            break;
        case -3:
            m.Circle(AtLeastOnePixel(v.ViewScale, PenWidthMm(pen) * s));
            break;
        case -4:
            m.Line(m.At(0, h), m.At(0, -h));
            m.Line(m.At(-h, 0), m.At(h, 0));
            break;
        case -5: {
            const TGraph_Point a = m.At(-h, -h), b = m.At(h, -h), e = m.At(h, h), f = m.At(-h, h);
            m.Line(a, b);
            m.Line(b, e);
            m.Line(e, f);
            m.Line(f, a);
            break;
        }
        case -6: {
            const double q = 5.0 / 3.0 * s;
            const TGraph_Point a = m.Ray(90 * kDeg, q), b = m.Ray(210 * kDeg, q),
                               e = m.Ray(330 * kDeg, q);
            m.Line(a, b);
            m.Line(b, e);
            m.Line(e, a);
            break;
        }
        case -7:
            m.Line(m.Ray(45 * kDeg, h), m.Ray(225 * kDeg, h));
            m.Line(m.Ray(135 * kDeg, h), m.Ray(315 * kDeg, h));
            break;
        default:  // 3, 4, 7, −2 and every unknown code
            m.Circle(h);
            break;
    }
}

double PointMarkReach(double viewScale, int code, double scale, int pen, int wid) {
    const double s = scale > 1e-10 ? scale : 1.0;
    const double w = wid != 0 ? wid * 0.01 : PenWidthMm(pen);
    // Code 0: w / 2 + the point radius; code −3: the pen width × s; the other symbols reach at
    // most √(7.5² + 1.25²) < 8 times s from the position. Circles are at least one pixel.
    const double pixel = viewScale > 0 ? 1 / viewScale : 0.0;
    double reach = 8 * s;
    if (code == 0) reach = std::fabs(w) / 2 + std::fabs(PointRadiusMm(pen));
    if (code == -3) reach = std::fabs(PenWidthMm(pen)) * s;
    return reach + pixel;
}

}  // namespace kevra
