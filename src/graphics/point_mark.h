// Point and mark symbols: small circles, arrowheads, squares, crosses and the S curve, built from
// world lines, chord circles and small polygons, scaled and turned about their position.
#pragma once

#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// Draws the symbol of code at (x, y) (world units), turned by angle (radians) and scaled by scale
// (1.0 when scale ≤ 1e-10 or not a number), in the colour of pen number pen. Code 0 is a point: a
// circle of radius wid × 0.01 / 2 (or the pen's line width / 2 when wid is 0) plus the pen's point
// radius, at least one pixel. Codes −7 .. 11 are the mark symbols; any other code is a circle of
// radius 1.25 × scale. Leaves a solid one-pixel pen in the pen's colour.
void DrawPointMark(Canvas& c, const TView& v, int code, double x, double y, double angle,
                   double scale, int pen, int wid);

// A radius about the position within which DrawPointMark, called with the same values and the
// view scale (pixels per unit), draws everything (generously: every symbol part's farthest point, the point
// circle's radius, one pixel). It lets a caller skip symbols far outside the view. Not finite when
// the values give no bound.
double PointMarkReach(double viewScale, int code, double scale, int pen, int wid);

}  // namespace kevra
