// The view of a drawing as a value: the window of view units it shows, its scale and size in
// pixels, the view before the last change, the mapping from view units to pixels, and the
// arithmetic that fits, zooms and pans it. The window owns one; the drawing pass, the renderers,
// the hit marks and the tools take it as a parameter.
#pragma once

#include <cstdint>

namespace kevra {

// A world (view-unit) point.
struct TGraph_Point {
    double x = 0;
    double y = 0;
};

// A pixel of the view, (0, 0) at the upper left, y downwards.
struct TPixPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPixPoint&) const = default;
};

// The drawing extent in view units.
struct TExtent {
    double ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;
};

struct TView {
    // View units are file units divided by the layer-group scale; y grows upwards.
    double ViewX1 = 0;     // view x at the left edge
    double ViewY1 = 0;     // view y at the bottom edge
    double ViewX2 = 0;     // view x at the right edge
    double ViewY2 = 0;     // view y at the top edge
    double ViewScale = 0;  // pixels per view unit
    int ViewWidth = 0;     // paint-box size in pixels
    int ViewHeight = 0;
    // The view before the last change: [0] scale, [1] ViewX1, [2] ViewY1, [3] ViewX2, [4] ViewY2.
    double PrevView[5] = {0, 0, 0, 0, 0};

    // --- Mapping ---------------------------------------------------------------------------------
    // px = RoundHalfAway((x − ViewX1) × ViewScale); each result saturates to the 32-bit range.
    int32_t WorldToPixX(double x) const;
    // py = ViewHeight − RoundHalfAway((y − ViewY1) × ViewScale), the subtraction saturating too.
    int32_t WorldToPixY(double y) const;
    TPixPoint WorldToPix(double x, double y) const { return {WorldToPixX(x), WorldToPixY(y)}; }
    // The view point under a pixel of the view (no rounding).
    TGraph_Point PixelToView(double X, double Y) const;

    // --- The previous view -----------------------------------------------------------------------
    // Copies the current scale and window into PrevView.
    void SavePrevView();
    // Swaps the current scale and window with PrevView. ViewWidth and ViewHeight stay.
    void ExchangePrevView();

    // --- Operations (the caller saves the previous view first where the window does) -----------
    // Sets the window around a centre at the current scale for the current ViewWidth, ViewHeight.
    void CentreViewAt(double cx, double cy);
    // The extent fills a width × height view with a 10 % margin.
    void FitViewToExtent(const TExtent& e, int width, int height);
    // Scale × m about the pixel (px, py): the view point under it stays under it.
    void ZoomViewAtPoint(double px, double py, double m);
    // The box spanned by P and Q fills a width × height view (no margin).
    void ZoomViewToBox(int width, int height, TGraph_Point P, TGraph_Point Q);
    // Half the scale that would show the current window in a width × height view, centred on the
    // box's centre; the size of the box plays no part.
    void ZoomViewOutAtBox(int width, int height, TGraph_Point P, TGraph_Point Q);
    // P becomes the centre; same scale.
    void PanViewToPoint(int width, int height, TGraph_Point P);
    // The centre of the extent comes to the middle at the current scale (End, Insert).
    void CentreViewOnExtent(const TExtent& e);
    // Moves the window by (dx, dy) view units.
    void MoveView(double dx, double dy);
    // New view size: centre and scale kept.
    void ResizeView(int width, int height);
};

}  // namespace kevra
