// Out-codes and line clipping of world geometry against an axis-parallel window (world units).
#pragma once

namespace kevra {

// Out-code bits. A point on an edge, or within 1e-12 inside it, counts as beyond that edge.
inline constexpr int kClipLeft = 1;    // x − X1 < 1e-12
inline constexpr int kClipRight = 2;   // x − X2 > −1e-12
inline constexpr int kClipBottom = 4;  // y − Y1 < 1e-12
inline constexpr int kClipTop = 8;     // y − Y2 > −1e-12

// The 4-bit out-code of (x, y) against the window [X1, X2] × [Y1, Y2]. NaN sets no bit.
int ClipOutCode(double x, double y, double X1, double Y1, double X2, double Y2);
// 0 when the point is strictly inside the window, else 2.
int PointClipCode(double x, double y, double X1, double Y1, double X2, double Y2);
// 0 when both corners are strictly inside; 2 when both lie beyond one and the same edge; else 1.
int RectClipCode(double x1, double y1, double x2, double y2, double X1, double Y1, double X2,
                 double Y2);
// Clips the segment in place. 0: both ends inside, unchanged; 1: clipped; 2: nothing to draw
// (both ends beyond one edge, or the clipped segment shorter than 1e-12 on both axes). A segment
// that passes outside a corner may come back as two points outside the window.
int ClipLine(double& x1, double& y1, double& x2, double& y2, double X1, double Y1, double X2,
             double Y2);

}  // namespace kevra
