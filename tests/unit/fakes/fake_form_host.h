// A window host made of plain fields, for driving TForm1 in tests: controls are values, the view
// is a recording canvas, closing calls FormClose as the real host does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/host.h"
#include "fake_folder_host.h"
#include "fake_hits_host.h"
#include "graphics/recording_canvas.h"

namespace kevra::testing {

class FakeFormHost final : public TFormHost {
  public:
    // Window and monitors (screen pixels).
    THostRect window{0, 0, 0, 0};
    std::vector<THostRect> monitors{{0, 0, 1920, 1040}};
    bool maximized = false;
    std::optional<THostRect> shownWindow;  // the window on the screen when not `window`
    int setWindowCalls = 0;
    // The form to notify on closing; CloseWindow calls its FormClose once.
    TForm1* form = nullptr;
    int closeCount = 0;
    // The title as last set (untouched: never set), and every message shown, in order.
    std::u16string caption = u"(untouched)";
    std::vector<std::u16string> messages;

    // Layout: client area at (100, 200) on the screen; the view 400 × 300 at the client's
    // top-left, the side panel to its right.
    THostPoint cursor{0, 0};
    THostPoint clientOrigin{100, 200};
    THostRect paintBox{0, 0, 400, 300};
    THostRect sidePanel{404, 0, 196, 373};
    int32_t searchPanelHeight = 0;
    int32_t dpi = 96;  // the screen's resolution (ScreenDpi)

    std::u16string keywordText;
    std::vector<std::u16string> history;
    bool listDropped = false;
    int listHighlight = -1;  // the history entry highlighted in the dropped list, −1: none
    bool exactMatch = false;
    bool markHits = false;
    std::vector<std::u16string> reportLines{u"(untouched)"};
    bool wildcardChecked = false;  // the check mark of the system menu's item "ワイルドカード"
    std::u16string viewLabel = u"(untouched)", panelLabel = u"(untouched)";

    RecordingCanvas canvas;
    FakeHitsHost hits;
    FakeFolderHost folder;

    // Puts the cursor over a pixel of the view / of the side panel.
    void CursorOverView(int x, int y) {
        cursor = {clientOrigin.X + paintBox.Left + x, clientOrigin.Y + paintBox.Top + y};
    }
    void CursorOverSidePanel() {
        cursor = {clientOrigin.X + sidePanel.Left + 10, clientOrigin.Y + sidePanel.Top + 10};
    }
    // Screen position of a pixel of the view.
    THostPoint ViewToScreen(int x, int y) const {
        return {clientOrigin.X + paintBox.Left + x, clientOrigin.Y + paintBox.Top + y};
    }

    // --- TFormHost ---------------------------------------------------------------------------
    THostRect GetWindowBounds() override { return window; }
    THostRect GetWindowShownBounds() override { return shownWindow.value_or(window); }
    void SetWindowBounds(const THostRect& bounds) override {
        window = bounds;
        ++setWindowCalls;
    }
    bool GetWindowMaximized() override { return maximized; }
    void SetWindowMaximized(bool m) override { maximized = m; }
    std::vector<THostRect> MonitorWorkAreas() override { return monitors; }
    void CloseWindow() override {
        ++closeCount;
        if (form) form->FormClose();
    }
    void SetCaption(std::u16string_view text) override { caption = text; }
    void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
    THostPoint CursorPos() override { return cursor; }
    THostPoint ClientOrigin() override { return clientOrigin; }
    THostRect PaintBoxBounds() override { return paintBox; }
    THostRect SidePanelBounds() override { return sidePanel; }
    int32_t GetSearchPanelHeight() override { return searchPanelHeight; }
    void SetSearchPanelHeight(int32_t height) override { searchPanelHeight = height; }
    int32_t ScreenDpi() override { return dpi; }
    std::u16string GetKeywordText() override { return keywordText; }
    void SetKeywordText(std::u16string_view text) override { keywordText = text; }
    std::vector<std::u16string> GetKeywordHistory() override { return history; }
    void SetKeywordHistory(const std::vector<std::u16string>& items) override { history = items; }
    bool IsKeywordListDropped() override { return listDropped; }
    void CloseKeywordList() override {
        if (listDropped && listHighlight >= 0 && listHighlight < static_cast<int>(history.size()))
            keywordText = history[static_cast<std::size_t>(listHighlight)];
        listDropped = false;
        listHighlight = -1;
    }
    bool GetExactMatch() override { return exactMatch; }
    void SetExactMatch(bool checked) override { exactMatch = checked; }
    bool GetMarkHits() override { return markHits; }
    void SetMarkHits(bool checked) override { markHits = checked; }
    void SetReportLines(const std::vector<std::u16string>& lines) override { reportLines = lines; }
    void SetWildcardChecked(bool checked) override { wildcardChecked = checked; }
    void SetInfoTexts(std::u16string_view v, std::u16string_view p) override {
        viewLabel = v;
        panelLabel = p;
    }
    Canvas& ViewCanvas() override { return canvas; }
    THitsHost* HitsHost() override { return &hits; }
    TFolderHost* FolderHost() override { return &folder; }
};

}  // namespace kevra::testing
