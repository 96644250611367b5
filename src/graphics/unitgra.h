// The drawing primitives between the renderers and the canvas: world-to-pixel mapping, pen and
// brush set-up from the display attributes, and lines, rectangles, ellipses, polylines and polygons
// in pixels and in world (view) units, clipped against the view window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// --- Style codes -----------------------------------------------------------------------------
// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear; any other solid.
PenStyle PenStyleOfCode(int code);
// 1 solid, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward diagonal, 6 cross,
// 7 diagonal cross; 0 or any other clear.
BrushStyle BrushStyleOfCode(int code);

// --- Pen and brush set-up --------------------------------------------------------------------
// Pen mode copy, width 1, pen and brush in GraAttr's background colour, brush solid; rectangle
// (0, 0, width, height); then brush clear.
void ClearCanvas(Canvas& c, int width, int height);
// Brush clear; pen colour, width and style code.
void SetPlainPen(Canvas& c, TColor color, int styleCode, int width);
void SetPlainBrush(Canvas& c, TColor color, int styleCode);
// Exclusive-or pen mode; it stays until ClearCanvas.
void SetXorPen(Canvas& c);
// Brush clear; pen in the colour of pen number pen, width 0, solid for line types 1 and 31 and
// dotted for any other.
void SetEntityPen(Canvas& c, int pen, int lineType);
// Brush in the colour of pen number pen (the background colour for a pen without an entry).
void SetEntityBrush(Canvas& c, int pen, int styleCode);

// --- Pixels ----------------------------------------------------------------------------------
// Line from (x1, y1) to (x2, y2) with both end pixels drawn.
void PixLine(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Nothing under 3 pixels both ways; a single line when thin one way; else the canvas rectangle.
void PixRect(Canvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The canvas polyline / polygon through the points.
void PixPolyline(Canvas& c, std::span<const TPixPoint> pts);
void PixPolygon(Canvas& c, std::span<const TPixPoint> pts);

// --- World units (clipped against the view's window [ViewX1, ViewX2] × [ViewY1, ViewY2]) ------
// A segment with an end that is not finite, or that clipping moves to one, draws nothing.
void WorldLine(Canvas& c, const TView& v, double x1, double y1, double x2, double y2);
void WorldRect(Canvas& c, const TView& v, double x1, double y1, double x2, double y2);
// Closed ellipse of 72 chords: centre, semi-axis r along the axis tilted by angle (radians),
// other semi-axis r × flat.
void WorldEllipse(Canvas& c, const TView& v, double cx, double cy, double r, double flat, double angle);
// 72 equal chords from parameter start over sweep (radians; negative runs clockwise).
void WorldEllipseArc(Canvas& c, const TView& v, double cx, double cy, double r, double flat,
                     double angle, double start, double sweep);
// The points as an open polyline, clipped into runs.
void WorldPolyline(Canvas& c, const TView& v, std::span<const TGraph_Point> pts);
// The points as a filled polygon (nothing when a point is not finite); drawn as an outline (closed
// by point 0 again) when the first edge is longer than 10000 pixels.
void WorldPolygon(Canvas& c, const TView& v, std::span<const TGraph_Point> pts);

// The world points of one curve or symbol, filled by the call that draws it: room for the longest
// the drawing code makes (a ring of two 73-point runs), on the stack.
struct TWorldPoints {
    static constexpr int kCapacity = 160;
    std::array<TGraph_Point, kCapacity> pts;
    int n = 0;
    void push_back(TGraph_Point p) {
        if (n < kCapacity) pts[static_cast<std::size_t>(n++)] = p;
    }
    void clear() { n = 0; }
    const TGraph_Point& operator[](int i) const { return pts[static_cast<std::size_t>(i)]; }
    std::span<const TGraph_Point> span() const { return {pts.data(), static_cast<std::size_t>(n)}; }
};

// The radian value of 5°, the parameter step of full ellipses.
inline constexpr double kFiveDegrees = 5.0 * (3.14159265358979323846 / 180.0);

}  // namespace kevra
