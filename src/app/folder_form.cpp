// The folder search window's behaviour: the search on worker threads, its rows, progress and
// summary, stopping it, and handing a found drawing to the main window.
#include "app/folder_form.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <iterator>
#include <limits>
#include <mutex>

#include "app/dpi_scale.h"
#include "app/folderdat.h"
#include "app/form1.h"
#include "app/hitsdat.h"
#include "app/openfile.h"
#include "app/placement.h"
#include "app/search.h"
#include "model/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "util/myfunc.h"
#include "util/natural_order.h"

namespace kevra {

namespace fs = std::filesystem;

// What the worker shares with the user-interface thread. Rows and progress wait here until the
// posted task takes them, so a search of ten thousand files posts a task per tick of the pool's
// progress (10 a second at most), not one per file.
struct TFolderForm::TRun {
    std::atomic<bool> cancel{false};
    std::mutex m;
    std::vector<TFound> pending;  // rows found since the last task took them
    std::size_t done = 0, total = 0;
    bool posted = false;    // a task is posted and has not yet taken the changes
    bool finished = false;  // the worker is done: summary holds its counts
    TSearchSummary summary;
    std::atomic<std::size_t> partial{0};  // files read without some of their block insertions
};

std::u16string FolderSummaryText(std::size_t searched, std::size_t withHits, std::size_t unreadable,
                                 bool cancelled, std::size_t partial) {
    auto n = [](std::size_t v) {
        return IntToText(static_cast<int>(
            std::min<std::size_t>(v, static_cast<std::size_t>(std::numeric_limits<int>::max()))));
    };
    std::u16string text = u"検索 " + n(searched) + u" 件、該当 " + n(withHits) + u" 件";
    if (unreadable > 0) text += u"、読めない " + n(unreadable) + u" 件";
    if (partial > 0) text += u"、ブロックの一部を省略 " + n(partial) + u" 件";
    return cancelled ? u"中止しました（" + text + u"）" : text;
}

std::u16string UnreadableNote(TDrawingFileFailure failure, std::string_view detail) {
    const TOpenOutcome outcome = OpenOutcomeOf(failure);
    // The general line of a damaged file is long and says less than the reader's reason.
    if (outcome == TOpenOutcome::Damaged && !detail.empty()) return DamageDetailText(detail);
    return OpenFailureReason(outcome, {});
}

std::vector<std::u16string> FolderRowCells(const TFolderRow& row) {
    if (row.unreadable)
        return {row.name, row.folder, std::u16string(kFolderUnreadableText), u"", row.note};
    return {row.name, row.folder, IntToText(row.texts), IntToText(row.dims), row.note};
}

TFolderForm::TFolderForm(TForm1& form, TFolderHost& host, std::u16string programFolder)
    : form_(form), host_(host), programFolder_(std::move(programFolder)) {}

TFolderForm::~TFolderForm() {
    StopAndJoin();
}

void TFolderForm::Open(std::u16string_view folder, std::u16string_view keyword, bool exact,
                       bool start, const THostRect& beside,
                       const std::vector<THostRect>& workAreas) {
    const bool hidden = !host_.IsFolderWindowShown();
    if (hidden) {
        const std::optional<TFolderSettings> stored =
            LoadFolderSettings(SettingsFilePath(programFolder_, kFolderDatName));
        if (stored && folder.empty() && host_.GetFolderText().empty())
            host_.SetFolderText(stored->folder);
        host_.ShowFolderWindow(
            stored ? PlaceOnMonitor(stored->bounds, workAreas)
                   : PlaceBeside(beside, ScaleForDpi(kFolderDefaultWidth, host_.ScreenDpi()),
                                 ScaleForDpi(kFolderDefaultHeight, host_.ScreenDpi()), workAreas));
    } else {
        host_.ShowFolderWindow(host_.GetFolderWindowBounds());  // to the front
    }
    if (!folder.empty()) host_.SetFolderText(folder);
    if (hidden || !folder.empty()) {
        host_.SetFolderKeyword(keyword);
        host_.SetFolderExact(exact);
    }
    if (start && !keyword.empty()) StartClick();
}

void TFolderForm::Close(bool save) {
    StopAndJoin();
    if (!host_.IsFolderWindowShown()) return;
    if (save) SavePlace();
    host_.HideFolderWindow();
}

void TFolderForm::SavePlace() {
    // A failed write is silent: the window opens where it was last saved, or beside the main one.
    const THostRect bounds = host_.GetFolderWindowBounds();
    if (bounds.Width <= 0 || bounds.Height <= 0) return;
    SaveFolderSettings(SettingsFilePath(programFolder_, kFolderDatName),
                       {bounds, host_.GetFolderText()});
}

void TFolderForm::FormClose() {
    Close(true);
}

void TFolderForm::StartClick() {
    const std::u16string folder = host_.GetFolderText();
    TFileSearchRequest request;
    request.keyword = host_.GetFolderKeyword();
    request.exact = host_.GetFolderExact();
    request.wildcard = host_.GetFolderWildcard();
    // Nothing to search: the status line says why, and a search still running goes on.
    std::u16string refusal;
    if (folder.empty()) {
        refusal = kFolderNoFolderText;
    } else if (!platform::FolderExists(folder)) {
        refusal = std::u16string(kFolderMissingText) + folder;
    } else if (request.keyword.empty()) {
        refusal = kFolderNoKeywordText;
    } else if (request.wildcard && WildcardPatternTooLong(request.keyword)) {
        refusal = kPatternTooLongText;
    }
    // Whatever happens next, the rows of the last search go first: rows left under a refusal
    // would read as the answer to the fields as they are now.
    StopAndJoin();
    rows_.clear();
    ShowRows();
    host_.SetFolderProgress(0, 0);
    if (!refusal.empty()) {
        host_.SetFolderStatus(refusal);
        return;
    }

    request_ = request;
    host_.SetFolderRunning(true);
    host_.SetFolderStatus(kFolderRunningText);

    auto run = std::make_shared<TRun>();
    run_ = run;
    const int jobs =
        Jobs > 0 ? Jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    worker_ = std::thread([this, run, request, jobs, root = fs::path(folder)] {
        // Only the run, the request and the host's PostToUi are touched here; `this` is only
        // handed to the posted tasks, which check that the run is still the form's.
        const TWalkResult walk = WalkPaths({root}, run->cancel);
        {
            std::lock_guard lock(run->m);
            run->total = walk.files.size();
        }
        PostFlush(run);
        TPoolOptions options;
        options.jobs = jobs;
        options.cancel = &run->cancel;
        options.progress = [&](const TProgress& p) {
            {
                std::lock_guard lock(run->m);
                run->done = p.done;
            }
            PostFlush(run);
        };
        std::size_t order = 0;
        TListStorage storage;
        TSearchSummary summary = RunFilePool(
            walk.files,
            [&request, &storage, &run](const TFoundFile& file, TFileKind,
                                       const std::atomic<bool>&) {
                const TFileSearchResult found =
                    SearchDrawingFile(platform::FromFsPath(file.path), request, &storage);
                if (!found.warning.empty()) ++run->partial;
                TFileReport r;
                // The row's note, made here on the worker: why the file could not be read, or
                // that some of it was left out.
                if (!found.read)
                    r.data = UnreadableNote(found.failure, found.why);
                else if (!found.warning.empty())
                    r.data = std::u16string(kFolderPartialNote);
                r.outcome =
                    found.read ? TFileReport::Outcome::Searched : TFileReport::Outcome::Unreadable;
                r.texts = found.texts;
                r.dims = found.dims;
                r.hit = found.texts > 0 || found.dims > 0;
                return r;
            },
            [&](const TFoundFile& file, TFileReport&& r) {
                const std::size_t at = order++;
                const bool unreadable = r.outcome == TFileReport::Outcome::Unreadable;
                if (!r.hit && !unreadable) return;
                TFound f;
                f.row.name = platform::FromFsPath(file.path.filename());
                f.row.folder = platform::FromFsPath(file.path.parent_path());
                f.row.texts = r.texts;
                f.row.dims = r.dims;
                if (unreadable) {
                    // The pool's own failures (the file would not open) carry no note.
                    f.row.texts = f.row.dims = 0;
                    f.row.unreadable = true;
                }
                if (const auto* note = std::any_cast<std::u16string>(&r.data)) f.row.note = *note;
                if (unreadable && f.row.note.empty())
                    f.row.note = UnreadableNote(TDrawingFileFailure::Unreadable, {});
                f.path = platform::FromFsPath(file.path);
                f.order = at;
                std::lock_guard lock(run->m);
                run->pending.push_back(std::move(f));
            },
            options);
        summary.cancelled = summary.cancelled || run->cancel.load();
        {
            std::lock_guard lock(run->m);
            run->summary = summary;
            run->finished = true;
        }
        PostFlush(run);
    });
}

void TFolderForm::PostFlush(const std::shared_ptr<TRun>& run) {
    {
        std::lock_guard lock(run->m);
        if (run->posted) return;
        run->posted = true;
    }
    // The task holds the run weakly: once the form has let go of it (a new search, or the form
    // gone after joining the worker), the task does nothing and never touches the form.
    host_.PostToUi([this, weak = std::weak_ptr<TRun>(run)] {
        const std::shared_ptr<TRun> r = weak.lock();
        if (r && r == run_) Flush(r);
    });
}

void TFolderForm::Flush(const std::shared_ptr<TRun>& run) {
    std::vector<TFound> found;
    std::size_t done, total;
    bool finished;
    TSearchSummary summary;
    {
        std::lock_guard lock(run->m);
        found.swap(run->pending);
        done = run->done;
        total = run->total;
        finished = run->finished;
        summary = run->summary;
        run->posted = false;
    }
    if (!found.empty()) {
        std::move(found.begin(), found.end(), std::back_inserter(rows_));
        SortRows();
        ShowRows();
    }
    if (!finished) {
        host_.SetFolderProgress(done, total);
        return;
    }
    if (worker_.joinable()) worker_.join();  // its last act was to post this task
    host_.SetFolderProgress(summary.cancelled ? done : total, total);
    host_.SetFolderRunning(false);
    host_.SetFolderStatus(FolderSummaryText(summary.searched, summary.withHits, summary.unreadable,
                                            summary.cancelled, run->partial.load()));
}

void TFolderForm::StopClick() {
    if (!Running()) return;
    run_->cancel = true;
    host_.SetFolderStatus(kFolderStoppingText);
}

void TFolderForm::StopAndJoin() {
    if (!worker_.joinable()) return;
    run_->cancel = true;
    worker_.join();
    // The run's last tasks may still be waiting: letting go of it makes them do nothing.
    run_.reset();
    host_.SetFolderRunning(false);
}

bool TFolderForm::KeyDown(int key, TShiftState shift) {
    if (key == 'C' && (shift & (ssCtrl | ssShift | ssAlt)) == ssCtrl) {
        CopyClick();
        return true;
    }
    if (key != vkEscape) return false;
    if (Running()) {
        StopClick();
    } else {
        Close(true);
    }
    return true;
}

void TFolderForm::ColumnClick(int column) {
    if (column < 0 || column >= kFolderColumns) return;
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    SortRows();
    ShowRows();
}

void TFolderForm::SortRows() {
    const int c = sortColumn_;
    const bool down = descending_;
    // Files that could not be read stay under the others. Rows equal in the column keep the order
    // of their paths whichever way it runs. Names and folders go as Explorer orders them.
    std::sort(rows_.begin(), rows_.end(), [c, down](const TFound& a, const TFound& b) {
        if (a.row.unreadable != b.row.unreadable) return b.row.unreadable;
        int cmp = 0;
        switch (c) {
            case 0:
                cmp = CompareNatural(a.row.name, b.row.name);
                break;
            case 1:
                cmp = CompareNatural(a.row.folder, b.row.folder);
                break;
            case 2:
                cmp = (a.row.texts > b.row.texts) - (a.row.texts < b.row.texts);
                break;
            case 3:
                cmp = (a.row.dims > b.row.dims) - (a.row.dims < b.row.dims);
                break;
            case 4:
                cmp = CompareNatural(a.row.note, b.row.note);
                break;
            default:
                break;
        }
        if (cmp != 0) return down ? cmp > 0 : cmp < 0;
        return a.order < b.order;
    });
}

void TFolderForm::ShowRows() {
    std::vector<TFolderRow> rows;
    rows.reserve(rows_.size());
    for (const TFound& f : rows_) rows.push_back(f.row);
    host_.SetFolderRows(rows);
}

std::u16string TFolderForm::RowPath(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    return rows_[static_cast<std::size_t>(row)].path;
}

void TFolderForm::RowDblClick(int row) {
    const std::u16string path = RowPath(row);
    if (path.empty()) return;
    if (rows_[static_cast<std::size_t>(row)].row.unreadable) {
        form_.OpenDrawing(path);  // its message box says why, as for a dropped file
        return;
    }
    form_.OpenFoundDrawing(path, request_.keyword, request_.exact, request_.wildcard);
}

void TFolderForm::RowCommand(int row, TFolderRowCommand command) {
    const std::u16string path = RowPath(row);
    if (path.empty()) return;
    switch (command) {
        case TFolderRowCommand::Open:
            RowDblClick(row);
            break;
        case TFolderRowCommand::OpenInJwCad:
            host_.OpenWithAssociation(path);
            break;
        case TFolderRowCommand::ShowInFolder:
            host_.ShowInFolder(path);
            break;
    }
}

TListTable TFolderForm::Table(const std::vector<int>& rows) const {
    TListTable t;
    t.headings.assign(std::begin(kFolderHeadings), std::end(kFolderHeadings));
    for (int i : rows)
        if (i >= 0 && static_cast<std::size_t>(i) < rows_.size())
            t.rows.push_back(FolderRowCells(rows_[static_cast<std::size_t>(i)].row));
    return t;
}

TListTable TFolderForm::Table() const {
    TListTable t;
    t.headings.assign(std::begin(kFolderHeadings), std::end(kFolderHeadings));
    for (const TFound& f : rows_) t.rows.push_back(FolderRowCells(f.row));
    return t;
}

void TFolderForm::CopyClick() {
    const std::vector<int> selected = host_.SelectedFolderRows();
    if (selected.empty()) return;  // the clipboard keeps what it had
    host_.CopyFolderText(TabSeparatedText(Table(selected)));
}

void TFolderForm::SaveClick() {
    if (rows_.empty()) return;
    const std::u16string path = host_.AskFolderSavePath(kFolderCsvName);
    if (path.empty()) return;
    const bool saved = SaveCsvFile(path, Table());
    host_.SetFolderStatus(std::u16string(saved ? kFolderSavedText : kFolderNotSavedText) + path);
}

}  // namespace kevra
