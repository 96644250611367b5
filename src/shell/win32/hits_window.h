// The hits window on Win32: a tool window owned by the main window, with the title line ("n / m")
// and "保存..." over a list view of the hits (kind, string, base point; Ctrl+C copies the rows
// selected). It hands the user's row selections,
// its keys and its close box to TForm1 and shows the main window's view after each.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/hits_host.h"
#include "shell/win32/tool_window.h"

namespace kevra {

class TForm1Host;

class THitsWindow final : public THitsHost {
  public:
    THitsWindow(HINSTANCE instance, TForm1Host& owner);
    ~THitsWindow() override;
    THitsWindow(const THitsWindow&) = delete;
    THitsWindow& operator=(const THitsWindow&) = delete;

    // What the message loop does before a message reaches the hits window or its list: the keys
    // go to TForm1::HitsKeyDown first. True when it was dealt with.
    bool PreTranslateMessage(MSG& msg);

    // --- For tests --------------------------------------------------------------------------
    HWND Window() const { return hwnd_; }
    HWND List() const { return list_; }
    HWND TitleLabel() const { return title_; }
    HWND SaveButton() const { return save_; }
    // The texts of row i, columns 0 to 2.
    std::vector<std::u16string> RowTexts(int i) const;
    int RowCount() const;

    // --- THitsHost ---------------------------------------------------------------------------
    void ShowHitsWindow(const THostRect& bounds, bool activate) override;
    void HideHitsWindow() override;
    bool IsHitsWindowShown() override;
    THostRect GetHitsWindowBounds() override;
    void SetHitsRows(const std::vector<THitRow>& rows) override;
    void SelectHitsRow(int i) override;
    int SelectedHitsRow() override;
    std::vector<int> SelectedHitsRows() override;
    void CopyHitsText(std::u16string_view text) override;
    std::u16string AskHitsSavePath(std::u16string_view name) override;
    void SetHitsTitle(std::u16string_view text) override;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    bool Create();
    void Layout();
    // Widens the base-point column to its widest text (never narrower than its heading's place).
    void FitPointColumn();
    void OnListNotify(const NMHDR& hdr);
    // TForm1 is there to be told (not yet closed).
    bool FormLive() const;

    HINSTANCE instance_;
    TForm1Host& owner_;
    HWND hwnd_ = nullptr;
    HWND title_ = nullptr;
    HWND list_ = nullptr;
    HWND save_ = nullptr;
    win32::TToolWindowLook look_;
    // The window's outer bounds when it was destroyed (with the main window), for a late
    // GetHitsWindowBounds.
    THostRect lastBounds_{};
    // Set while the host itself changes the list, whose notifications are then no user's choice.
    bool updating_ = false;
};

}  // namespace kevra
