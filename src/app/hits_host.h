// The hits window's host: what TForm1 needs from the toolkit to show the list of hits in a tool
// window beside the main window. The main window's host hands it out (TFormHost::HitsHost); a host
// without one offers no hits window.
//
// Event wiring the host provides (TForm1 methods):
// - ListBox1DblClick for a double-click on the report list and for its context-menu item
//   "検索結果一覧(&L)" (texts in kHitsMenuText, kHitsTipText).
// - HitsRowSelect when the user selects a row of the hits list (mouse or arrow keys); never for
//   SelectHitsRow.
// - HitsKeyDown for every key-down of the hits window and its list before the list sees it; a
//   true result swallows the key.
// - HitsSaveClick for the button "保存..." (kHitsSaveText); Ctrl+C reaches HitsKeyDown.
// - HitsFormClose when the user closes the hits window (its close box or system menu), before it
//   goes; the host shows the main window's view afterwards (it is redrawn without the ring).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"

namespace kevra {

inline constexpr std::u16string_view kHitsCaption = u"検索結果";
inline constexpr std::u16string_view kHitsMenuText = u"検索結果一覧(&L)";
inline constexpr std::u16string_view kHitsTipText = u"ダブルクリックで検索結果一覧";
// Column headings of the list.
inline constexpr std::u16string_view kHitsKindHeading = u"種類";
inline constexpr std::u16string_view kHitsTextHeading = u"文字列";
inline constexpr std::u16string_view kHitsPointHeading = u"基準点";
// The button that saves the rows as CSV, and the name its dialog suggests.
inline constexpr std::u16string_view kHitsSaveText = u"保存(&V)...";
inline constexpr std::u16string_view kHitsCsvName = u"検索結果.csv";
// A message box's text when the file could not be written, before its path.
inline constexpr std::u16string_view kHitsNotSavedText = u"保存できません: ";

inline constexpr int vkF3 = 0x72;

// One row of the list: kind, the string, the base point.
struct THitRow {
    std::u16string kind;
    std::u16string text;
    std::u16string point;
    bool operator==(const THitRow&) const = default;
};

class THitsHost {
  public:
    virtual ~THitsHost() = default;

    // Shows the hits window at bounds (outer, screen pixels) as a tool window owned by the main
    // window; activate: it takes the keys (else they stay where they are). Shown already: bounds
    // kept, and brought to the front and focused when activate.
    virtual void ShowHitsWindow(const THostRect& bounds, bool activate) = 0;
    // Hides the window (no HitsFormClose).
    virtual void HideHitsWindow() = 0;
    virtual bool IsHitsWindowShown() = 0;
    // Outer bounds of the hits window, screen pixels (the restored bounds while minimised).
    virtual THostRect GetHitsWindowBounds() = 0;
    // Replaces the rows; nothing is selected afterwards.
    virtual void SetHitsRows(const std::vector<THitRow>& rows) = 0;
    // Selects row i and scrolls it into view; −1 selects none.
    virtual void SelectHitsRow(int i) = 0;
    // The selected row, −1 when none (of several, the focused one, else the first).
    virtual int SelectedHitsRow() = 0;
    // Every selected row, in increasing order.
    virtual std::vector<int> SelectedHitsRows() = 0;
    // Puts text on the clipboard as Unicode text.
    virtual void CopyHitsText(std::u16string_view text) = 0;
    // Asks where to save a CSV file (the system's save dialog, suggesting name); empty when the
    // user cancels.
    virtual std::u16string AskHitsSavePath(std::u16string_view name) = 0;
    // The title line above the list.
    virtual void SetHitsTitle(std::u16string_view text) = 0;
};

}  // namespace kevra
