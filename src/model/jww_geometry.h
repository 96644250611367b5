// Placing the entities of a block definition at an insertion: the affine map of an insertion
// (scale, then turn counter-clockwise, then move; nested ones composed from the innermost outwards)
// and its effect on every kind of entity record.
#pragma once

#include "model/jgdata.h"

namespace kevra {

// (x, y) ↦ (m11·x + m12·y + tx, m21·x + m22·y + ty).
struct TXform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tx = 0, ty = 0;

    // The map of one insertion: factors sx, sy, then the turn rad (radians, counter-clockwise),
    // then the move to (px, py).
    static TXform Insertion(double px, double py, double sx, double sy, double rad);
    // This map applied after `inner`: a definition inserted in a definition.
    TXform Then(const TXform& inner) const;
    double Det() const { return m11 * m22 - m12 * m21; }
    void Point(double& x, double& y) const;
    void Vector(double& x, double& y) const;
};

// Each record mapped in place. Circles stay circles under maps that keep shapes (equal factors);
// otherwise a circle becomes a whole elliptic arc, so it is returned as an arc (true) instead.
void MapLine(const TXform& m, TJwwEntLine& e);
bool MapCircle(const TXform& m, const TJwwEntCircle& e, TJwwEntArc& asArc, TJwwEntCircle& out);
void MapArc(const TXform& m, TJwwEntArc& e);
void MapText(const TXform& m, TJwwEntText& e);
void MapPnt(const TXform& m, TJwwEntPnt& e);
void MapMark(const TXform& m, TJwwEntMark& e);
void MapDim(const TXform& m, TJwwEntDim& e);
void MapSld2(const TXform& m, TJwwEntSld2& e);
void MapSld3(const TXform& m, TJwwEntSld3& e);
void MapSld4(const TXform& m, TJwwEntSld4& e);
void MapSldC(const TXform& m, TJwwEntSldC& e);
void MapSldD(const TXform& m, TJwwEntSldD& e);

// The ellipse c + R(ka)·diag(r, r·he)·(cos t, sin t) under m's linear part, as a new radius,
// flatness, tilt and a shift of the parameter: the new ellipse at parameter t' meets the old one
// at t where t' = shift + t, or t' = shift − t when the map mirrors (then `mirrored`). Angles in
// radians.
struct TEllipseMap {
    double r = 0, he = 1, ka = 0, shift = 0;
    bool mirrored = false;
};
TEllipseMap MapEllipse(const TXform& m, double r, double he, double ka);

}  // namespace kevra
