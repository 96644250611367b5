// The decisions that map keys and both-button drags to the view's operations (common/view.h).
// Pure arithmetic; the window redraws after them.
#pragma once

#include "common/view.h"

namespace kevra {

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
void ShowViewSide(TView& v, TViewKeyAction arrow, bool shift);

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
