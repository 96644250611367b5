// Skipping entities that lie wholly outside the view before their renderers run, so that a redraw
// zoomed in on a large drawing costs in proportion to what it shows. The tests are conservative:
// an entity is skipped only when everything its renderer would draw lies beyond one side of the
// view window by several pixels (the world routines clip such pieces away entirely), and never when
// a number involved is not finite. Skipping therefore changes no pixel.
#pragma once

#include "common/view.h"
#include "model/jgdata.h"
#include "model/view_index.h"

namespace kevra {

// The view window widened by a margin, taken from the view state when a pass starts.
class TViewCull {
  public:
    // From the view's window and scale; culls nothing when they are not a usable view.
    explicit TViewCull(const TView& v);

    // True when the renderer of the entity, with scale divisor s, would draw nothing.
    bool Outside(double s, const TJwwEntLine& e) const;
    bool Outside(double s, const TJwwEntCircle& e) const;
    bool Outside(double s, const TJwwEntArc& e) const;
    bool Outside(double s, const TJwwEntPnt& e) const;
    bool Outside(double s, const TJwwEntMark& e) const;
    bool Outside(double s, const TJwwEntSld2& e) const;
    bool Outside(double s, const TJwwEntSld3& e) const;
    bool Outside(double s, const TJwwEntSld4& e) const;
    // sc (kind C, filled) and se (kind E, outline); so (kind O) and sg (kind G, equal width).
    bool Outside(double s, const TJwwEntSldC& e, bool outline) const;
    bool Outside(double s, const TJwwEntSldD& e, bool equalWidth) const;
    // Texts (plain ones only; see TextEntityBox) and dimensions (line and text).
    bool Outside(double s, const TJwwEntText& e) const;
    bool Outside(const TJGdata& d, const TJwwEntDim& e) const;

    // Whether anything is ever skipped (the view is usable), and the widened window.
    bool Active() const { return active_; }
    TCullBox Window() const { return {x1_, y1_, x2_, y2_}; }

    // The box (view units) of everything the entity's renderer draws in any view, but for a pixel
    // or two that the margin covers; false when there is no bound. For the view index.
    static bool BoxOf(double s, const TJwwEntLine& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntCircle& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntArc& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntPnt& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntMark& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntSld2& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntSld3& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntSld4& e, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntSldC& e, bool outline, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntSldD& e, bool equalWidth, TCullBox& b);
    static bool BoxOf(double s, const TJwwEntText& e, TCullBox& b);
    static bool BoxOf(const TJGdata& d, const TJwwEntDim& e, TCullBox& b);

  private:
    // The box [minX, maxX] × [minY, maxY] (view units) lies beyond one side of the window.
    bool BoxOutside(double minX, double minY, double maxX, double maxY) const;
    // A disc of radius r about (x, y), all in view units; false for non-finite values.
    bool DiscOutside(double x, double y, double r) const;
    bool PointsOutside(const double* xy, int n, double s) const;

    bool active_ = false;
    double viewScale_ = 0;  // pixels per view unit, for the one-pixel circles
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    // The window in file units for the divisor s last asked about (most records share one), so
    // that points need no division: x / s < x1 exactly when x < x1 · s for s > 0, and the margin
    // dwarfs the rounding of the product.
    mutable double fileS_ = 0;
    mutable bool fileValid_ = false;
    mutable double fx1_ = 0, fy1_ = 0, fx2_ = 0, fy2_ = 0;
};

}  // namespace kevra
