// World-to-pixel mapping, pen and brush set-up, and the clipped world drawing routines.
#include "graphics/unitgra.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "attributes/graattr.h"
#include "graphics/clipping.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// ClipLine against the view's window for a segment that has a place: one with an end that is not a
// finite number, or that clipping moves to one (the arithmetic of ends near ±1e308 overflows), is
// rejected (2) rather than drawn at a pixel that the rounding of NaN or infinity makes up.
int ClipFinite(const TView& v, double& x1, double& y1, double& x2, double& y2) {
    auto finite = [&] {
        return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
    };
    if (!finite()) return 2;
    const int r = ClipLine(x1, y1, x2, y2, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2);
    return r != 2 && !finite() ? 2 : r;
}

TColor BackColorOf() { return static_cast<TColor>(GraAttr().GetBackColor()); }
TColor PenColorOf(int pen) { return static_cast<TColor>(GraAttr().GetAttrColcol(pen)); }

// The pixel points of one polyline run or polygon: on the stack up to the length of every curve
// the drawing code makes, on the heap beyond.
class TPixRun {
  public:
    void push_back(const TPixPoint& p) {
        if (n_ < kSmall) {
            small_[n_++] = p;
            return;
        }
        if (n_ == kSmall) big_.assign(small_, small_ + kSmall);
        big_.push_back(p);
        ++n_;
    }
    void clear() {
        n_ = 0;
        big_.clear();
    }
    bool empty() const { return n_ == 0; }
    int size() const { return n_; }
    std::span<const TPixPoint> span() const {
        return {n_ <= kSmall ? small_ : big_.data(), static_cast<std::size_t>(n_)};
    }

  private:
    static constexpr int kSmall = 160;
    TPixPoint small_[kSmall];
    std::vector<TPixPoint> big_;
    int n_ = 0;
};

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

void PixPolyline(Canvas& c, std::span<const TPixPoint> pts) {
    c.Polyline(pts.data(), static_cast<int32_t>(pts.size()));
}

void PixPolygon(Canvas& c, std::span<const TPixPoint> pts) {
    c.Polygon(pts.data(), static_cast<int32_t>(pts.size()));
}

void WorldLine(Canvas& c, const TView& v, double x1, double y1, double x2, double y2) {
    if (ClipFinite(v, x1, y1, x2, y2) == 2) return;
    PixLine(c, v.WorldToPixX(x1), v.WorldToPixY(y1), v.WorldToPixX(x2), v.WorldToPixY(y2));
}

void WorldRect(Canvas& c, const TView& v, double x1, double y1, double x2, double y2) {
    switch (RectClipCode(x1, y1, x2, y2, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2)) {
        case 0:
            PixRect(c, v.WorldToPixX(x1), v.WorldToPixY(y1), v.WorldToPixX(x2), v.WorldToPixY(y2));
            break;
        case 1: {
            const TGraph_Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            WorldPolygon(c, v, corners);
            break;
        }
        default:
            break;
    }
}

void WorldEllipse(Canvas& c, const TView& v, double cx, double cy, double r, double flat, double angle) {
    const FullTurnTable& table = FullTurn();
    const Turn turn(angle);
    double px, py;
    EllipsePoint(cx, cy, r, flat, turn, table.cos[0], table.sin[0], px, py);
    for (int k = 1; k <= 72; ++k) {
        double x, y;
        EllipsePoint(cx, cy, r, flat, turn, table.cos[k], table.sin[k], x, y);
        WorldLine(c, v, px, py, x, y);
        px = x;
        py = y;
    }
}

void WorldEllipseArc(Canvas& c, const TView& v, double cx, double cy, double r, double flat,
                     double angle, double start, double sweep) {
    const double step = sweep / 72;
    const Turn turn(angle);
    double px, py;
    double t = start;
    EllipsePoint(cx, cy, r, flat, turn, std::cos(t), std::sin(t), px, py);
    for (int k = 1; k <= 72; ++k) {
        t += step;
        double x, y;
        EllipsePoint(cx, cy, r, flat, turn, std::cos(t), std::sin(t), x, y);
        WorldLine(c, v, px, py, x, y);
        px = x;
        py = y;
    }
}

namespace {

// True when every point lies beyond one and the same edge of the view's window.
bool AllBeyondOneEdge(const TView& v, std::span<const TGraph_Point> pts) {
    int all = 15;
    for (std::size_t i = 0; i < pts.size() && all != 0; ++i)
        all &= ClipOutCode(pts[i].x, pts[i].y, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2);
    return all != 0;
}

}  // namespace

void WorldPolyline(Canvas& c, const TView& v, std::span<const TGraph_Point> pts) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    if (AllBeyondOneEdge(v, pts)) return;
    TPixRun run;
    for (std::size_t i = 1; i < n; ++i) {
        double x1 = pts[i - 1].x, y1 = pts[i - 1].y;
        double x2 = pts[i].x, y2 = pts[i].y;
        const int r = ClipFinite(v, x1, y1, x2, y2);
        if (r == 2) {
            if (run.size() >= 2) PixPolyline(c, run.span());
            run.clear();  // a lone point left by a clipped run is dropped with the run
            continue;
        }
        if (run.empty()) run.push_back(v.WorldToPix(x1, y1));
        run.push_back(v.WorldToPix(x2, y2));
        if (r == 1 && run.size() >= 2) {
            PixPolyline(c, run.span());
            run.clear();
        }
    }
    if (run.size() >= 2) PixPolyline(c, run.span());
}

void WorldPolygon(Canvas& c, const TView& v, std::span<const TGraph_Point> pts) {
    const std::size_t n = pts.size();
    if (n < 3) return;
    // A corner that is not a finite number leaves the area without a place (a fill through
    // saturated pixels would be made up).
    for (const TGraph_Point& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (AllBeyondOneEdge(v, pts)) return;
    const double first = PointDistance(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    if (first * v.ViewScale > 10000) {
        std::vector<TGraph_Point> closed(pts.begin(), pts.end());
        closed.push_back(pts[0]);
        WorldPolyline(c, v, closed);
        return;
    }
    TPixRun run;
    for (const TGraph_Point& p : pts) run.push_back(v.WorldToPix(p.x, p.y));
    PixPolygon(c, run.span());
}

}  // namespace kevra
