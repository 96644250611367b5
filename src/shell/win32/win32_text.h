// Small helpers the Win32 hosts share: UTF-16 strings across the std and Windows types, colours,
// window texts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "graphics/canvas.h"

namespace kevra::win32 {

inline std::wstring W(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}
inline std::u16string U(std::wstring_view s) {
    return std::u16string(s.begin(), s.end());
}

inline COLORREF Ref(TColor c) {
    return static_cast<COLORREF>(c & 0xFFFFFF);
}

inline std::u16string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    if (n <= 0) return {};
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, buf.data(), n + 1);
    buf.resize(static_cast<size_t>(got > 0 ? got : 0));
    return U(buf);
}

inline void SetText(HWND hwnd, std::u16string_view text) {
    SetWindowTextW(hwnd, W(text).c_str());
}

}  // namespace kevra::win32
