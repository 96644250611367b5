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

    bool activated = false;  // the last ShowHitsWindow gave it the keys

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
    void SetHitsTitle(std::u16string_view text) override { title = text; }
};

}  // namespace kevra::testing
