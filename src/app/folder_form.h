// TFolderForm, the folder search window's behaviour: the search of every drawing, part and
// exchange file in a folder and below it on worker threads, its rows sorted by a column, its
// progress and summary, stopping it, and opening a found drawing in the main window. It reaches
// the window only through TFolderHost; TForm1 owns it and hands it the host's events.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/file_search.h"
#include "app/folder_host.h"
#include "app/list_export.h"

namespace kevra {

class TForm1;

// The status line's texts.
inline constexpr std::u16string_view kFolderNoFolderText = u"フォルダを指定してください";
inline constexpr std::u16string_view kFolderMissingText = u"フォルダがありません: ";
inline constexpr std::u16string_view kFolderNoKeywordText = u"キーワードを入力してください";
inline constexpr std::u16string_view kFolderRunningText = u"検索中...";
inline constexpr std::u16string_view kFolderStoppingText = u"中止しています...";
inline constexpr std::u16string_view kFolderSavedText = u"保存しました: ";
inline constexpr std::u16string_view kFolderNotSavedText = u"保存できません: ";
// The name the save dialog suggests.
inline constexpr std::u16string_view kFolderCsvName = u"フォルダ検索.csv";

// Why a file of the folder could not be read, in Japanese, for its row: the reader's reason for
// a damaged drawing file (with its byte offset), else the window's reason for the failure.
std::u16string UnreadableNote(TDrawingFileFailure failure, std::string_view detail);

// The status line after a search: "検索 N 件、該当 M 件", "、読めない K 件" when some could not
// be read and "、ブロックの一部を省略 P 件" when some were read without some of their block
// insertions; "中止しました（...）" round the same counts after a stop.
std::u16string FolderSummaryText(std::size_t searched, std::size_t withHits, std::size_t unreadable,
                                 bool cancelled, std::size_t partial = 0);

class TFolderForm {
  public:
    // programFolder: where the settings file is (with its trailing delimiter).
    TFolderForm(TForm1& form, TFolderHost& host, std::u16string programFolder);
    // Stops a running search and waits for its threads.
    ~TFolderForm();
    TFolderForm(const TFolderForm&) = delete;
    TFolderForm& operator=(const TFolderForm&) = delete;

    // Shows the window (where it was last closed, else beside `beside`, the main window's bounds)
    // or brings it to the front. When it was hidden, or a folder is given, the keyword box and
    // "完全一致" take keyword and exact (the main window's); a folder given replaces the folder
    // box's text (a first showing without one puts the last folder there). start: searches at
    // once when the keyword is not empty.
    void Open(std::u16string_view folder, std::u16string_view keyword, bool exact, bool start,
              const THostRect& beside, const std::vector<THostRect>& workAreas);
    // Hides the window after stopping the search and waiting for its threads; save: its place
    // and the folder go to the settings file first.
    void Close(bool save);

    // --- Events -----------------------------------------------------------------------------
    // "検索": reads the fields and searches (stopping a search still running first); an empty
    // folder box or keyword, or a folder that is not there, only says so in the status line.
    void StartClick();
    // "中止": asks the search to stop; the window stays responsive and shows the summary when
    // its threads are done.
    void StopClick();
    // Escape stops a running search, or else closes the window; Ctrl+C copies; true when consumed.
    bool KeyDown(int key, TShiftState shift);
    // A click on column c's heading: sorted by it, a second click reverses the order.
    void ColumnClick(int column);
    // A double-click on row i as shown: that drawing opens in the main window with the search's
    // keyword searched and the view on its first hit (a file that could not be read opens as a
    // dropped one does, which says why).
    void RowDblClick(int row);
    // An item of row i's context menu.
    void RowCommand(int row, TFolderRowCommand command);
    // Ctrl+C: the selected rows, with the headings, as tab-separated text on the clipboard.
    void CopyClick();
    // "結果を保存...": every row as shown, with the headings, into a CSV file the user picks; the
    // status line says where, or that it could not be written.
    void SaveClick();
    // The user closes the window.
    void FormClose();

    // --- State --------------------------------------------------------------------------------
    // A search runs: started, and its threads not yet done and joined.
    bool Running() const { return worker_.joinable(); }
    std::size_t RowCount() const { return rows_.size(); }
    // The full path of row i as shown (empty out of range).
    std::u16string RowPath(int row) const;
    // The rows given (as shown; out of range skipped), or all of them, with the headings.
    TListTable Table(const std::vector<int>& rows) const;
    TListTable Table() const;
    int SortColumn() const { return sortColumn_; }  // −1: the order of the paths
    bool SortDescending() const { return descending_; }

    // Worker threads of the file pool (the walk and the pool's writer take one more); 0: one per
    // processor.
    int Jobs = 0;

  private:
    struct TFound {
        TFolderRow row;
        std::u16string path;
        std::size_t order = 0;  // place in the order of the sorted paths (files that could not
                                // be read after all others)
    };
    struct TRun;

    // The run posted a change: takes its rows and progress, and ends it when it is finished.
    void Flush(const std::shared_ptr<TRun>& run);
    // Called on the worker: one task on the user-interface thread for all that changed since.
    void PostFlush(const std::shared_ptr<TRun>& run);
    // Asks the run to stop and waits for its threads; nothing of it shows afterwards.
    void StopAndJoin();
    void SortRows();
    void ShowRows();
    void SavePlace();

    TForm1& form_;
    TFolderHost& host_;
    std::u16string programFolder_;
    std::shared_ptr<TRun> run_;  // the current or last search; tasks of any other are ignored
    std::thread worker_;
    TFileSearchRequest request_;  // what the rows were searched for
    std::vector<TFound> rows_;
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace kevra
