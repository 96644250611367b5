// The screen's resolution for a window: the per-monitor functions looked up in user32 at run time.
#include "shell/win32/dpi.h"

#include "app/dpi_scale.h"
#include "app/form1_layout.h"
#include "shell/win32/win32_text.h"

namespace kevra::win32 {

namespace {

// GetProcAddress hands back a generic function pointer; the cast to the real type goes through
// void* as the documentation of the functions intends.
template <typename F>
F User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int32_t ScreenDcDpi() {
    HDC dc = GetDC(nullptr);
    if (!dc) return kDesignDpi;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int32_t WindowDpi(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (hwnd && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(hwnd);
        if (dpi > 0) return static_cast<int32_t>(dpi);
    }
    return ScreenDcDpi();
}

int32_t SystemDpi() {
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem) {
        const UINT dpi = getDpiForSystem();
        if (dpi > 0) return static_cast<int32_t>(dpi);
    }
    return ScreenDcDpi();
}

void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int32_t dpi) {
    using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
    if (adjust && dpi > 0 && adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

HFONT MakeWindowFont(int32_t dpi) {
    // A positive LOGFONT height: the cell height, as the canvas makes its fonts.
    return CreateFontW(ScaleForDpi(form1::kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, W(form1::kFontFace).c_str());
}

bool MakeProcessDpiAware() {
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    using SetAwareFn = BOOL(WINAPI*)();
    if (const auto setContext = User32Function<SetContextFn>("SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 (-4), else PER_MONITOR_AWARE (-3).
        if (setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))) ||
            setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3))))
            return true;
    }
    if (const auto setAware = User32Function<SetAwareFn>("SetProcessDPIAware"))
        return setAware() != FALSE;
    return false;
}

}  // namespace kevra::win32
