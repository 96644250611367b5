// A hits-window host made of plain fields, for driving TForm1's hits window in tests.
#pragma once

#include <string>
#include <vector>

#include "app/hits_host.h"

namespace kevra::testing {

class FakeHitsHost final : public THitsHost {
  public:
    bool shown = false;
    THostRect bounds{0, 0, 0, 0};
    std::vector<THitRow> rows;
    int selected = -1;
    std::u16string title = u"(untouched)";
    int showCalls = 0;

    bool activated = false;         // the last ShowHitsWindow gave it the keys
    std::vector<int> selectedRows;  // SelectedHitsRows' answer; empty: the one selected row
    std::u16string clipboard;       // what CopyHitsText put there
    std::u16string savePath;        // the answer of the save dialog (empty: cancelled)
    std::u16string suggestedName;   // what the save dialog was asked to suggest

    void ShowHitsWindow(const THostRect& b, bool activate) override {
        if (!shown) bounds = b;
        shown = true;
        activated = activate;
        ++showCalls;
    }
    void HideHitsWindow() override { shown = false; }
    bool IsHitsWindowShown() override { return shown; }
    THostRect GetHitsWindowBounds() override { return bounds; }
    void SetHitsRows(const std::vector<THitRow>& r) override {
        rows = r;
        selected = -1;
    }
    void SelectHitsRow(int i) override { selected = i; }
    int SelectedHitsRow() override { return selected; }
    std::vector<int> SelectedHitsRows() override {
        if (!selectedRows.empty()) return selectedRows;
        return selected >= 0 ? std::vector<int>{selected} : std::vector<int>{};
    }
    void CopyHitsText(std::u16string_view text) override { clipboard = text; }
    std::u16string AskHitsSavePath(std::u16string_view name) override {
        suggestedName = name;
        return savePath;
    }
    void SetHitsTitle(std::u16string_view text) override { title = text; }
};

}  // namespace kevra::testing
