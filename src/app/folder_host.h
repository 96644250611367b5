// The folder search window's host: what TFolderForm needs from the toolkit to show the search of a
// folder's drawings in a tool window owned by the main window. The main window's host hands it out
// (TFormHost::FolderHost); a host without one offers no folder search.
//
// Event wiring the host provides (TFolderForm methods, reached through TForm1::FolderForm):
// - StartClick for "検索" and for Enter in the keyword box; StopClick for "中止".
// - KeyDown for every key-down of the window and its controls before they see it; a true result
//   swallows the key (Escape).
// - ColumnClick when the user clicks a column heading of the list (0 to 3).
// - RowDblClick when the user double-clicks a row of the list (its index as shown), and
//   RowCommand for the items of a row's context menu (kFolderRowMenu).
// - SaveClick for "結果を保存..."; Ctrl+C on the list reaches CopyClick through KeyDown.
// - FormClose when the user closes the window (close box, system menu), before it goes.
// - The "参照..." button is the host's own: it asks for a folder and puts it in the folder box.
// - Every task given to PostToUi, run on the user-interface thread in the order given.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"

namespace kevra {

inline constexpr std::u16string_view kFolderCaption = u"フォルダ検索";
// The main window's system-menu item and its key (Ctrl+Shift+F).
inline constexpr std::u16string_view kFolderMenuText = u"フォルダ内を検索...\tCtrl+Shift+F";
inline constexpr int vkFolderKey = 'F';
// The main window's checkable system-menu item and its key (Ctrl+Shift+W): the search command
// takes the keyword as a wildcard pattern, as the folder window's box of that name does.
inline constexpr std::u16string_view kWildcardMenuText = u"ワイルドカード(&W)\tCtrl+Shift+W";
inline constexpr int vkWildcardKey = 'W';
// Labels of the window's controls.
// Labels of the window's controls; "&" marks the Alt key's letter.
inline constexpr std::u16string_view kFolderFolderLabel = u"フォルダ(&F):";
inline constexpr std::u16string_view kFolderBrowseText = u"参照(&B)...";
inline constexpr std::u16string_view kFolderKeywordLabel = u"キーワード(&K):";
inline constexpr std::u16string_view kFolderExactText = u"完全一致(&E)";
inline constexpr std::u16string_view kFolderWildcardText = u"ワイルドカード(&W)";
inline constexpr std::u16string_view kFolderStartText = u"検索(&S)";
inline constexpr std::u16string_view kFolderStopText = u"中止(&T)";
inline constexpr std::u16string_view kFolderSaveText = u"結果を保存(&V)...";
// Column headings of the list: file name, folder, texts, dimensions, and a note (why a file
// could not be read, or what of it was left out).
inline constexpr int kFolderColumns = 5;
inline constexpr std::u16string_view kFolderHeadings[kFolderColumns] = {u"ファイル名", u"フォルダ",
                                                                        u"文字", u"寸法", u"備考"};
// The texts column of a file that could not be read.
inline constexpr std::u16string_view kFolderUnreadableText = u"読めません";
// The note of a file read without some of its block insertions.
inline constexpr std::u16string_view kFolderPartialNote = u"ブロックの一部を省略";

// The items of a row's context menu, in order, and what each does.
enum class TFolderRowCommand {
    Open,          // "開く": in the main window, as a double-click
    OpenInJwCad,   // "Jw_cadで開く": the program the system opens the file with
    ShowInFolder,  // "フォルダを開く": Explorer showing the folder, the file selected
};
inline constexpr std::u16string_view kFolderRowMenu[3] = {u"開く(&O)", u"Jw_cadで開く(&J)",
                                                          u"フォルダを開く(&F)"};

// One row of the list: a file with at least one hit, or one that could not be read (listed
// after all of those whatever the order).
struct TFolderRow {
    std::u16string name;      // the file's name
    std::u16string folder;    // the folder it is in
    int texts = 0;            // matching texts
    int dims = 0;             // matching dimension texts
    bool unreadable = false;  // could not be read: texts and dims are 0, note says why
    std::u16string note;      // why it could not be read (Japanese), or kFolderPartialNote
    bool operator==(const TFolderRow&) const = default;
};

// The cells of a row as the list shows them (and as they are copied and saved): a row that
// could not be read shows kFolderUnreadableText for its texts and nothing for its dimensions.
std::vector<std::u16string> FolderRowCells(const TFolderRow& row);

class TFolderHost {
  public:
    virtual ~TFolderHost() = default;

    // Shows the window at bounds (outer, screen pixels) as a tool window owned by the main window
    // and gives it the keys. Shown already: bounds kept, brought to the front.
    virtual void ShowFolderWindow(const THostRect& bounds) = 0;
    // Hides the window (no FormClose).
    virtual void HideFolderWindow() = 0;
    virtual bool IsFolderWindowShown() = 0;
    // Outer bounds, screen pixels (the restored bounds while minimised).
    virtual THostRect GetFolderWindowBounds() = 0;
    // The resolution of the screen the window opens on, dots per inch: its default size (96-DPI
    // pixels) is multiplied by ScreenDpi() / 96.
    virtual int32_t ScreenDpi() { return 96; }

    // The folder box, the keyword box and the two options.
    virtual std::u16string GetFolderText() = 0;
    virtual void SetFolderText(std::u16string_view text) = 0;
    virtual std::u16string GetFolderKeyword() = 0;
    virtual void SetFolderKeyword(std::u16string_view text) = 0;
    virtual bool GetFolderExact() = 0;
    virtual void SetFolderExact(bool checked) = 0;
    virtual bool GetFolderWildcard() = 0;
    virtual void SetFolderWildcard(bool checked) = 0;

    // Replaces the rows of the list, in the order to show; nothing is selected afterwards.
    virtual void SetFolderRows(const std::vector<TFolderRow>& rows) = 0;
    // The progress bar: done of total files (total 0: empty bar).
    virtual void SetFolderProgress(std::size_t done, std::size_t total) = 0;
    // While running, "中止" is enabled and "検索" is not; the other way round when idle.
    virtual void SetFolderRunning(bool running) = 0;
    // The status line under the list.
    virtual void SetFolderStatus(std::u16string_view text) = 0;
    // The rows selected in the list, as shown, in increasing order.
    virtual std::vector<int> SelectedFolderRows() = 0;

    // Puts text on the clipboard as Unicode text.
    virtual void CopyFolderText(std::u16string_view text) = 0;
    // Asks where to save a CSV file (the system's save dialog, suggesting name); empty when the
    // user cancels.
    virtual std::u16string AskFolderSavePath(std::u16string_view name) = 0;
    // Opens the file with the program the system opens it with (for a drawing, Jw_cad).
    virtual void OpenWithAssociation(std::u16string_view path) = 0;
    // Shows the folder holding the file with the file selected (Explorer).
    virtual void ShowInFolder(std::u16string_view path) = 0;

    // Runs task on the user-interface thread as soon as it handles its messages. Called from any
    // thread; never runs the task inside the call. Tasks still waiting when the window goes are
    // dropped.
    virtual void PostToUi(std::function<void()> task) = 0;
};

}  // namespace kevra
