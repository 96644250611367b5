// What the tests of the real windows share: a window's text, a list box's lines, and handling this
// thread's messages through the main window's loop until a condition holds.
#pragma once

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/win32/form1_host.h"
#include "shell/win32/win32_text.h"

namespace kevra::testing {

inline std::u16string TextOf(HWND hwnd) {
    return win32::WindowText(hwnd);
}

// The lines of a list box, top to bottom.
inline std::vector<std::u16string> ListBoxLines(HWND list) {
    std::vector<std::u16string> out;
    const LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT len = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        std::wstring buf(static_cast<std::size_t>(len > 0 ? len : 0) + 1, L'\0');
        const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
        buf.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        out.push_back(win32::U(buf));
    }
    return out;
}

// Handles the messages of this thread (through host's loop, when there is one) until cond holds;
// false after `seconds` without it.
inline bool PumpUntil(TForm1Host* host, const std::function<bool()>& cond, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (host) host->PumpPending();
        if (cond()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// The program's folder for a test of the main window, made afresh: JWC_TEMP.TXT beside the program
// with three texts "窓の外", "窓口", "ドア", and settings with "完全一致" unticked, so that a
// keyword finds the texts holding it.
inline void MakeProgramFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(KEVRA_FIXTURES) / "win32" / "host.JWC_TEMP.TXT", dir / "JWC_TEMP.TXT");
    std::ofstream(dir / "kevra.dat", std::ios::binary)
        << "\xEF\xBB\xBF"
           "50\r\n50\r\n480\r\n480\r\n300\r\n0\r\n10\r\n0\r\n\r\n";
}

}  // namespace kevra::testing
