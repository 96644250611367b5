// The tool windows' shared class, frame, look and bounds.
#include "shell/win32/tool_window.h"

// After <windows.h>, which it needs.
#include <commctrl.h>

#include "app/dpi_scale.h"
#include "app/form1_layout.h"
#include "shell/win32/dpi.h"
#include "shell/win32/win32_text.h"

namespace kevra::win32 {

// Controls given the font through WM_SETFONT hold only the handle, so this object has to outlive
// their use of it.
TToolWindowLook::~TToolWindowLook() {
    if (font_) DeleteObject(font_);
    if (background_) DeleteObject(background_);
}

void TToolWindowLook::Make(HWND hwnd) {
    const int32_t dpi = hwnd ? WindowDpi(hwnd) : SystemDpi();
    // A repeated call at the same DPI keeps the font. At another DPI the old font is deleted at
    // once and no WM_SETFONT is sent, so controls that already use it must be given the new one by
    // the caller.
    if (font_ && dpi != dpi_) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    dpi_ = dpi;
    if (!font_) font_ = MakeWindowFont(dpi_);
    // The brush does not depend on the DPI and is made only once.
    if (!background_) background_ = CreateSolidBrush(Ref(form1::kFormColor));
}

int32_t TToolWindowLook::Scale(int32_t designPixels) const {
    return ScaleForDpi(designPixels, dpi_);
}

std::optional<LRESULT> TToolWindowLook::Answer(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp,
                                               int32_t minWidth, int32_t minHeight) {
    switch (msg) {
        case kWmDpiChanged: {
            // The children take the new font before the old one goes; the move sends WM_SIZE,
            // whose layout then uses the new DPI.
            HFONT old = font_;
            dpi_ = LOWORD(wp);
            font_ = MakeWindowFont(dpi_);
            // If no font can be made, the old one stays in use, and clearing old keeps it from
            // being deleted below.
            if (!font_) {
                font_ = old;
                old = nullptr;
            }
            for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
            if (old) DeleteObject(old);
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            if (r)
                SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd, &r);
            // The class is registered without a background brush, so this fill is what paints the
            // window; returning 1 reports the background as erased.
            FillRect(reinterpret_cast<HDC>(wp), &r, background_);
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            // The text background matches the returned brush, so labels blend into the form. The
            // brush still belongs to this object.
            SetBkColor(dc, Ref(form1::kFormColor));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            return reinterpret_cast<LRESULT>(background_);
        }
        case WM_GETMINMAXINFO: {
            auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
            mm->ptMinTrackSize.x = Scale(minWidth);
            mm->ptMinTrackSize.y = Scale(minHeight);
            return 0;
        }
        default:
            return std::nullopt;
    }
}

HWND CreateToolWindow(HINSTANCE instance, const wchar_t* className, WNDPROC proc, DWORD icc,
                      std::u16string_view caption, HWND owner, void* self, DWORD exStyle) {
    if (!owner) return nullptr;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = icc;
    InitCommonControlsEx(&controls);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    // A class that already exists keeps the procedure it was first registered with, so each
    // className must go with one proc.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    // Without WS_VISIBLE and with zero size, the window waits for the caller to place and show it.
    // WS_CLIPCHILDREN keeps the background fill off the controls.
    return CreateWindowExW(WS_EX_TOOLWINDOW | exStyle, className, W(caption).c_str(),
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, 0,
                           0, 0, 0, owner, nullptr, instance, self);
}

THostRect ToolWindowBounds(HWND hwnd) {
    RECT r{};
    // While minimised, GetWindowRect would give the place of the icon. rcNormalPosition is in
    // screen coordinates for windows with WS_EX_TOOLWINDOW, which CreateToolWindow sets.
    if (IsIconic(hwnd)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        if (!GetWindowPlacement(hwnd, &wp)) return {};
        r = wp.rcNormalPosition;
    } else if (!GetWindowRect(hwnd, &r)) {
        return {};
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void HideToolWindow(HWND hwnd, HWND owner) {
    if (!hwnd || !IsWindowVisible(hwnd)) return;
    // Asked before hiding, because hiding the active window makes Windows activate another one.
    const bool active = GetActiveWindow() == hwnd;
    ShowWindow(hwnd, SW_HIDE);
    if (active && owner) SetActiveWindow(owner);
}

}  // namespace kevra::win32
