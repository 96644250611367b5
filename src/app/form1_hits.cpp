// TForm1's hits window: opening it from the report list, filling it after each search, going to
// a hit by row, Enter and F3 / Shift+F3 (also from the main window), closing it with its place
// kept in its own settings file.
#include <algorithm>
#include <cmath>

#include "app/dpi_scale.h"
#include "app/folder_host.h"
#include "app/form1.h"
#include "app/hits_host.h"
#include "app/hitsdat.h"
#include "app/placement.h"
#include "app/viewnav.h"
#include "model/jgdata.h"

namespace kevra {

namespace {

// A hit's row as the hits window shows it.
THitRow HitRowOf(const THit& hit) {
    return {std::u16string(HitKindText(hit.kind)), hit.st, HitPointText(hit)};
}

}  // namespace

void TForm1::ListBox1DblClick() {
    OpenHits(true);
}

void TForm1::OpenHits(bool activate) {
    THitsHost* h = host_.HitsHost();
    if (!Running() || !h) return;
    if (HitsOpen) {
        if (activate) h->ShowHitsWindow(h->GetHitsWindowBounds(), true);  // to the front
        return;
    }
    HitsOpen = true;
    FillHits();
    const std::vector<THostRect> areas = host_.MonitorWorkAreas();
    const std::optional<THostRect> stored = LoadHitsPlacement(HitsDatFilePath(ExeDir));
    // Beside the window as it is: a maximised one leaves no room, and the hits window then lies
    // at the work area's edge, over the view (GoToHit shows the hit beside it).
    const THostRect main = host_.GetWindowShownBounds();
    h->ShowHitsWindow(
        stored ? PlaceOnMonitor(*stored, areas)
               : PlaceBeside(main, ScaleForDpi(kHitsDefaultWidth, host_.ScreenDpi()),
                             std::max(main.Height, ScaleForDpi(kHitsMinHeight, host_.ScreenDpi())),
                             areas),
        activate);
}

void TForm1::FillHits() {
    THitsHost* h = host_.HitsHost();
    if (!h || !JG) return;
    // Collected here rather than during the pass: the first SearchedTexts matching texts and
    // SearchedDims matching dimensions are exactly those the pass counted before any stop, and a
    // search with the window closed costs nothing.
    Hits = Searched ? CollectHits(*JG, SearchedTexts, SearchedDims) : std::vector<THit>{};
    HitIndex = -1;
    std::vector<THitRow> rows;
    rows.reserve(Hits.size());
    for (const THit& hit : Hits) rows.push_back(HitRowOf(hit));
    h->SetHitsRows(rows);
    h->SetHitsTitle(HitTitleText(-1, static_cast<int>(Hits.size()), SearchStopped));
}

void TForm1::GoToHit(int i) {
    THitsHost* h = host_.HitsHost();
    if (!Running() || !h || !HitsOpen || i < 0 || i >= static_cast<int>(Hits.size())) return;
    HitIndex = i;
    h->SelectHitsRow(i);
    h->SetHitsTitle(HitTitleText(i, static_cast<int>(Hits.size()), SearchStopped));
    const THit& hit = Hits[static_cast<std::size_t>(i)];
    // A hit whose place is not a number leaves the view (and the previous view) as they are.
    if (std::isfinite(hit.x) && std::isfinite(hit.y)) {
        View.SavePrevView();
        CentreViewOnHit(View, hit, PaintBoxWidth(), PaintBoxHeight(), UncoveredView());
    }
    RedrawView();
}

THostRect TForm1::UncoveredView() {
    const THostRect view = OnScreen(host_.PaintBoxBounds());
    std::vector<THostRect> covers;
    if (THitsHost* h = host_.HitsHost(); h && h->IsHitsWindowShown())
        covers.push_back(h->GetHitsWindowBounds());
    if (TFolderHost* f = host_.FolderHost(); f && f->IsFolderWindowShown())
        covers.push_back(f->GetFolderWindowBounds());
    const THostRect part = UncoveredPart(view, covers);
    return {part.Left - view.Left, part.Top - view.Top, part.Width, part.Height};
}

void TForm1::HitsRowSelect(int row) {
    GoToHit(row);
}

void TForm1::StepHit(bool back, bool activate) {
    if (!Running() || !host_.HitsHost()) return;
    OpenHits(activate);
    const int n = static_cast<int>(Hits.size());
    if (!HitsOpen || n == 0) return;
    int next;
    if (HitIndex < 0 || HitIndex >= n)
        next = back ? n - 1 : 0;
    else
        next = back ? (HitIndex + n - 1) % n : (HitIndex + 1) % n;
    GoToHit(next);
}

bool TForm1::HitsKeyDown(int key, TShiftState shift) {
    THitsHost* h = host_.HitsHost();
    if (!HitsOpen || !h) return false;
    switch (key) {
        case vkF3:
            StepHit((shift & ssShift) != 0, true);
            return true;
        case vkReturn:
            GoToHit(h->SelectedHitsRow());
            return true;
        case vkEscape:
            HitsClosedByUser();
            return true;
        case 'C':
            if ((shift & (ssCtrl | ssShift | ssAlt)) != ssCtrl) return false;
            HitsCopy();
            return true;
        default:
            return false;
    }
}

TListTable TForm1::HitsTable(const std::vector<int>& rows) const {
    TListTable t;
    t.headings = {std::u16string(kHitsKindHeading), std::u16string(kHitsTextHeading),
                  std::u16string(kHitsPointHeading)};
    for (int i : rows) {
        if (i < 0 || static_cast<std::size_t>(i) >= Hits.size()) continue;
        const THitRow r = HitRowOf(Hits[static_cast<std::size_t>(i)]);
        t.rows.push_back({r.kind, r.text, r.point});
    }
    return t;
}

void TForm1::HitsCopy() {
    THitsHost* h = host_.HitsHost();
    if (!HitsOpen || !h) return;
    const std::vector<int> selected = h->SelectedHitsRows();
    if (selected.empty()) return;  // the clipboard keeps what it had
    h->CopyHitsText(TabSeparatedText(HitsTable(selected)));
}

void TForm1::HitsSaveClick() {
    THitsHost* h = host_.HitsHost();
    if (!HitsOpen || !h || Hits.empty()) return;
    const std::u16string path = h->AskHitsSavePath(kHitsCsvName);
    if (path.empty()) return;
    std::vector<int> all(Hits.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    if (!SaveCsvFile(path, HitsTable(all)))
        host_.ShowMessage(std::u16string(kHitsNotSavedText) + path);
}

void TForm1::HitsFormClose() {
    HitsClosedByUser();
}

void TForm1::HitsClosedByUser() {
    const bool ringed = HitsOpen && HitIndex >= 0;
    CloseHits(true);
    // The ring goes with the window, not at some later redraw. Without a ring there is nothing to
    // take away, and a large drawing is not drawn again for nothing.
    if (ringed) RedrawView();
}

void TForm1::CloseHits(bool save) {
    THitsHost* h = host_.HitsHost();
    if (!HitsOpen || !h) return;
    // A failed write is silent: the window opens where it was last saved, or beside the main one.
    // A window the host never managed to make has no place worth keeping.
    const THostRect bounds = h->GetHitsWindowBounds();
    if (save && bounds.Width > 0 && bounds.Height > 0)
        SaveHitsPlacement(HitsDatFilePath(ExeDir), bounds);
    h->HideHitsWindow();
    HitsOpen = false;
    Hits.clear();
    HitIndex = -1;  // the next redraw draws no ring
}

}  // namespace kevra
