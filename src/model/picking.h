// The geometry of picking: the pick square, signed side distances, line intersection, and the rim,
// arc and area tests of ellipses, arcs and circular solids. All in view units and radians.
#pragma once

namespace kevra {

// An ellipse or elliptic arc: the point at parameter θ is the centre plus (r cos θ, r·f sin θ)
// turned by tilt. The arc runs from start over sweep (negative: clockwise).
struct TPickArc {
    double cx = 0, cy = 0;
    double r = 0;
    double f = 1;  // flatness: the other semi-axis is r × f
    double tilt = 0;
    double start = 0;
    double sweep = 0;
};

// The pick point and the half size of the square about it.
struct TPickQuery {
    double x = 0, y = 0;
    double sra = 0;
};

// cx − r ≤ x ≤ cx + r and cy − r ≤ y ≤ cy + r, bounds included.
bool InPickSquare(double x, double y, double cx, double cy, double r);
inline bool InPickSquare(const TPickQuery& q, double x, double y) {
    return InPickSquare(x, y, q.x, q.y, q.sra);
}

// Signed distance of (px, py) from the directed line through (x1, y1) towards (x2, y2):
// positive on its left.
double SideDistance(double x1, double y1, double x2, double y2, double px, double py);

// Intersection of the line through A1, A2 with the line through B1, B2; differences of 1e-12
// or less count as zero. 0: parallel, (x, y) untouched; 1: (x, y) set and inside both segments'
// bounding boxes (widened by 1e-12); 2: set and outside one of them.
int LineMeet(double& x, double& y, double a1x, double a1y, double a2x, double a2y, double b1x,
             double b1y, double b2x, double b2y);

// The point of the ellipse at parameter t.
void ArcPointAt(const TPickArc& a, double t, double& x, double& y);

// The start S and end E of the arc, and the apex T where the tangents at S and E meet (the
// centre when they are parallel).
void ArcEndsAndApex(const TPickArc& a, double& sx, double& sy, double& ex, double& ey, double& tx,
                    double& ty);

// Whether the direction phi (radians, measured from the ellipse's own axis) lies in the arc.
bool AngleInArc(const TPickArc& a, double phi);

// The picked point is always set (to (0, 0) by PickEllipseRim when it fails).
// The whole ellipse: true when the pick point is within sra of the rim (measured along the
// direction from the centre); the picked point is the first quadrant point (parameter 0, π/2,
// π, 3π/2) in the square, else the centre.
bool PickEllipseRim(const TPickQuery& q, const TPickArc& a, double& picx, double& picy);
// The arc: true on its start point, its end point (picked), or on its rim within its range
// (picked point the centre).
bool PickArcRim(const TPickQuery& q, const TPickArc& a, double& picx, double& picy);
// PickEllipseRim when whole or when the sweep is no turn or a whole turn, else PickArcRim.
bool PickArcOrEllipse(const TPickQuery& q, bool whole, TPickArc a, double& picx, double& picy);

// Areas of the circular solids, each widened by sra.
bool InEllipse(const TPickQuery& q, const TPickArc& a);
bool InSector(const TPickQuery& q, const TPickArc& a);
bool InSegment(const TPickQuery& q, const TPickArc& a);
bool InCorner(const TPickQuery& q, const TPickArc& a);
// The ring between the ellipse a and the inner one of radius ri and flatness f2.
bool InRing(const TPickQuery& q, const TPickArc& a, double f2, double ri);

}  // namespace kevra
