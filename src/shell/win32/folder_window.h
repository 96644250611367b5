// The folder search window on Win32: a tool window owned by the main window with the folder box
// and "参照...", the keyword box, "完全一致" and "ワイルドカード", "検索", "中止" and
// "結果を保存...", a progress bar, a list of the files with hits and of those that could not be
// read (file name, folder, texts, dimensions, note; a click on a heading sorts, a right-click opens
// a row's menu, Ctrl+C copies the selected rows) and a status line. Its events go to TForm1's
// TFolderForm; tasks of the search's worker come back to the user-interface thread as messages to
// this window.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/folder_host.h"
#include "shell/win32/tool_window.h"

namespace kevra {

class TForm1Host;

// Control identifiers of the folder search window.
enum TFolderControlId : int {
    idFolderLabel = 300,
    idFolderEdit,
    idFolderBrowse,
    idFolderKeywordLabel,
    idFolderKeyword,
    idFolderExact,
    idFolderWildcard,
    idFolderStart,
    idFolderStop,
    idFolderProgress,
    idFolderList,
    idFolderStatus,
    idFolderSave,
    idFolderLastControl = idFolderSave,
};

class TFolderWindow final : public TFolderHost {
  public:
    TFolderWindow(HINSTANCE instance, TForm1Host& owner);
    ~TFolderWindow() override;
    TFolderWindow(const TFolderWindow&) = delete;
    TFolderWindow& operator=(const TFolderWindow&) = delete;

    // What the message loop does before a message reaches this window or its controls: Escape
    // goes to TFolderForm::KeyDown, Enter in the folder or keyword box starts the search, Tab and
    // Alt+letter move among the controls. True when it was dealt with.
    bool PreTranslateMessage(MSG& msg);

    // --- For tests ----------------------------------------------------------------------------
    HWND Window() const { return hwnd_; }
    HWND Control(TFolderControlId id) const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The texts of row i as the list shows them, columns 0 to 4.
    std::vector<std::u16string> RowTexts(int i) const;

    // --- TFolderHost ----------------------------------------------------------------------------
    void ShowFolderWindow(const THostRect& bounds) override;
    void HideFolderWindow() override;
    bool IsFolderWindowShown() override;
    THostRect GetFolderWindowBounds() override;
    int32_t ScreenDpi() override;
    std::u16string GetFolderText() override;
    void SetFolderText(std::u16string_view text) override;
    std::u16string GetFolderKeyword() override;
    void SetFolderKeyword(std::u16string_view text) override;
    bool GetFolderExact() override;
    void SetFolderExact(bool checked) override;
    bool GetFolderWildcard() override;
    void SetFolderWildcard(bool checked) override;
    void SetFolderRows(const std::vector<TFolderRow>& rows) override;
    void SetFolderProgress(std::size_t done, std::size_t total) override;
    void SetFolderRunning(bool running) override;
    void SetFolderStatus(std::u16string_view text) override;
    std::vector<int> SelectedFolderRows() override;
    void CopyFolderText(std::u16string_view text) override;
    std::u16string AskFolderSavePath(std::u16string_view name) override;
    void OpenWithAssociation(std::u16string_view path) override;
    void ShowInFolder(std::u16string_view path) override;
    void PostToUi(std::function<void()> task) override;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    bool Create();
    void Layout();
    void OnCommand(int id, int code);
    void OnListNotify(NMHDR& hdr);
    // Opens the drawing of a row in the main window (a double-click, or Enter on the list).
    void OpenRow(int row);
    // The sort arrow on the heading of the column TFolderForm sorts by.
    void ShowSortMark();
    // The context menu of a row (WM_CONTEXTMENU from the list): at the screen point, or under the
    // focused row when it came from the keyboard (x and y −1).
    void RowMenu(int x, int y);
    // "参照...": a folder picker starting at the folder box's folder; the choice goes there.
    void Browse();
    void RunTasks();
    // TForm1 is there to be told (not yet closed) and has the folder search's behaviour.
    bool FormLive() const;

    HINSTANCE instance_;
    TForm1Host& owner_;
    HWND hwnd_ = nullptr;
    HWND controls_[idFolderLastControl - idFolderLabel + 1] = {};
    win32::TToolWindowLook look_;
    std::vector<TFolderRow> rows_;  // the list's rows (an owner-data list shows them)
    THostRect lastBounds_{};        // the bounds when the window was destroyed
    // Tasks of PostToUi, and the window their messages go to (null once it is gone).
    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    HWND tasksTarget_ = nullptr;
};

}  // namespace kevra
