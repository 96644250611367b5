// The view's mapping to pixels and its navigation arithmetic.
#include "common/view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "util/myfunc.h"

namespace kevra {

namespace {

// Converts between view units and pixels and recomputes the visible window for fits, zooms and
// pans. CentreViewAt is the last step of the fit, the box zooms and the resize, and derives all
// four edges from the size and scale, so these must be set first. ViewScale must be non-zero
// wherever it divides.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t TView::WorldToPixX(double x) const { return RoundHalfAway((x - ViewX1) * ViewScale); }

int32_t TView::WorldToPixY(double y) const {
    // Subtracting in 64 bits matters at the extremes: a rounded INT32_MIN under a height of 600
    // exceeds 32 bits and is clamped to INT32_MAX.
    return Saturate(static_cast<int64_t>(ViewHeight) - RoundHalfAway((y - ViewY1) * ViewScale));
}

void TView::SavePrevView() {
    PrevView[0] = ViewScale;
    PrevView[1] = ViewX1;
    PrevView[2] = ViewY1;
    PrevView[3] = ViewX2;
    PrevView[4] = ViewY2;
}

void TView::ExchangePrevView() {
    // The order must match the slots SavePrevView fills. A second exchange undoes the first.
    double* current[5] = {&ViewScale, &ViewX1, &ViewY1, &ViewX2, &ViewY2};
    for (int i = 0; i < 5; ++i) std::swap(*current[i], PrevView[i]);
}

TGraph_Point TView::PixelToView(double X, double Y) const {
    // Measures down from ViewY2 while WorldToPixY measures up from ViewY1, so they agree only
    // while window height times ViewScale equals ViewHeight.
    return {X / ViewScale + ViewX1, ViewY2 - Y / ViewScale};
}

void TView::CentreViewAt(double cx, double cy) {
    const double hw = ViewWidth * 0.5 / ViewScale;
    const double hh = ViewHeight * 0.5 / ViewScale;
    ViewX1 = cx - hw;
    ViewY1 = cy - hh;
    ViewX2 = cx + hw;
    ViewY2 = cy + hh;
}

void TView::FitViewToExtent(const TExtent& e, int width, int height) {
    ViewWidth = width;
    ViewHeight = height;
    double dx = std::fabs(e.ExtMaxX - e.ExtMinX);
    double dy = std::fabs(e.ExtMaxY - e.ExtMinY);
    if (dx <= 1e-10) dx = 1e-10;
    if (dy <= 1e-10) dy = 1e-10;
    const double sx = ViewWidth / dx * 0.9;
    const double sy = ViewHeight / dy * 0.9;
    // The smaller scale fits both axes: 100 × 50 units in 800 × 600 pixels give 7.2 and 10.8, so
    // 7.2 wins.
    ViewScale = sx < sy ? sx : sy;
    CentreViewAt((e.ExtMaxX + e.ExtMinX) / 2, (e.ExtMaxY + e.ExtMinY) / 2);
}

void TView::ZoomViewAtPoint(double px, double py, double m) {
    // Must precede the change of ViewScale, which PixelToView reads.
    const TGraph_Point w = PixelToView(px, py);
    const double cx = (ViewX1 + ViewX2) / 2;
    const double cy = (ViewY1 + ViewY2) / 2;
    ViewScale = ViewScale * m;
    const double hw = (ViewX2 - ViewX1) / 2 / m;
    const double hh = (ViewY2 - ViewY1) / 2 / m;
    // The centre moves towards the pixel so that the point under it keeps its place.
    const double ex = w.x - cx;
    const double ey = w.y - cy;
    // With a window of 0 to 100, w.x = 80 and m = 2, the edges become 40 and 90, and 80 stays four
    // fifths across.
    ViewX1 = cx - hw - ex / m + ex;
    ViewY1 = cy - hh - ey / m + ey;
    ViewX2 = cx + hw - ex / m + ex;
    ViewY2 = cy + hh - ey / m + ey;
}

void TView::ZoomViewToBox(int width, int height, TGraph_Point P, TGraph_Point Q) {
    ViewWidth = width;
    ViewHeight = height;
    double bw = std::fabs(P.x - Q.x);
    double bh = std::fabs(P.y - Q.y);
    if (bw <= 0.001) bw = 0.001;
    if (bh <= 0.001) bh = 0.001;
    const double sx = ViewWidth / bw;
    const double sy = ViewHeight / bh;
    ViewScale = sx < sy ? sx : sy;
    CentreViewAt((P.x + Q.x) / 2, (P.y + Q.y) / 2);
}

void TView::ZoomViewOutAtBox(int width, int height, TGraph_Point P, TGraph_Point Q) {
    ViewWidth = width;
    ViewHeight = height;
    // Uses the old window before CentreViewAt replaces it: 100 units across 800 pixels give 4, not
    // 8.
    const double sx = ViewWidth / (2 * (ViewX2 - ViewX1));
    const double sy = ViewHeight / (2 * (ViewY2 - ViewY1));
    ViewScale = sx < sy ? sx : sy;
    CentreViewAt((P.x + Q.x) / 2, (P.y + Q.y) / 2);
}

void TView::PanViewToPoint(int width, int height, TGraph_Point P) {
    ViewWidth = width;
    ViewHeight = height;
    MoveView(P.x - (ViewX1 + ViewX2) / 2, P.y - (ViewY1 + ViewY2) / 2);
}

void TView::CentreViewOnExtent(const TExtent& e) {
    CentreViewAt((e.ExtMaxX + e.ExtMinX) / 2, (e.ExtMaxY + e.ExtMinY) / 2);
}

void TView::MoveView(double dx, double dy) {
    ViewX1 += dx;
    ViewX2 += dx;
    ViewY1 += dy;
    ViewY2 += dy;
}

void TView::ResizeView(int width, int height) {
    const double cx = (ViewX1 + ViewX2) / 2;
    const double cy = (ViewY1 + ViewY2) / 2;
    ViewWidth = width;
    ViewHeight = height;
    CentreViewAt(cx, cy);
}

}  // namespace kevra
