// The conservative tests of whether an entity's drawing can reach the view.
#include "model/view_cull.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "graphics/point_mark.h"
#include "graphics/round_solid.h"
#include "text/text_entity.h"

namespace kevra {

namespace {

// Pixels of margin around the window: more than any pen, rounding to pixels or one-pixel minimum
// of the renderers can add.
constexpr double kMarginPixels = 16;

// Used to turn a NaN or an infinity into the answer that keeps an entity: a caller that gets false
// here reports no bound, or not outside.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// An early return leaves active_ false, and then no test of this object culls anything. An empty
// or reversed window counts as unusable, as does a scale of zero or less.
TViewCull::TViewCull(const TView& v) : viewScale_(v.ViewScale) {
    if (!AllFinite({v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2, v.ViewScale}) || !(v.ViewScale > 0) ||
        !(v.ViewX1 < v.ViewX2) || !(v.ViewY1 < v.ViewY2))
        return;
    // A relative part too, for the rounding of the view units computed by the renderers.
    const double scale =
        std::max({std::fabs(v.ViewX1), std::fabs(v.ViewY1), std::fabs(v.ViewX2), std::fabs(v.ViewY2)});
    // With 2 pixels per view unit and 1000 as the largest coordinate, m is 16 / 2 + 0.000001, so a
    // window from 0 to 1000 is widened to about -8 .. 1008.
    const double m = kMarginPixels / v.ViewScale + scale * 1e-9;
    x1_ = v.ViewX1 - m;
    y1_ = v.ViewY1 - m;
    x2_ = v.ViewX2 + m;
    y2_ = v.ViewY2 + m;
    // A tiny ViewScale can make the margin overflow to infinity, in which case culling stays off.
    active_ = std::isfinite(x1_) && std::isfinite(x2_) && std::isfinite(y1_) && std::isfinite(y2_);
}

// The comparisons are strict, so a box that just touches the widened edge is kept.
bool TViewCull::BoxOutside(double minX, double minY, double maxX, double maxY) const {
    // Written so that a NaN never culls.
    return active_ && (maxX < x1_ || minX > x2_ || maxY < y1_ || minY > y2_);
}

// Tests the square around the disc, so a disc near a corner of the window may be kept although it
// misses it. The absolute value is needed because a negative divisor s makes the radius negative.
bool TViewCull::DiscOutside(double x, double y, double r) const {
    if (!AllFinite({x, y, r})) return false;
    const double reach = std::fabs(r) * (1 + 1e-9);
    return BoxOutside(x - reach, y - reach, x + reach, y + reach);
}

// True when all points lie beyond the same side, which puts everything between them there too. It
// rewrites the cached window even though it is const, so one object must not be used by two
// threads at once.
bool TViewCull::PointsOutside(const double* xy, int n, double s) const {
    if (!active_) return false;
    // A divisor of 0 equals the initial fileS_ and finds fileValid_ false; a NaN never compares
    // equal and fails the range test. Both reach the division below, whose results are not finite,
    // and the entity is kept.
    if (s != fileS_) {
        fileS_ = s;
        const double a = std::fabs(s);
        fileValid_ = a >= 1e-300 && a <= 1e300;
        // For a window of x 10 .. 20 and s = -2 the sides swap to give -40 .. -20; a point at x =
        // -50 is left of -40, just as -50 / -2 = 25 is right of 20.
        if (fileValid_) {
            // For s < 0 the window turns over: x / s ≥ x1 when x ≤ x1 · s.
            fx1_ = (s > 0 ? x1_ : x2_) * s;
            fx2_ = (s > 0 ? x2_ : x1_) * s;
            fy1_ = (s > 0 ? y1_ : y2_) * s;
            fy2_ = (s > 0 ? y2_ : y1_) * s;
            // A product that overflowed would give a wrong side, so the division path takes over.
            fileValid_ = AllFinite({fx1_, fx2_, fy1_, fy2_});
        }
    }
    if (fileValid_) {
        // Each flag survives only while every point so far is beyond that side. One end to the
        // left and the other above clears all four, and the entity is kept, since the piece
        // between them might cross the window.
        bool left = true, right = true, below = true, above = true;
        for (int k = 0; k < n; ++k) {
            const double x = xy[2 * k], y = xy[2 * k + 1];
            // The difference is 0 for a finite number and NaN for an infinity or a NaN.
            if (!(x - x == 0) || !(y - y == 0)) return false;  // not finite
            left = left && x < fx1_;
            right = right && x > fx2_;
            below = below && y < fy1_;
            above = above && y > fy2_;
        }
        return left || right || below || above;
    }
    // Without a usable window in file units the points are divided instead. The first point seeds
    // the box, so the zeros here never widen it.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int k = 0; k < n; ++k) {
        const double x = xy[2 * k] / s, y = xy[2 * k + 1] / s;
        if (!AllFinite({x, y})) return false;
        if (k == 0 || x < minX) minX = x;
        if (k == 0 || y < minY) minY = y;
        if (k == 0 || x > maxX) maxX = x;
        if (k == 0 || y > maxY) maxY = y;
    }
    return BoxOutside(minX, minY, maxX, maxY);
}

bool TViewCull::Outside(double s, const TJwwEntLine& e) const {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2};
    return PointsOutside(xy, 2, s);
}

// The reach is twice the radius: cr = 50 with s = 10 gives 10 view units about the centre.
bool TViewCull::Outside(double s, const TJwwEntCircle& e) const {
    return DiscOutside(e.cx / s, e.cy / s, 2 * (e.cr / s));
}

// A point of the ellipse lies within r·√(cos² + he² sin²) ≤ r (1 + |he|) of the centre, whatever
// the tilt; the angles must be finite, or the renderer's points are not numbers.
bool TViewCull::Outside(double s, const TJwwEntArc& e) const {
    // Only he enters the radius, so DiscOutside would not notice a NaN in the other three. With cr
    // / s = 10 and he = 0.5 the reach is 15.
    if (!AllFinite({e.sa, e.ea, e.he, e.ka})) return false;
    return DiscOutside(e.cx / s, e.cy / s, (e.cr / s) * (1 + std::fabs(e.he)));
}

// Only the position is divided by s; the reach is passed on as view units.
bool TViewCull::Outside(double s, const TJwwEntPnt& e) const {
    return DiscOutside(e.px / s, e.py / s, PointMarkReach(viewScale_, 0, 1.0, e.att.Col, e.att.Wid));
}

bool TViewCull::Outside(double s, const TJwwEntMark& e) const {
    // The angle does not affect the reach, as a disc covers every rotation, so it has to be
    // checked separately.
    if (!std::isfinite(e.ang)) return false;
    return DiscOutside(e.px / s, e.py / s, PointMarkReach(viewScale_, e.cod, e.bai, e.att.Col, e.att.Wid));
}

bool TViewCull::Outside(double s, const TJwwEntSld2& e) const {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2};
    return PointsOutside(xy, 2, s);
}

bool TViewCull::Outside(double s, const TJwwEntSld3& e) const {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
    return PointsOutside(xy, 3, s);
}

bool TViewCull::Outside(double s, const TJwwEntSld4& e) const {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
    return PointsOutside(xy, 4, s);
}

// The four results are read only after RoundSolidBox returns true; without a box the solid is
// kept. Here fl is passed undivided, where the other round solid passes ri / s.
bool TViewCull::Outside(double s, const TJwwEntSldC& e, bool outline) const {
    double x1, y1, x2, y2;
    if (!RoundSolidBox(outline ? kSolidKindE : kSolidKindC, e.cx / s, e.cy / s, e.cr / s, e.he,
                       e.ka, e.sa, e.da, static_cast<double>(e.fl), x1, y1, x2, y2))
        return false;
    return BoxOutside(x1, y1, x2, y2);
}

bool TViewCull::Outside(double s, const TJwwEntSldD& e, bool equalWidth) const {
    double x1, y1, x2, y2;
    if (!RoundSolidBox(equalWidth ? kSolidKindG : kSolidKindO, e.cx / s, e.cy / s, e.cr / s, e.he,
                       e.ka, e.sa, e.da, e.ri / s, x1, y1, x2, y2))
        return false;
    return BoxOutside(x1, y1, x2, y2);
}

// The order matters: an inactive view skips the work of the box, and b is read only once BoxOf has
// filled it.
bool TViewCull::Outside(double s, const TJwwEntText& e) const {
    TCullBox b;
    return active_ && BoxOf(s, e, b) && BoxOutside(b.x1, b.y1, b.x2, b.y2);
}

// Line and text may belong to different layer groups, so each takes its own scale. They are tested
// apart: a line beyond the left side and a text beyond the right are skipped together, though
// their joint box would span the window.
bool TViewCull::Outside(const TJGdata& d, const TJwwEntDim& e) const {
    return Outside(d.GetLGrpScale(e.lin.att.LGrp), e.lin) &&
           Outside(d.GetLGrpScale(e.txt.att.LGrp), e.txt);
}

// --- Boxes for the view index -------------------------------------------------------------------

namespace {

// The first point overwrites whatever b held. On false b may be partly filled and must not be
// used.
bool PointsBox(const double* xy, int n, double s, TCullBox& b) {
    for (int k = 0; k < n; ++k) {
        const double x = xy[2 * k] / s, y = xy[2 * k + 1] / s;
        if (!AllFinite({x, y})) return false;
        if (k == 0 || x < b.x1) b.x1 = x;
        if (k == 0 || y < b.y1) b.y1 = y;
        if (k == 0 || x > b.x2) b.x2 = x;
        if (k == 0 || y > b.y2) b.y2 = y;
    }
    return true;
}

// The same square as in DiscOutside, but its edges are checked as well, because adding the reach
// can overflow.
bool DiscBox(double x, double y, double r, TCullBox& b) {
    if (!AllFinite({x, y, r})) return false;
    const double reach = std::fabs(r) * (1 + 1e-9);
    b = TCullBox{x - reach, y - reach, x + reach, y + reach};
    return AllFinite({b.x1, b.y1, b.x2, b.y2});
}

}  // namespace

// Each BoxOf has to cover what the matching Outside would keep, apart from the margin; a smaller
// box would make the index drop entities that are in view.
bool TViewCull::BoxOf(double s, const TJwwEntLine& e, TCullBox& b) {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2};
    return PointsBox(xy, 2, s, b);
}

bool TViewCull::BoxOf(double s, const TJwwEntCircle& e, TCullBox& b) {
    return DiscBox(e.cx / s, e.cy / s, 2 * (e.cr / s), b);
}

bool TViewCull::BoxOf(double s, const TJwwEntArc& e, TCullBox& b) {
    if (!AllFinite({e.sa, e.ea, e.he, e.ka})) return false;
    return DiscBox(e.cx / s, e.cy / s, (e.cr / s) * (1 + std::fabs(e.he)), b);
}

// The one pixel of the smallest circles depends on the view; the margin of many pixels around the
// window covers it in any view.
bool TViewCull::BoxOf(double s, const TJwwEntPnt& e, TCullBox& b) {
    return DiscBox(e.px / s, e.py / s, PointMarkReach(0, 0, 1.0, e.att.Col, e.att.Wid), b);
}

// Passing 0 for the view scale, as for points, keeps the box independent of the view.
bool TViewCull::BoxOf(double s, const TJwwEntMark& e, TCullBox& b) {
    if (!std::isfinite(e.ang)) return false;
    return DiscBox(e.px / s, e.py / s, PointMarkReach(0, e.cod, e.bai, e.att.Col, e.att.Wid), b);
}

bool TViewCull::BoxOf(double s, const TJwwEntSld2& e, TCullBox& b) {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2};
    return PointsBox(xy, 2, s, b);
}

bool TViewCull::BoxOf(double s, const TJwwEntSld3& e, TCullBox& b) {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
    return PointsBox(xy, 3, s, b);
}

bool TViewCull::BoxOf(double s, const TJwwEntSld4& e, TCullBox& b) {
    const double xy[] = {e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
    return PointsBox(xy, 4, s, b);
}

// The box goes straight into b, which counts only when the result is true.
bool TViewCull::BoxOf(double s, const TJwwEntSldC& e, bool outline, TCullBox& b) {
    return RoundSolidBox(outline ? kSolidKindE : kSolidKindC, e.cx / s, e.cy / s, e.cr / s, e.he,
                         e.ka, e.sa, e.da, static_cast<double>(e.fl), b.x1, b.y1, b.x2, b.y2);
}

bool TViewCull::BoxOf(double s, const TJwwEntSldD& e, bool equalWidth, TCullBox& b) {
    return RoundSolidBox(equalWidth ? kSolidKindG : kSolidKindO, e.cx / s, e.cy / s, e.cr / s, e.he,
                         e.ka, e.sa, e.da, e.ri / s, b.x1, b.y1, b.x2, b.y2);
}

// Outside for texts goes through this box as well, so a change here affects both the direct test
// and the index.
bool TViewCull::BoxOf(double s, const TJwwEntText& e, TCullBox& b) {
    return TextEntityBox(TextEntityFieldsOf(e), s, b.x1, b.y1, b.x2, b.y2);
}

// One part without a bound leaves the whole dimension without one.
bool TViewCull::BoxOf(const TJGdata& d, const TJwwEntDim& e, TCullBox& b) {
    TCullBox t;
    if (!BoxOf(d.GetLGrpScale(e.lin.att.LGrp), e.lin, b) ||
        !BoxOf(d.GetLGrpScale(e.txt.att.LGrp), e.txt, t))
        return false;
    // The union of both parts: a line over x 0 .. 10 and a text over 4 .. 16 give 0 .. 16.
    b.x1 = std::min(b.x1, t.x1), b.y1 = std::min(b.y1, t.y1);
    b.x2 = std::max(b.x2, t.x2), b.y2 = std::max(b.y2, t.y2);
    return true;
}

}  // namespace kevra
