// The screen's resolution for a window, through the per-monitor functions of Windows 10 1607 and
// later, looked up at run time so that the program still starts where they are missing (older
// Windows, older Wine); there the screen's DPI from GDI stands in.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kevra::win32 {

// Sent to a top-level window whose DPI changed (moved to another monitor, text size changed):
// wParam's low word is the new DPI, lParam the suggested window rectangle (RECT*, screen).
inline constexpr UINT kWmDpiChanged = 0x02E0;

// The DPI the window is drawn at: GetDpiForWindow, else the screen DC's LOGPIXELSY; 96 when
// neither answers.
int32_t WindowDpi(HWND hwnd);
// The DPI of the primary monitor (a window not made yet opens there): GetDpiForSystem, else the
// screen DC's LOGPIXELSY.
int32_t SystemDpi();
// AdjustWindowRectExForDpi, else AdjustWindowRectEx (whose frame is that of the system DPI).
void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int32_t dpi);
// The main window's font (Tahoma, form1::kFontHeight at 96 DPI) at `dpi`; the caller deletes it.
HFONT MakeWindowFont(int32_t dpi);
// Turns the calling process per-monitor (v2, else v1, else system) DPI-aware, as the program's
// manifest does for kevra.exe; for test programs, which have no manifest. False when no
// function for it is there.
bool MakeProcessDpiAware();

}  // namespace kevra::win32
