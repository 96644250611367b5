// The tool windows' list actions on Win32: clipboard, save dialog, ShellExecute, Explorer.
#include "shell/win32/list_actions.h"

// After <windows.h>, which they need.
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "shell/win32/win32_text.h"

namespace kevra::win32 {

bool CopyTextToClipboard(HWND owner, std::u16string_view text) {
    if (!OpenClipboard(owner)) return false;
    bool ok = false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(mem)) {
            std::memcpy(p, text.data(), text.size() * sizeof(wchar_t));
            static_cast<wchar_t*>(p)[text.size()] = L'\0';
            GlobalUnlock(mem);
            // The clipboard owns the memory once it is taken.
            ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
        }
        if (!ok) GlobalFree(mem);
    }
    CloseClipboard();
    return ok;
}

std::u16string AskSaveCsvPath(HWND owner, std::u16string_view name) {
    // Long enough for the longest path the dialog gives.
    std::wstring file(32768, L'\0');
    const std::wstring suggested = W(name);
    std::copy(suggested.begin(), suggested.end(), file.begin());
    static constexpr wchar_t kFilter[] = L"CSV (*.csv)\0*.csv\0\0";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = L"csv";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&ofn)) return {};
    file.resize(std::wcslen(file.c_str()));
    return U(file);
}

void OpenWithAssociation(HWND owner, std::u16string_view path) {
    ShellExecuteW(owner, L"open", W(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowInFolder(HWND owner, std::u16string_view path) {
    const std::wstring p = W(path);
    // The shell's own way selects the file in a window already open on its folder; Explorer's
    // switch where that fails.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    bool shown = false;
    PIDLIST_ABSOLUTE item = nullptr;
    if (SUCCEEDED(SHParseDisplayName(p.c_str(), nullptr, &item, 0, nullptr)) && item) {
        shown = SUCCEEDED(SHOpenFolderAndSelectItems(item, 0, nullptr, 0));
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(init)) CoUninitialize();
    if (shown) return;
    const std::wstring args = L"/select,\"" + p + L"\"";
    ShellExecuteW(owner, nullptr, L"explorer.exe", args.c_str(), nullptr, SW_SHOWNORMAL);
}

std::vector<int> SelectedListRows(HWND list) {
    std::vector<int> rows;
    if (!list) return rows;
    int i = -1;
    while ((i = static_cast<int>(
                SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0)
        rows.push_back(i);
    return rows;
}

}  // namespace kevra::win32
