// View navigation arithmetic on the program-wide view state.
#include "app/viewnav.h"

#include <cmath>
#include <utility>

#include "app/host.h"

namespace kevra {

void SavePrevView() {
    PrevView[0] = ViewScale;
    PrevView[1] = ViewX1;
    PrevView[2] = ViewY1;
    PrevView[3] = ViewX2;
    PrevView[4] = ViewY2;
}

void ExchangePrevView() {
    double* current[5] = {&ViewScale, &ViewX1, &ViewY1, &ViewX2, &ViewY2};
    for (int i = 0; i < 5; ++i) std::swap(*current[i], PrevView[i]);
}

TGraph_Point PixelToView(double X, double Y) {
    return {X / ViewScale + ViewX1, ViewY2 - Y / ViewScale};
}

void CentreViewAt(double cx, double cy) {
    const double hw = ViewWidth * 0.5 / ViewScale;
    const double hh = ViewHeight * 0.5 / ViewScale;
    ViewX1 = cx - hw;
    ViewY1 = cy - hh;
    ViewX2 = cx + hw;
    ViewY2 = cy + hh;
}

void FitViewToExtent(int width, int height) {
    ViewWidth = width;
    ViewHeight = height;
    double dx = std::fabs(ExtMaxX - ExtMinX);
    double dy = std::fabs(ExtMaxY - ExtMinY);
    if (dx <= 1e-10) dx = 1e-10;
    if (dy <= 1e-10) dy = 1e-10;
    const double sx = ViewWidth / dx * 0.9;
    const double sy = ViewHeight / dy * 0.9;
    ViewScale = sx < sy ? sx : sy;
    CentreViewAt((ExtMaxX + ExtMinX) / 2, (ExtMaxY + ExtMinY) / 2);
}

void ZoomViewAtPoint(double px, double py, double m) {
    const TGraph_Point w = PixelToView(px, py);
    const double cx = (ViewX1 + ViewX2) / 2;
    const double cy = (ViewY1 + ViewY2) / 2;
    ViewScale = ViewScale * m;
    const double hw = (ViewX2 - ViewX1) / 2 / m;
    const double hh = (ViewY2 - ViewY1) / 2 / m;
    // The centre moves towards the pixel so that the point under it keeps its place.
    const double ex = w.x - cx;
    const double ey = w.y - cy;
    ViewX1 = cx - hw - ex / m + ex;
    ViewY1 = cy - hh - ey / m + ey;
    ViewX2 = cx + hw - ex / m + ex;
    ViewY2 = cy + hh - ey / m + ey;
}

void ZoomViewToBox(int width, int height, TGraph_Point P, TGraph_Point Q) {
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

void ZoomViewOutAtBox(int width, int height, TGraph_Point P, TGraph_Point Q) {
    ViewWidth = width;
    ViewHeight = height;
    const double sx = ViewWidth / (2 * (ViewX2 - ViewX1));
    const double sy = ViewHeight / (2 * (ViewY2 - ViewY1));
    ViewScale = sx < sy ? sx : sy;
    CentreViewAt((P.x + Q.x) / 2, (P.y + Q.y) / 2);
}

void PanViewToPoint(int width, int height, TGraph_Point P) {
    ViewWidth = width;
    ViewHeight = height;
    MoveView(P.x - (ViewX1 + ViewX2) / 2, P.y - (ViewY1 + ViewY2) / 2);
}

void CentreViewOnExtent() {
    CentreViewAt((ExtMaxX + ExtMinX) / 2, (ExtMaxY + ExtMinY) / 2);
}

void MoveView(double dx, double dy) {
    ViewX1 += dx;
    ViewX2 += dx;
    ViewY1 += dy;
    ViewY2 += dy;
}

void ResizeView(int width, int height) {
    const double cx = (ViewX1 + ViewX2) / 2;
    const double cy = (ViewY1 + ViewY2) / 2;
    ViewWidth = width;
    ViewHeight = height;
    CentreViewAt(cx, cy);
}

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

void ShowViewSide(TViewKeyAction arrow, bool shift) {
    const double divisor = shift ? 5.0 : 1.0;
    const double dx = std::fabs(ViewX2 - ViewX1) / 2 / divisor;
    const double dy = std::fabs(ViewY2 - ViewY1) / 2 / divisor;
    switch (arrow) {
        case TViewKeyAction::ShowLeft:
            MoveView(-dx, 0);
            break;
        case TViewKeyAction::ShowRight:
            MoveView(dx, 0);
            break;
        case TViewKeyAction::ShowUp:
            MoveView(0, dy);
            break;
        case TViewKeyAction::ShowDown:
            MoveView(0, -dy);
            break;
        default:
            break;
    }
}

TBothButtonAction DecideBothButtonDrag(TGraph_Point Ps, TGraph_Point Pr, double scale) {
    const double small = 5 / scale;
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
