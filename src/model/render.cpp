// The renderers of the entity kinds: file units to view units per layer group, pen and brush from
// the entity's pen number and line type, then the world drawing routines.
#include <cmath>
#include <numbers>

#include "common/gval.h"
#include "graphics/canvas.h"
#include "graphics/image_frame.h"
#include "graphics/point_mark.h"
#include "graphics/round_solid.h"
#include "graphics/unitgra.h"
#include "model/angle_range.h"
#include "model/jgdata.h"
#include "text/text_entity.h"

namespace kevra {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Pen number 10 on a solid: the solid's own colour.
constexpr int kOwnColourPen = 10;

// Colour values from the file keep only their three colour bytes: a set top byte would make the
// platform read the value as a palette index or a system colour.
TColor SolidColour(int color) {
    return static_cast<TColor>(color) & 0x00FFFFFFu;
}

// Pen and brush of a solid: its own colour for pen 10, else the pen number's colour; both solid,
// the pen one pixel wide. dcol ≥ 0 replaces the colour.
void SetSolidPenBrush(Canvas& C, int dcol, const TJwwEntAttr& att, int color) {
    if (att.Col == kOwnColourPen || dcol >= 0) {
        const TColor c = dcol >= 0 ? static_cast<TColor>(dcol) : SolidColour(color);
        C.SetPenColor(c);
        C.SetPenStyle(PenStyle::Solid);
        C.SetPenWidth(0);
        C.SetBrushColor(c);
        C.SetBrushStyle(BrushStyle::Solid);
        return;
    }
    SetEntityPen(C, att.Col, 1);
    SetEntityBrush(C, att.Col, 1);
}

// Pen of a line, circle or arc.
void SetLinePen(Canvas& C, int dcol, const TJwwEntAttr& att) {
    SetEntityPen(C, att.Col, att.Ltp);
    if (dcol >= 0) C.SetPenColor(static_cast<TColor>(dcol));
}

void PutWorldPoint(int k, double x, double y) {
    if (WorldPts.size() <= static_cast<std::size_t>(k)) WorldPts.resize(k + 1);
    WorldPts[k] = {x, y};
}

void EmptyWorldPoints() {
    WorldPts.clear();
    WorldPtN = 0;
}

}  // namespace

void TJGdata::GLDrawSolid2(Canvas& C, bool, int dcol, const TJwwEntSld2& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    PutWorldPoint(0, e.x1 / s, e.y1 / s);
    PutWorldPoint(1, e.x2 / s, e.y2 / s);
    WorldPtN = 2;
    WorldPolyline(C);
    EmptyWorldPoints();
}

void TJGdata::GLDrawSolid3(Canvas& C, bool, int dcol, const TJwwEntSld3& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    PutWorldPoint(0, e.x1 / s, e.y1 / s);
    PutWorldPoint(1, e.x2 / s, e.y2 / s);
    PutWorldPoint(2, e.x3 / s, e.y3 / s);
    WorldPtN = 3;
    WorldPolygon(C);
    EmptyWorldPoints();
}

void TJGdata::GLDrawSolid4(Canvas& C, bool, int dcol, const TJwwEntSld4& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    PutWorldPoint(0, e.x1 / s, e.y1 / s);
    PutWorldPoint(1, e.x2 / s, e.y2 / s);
    PutWorldPoint(2, e.x3 / s, e.y3 / s);
    PutWorldPoint(3, e.x4 / s, e.y4 / s);
    WorldPtN = 4;
    WorldPolygon(C);
    EmptyWorldPoints();
}

// Circular solids keep their angles in radians, so sa, da and ka go through as stored.
void TJGdata::GLDrawSolidC(Canvas& C, bool, int dcol, const TJwwEntSldC& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, kSolidKindC, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da,
                   static_cast<double>(e.fl));
}

void TJGdata::GLDrawSolidE(Canvas& C, bool, int dcol, const TJwwEntSldC& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, kSolidKindE, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da,
                   static_cast<double>(e.fl));
}

void TJGdata::GLDrawSolidO(Canvas& C, bool, int dcol, const TJwwEntSldD& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, kSolidKindO, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawSolidG(Canvas& C, bool, int dcol, const TJwwEntSldD& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, kSolidKindG, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawLine(Canvas& C, bool, int dcol, const TJwwEntLine& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    WorldLine(C, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
}

void TJGdata::GLDrawCirc(Canvas& C, bool, int dcol, const TJwwEntCircle& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    WorldEllipse(C, e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0);
}

void TJGdata::GLDrawArc(Canvas& C, bool, int dcol, const TJwwEntArc& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    // The sweep is taken from the stored start angle, before that is brought into range.
    const double a0 = WrapHalfOpen(e.sa, 360.0);
    const double d = WrapHalfOpen(e.ea - e.sa, 360.0);
    const double tilt = e.ka * kDegToRad;
    if (std::fabs(d) > 1e-10) {
        WorldEllipseArc(C, e.cx / s, e.cy / s, e.cr / s, e.he, tilt, a0 * kDegToRad, d * kDegToRad);
    } else {
        // The end meets the start: the whole ellipse.
        WorldEllipse(C, e.cx / s, e.cy / s, e.cr / s, e.he, tilt);
    }
}

void TJGdata::GLDrawPnt(Canvas& C, bool, int, const TJwwEntPnt& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    DrawPointMark(C, 0, e.px / s, e.py / s, 0.0, 1.0, e.att.Col, e.att.Wid);
}

// The size factor is a magnification, not a length: it is not divided by the scale.
void TJGdata::GLDrawMark(Canvas& C, bool, int, const TJwwEntMark& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    DrawPointMark(C, e.cod, e.px / s, e.py / s, e.ang * kDegToRad, e.bai, e.att.Col, e.att.Wid);
}

void TJGdata::GLDrawText(Canvas& C, bool, int dcol, const TJwwEntText& e) {
    DrawTextEntity(C, GetLGrpScale(e.att.LGrp), dcol, TextEntityFieldsOf(e));
}

// Auxiliary lines (pen 9, line type 9) are always shown, so hojof changes nothing.
void TJGdata::GLDrawDim(Canvas& C, bool dispmode, bool, int dcol, const TJwwEntDim& e) {
    GLDrawLine(C, dispmode, dcol, e.lin);
    GLDrawText(C, dispmode, dcol, e.txt);
}

// The picture is not loaded: its place is shown as a frame hatched in the pen's colour.
void TJGdata::GLDrawImage(Canvas& C, const TJwwEntText& e) {
    kevra::GLDrawImage(C, e.st, e.x1, e.y1, e.att.Col, GetLGrpScale(e.att.LGrp));
}

}  // namespace kevra
