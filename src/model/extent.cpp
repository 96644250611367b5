// The drawing extent: the rectangle in view units that the selection occupies, for fitting the
// view.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/view.h"
#include "graphics/image_text.h"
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

}  // namespace

TExtent TJGdata::GetMinMaxZahyo() const {
    TExtent ext;
    // 1. Start from the first entity of the first non-empty kind; blocks never count.
    if (EntLineN > 0) {
        const auto& e = EntLine[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.x1, e.y1);
    } else if (EntCircN > 0) {
        const auto& e = EntCirc[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    } else if (EntArcN > 0) {
        const auto& e = EntArc[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    } else if (EntPntN > 0) {
        const auto& e = EntPnt[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.px, e.py);
    } else if (EntMarkN > 0) {
        const auto& e = EntMark[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.px, e.py);
    } else if (EntTextN > 0) {
        const auto& e = EntText[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.x1, e.y1);
    } else if (EntDimN > 0) {
        const auto& e = EntDim[0];
        ExtentStart(ext, GetLGrpScale(e.lin.att.LGrp), e.lin.x1, e.lin.y1);
    } else if (EntSld2N > 0) {
        const auto& e = EntSld2[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.x1, e.y1);
    } else if (EntSld3N > 0) {
        const auto& e = EntSld3[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.x1, e.y1);
    } else if (EntSld4N > 0) {
        const auto& e = EntSld4[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.x1, e.y1);
    } else if (EntSldCN > 0) {
        const auto& e = EntSldC[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    } else if (EntSldEN > 0) {
        const auto& e = EntSldE[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    } else if (EntSldON > 0) {
        const auto& e = EntSldO[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    } else if (EntSldGN > 0) {
        const auto& e = EntSldG[0];
        ExtentStart(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy);
    }

    // 2. A margin of 100 view units around nothing or a single entity.
    if (EntN == 0) {
        ext.ExtMinX = ext.ExtMinY = -100.0;
        ext.ExtMaxX = ext.ExtMaxY = 100.0;
    } else if (EntN == 1) {
        ext.ExtMinX -= 100.0;
        ext.ExtMinY -= 100.0;
        ext.ExtMaxX += 100.0;
        ext.ExtMaxY += 100.0;
        ClampAll(ext);
    }

    // 3. Every entity widens the extent, each with its own layer group's scale.
    for (int i = 0; i < EntLineN; ++i) {
        const auto& e = EntLine[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.x1, e.y1);
        ExtentAdd(ext, s, e.x2, e.y2);
    }
    for (int i = 0; i < EntCircN; ++i) {
        const auto& e = EntCirc[i];
        ExtentAddEllipse(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy, e.cr, 1.0, 0.0, 0.0, 0.0);
    }
    for (int i = 0; i < EntArcN; ++i) {
        const auto& e = EntArc[i];
        ExtentAddEllipse(ext, GetLGrpScale(e.att.LGrp), e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.ea);
    }
    for (int i = 0; i < EntPntN; ++i) {
        const auto& e = EntPnt[i];
        ExtentAdd(ext, GetLGrpScale(e.att.LGrp), e.px, e.py);
    }
    for (int i = 0; i < EntMarkN; ++i) {
        const auto& e = EntMark[i];
        ExtentAdd(ext, GetLGrpScale(e.att.LGrp), e.px, e.py);
    }
    std::u16string name;
    for (int i = 0; i < EntTextN; ++i) {
        const auto& e = EntText[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.x1, e.y1);
        if (IsImageText(e.st)) {
            // The far corner of the picture frame as it is drawn: the start point is scaled,
            // the picture's size is in view units already.
            double width = 0, height = 0;
            ParseImageText(e.st, name, width, height);
            ExtentAdd(ext, 1.0, e.x1 / s + width, e.y1 / s + height);
        }
    }
    for (int i = 0; i < EntDimN; ++i) {
        const auto& e = EntDim[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.lin.x1, e.lin.y1);
        ExtentAdd(ext, s, e.lin.x2, e.lin.y2);
        ExtentAdd(ext, s, e.txt.x1, e.txt.y1);
    }
    for (int i = 0; i < EntSld2N; ++i) {
        const auto& e = EntSld2[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.x1, e.y1);
        ExtentAdd(ext, s, e.x2, e.y2);
    }
    for (int i = 0; i < EntSld3N; ++i) {
        const auto& e = EntSld3[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.x1, e.y1);
        ExtentAdd(ext, s, e.x2, e.y2);
        ExtentAdd(ext, s, e.x3, e.y3);
    }
    for (int i = 0; i < EntSld4N; ++i) {
        const auto& e = EntSld4[i];
        const double s = GetLGrpScale(e.att.LGrp);
        ExtentAdd(ext, s, e.x1, e.y1);
        ExtentAdd(ext, s, e.x2, e.y2);
        ExtentAdd(ext, s, e.x3, e.y3);
        ExtentAdd(ext, s, e.x4, e.y4);
    }
    // Circular solids keep radians; a negative sweep runs from the end angle to the start.
    auto addCircular = [this, &ext](int lgrp, double cx, double cy, double cr, double he, double ka,
                              double sa, double da) {
        double a = sa * kRadToDeg;
        double e = (sa + da) * kRadToDeg;
        if (da < 0) std::swap(a, e);
        ExtentAddEllipse(ext, GetLGrpScale(lgrp), cx, cy, cr, he, ka * kRadToDeg, a, e);
    };
    for (int i = 0; i < EntSldCN; ++i) {
        const auto& e = EntSldC[i];
        addCircular(e.att.LGrp, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    }
    for (int i = 0; i < EntSldEN; ++i) {
        const auto& e = EntSldE[i];
        addCircular(e.att.LGrp, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    }
    for (int i = 0; i < EntSldON; ++i) {
        const auto& e = EntSldO[i];
        addCircular(e.att.LGrp, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    }
    for (int i = 0; i < EntSldGN; ++i) {
        const auto& e = EntSldG[i];
        addCircular(e.att.LGrp, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da);
    }
    ClampAll(ext);
    return ext;
}

}  // namespace kevra
