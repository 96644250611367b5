// Curved solids (sectors, segments, tangent corners, ellipse outlines and ring sectors) turned into
// chord polygons and drawn with the current pen and brush.
#pragma once

#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// Kind codes of the curved solid records.
inline constexpr int kSolidKindC = 101;  // filled ellipse, sector, segment or tangent corner
inline constexpr int kSolidKindE = 111;  // outline of an ellipse or elliptic arc, never filled
inline constexpr int kSolidKindO = 105;  // ring sector, inner edge the outer ellipse scaled
inline constexpr int kSolidKindG = 106;  // ring sector of equal width along both axes

// Draws one curved solid. cx, cy, r: centre and semi-axis along the tilted x axis (world units);
// he: the other semi-axis as a fraction of r; ka: tilt; sa, da: start and extent of the range in
// the ellipse's own frame (all radians). extra: for kinds C and E the shape flag fl (100 whole
// ellipse, 0 sector, 5 segment, else tangent corner); for kinds O and G the inner radius. Any other
// kind draws nothing. Kind G with an inner radius of 0 (|ri| ≤ 1e-12) has no inner edge to scale:
// it is drawn as the sector, its inner points all at the centre.
void DrawRoundSolid(Canvas& c, const TView& v, int kind, double cx, double cy, double r, double he,
                    double ka, double sa, double da, double extra);

// A box [x1, x2] × [y1, y2] (world units) that holds every point DrawRoundSolid makes with the same
// values: the ellipses' reach about the centre and, for a tangent corner, its apex computed as the
// drawing computes it. False when a value is not finite (then there is no bound) or the kind is
// unknown.
bool RoundSolidBox(int kind, double cx, double cy, double r, double he, double ka, double sa,
                   double da, double extra, double& x1, double& y1, double& x2, double& y2);

}  // namespace kevra
