// TForm1's drawing: reading it at start-up (JWC_TEMP.TXT beside the program, or the file named on
// the command line) and replacing it by a file dropped on the window.
#include <algorithm>
#include <utility>

#include "app/folder_form.h"
#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/openfile.h"
#include "app/search.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

void TForm1::ReadTempFile() {
    const std::u16string tempFile = ExeDir + u"JWC_TEMP.TXT";
    const bool read = JG->OpenTempFile(tempFile);
    // A start without a drawing stays silent, but the report list says why the view is empty.
    TTempFileState temp = TTempFileState::Drawing;
    if (!read)
        temp = FileExistsAt(tempFile) ? TTempFileState::Unreadable : TTempFileState::Missing;
    else if (JG->EntN() <= 0)
        temp = TTempFileState::Empty;
    ShowReport(TempFileReportLines(temp));
}

void TForm1::ReadDrawingFile(std::u16string_view path) {
    const TDrawingFileResult read = OpenDrawingFile(path, *JG);
    const TOpenOutcome outcome = OpenOutcomeOf(read, JG->EntN());
    const bool failed = IsOpenFailure(outcome);
    // Text that gave no entity may still have set scales or layer names: no drawing at all.
    if (failed) JG->DataInit();
    DrawingFile = std::u16string(path);
    BlocksLeftOut = failed ? 0 : JwwInsertionsLeftOut(read.jww);
    host_.SetCaption(failed ? std::u16string(form1::kCaption) : CaptionForFile(path));
    std::vector<std::u16string> report = OpenedFileReportLines(outcome);
    if (BlocksLeftOut > 0) report.push_back(BlocksLeftOutText(BlocksLeftOut));
    ShowReport(std::move(report));
    // Asked for by the user, so unlike a start from Jw_cad without JWC_TEMP.TXT this one is not
    // silent; the window stays open and the settings are saved on closing as always.
    if (failed) host_.ShowMessage(CannotOpenMessage(path, outcome, read.error));
}

void TForm1::PrepareDrawing(bool exact, std::u16string_view keyword) {
    // Indicated points switch the grid on, its origin on point 1 as read.
    if (JG->IPointN > 1) {
        grd = 1;
        grdx = JG->IPoints[1].x;
        grdy = JG->IPoints[1].y;
    }

    // The drawing pass compares with the normalised keyword; nothing shows its counts before
    // the first search.
    JG->b_chA = true;
    JG->b_chC = exact;
    JG->b_keyw = NormalizeSearchText(keyword);

    JG->TextVars = TextVarsOf(*JG);
}

void TForm1::FormDropFiles(const std::vector<std::u16string>& paths) {
    if (!Running()) return;
    const TDropRequest request = SortDroppedPaths(paths, platform::FolderExists);
    if (!request.folders.empty()) FolderDrop(request.folders);
    if (!request.file.empty()) OpenDrawing(request.file);
}

void TForm1::FolderDrop(const std::vector<std::u16string>& folders) {
    if (!Running() || folders.empty() || !FolderForm()) return;
    // One search window, one folder: the first folder of a drop of several.
    Folder->Open(folders.front(), host_.GetKeywordText(), host_.GetExactMatch(), true,
                 host_.GetWindowShownBounds(), host_.MonitorWorkAreas());
}

void TForm1::OpenFolderSearch() {
    if (!Running() || !FolderForm()) return;
    Folder->Open(u"", host_.GetKeywordText(), host_.GetExactMatch(), false,
                 host_.GetWindowShownBounds(), host_.MonitorWorkAreas());
}

TFolderForm* TForm1::FolderForm() {
    TFolderHost* h = host_.FolderHost();
    if (!Folder && h) Folder = std::make_unique<TFolderForm>(*this, *h, ExeDir);
    return Folder.get();
}

void TForm1::OpenFoundDrawing(std::u16string_view path, std::u16string_view keyword, bool exact,
                              bool wildcard) {
    if (!Running()) return;
    OpenDrawing(path);
    host_.SetKeywordText(keyword);
    host_.SetExactMatch(exact);
    host_.SetMarkHits(true);
    // The main window's search command goes on as the folder window searched: 検索 after this
    // finds by the same kind of keyword.
    SetWildcard(wildcard);
    SearchKeyword(wildcard);
    OpenHits(false);  // the keys stay where they are; F3 in the main window walks the hits
    // The user came for the hits, not the whole drawing: the view goes to the first, as the hits
    // window goes to a row (a both-button drag to the lower left returns to the whole drawing).
    if (HitsOpen && !Hits.empty()) GoToHit(0);
}

void TForm1::OpenDrawing(std::u16string_view path) {
    if (!Running()) return;
    // Whatever the mouse was doing belongs to the drawing that goes.
    MouseBtnState = 0;
    DrawRB1 = false;
    WrkBmp.reset();
    WrkBmpFlag = false;
    RepBmp.reset();

    // The last search's counts, hits and marks were those of the other drawing. The keyword box
    // keeps its text and the next search runs on the new drawing; the marks start unticked, as
    // at start-up.
    Searched = false;
    SearchStopped = false;
    SearchedTexts = SearchedDims = 0;
    HitIndex = -1;
    host_.SetMarkHits(false);

    // The old drawing goes before the new one is read, so that two large drawings are never held
    // at once. The grid's origin came from the old drawing's indicated points.
    const std::u16string file(path);  // path may point into something the read replaces
    JG.reset();
    JG = std::make_unique<TJGdata>();
    grdx = grdy = 0;
    ReadDrawingFile(file);
    PrepareDrawing(host_.GetExactMatch(), host_.GetKeywordText());
    if (HitsOpen) FillHits();  // an empty list: no search on this drawing yet

    ZoomFitAll();  // fits and redraws
    // Going back to the view before comes back to this fit, not to a place in the other drawing.
    View.SavePrevView();
}

}  // namespace kevra
