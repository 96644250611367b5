// What the tool windows beside the main window (the hits window, the folder search window) share:
// their window class and frame, the main window's font and colour, the messages each answers
// alike, their bounds, and hiding one with the keys going back to the main window.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "app/host.h"

namespace kevra::win32 {

// The font and background brush of the main window's look, made once, deleted with the object;
// the font and the window's sizes at the DPI of the window.
class TToolWindowLook {
  public:
    TToolWindowLook() = default;
    ~TToolWindowLook();
    TToolWindowLook(const TToolWindowLook&) = delete;
    TToolWindowLook& operator=(const TToolWindowLook&) = delete;

    // Makes the font for the window's DPI (that of the screen before the window exists).
    void Make(HWND hwnd = nullptr);
    HFONT Font() const { return font_; }
    // A size of the design (pixels at 96 DPI) at the window's DPI.
    int32_t Scale(int32_t designPixels) const;
    // WM_ERASEBKGND, WM_CTLCOLORSTATIC (the form colour), WM_GETMINMAXINFO (the smallest outer
    // size given, at 96 DPI) and WM_DPICHANGED (a new font for every child, the window moved to
    // the suggested rectangle, which lays it out again) as every tool window answers them;
    // nothing for any other message.
    std::optional<LRESULT> Answer(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int32_t minWidth,
                                  int32_t minHeight);

  private:
    HFONT font_ = nullptr;
    int32_t dpi_ = 96;
    HBRUSH background_ = nullptr;
};

// Registers the window class (again is no failure) with the common controls of `icc` ready, then
// makes a hidden tool window of it owned by `owner`: above it, hidden and destroyed with it, no
// button of its own in the task bar. `self` reaches WM_NCCREATE. Null when it cannot be made.
HWND CreateToolWindow(HINSTANCE instance, const wchar_t* className, WNDPROC proc, DWORD icc,
                      std::u16string_view caption, HWND owner, void* self, DWORD exStyle = 0);

// Outer bounds, screen pixels; the restored bounds while minimised; zero when they cannot be had.
THostRect ToolWindowBounds(HWND hwnd);

// Hides the window; when it had the keys they go back to the owner rather than to whatever
// Windows picks.
void HideToolWindow(HWND hwnd, HWND owner);

}  // namespace kevra::win32
