// TForm1's view window: fit, zoom and pan operations, the previous view, the rubber band, resizing,
// and the key, wheel and mouse rules on the view.
#include "app/form1.h"

#include "app/dpi_scale.h"
#include "app/folder_host.h"
#include "app/hits_host.h"
#include "app/viewnav.h"
#include "attributes/graattr.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"

namespace kevra {

bool TForm1::Running() const {
    return JG && FirstDrawFlag;
}

int TForm1::PaintBoxWidth() {
    return host_.PaintBoxBounds().Width;
}
int TForm1::PaintBoxHeight() {
    return host_.PaintBoxBounds().Height;
}

// A rectangle of the client area in screen pixels.
THostRect TForm1::OnScreen(const THostRect& r) {
    const THostPoint o = host_.ClientOrigin();
    return {r.Left + o.X, r.Top + o.Y, r.Width, r.Height};
}

// --- Operations ---------------------------------------------------------------------------------

void TForm1::ZoomFitAll() {
    View.SavePrevView();
    if (JG) Extent = JG->GetMinMaxZahyo();
    View.FitViewToExtent(Extent, PaintBoxWidth(), PaintBoxHeight());
    RedrawView();
}

void TForm1::ZoomAtPoint(int px, int py, double m) {
    View.SavePrevView();
    View.ZoomViewAtPoint(px, py, m);
    RedrawView();
}

void TForm1::ZoomToBox(TGraph_Point P, TGraph_Point Q) {
    View.SavePrevView();
    View.ZoomViewToBox(PaintBoxWidth(), PaintBoxHeight(), P, Q);
    RedrawView();
}

void TForm1::ZoomOutAtBox(TGraph_Point P, TGraph_Point Q) {
    View.SavePrevView();
    View.ZoomViewOutAtBox(PaintBoxWidth(), PaintBoxHeight(), P, Q);
    RedrawView();
}

void TForm1::PanToPoint(TGraph_Point P) {
    View.SavePrevView();
    View.PanViewToPoint(PaintBoxWidth(), PaintBoxHeight(), P);
    RedrawView();
}

void TForm1::ExchangePrevView() {
    View.ExchangePrevView();
    RedrawView();
}

void TForm1::DrawRubberBand() {
    Canvas& c = host_.ViewCanvas();
    SetXorPen(c);
    const bool whiteBack = GraAttr().GetBackColorNo() == 0;
    SetPlainPen(c, whiteBack ? clAqua : clRed, 0, 3);
    SetPlainBrush(c, clBlack, 0);
    PixRect(c, DrawRBx1, DrawRBy1, DrawRBx2, DrawRBy2);
}

void TForm1::FormResize() {
    if (!Running()) return;
    // No redraw: the paint event shows the last picture until the next view change.
    View.ResizeView(PaintBoxWidth(), PaintBoxHeight());
}

void TForm1::FormDpiChanged(int32_t oldDpi, int32_t newDpi) {
    if (!Running() || oldDpi <= 0 || newDpi <= 0 || oldDpi == newDpi) return;
    View.ViewScale *= static_cast<double>(newDpi) / oldDpi;
}

// --- Keys and wheel
// -------------------------------------------------------------------------------

bool TForm1::FormKeyDown(int key, TShiftState shift) {
    if (!Running()) return false;
    // F3 has no meaning among the view's keys nor in the controls: it steps through the hits
    // wherever the cursor is, and the keys stay in the main window.
    if (key == vkF3 && host_.HitsHost()) {
        StepHit((shift & ssShift) != 0, false);
        return true;
    }
    // Ctrl+Shift+F has no meaning among the view's keys either.
    if (key == vkFolderKey && (shift & (ssCtrl | ssShift | ssAlt)) == (ssCtrl | ssShift) &&
        host_.FolderHost()) {
        OpenFolderSearch();
        return true;
    }
    // Nor has Ctrl+Shift+W, nor in the keyword box.
    if (key == vkWildcardKey && (shift & (ssCtrl | ssShift | ssAlt)) == (ssCtrl | ssShift)) {
        WildcardClick();
        return true;
    }
    const THostPoint cursor = host_.CursorPos();
    const TViewKeyDecision d =
        DecideViewKey(key, OnScreen(host_.SidePanelBounds()).ContainsInclusive(cursor),
                      OnScreen(host_.PaintBoxBounds()).ContainsInclusive(cursor));
    switch (d.action) {
        case TViewKeyAction::None:
            break;
        case TViewKeyAction::ZoomIn:
            ZoomAtPoint(PaintBoxWidth() / 2, PaintBoxHeight() / 2, mwheel2);
            break;
        case TViewKeyAction::ZoomOut:
            ZoomAtPoint(PaintBoxWidth() / 2, PaintBoxHeight() / 2, 1 / mwheel2);
            break;
        case TViewKeyAction::CentreExtent:
            // The extent of the last fit, at the current scale.
            View.SavePrevView();
            View.CentreViewOnExtent(Extent);
            RedrawView();
            break;
        case TViewKeyAction::FitAll:
            ZoomFitAll();
            break;
        case TViewKeyAction::ShowLeft:
        case TViewKeyAction::ShowRight:
        case TViewKeyAction::ShowUp:
        case TViewKeyAction::ShowDown:
            View.SavePrevView();
            ShowViewSide(View, d.action, (shift & ssShift) != 0);
            RedrawView();
            break;
    }
    return d.consumed;
}

bool TForm1::FormMouseWheelDown(TShiftState, THostPoint mousePos) {
    if (!Running()) return false;
    const THostRect view = OnScreen(host_.PaintBoxBounds());
    if (!view.ContainsInclusive(mousePos)) return false;
    ZoomAtPoint(mousePos.X - view.Left, mousePos.Y - view.Top, mwheel2);
    return true;
}

bool TForm1::FormMouseWheelUp(TShiftState, THostPoint mousePos) {
    if (!Running()) return false;
    const THostRect view = OnScreen(host_.PaintBoxBounds());
    if (!view.ContainsInclusive(mousePos)) return false;
    ZoomAtPoint(mousePos.X - view.Left, mousePos.Y - view.Top, 1 / mwheel2);
    return true;
}

// --- Mouse buttons
// ---------------------------------------------------------------------------------

void TForm1::PaintBox1MouseDown(TMouseButton, TShiftState shift, int X, int Y) {
    if (!Running()) return;
    // A second button pressed while the first is held keeps the first press position.
    if ((MouseBtnState & 3) == 0) {
        MouseBtnX = X;
        MouseBtnY = Y;
    }
    if (shift & ssLeft) MouseBtnState |= 1;
    if (shift & ssRight) MouseBtnState |= 2;
    if (shift & ssMiddle) MouseBtnState |= 4;
    if (shift & ssMiddle) {
        WrkBmp.reset();
        WrkBmp = host_.ViewCanvas().CopyToBitmap(PaintBoxWidth(), PaintBoxHeight());
        WrkBmpFlag = WrkBmp != nullptr;
    }
}

void TForm1::PaintBox1MouseMove(TShiftState, int X, int Y) {
    if (!Running()) return;
    if ((MouseBtnState & 3) == 3) {
        if (DrawRB1) DrawRubberBand();  // erase the old band
        DrawRBx1 = MouseBtnX;
        DrawRBy1 = MouseBtnY;
        DrawRBx2 = X;
        DrawRBy2 = Y;
        DrawRubberBand();
        DrawRB1 = true;
    } else if ((MouseBtnState & 4) && WrkBmpFlag && WrkBmp) {
        // The picture follows the mouse; the drawing itself is redrawn on release.
        DrawRB1 = false;
        Canvas& c = host_.ViewCanvas();
        ClearCanvas(c, PaintBoxWidth(), PaintBoxHeight());
        c.DrawBitmap(X - MouseBtnX, Y - MouseBtnY, *WrkBmp);
    }
}

void TForm1::PaintBox1MouseUp(TMouseButton, TShiftState, int X, int Y) {
    if (!Running()) return;
    const TGraph_Point Ps = View.PixelToView(MouseBtnX, MouseBtnY);
    const TGraph_Point Pr = View.PixelToView(X, Y);
    const int state = MouseBtnState;
    // Cleared first: the operations below may take long, and the state belongs to this press.
    MouseBtnState = 0;
    if ((state & 3) == 3) {
        if (DrawRB1) {
            DrawRubberBand();
            DrawRB1 = false;
        }
        switch (DecideBothButtonDrag(Ps, Pr, View.ViewScale)) {
            case TBothButtonAction::PanToPress:
                PanToPoint(Ps);
                break;
            case TBothButtonAction::ZoomToBox:
                ZoomToBox(Ps, Pr);
                break;
            case TBothButtonAction::ZoomOutAtBox:
                ZoomOutAtBox(Ps, Pr);
                break;
            case TBothButtonAction::FitAll:
                ZoomFitAll();
                break;
            case TBothButtonAction::PreviousView:
                ExchangePrevView();
                break;
        }
    } else if (state & 4) {
        WrkBmp.reset();
        WrkBmpFlag = false;
        View.SavePrevView();
        View.MoveView(Ps.x - Pr.x, Ps.y - Pr.y);  // the drawing follows the mouse
        RedrawView();
    } else if (state & 1) {
        // Frame the entity point under the press with a 10-pixel square (at 96 DPI), on the view
        // only.
        const double r = ScaleForDpi(5, host_.ScreenDpi()) / View.ViewScale;
        int etp = 0, eno = 0;
        double qx = 0, qy = 0;
        if (JG->GetElement2(Ps.x, Ps.y, r, etp, eno, qx, qy)) {
            Canvas& c = host_.ViewCanvas();
            SetPlainPen(c, static_cast<TColor>(JG->aCol), 0, 2);
            WorldRect(c, View, qx - r, qy - r, qx + r, qy + r);
        }
    }
}

}  // namespace kevra
