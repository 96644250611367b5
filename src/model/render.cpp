// The renderers of the entity kinds: file units to view units per layer group, pen and brush from
// the entity's pen number and line type, then the world drawing routines.
#include <cmath>
#include <numbers>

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

}  // namespace

void TJGdata::GLDrawSolid2(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSld2& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    const TGraph_Point pts[2] = {{e.x1 / s, e.y1 / s}, {e.x2 / s, e.y2 / s}};
    WorldPolyline(C, V, pts);
}

void TJGdata::GLDrawSolid3(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSld3& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    const TGraph_Point pts[3] = {{e.x1 / s, e.y1 / s}, {e.x2 / s, e.y2 / s}, {e.x3 / s, e.y3 / s}};
    WorldPolygon(C, V, pts);
}

void TJGdata::GLDrawSolid4(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSld4& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    const TGraph_Point pts[4] = {
        {e.x1 / s, e.y1 / s}, {e.x2 / s, e.y2 / s}, {e.x3 / s, e.y3 / s}, {e.x4 / s, e.y4 / s}};
    WorldPolygon(C, V, pts);
}

// Circular solids keep their angles in radians, so sa, da and ka go through as stored.
void TJGdata::GLDrawSolidC(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSldC& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, V, kSolidKindC, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da,
                   static_cast<double>(e.fl));
}

void TJGdata::GLDrawSolidE(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSldC& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, V, kSolidKindE, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da,
                   static_cast<double>(e.fl));
}

void TJGdata::GLDrawSolidO(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSldD& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, V, kSolidKindO, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawSolidG(Canvas& C, const TView& V, bool, int dcol, const TJwwEntSldD& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetSolidPenBrush(C, dcol, e.att, e.Color);
    DrawRoundSolid(C, V, kSolidKindG, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawLine(Canvas& C, const TView& V, bool, int dcol, const TJwwEntLine& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    WorldLine(C, V, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
}

void TJGdata::GLDrawCirc(Canvas& C, const TView& V, bool, int dcol, const TJwwEntCircle& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    WorldEllipse(C, V, e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0);
}

void TJGdata::GLDrawArc(Canvas& C, const TView& V, bool, int dcol, const TJwwEntArc& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    SetLinePen(C, dcol, e.att);
    // The sweep is taken from the stored start angle, before that is brought into range.
    const double a0 = WrapHalfOpen(e.sa, 360.0);
    const double d = WrapHalfOpen(e.ea - e.sa, 360.0);
    const double tilt = e.ka * kDegToRad;
    if (std::fabs(d) > 1e-10) {
        WorldEllipseArc(C, V, e.cx / s, e.cy / s, e.cr / s, e.he, tilt, a0 * kDegToRad, d * kDegToRad);
    } else {
        // The end meets the start: the whole ellipse.
        WorldEllipse(C, V, e.cx / s, e.cy / s, e.cr / s, e.he, tilt);
    }
}

void TJGdata::GLDrawPnt(Canvas& C, const TView& V, bool, int, const TJwwEntPnt& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    DrawPointMark(C, V, 0, e.px / s, e.py / s, 0.0, 1.0, e.att.Col, e.att.Wid);
}

// The size factor is a magnification, not a length: it is not divided by the scale.
void TJGdata::GLDrawMark(Canvas& C, const TView& V, bool, int, const TJwwEntMark& e) {
    const double s = GetLGrpScale(e.att.LGrp);
    DrawPointMark(C, V, e.cod, e.px / s, e.py / s, e.ang * kDegToRad, e.bai, e.att.Col, e.att.Wid);
}

void TJGdata::GLDrawText(Canvas& C, const TView& V, bool, int dcol, const TJwwEntText& e) {
    DrawTextEntity(C, V, TextVars, GetLGrpScale(e.att.LGrp), dcol, TextEntityFieldsOf(e));
}

// Auxiliary lines (pen 9, line type 9) are always shown, so hojof changes nothing.
void TJGdata::GLDrawDim(Canvas& C, const TView& V, bool dispmode, bool, int dcol, const TJwwEntDim& e) {
    GLDrawLine(C, V, dispmode, dcol, e.lin);
    GLDrawText(C, V, dispmode, dcol, e.txt);
}

// The picture is not loaded: its place is shown as a frame hatched in the pen's colour.
void TJGdata::GLDrawImage(Canvas& C, const TView& V, const TJwwEntText& e) {
    kevra::GLDrawImage(C, V, e.st, e.x1, e.y1, e.att.Col, GetLGrpScale(e.att.LGrp));
}

}  // namespace kevra
