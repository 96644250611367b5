// View navigation on the program-wide view state (ViewX1 .. ViewY2, ViewScale, ViewWidth,
// ViewHeight, PrevView): fitting, zooming, panning, the previous view, and the decisions that map
// keys and both-button drags to these operations. Pure arithmetic; the window redraws after them.
#pragma once

#include "common/gval.h"

namespace kevra {

// --- The previous view ---------------------------------------------------------------------------

// Copies the current scale and window into PrevView.
void SavePrevView();
// Swaps the current scale and window with PrevView. ViewWidth and ViewHeight stay.
void ExchangePrevView();

// --- Operations (the caller saves the previous view first where the window does) ---------------

// The view point under a pixel of the view (no rounding).
TGraph_Point PixelToView(double X, double Y);

// Sets the window around a centre at the current scale for the current ViewWidth, ViewHeight.
void CentreViewAt(double cx, double cy);

// The drawing extent (ExtMinX .. ExtMaxY) fills a width × height view with a 10 % margin.
void FitViewToExtent(int width, int height);
// Scale × m about the pixel (px, py): the view point under it stays under it.
void ZoomViewAtPoint(double px, double py, double m);
// The box spanned by P and Q fills a width × height view (no margin).
void ZoomViewToBox(int width, int height, TGraph_Point P, TGraph_Point Q);
// Half the scale that would show the current window in a width × height view, centred on the
// box's centre; the size of the box plays no part.
void ZoomViewOutAtBox(int width, int height, TGraph_Point P, TGraph_Point Q);
// P becomes the centre; same scale.
void PanViewToPoint(int width, int height, TGraph_Point P);
// The centre of the drawing extent comes to the middle at the current scale (End, Insert).
void CentreViewOnExtent();
// Moves the window by (dx, dy) view units.
void MoveView(double dx, double dy);
// New view size: centre and scale kept.
void ResizeView(int width, int height);

// --- Keys ----------------------------------------------------------------------------------------

enum class TViewKeyAction {
    None,          // nothing happens
    ZoomIn,        // Page Up: × 1.5 about the centre pixel
    ZoomOut,       // Page Down: × 1 / 1.5
    CentreExtent,  // End, Insert
    FitAll,        // Home
    ShowLeft,      // arrows: the window moves by half its size (a tenth with Shift)
    ShowRight,
    ShowUp,
    ShowDown,
};

struct TViewKeyDecision {
    TViewKeyAction action = TViewKeyAction::None;
    bool consumed = false;  // the focused control does not see the key
};

// What a key does to the view. Over the side panel no key acts and every key goes on to the
// focused control; the arrows act only with the cursor over the view. Delete and Escape are
// swallowed without effect.
TViewKeyDecision DecideViewKey(int key, bool cursorOverSidePanel, bool cursorOverView);

// The window's move for an arrow action: half its width or height, a fifth of that with Shift.
void ShowViewSide(TViewKeyAction arrow, bool shift);

// --- Both-button drags ---------------------------------------------------------------------------

enum class TBothButtonAction {
    PanToPress,    // a move of at most 5 pixels in x or in y
    ZoomToBox,     // towards lower right
    ZoomOutAtBox,  // towards upper left
    FitAll,        // towards upper right
    PreviousView,  // towards lower left (and any other direction)
};

// From the press point Ps and release point Pr in view units at scale `scale` (pixels per unit).
TBothButtonAction DecideBothButtonDrag(TGraph_Point Ps, TGraph_Point Pr, double scale);

}  // namespace kevra
