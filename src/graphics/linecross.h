// Intersection of two lines given by two points each, with a 1e-8 quantised parallel test.
#pragma once

namespace kevra {

// The crossing of the line through (ax1, ay1)-(ax2, ay2) with the line through (bx1, by1)-(bx2, by2).
// 0: parallel (both vertical, or slopes equal to 1e-8); x, y untouched.
// 1: (x, y) written and lying on both segments, within 1e-8.
// 2: (x, y) written and lying outside at least one segment.
int LineCross(double& x, double& y, double ax1, double ay1, double ax2, double ay2, double bx1,
              double by1, double bx2, double by2);

}  // namespace kevra
