// The drawing extent: the rectangle in view units that the selection occupies, for fitting the
// view.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "common/view.h"
#include "graphics/image_text.h"
#include "model/entity_kinds.h"
#include "model/jgdata.h"

namespace kevra {

namespace {

constexpr double kExtentLimit = 1e8;          // extent values stay within ±1e8 view units
constexpr double kFullTurnTolerance = 1e-10;  // degrees: a sweep this small is a full ellipse
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Keeps a value within the limit. A NaN (0 / 0 from a layer-group scale of 0) becomes 0, so that
// it cannot stick in the extent: no later comparison would ever replace it.
double ClampExtent(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -kExtentLimit, kExtentLimit);
}

void ClampAll(TExtent& ext) {
    ext.ExtMinX = ClampExtent(ext.ExtMinX);
    ext.ExtMinY = ClampExtent(ext.ExtMinY);
    ext.ExtMaxX = ClampExtent(ext.ExtMaxX);
    ext.ExtMaxY = ClampExtent(ext.ExtMaxY);
}

// Angle in degrees brought into [0, 360) by whole turns; NaN stays NaN.
double NormalizeDegrees(double a) {
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0;  // -tiny + 360 rounds to 360
    return r;
}

void ExtentStart(TExtent& ext, double s, double x, double y) {
    const double px = x / s, py = y / s;
    ext.ExtMinX = ext.ExtMaxX = px;
    ext.ExtMinY = ext.ExtMaxY = py;
    ClampAll(ext);
}

// Widens the extent by a point. The limit is applied once all points are in (GetMinMaxZahyo):
// keeping a value within it commutes with taking the least or greatest, so the result is the
// same as limiting after every point.
void ExtentAdd(TExtent& ext, double s, double x, double y) {
    const double px = x / s, py = y / s;
    // A NaN coordinate fails every comparison and so adds nothing.
    if (px < ext.ExtMinX) ext.ExtMinX = px;
    if (py < ext.ExtMinY) ext.ExtMinY = py;
    if (px > ext.ExtMaxX) ext.ExtMaxX = px;
    if (py > ext.ExtMaxY) ext.ExtMaxY = py;
}

void ExtentAddEllipse(TExtent& ext, double s, double cx, double cy, double radius, double flatness,
                      double tilt, double startAngle, double endAngle) {
    const double a = radius;
    const double b = radius * flatness;
    const double t = tilt * kDegToRad;
    const double cosT = std::cos(t), sinT = std::sin(t);
    auto addAt = [&](double ca, double sb) {  // ca = a·cos θ, sb = b·sin θ
        ExtentAdd(ext, s, cx + cosT * ca - sinT * sb, cy + sinT * ca + cosT * sb);
    };
    auto addAngle = [&](double deg) {
        const double th = deg * kDegToRad;
        addAt(a * std::cos(th), b * std::sin(th));
    };
    // The ends of the axes, exactly.
    auto addAxis = [&](int quarter) {
        switch (quarter) {
            case 0:
                addAt(a, 0);
                break;
            case 1:
                addAt(0, b);
                break;
            case 2:
                addAt(-a, 0);
                break;
            default:
                addAt(0, -b);
                break;
        }
    };

    const double sweep = NormalizeDegrees(endAngle - startAngle);
    if (std::fabs(sweep) <= kFullTurnTolerance) {
        for (int q = 0; q < 4; ++q) addAxis(q);
        return;
    }
    addAngle(startAngle);
    addAngle(endAngle);
    const double g = NormalizeDegrees(startAngle);
    if (sweep >= 360.0 - g) addAxis(0);  // never when g is 0: the start is P(0°) already
    for (int q = 1; q < 4; ++q) {
        double d = 90.0 * q - g;
        if (d < 0) d += 360.0;
        if (sweep >= d) addAxis(q);
    }
}

// Circular solids keep radians; a negative sweep runs from the end angle to the start.
template <class R>
void WidenCircular(const TJGdata& d, const R& e, TExtent& ext) {
    double a = e.sa * kRadToDeg;
    double b = (e.sa + e.da) * kRadToDeg;
    if (e.da < 0) std::swap(a, b);
    ExtentAddEllipse(ext, d.GetLGrpScale(e.att.LGrp), e.cx, e.cy, e.cr, e.he, e.ka * kRadToDeg, a,
                     b);
}

// The extent starts at a record's first point: (x1, y1) or its centre.
template <class R>
void StartAt(const TJGdata& d, const R& e, TExtent& ext) {
    if constexpr (requires { e.cx; })
        ExtentStart(ext, d.GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    else if constexpr (requires { e.px; })
        ExtentStart(ext, d.GetLGrpScale(e.att.LGrp), e.px, e.py);
    else
        ExtentStart(ext, d.GetLGrpScale(e.att.LGrp), e.x1, e.y1);
}

}  // namespace

// clang-format off
template <> void TKind<kEntLine>::ExtentStart(const TJGdata& d, const TJwwEntLine& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntCircle>::ExtentStart(const TJGdata& d, const TJwwEntCircle& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntArc>::ExtentStart(const TJGdata& d, const TJwwEntArc& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntPnt>::ExtentStart(const TJGdata& d, const TJwwEntPnt& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntMark>::ExtentStart(const TJGdata& d, const TJwwEntMark& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntText>::ExtentStart(const TJGdata& d, const TJwwEntText& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntDim>::ExtentStart(const TJGdata& d, const TJwwEntDim& e, TExtent& x) { StartAt(d, e.lin, x); }
template <> void TKind<kEntSld2>::ExtentStart(const TJGdata& d, const TJwwEntSld2& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSld3>::ExtentStart(const TJGdata& d, const TJwwEntSld3& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSld4>::ExtentStart(const TJGdata& d, const TJwwEntSld4& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSldC>::ExtentStart(const TJGdata& d, const TJwwEntSldC& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSldE>::ExtentStart(const TJGdata& d, const TJwwEntSldC& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSldO>::ExtentStart(const TJGdata& d, const TJwwEntSldD& e, TExtent& x) { StartAt(d, e, x); }
template <> void TKind<kEntSldG>::ExtentStart(const TJGdata& d, const TJwwEntSldD& e, TExtent& x) { StartAt(d, e, x); }
// clang-format on

template <>
void TKind<kEntLine>::Widen(const TJGdata& d, const TJwwEntLine& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.x1, e.y1);
    ExtentAdd(ext, s, e.x2, e.y2);
}
template <>
void TKind<kEntCircle>::Widen(const TJGdata& d, const TJwwEntCircle& e, TExtent& ext) {
    ExtentAddEllipse(ext, d.GetLGrpScale(e.att.LGrp), e.cx, e.cy, e.cr, 1.0, 0.0, 0.0, 0.0);
}
template <>
void TKind<kEntArc>::Widen(const TJGdata& d, const TJwwEntArc& e, TExtent& ext) {
    ExtentAddEllipse(ext, d.GetLGrpScale(e.att.LGrp), e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.ea);
}
template <>
void TKind<kEntPnt>::Widen(const TJGdata& d, const TJwwEntPnt& e, TExtent& ext) {
    ExtentAdd(ext, d.GetLGrpScale(e.att.LGrp), e.px, e.py);
}
template <>
void TKind<kEntMark>::Widen(const TJGdata& d, const TJwwEntMark& e, TExtent& ext) {
    ExtentAdd(ext, d.GetLGrpScale(e.att.LGrp), e.px, e.py);
}
template <>
void TKind<kEntText>::Widen(const TJGdata& d, const TJwwEntText& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.x1, e.y1);
    if (IsImageText(e.st)) {
        // The far corner of the picture frame as it is drawn: the start point is scaled, the
        // picture's size is in view units already.
        std::u16string name;
        double width = 0, height = 0;
        ParseImageText(e.st, name, width, height);
        ExtentAdd(ext, 1.0, e.x1 / s + width, e.y1 / s + height);
    }
}
template <>
void TKind<kEntDim>::Widen(const TJGdata& d, const TJwwEntDim& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.lin.x1, e.lin.y1);
    ExtentAdd(ext, s, e.lin.x2, e.lin.y2);
    ExtentAdd(ext, s, e.txt.x1, e.txt.y1);
}
template <>
void TKind<kEntSld2>::Widen(const TJGdata& d, const TJwwEntSld2& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.x1, e.y1);
    ExtentAdd(ext, s, e.x2, e.y2);
}
template <>
void TKind<kEntSld3>::Widen(const TJGdata& d, const TJwwEntSld3& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.x1, e.y1);
    ExtentAdd(ext, s, e.x2, e.y2);
    ExtentAdd(ext, s, e.x3, e.y3);
}
template <>
void TKind<kEntSld4>::Widen(const TJGdata& d, const TJwwEntSld4& e, TExtent& ext) {
    const double s = d.GetLGrpScale(e.att.LGrp);
    ExtentAdd(ext, s, e.x1, e.y1);
    ExtentAdd(ext, s, e.x2, e.y2);
    ExtentAdd(ext, s, e.x3, e.y3);
    ExtentAdd(ext, s, e.x4, e.y4);
}
// clang-format off
template <> void TKind<kEntSldC>::Widen(const TJGdata& d, const TJwwEntSldC& e, TExtent& x) { WidenCircular(d, e, x); }
template <> void TKind<kEntSldE>::Widen(const TJGdata& d, const TJwwEntSldC& e, TExtent& x) { WidenCircular(d, e, x); }
template <> void TKind<kEntSldO>::Widen(const TJGdata& d, const TJwwEntSldD& e, TExtent& x) { WidenCircular(d, e, x); }
template <> void TKind<kEntSldG>::Widen(const TJGdata& d, const TJwwEntSldD& e, TExtent& x) { WidenCircular(d, e, x); }
// clang-format on

namespace {

// The ends of the lines, most of a drawing's points, gathered per layer group in file units and
// divided by the group's scale once. Dividing by a positive finite scale keeps the order of the
// values (rounding included), so the least and greatest quotient are the quotients of the least
// and greatest value: the same extent as dividing every point. Groups of any other scale (0, a
// negative or a NaN one) take every point as it comes.
void WidenByLines(const TJGdata& d, TExtent& ext) {
    struct TRange {
        double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    };
    constexpr int kOwnScale = 16;  // the range of the lines taken at scale 1 (out-of-range groups)
    std::array<TRange, 17> ranges;
    std::array<bool, 17> ordered{};
    for (int g = 0; g <= kOwnScale; ++g) {
        const double scale = d.GetLGrpScale(g == kOwnScale ? -1 : g);
        ordered[g] = scale > 0 && scale < HUGE_VAL;
    }
    for (const TJwwEntLine& e : d.EntLine) {
        const int g = d.Zusun || e.att.LGrp < 0 || e.att.LGrp > 15 ? kOwnScale : e.att.LGrp;
        if (!ordered[g]) {
            TKind<kEntLine>::Widen(d, e, ext);
            continue;
        }
        // A NaN fails every comparison and so adds nothing, as below.
        TRange& r = ranges[g];
        r.minX = e.x1 < r.minX ? e.x1 : r.minX;
        r.maxX = e.x1 > r.maxX ? e.x1 : r.maxX;
        r.minY = e.y1 < r.minY ? e.y1 : r.minY;
        r.maxY = e.y1 > r.maxY ? e.y1 : r.maxY;
        r.minX = e.x2 < r.minX ? e.x2 : r.minX;
        r.maxX = e.x2 > r.maxX ? e.x2 : r.maxX;
        r.minY = e.y2 < r.minY ? e.y2 : r.minY;
        r.maxY = e.y2 > r.maxY ? e.y2 : r.maxY;
    }
    auto widen = [](double v, double& least, double& most) {
        if (v < least) least = v;
        if (v > most) most = v;
    };
    for (int g = 0; g <= kOwnScale; ++g) {
        const TRange& r = ranges[g];
        const double scale = d.GetLGrpScale(g == kOwnScale ? -1 : g);
        // A range is empty until a value has come: then its least is at most its greatest.
        if (r.minX <= r.maxX) {
            widen(r.minX / scale, ext.ExtMinX, ext.ExtMaxX);
            widen(r.maxX / scale, ext.ExtMinX, ext.ExtMaxX);
        }
        if (r.minY <= r.maxY) {
            widen(r.minY / scale, ext.ExtMinY, ext.ExtMaxY);
            widen(r.maxY / scale, ext.ExtMinY, ext.ExtMaxY);
        }
    }
}

}  // namespace

TExtent TJGdata::GetMinMaxZahyo() const {
    TExtent ext;
    // 1. Start from the first entity of the first non-empty kind; blocks never count.
    WalkKinds(TShapeKinds{}, [&](auto kind) {
        const auto& list = kind.List(*this);
        if (list.empty()) return true;
        kind.ExtentStart(*this, list.front(), ext);
        return false;
    });

    // 2. A margin of 100 view units around nothing or a single entity.
    if (EntN() == 0) {
        ext.ExtMinX = ext.ExtMinY = -100.0;
        ext.ExtMaxX = ext.ExtMaxY = 100.0;
    } else if (EntN() == 1) {
        ext.ExtMinX -= 100.0;
        ext.ExtMinY -= 100.0;
        ext.ExtMaxX += 100.0;
        ext.ExtMaxY += 100.0;
        ClampAll(ext);
    }

    // 3. Every entity widens the extent, each with its own layer group's scale.
    WalkKinds(TShapeKinds{}, [&](auto kind) {
        if constexpr (decltype(kind)::code == kEntLine)
            WidenByLines(*this, ext);
        else
            for (const auto& e : kind.List(*this)) kind.Widen(*this, e, ext);
    });
    ClampAll(ext);
    return ext;
}

}  // namespace kevra
