// World-to-pixel mapping, pen and brush set-up, and the clipped world drawing routines.
#include "graphics/unitgra.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "attributes/graattr.h"
#include "graphics/clipping.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

TColor BackColorOf() { return static_cast<TColor>(GraAttr().GetBackColor()); }
TColor PenColorOf(int pen) { return static_cast<TColor>(GraAttr().GetAttrColcol(pen)); }

int WorldCount() { return std::clamp<int>(WorldPtN, 0, static_cast<int>(WorldPts.size())); }
int PixCount() { return std::clamp<int>(PixPtN, 0, static_cast<int>(PixPts.size())); }

void ClearPix() {
    PixPts.clear();
    PixPtN = 0;
}

void AppendPix(const TPixPoint& p) {
    PixPts.push_back(p);
    PixPtN = static_cast<int>(PixPts.size());
}

// The cosine and sine of an ellipse's turn, taken once per ellipse rather than per chord point.
struct Turn {
    double cos, sin;
    explicit Turn(double angle) : cos(std::cos(angle)), sin(std::sin(angle)) {}
};

// Chord point of an ellipse at the parameter whose cosine and sine are ct and st.
void EllipsePoint(double cx, double cy, double r, double flat, const Turn& turn, double ct,
                  double st, double& x, double& y) {
    RotateAboutOrigin(r * ct, r * flat * st, turn.cos, turn.sin, x, y);
    x += cx;
    y += cy;
}

// Cosine and sine of the parameter of a whole ellipse's chord points, 0 advanced by 5° at a time
// (the very sums every ellipse reaches, so every value is the one computed for it).
struct FullTurnTable {
    double cos[73], sin[73];
    FullTurnTable() {
        double t = 0;
        for (int k = 0; k <= 72; ++k) {
            cos[k] = std::cos(t);
            sin[k] = std::sin(t);
            t += kFiveDegrees;
        }
    }
};
const FullTurnTable& FullTurn() {
    static const FullTurnTable table;
    return table;
}

}  // namespace

int32_t WorldToPixX(double x) { return RoundHalfAway((x - ViewX1) * ViewScale); }

int32_t WorldToPixY(double y) {
    return Saturate(static_cast<int64_t>(ViewHeight) - RoundHalfAway((y - ViewY1) * ViewScale));
}

PenStyle PenStyleOfCode(int code) {
    switch (code) {
        case 1: return PenStyle::Dash;
        case 2: return PenStyle::Dot;
        case 3: return PenStyle::DashDot;
        case 4: return PenStyle::DashDotDot;
        case 5: return PenStyle::Clear;
        default: return PenStyle::Solid;
    }
}

BrushStyle BrushStyleOfCode(int code) {
    switch (code) {
        case 1: return BrushStyle::Solid;
        case 2: return BrushStyle::Horizontal;
        case 3: return BrushStyle::Vertical;
        case 4: return BrushStyle::FDiagonal;
        case 5: return BrushStyle::BDiagonal;
        case 6: return BrushStyle::Cross;
        case 7: return BrushStyle::DiagCross;
        default: return BrushStyle::Clear;
    }
}

void ClearCanvas(Canvas& c, int width, int height) {
    const TColor back = BackColorOf();
    c.SetPenMode(PenMode::Copy);
    c.SetPenWidth(1);
    c.SetPenColor(back);
    c.SetBrushColor(back);
    c.SetBrushStyle(BrushStyle::Solid);
    c.Rectangle(0, 0, width, height);
    c.SetBrushStyle(BrushStyle::Clear);
}

void SetPlainPen(Canvas& c, TColor color, int styleCode, int width) {
    c.SetBrushStyle(BrushStyle::Clear);
    c.SetPenColor(color);
    c.SetPenWidth(width);
    c.SetPenStyle(PenStyleOfCode(styleCode));
}

void SetPlainBrush(Canvas& c, TColor color, int styleCode) {
    c.SetBrushColor(color);
    c.SetBrushStyle(BrushStyleOfCode(styleCode));
}

void SetXorPen(Canvas& c) { c.SetPenMode(PenMode::Xor); }

void SetEntityPen(Canvas& c, int pen, int lineType) {
    c.SetBrushStyle(BrushStyle::Clear);
    c.SetPenColor(PenColorOf(pen));
    c.SetPenWidth(0);
    c.SetPenStyle(lineType == 1 || lineType == 31 ? PenStyle::Solid : PenStyle::Dot);
}

void SetEntityBrush(Canvas& c, int pen, int styleCode) {
    c.SetBrushColor(PenColorOf(pen));
    c.SetBrushStyle(BrushStyleOfCode(styleCode));
}

void PixLine(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
    c.SetPixel(x2, y2, c.PenColor());
}

void PixRect(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x2);
    const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y2);
    if (dx <= 2 && dy <= 2) return;
    if (dx <= 2) {
        PixLine(c, x1, y1, x1, y2);
    } else if (dy <= 2) {
        PixLine(c, x1, y1, x2, y1);
    } else {
        c.Rectangle(x1, y1, x2, y2);
    }
}

void PixPolyline(Canvas& c) { c.Polyline(PixPts.data(), PixCount()); }

void PixPolygon(Canvas& c) { c.Polygon(PixPts.data(), PixCount()); }

void WorldLine(Canvas& c, double x1, double y1, double x2, double y2) {
    if (ClipLine(x1, y1, x2, y2, ViewX1, ViewY1, ViewX2, ViewY2) == 2) return;
    PixLine(c, WorldToPixX(x1), WorldToPixY(y1), WorldToPixX(x2), WorldToPixY(y2));
}

void WorldRect(Canvas& c, double x1, double y1, double x2, double y2) {
    switch (RectClipCode(x1, y1, x2, y2, ViewX1, ViewY1, ViewX2, ViewY2)) {
        case 0:
            PixRect(c, WorldToPixX(x1), WorldToPixY(y1), WorldToPixX(x2), WorldToPixY(y2));
            break;
        case 1:
            WorldPts = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            WorldPtN = 4;
            WorldPolygon(c);
            WorldPts.clear();
            WorldPtN = 0;
            break;
        default:
            break;
    }
}

void WorldEllipse(Canvas& c, double cx, double cy, double r, double flat, double angle) {
    const FullTurnTable& table = FullTurn();
    const Turn turn(angle);
    double px, py;
    EllipsePoint(cx, cy, r, flat, turn, table.cos[0], table.sin[0], px, py);
    for (int k = 1; k <= 72; ++k) {
        double x, y;
        EllipsePoint(cx, cy, r, flat, turn, table.cos[k], table.sin[k], x, y);
        WorldLine(c, px, py, x, y);
        px = x;
        py = y;
    }
}

void WorldEllipseArc(Canvas& c, double cx, double cy, double r, double flat, double angle,
                     double start, double sweep) {
    const double step = sweep / 72;
    const Turn turn(angle);
    double px, py;
    double t = start;
    EllipsePoint(cx, cy, r, flat, turn, std::cos(t), std::sin(t), px, py);
    for (int k = 1; k <= 72; ++k) {
        t += step;
        double x, y;
        EllipsePoint(cx, cy, r, flat, turn, std::cos(t), std::sin(t), x, y);
        WorldLine(c, px, py, x, y);
        px = x;
        py = y;
    }
}

namespace {

// True when every one of the first n world points lies beyond one and the same edge.
bool AllBeyondOneEdge(int n) {
    int all = 15;
    for (int i = 0; i < n && all != 0; ++i)
        all &= ClipOutCode(WorldPts[i].x, WorldPts[i].y, ViewX1, ViewY1, ViewX2, ViewY2);
    return all != 0;
}

}  // namespace

void WorldPolyline(Canvas& c) {
    const int n = WorldCount();
    if (n < 2) return;
    if (AllBeyondOneEdge(n)) return;
    ClearPix();
    for (int i = 1; i < n; ++i) {
        double x1 = WorldPts[i - 1].x, y1 = WorldPts[i - 1].y;
        double x2 = WorldPts[i].x, y2 = WorldPts[i].y;
        const int r = ClipLine(x1, y1, x2, y2, ViewX1, ViewY1, ViewX2, ViewY2);
        if (r == 2) {
            if (PixPtN >= 2) PixPolyline(c);
            ClearPix();  // a lone point left by a clipped run is dropped with the run
            continue;
        }
        if (PixPts.empty()) AppendPix(WorldToPix(x1, y1));
        AppendPix(WorldToPix(x2, y2));
        if (r == 1 && PixPtN >= 2) {
            PixPolyline(c);
            ClearPix();
        }
    }
    if (PixPtN >= 2) PixPolyline(c);
    ClearPix();
}

void WorldPolygon(Canvas& c) {
    const int n = WorldCount();
    if (n < 3) return;
    if (AllBeyondOneEdge(n)) return;
    const double first = PointDistance(WorldPts[0].x, WorldPts[0].y, WorldPts[1].x, WorldPts[1].y);
    if (first * ViewScale > 10000) {
        WorldPts.resize(n);
        WorldPts.push_back(WorldPts[0]);
        WorldPtN = n + 1;
        WorldPolyline(c);
        return;
    }
    ClearPix();
    PixPts.reserve(n);
    for (int i = 0; i < n; ++i) AppendPix(WorldToPix(WorldPts[i].x, WorldPts[i].y));
    PixPolygon(c);
    ClearPix();
}

}  // namespace kevra
