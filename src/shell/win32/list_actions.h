// What the tool windows' lists do with their rows on Win32: the clipboard, the save dialog, a
// file opened with its own program or shown in its folder, and the rows selected in a list view.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace kevra::win32 {

// Puts text on the clipboard as CF_UNICODETEXT; false when the clipboard could not be had.
bool CopyTextToClipboard(HWND owner, std::u16string_view text);

// The system's save dialog for a CSV file, suggesting name; the path chosen, empty when cancelled.
// Asks before replacing a file.
std::u16string AskSaveCsvPath(HWND owner, std::u16string_view name);

// Opens the file with the program the system associates with it ("open").
void OpenWithAssociation(HWND owner, std::u16string_view path);

// Explorer showing the folder holding the file, the file selected.
void ShowInFolder(HWND owner, std::u16string_view path);

// The rows selected in a list view, in increasing order.
std::vector<int> SelectedListRows(HWND list);

}  // namespace kevra::win32
