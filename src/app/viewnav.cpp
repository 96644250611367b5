// The view keys, the arrows' moves and the both-button drags.
#include "app/viewnav.h"

#include <cmath>
#include <utility>

#include "app/host.h"

namespace kevra {

// Turns key presses and both-button drags into view operations. DecideViewKey and
// DecideBothButtonDrag only classify their input and change nothing, while ShowViewSide acts on
// the view it is given through MoveView. The four Show actions that DecideViewKey returns for the
// arrows are the ones ShowViewSide carries out; it ignores other actions.
TViewKeyDecision DecideViewKey(int key, bool cursorOverSidePanel, bool cursorOverView) {
    if (cursorOverSidePanel) return {};
    switch (key) {
        case vkPrior:
            return {TViewKeyAction::ZoomIn, true};
        case vkNext:
            return {TViewKeyAction::ZoomOut, true};
        case vkEnd:
        case vkInsert:
            return {TViewKeyAction::CentreExtent, true};
        case vkHome:
            return {TViewKeyAction::FitAll, true};
        case vkLeft:
        case vkRight:
        case vkUp:
        case vkDown: {
            // The default decision has consumed false, so off the view an arrow key still goes on
            // to the focused control.
            if (!cursorOverView) return {};
            const TViewKeyAction a = key == vkLeft    ? TViewKeyAction::ShowLeft
                                     : key == vkRight ? TViewKeyAction::ShowRight
                                     : key == vkUp    ? TViewKeyAction::ShowUp
                                                      : TViewKeyAction::ShowDown;
            return {a, true};
        }
        case vkDelete:
        case vkEscape:
            return {TViewKeyAction::None, true};
        default:
            return {};
    }
}

void ShowViewSide(TView& v, TViewKeyAction arrow, bool shift) {
    const double divisor = shift ? 5.0 : 1.0;
    // fabs keeps the step positive, so the direction comes from the switch alone. A view 200 units
    // wide moves by 100, or by 20 with Shift.
    const double dx = std::fabs(v.ViewX2 - v.ViewX1) / 2 / divisor;
    const double dy = std::fabs(v.ViewY2 - v.ViewY1) / 2 / divisor;
    switch (arrow) {
        case TViewKeyAction::ShowLeft:
            v.MoveView(-dx, 0);
            break;
        case TViewKeyAction::ShowRight:
            v.MoveView(dx, 0);
            break;
        case TViewKeyAction::ShowUp:
            v.MoveView(0, dy);
            break;
        case TViewKeyAction::ShowDown:
            v.MoveView(0, -dy);
            break;
        default:
            break;
    }
}

TBothButtonAction DecideBothButtonDrag(TGraph_Point Ps, TGraph_Point Pr, double scale) {
    const double small = 5 / scale;
    // Either difference being small is enough, so a long but nearly level drag also pans; at scale
    // 2 the limit is 2.5 view units. Past this test neither difference is zero, so the strict
    // comparisons below leave only lower left for the last return.
    if (std::fabs(Pr.x - Ps.x) <= small || std::fabs(Pr.y - Ps.y) <= small) {
        return TBothButtonAction::PanToPress;
    }
    // View y grows upwards: a drag down the screen lowers y.
    if (Ps.x < Pr.x && Ps.y > Pr.y) return TBothButtonAction::ZoomToBox;
    if (Ps.x > Pr.x && Ps.y < Pr.y) return TBothButtonAction::ZoomOutAtBox;
    if (Ps.x < Pr.x && Ps.y < Pr.y) return TBothButtonAction::FitAll;
    return TBothButtonAction::PreviousView;
}

}  // namespace kevra
