// A folder-search-window host made of plain fields, for driving TFolderForm in tests. Tasks posted
// to the user-interface thread wait in a queue until the test pumps them.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/folder_host.h"

namespace kevra::testing {

class FakeFolderHost final : public TFolderHost {
  public:
    bool shown = false;
    THostRect bounds{0, 0, 0, 0};
    std::u16string folder, keyword;
    bool exact = false, wildcard = false;
    std::vector<TFolderRow> rows;
    std::size_t done = 0, total = 0;
    bool running = false;
    std::u16string status;
    int showCalls = 0;
    std::vector<int> selected;                  // the rows the user selected
    std::u16string clipboard;                   // what CopyFolderText put there
    std::u16string savePath;                    // the answer of the save dialog (empty: cancelled)
    std::u16string suggestedName;               // what the save dialog was asked to suggest
    std::vector<std::u16string> opened;         // OpenWithAssociation's paths
    std::vector<std::u16string> shownInFolder;  // ShowInFolder's paths

    void ShowFolderWindow(const THostRect& b) override {
        if (!shown) bounds = b;
        shown = true;
        ++showCalls;
    }
    void HideFolderWindow() override { shown = false; }
    bool IsFolderWindowShown() override { return shown; }
    THostRect GetFolderWindowBounds() override { return bounds; }
    std::u16string GetFolderText() override { return folder; }
    void SetFolderText(std::u16string_view t) override { folder = t; }
    std::u16string GetFolderKeyword() override { return keyword; }
    void SetFolderKeyword(std::u16string_view t) override { keyword = t; }
    bool GetFolderExact() override { return exact; }
    void SetFolderExact(bool c) override { exact = c; }
    bool GetFolderWildcard() override { return wildcard; }
    void SetFolderWildcard(bool c) override { wildcard = c; }
    void SetFolderRows(const std::vector<TFolderRow>& r) override { rows = r; }
    void SetFolderProgress(std::size_t d, std::size_t t) override {
        done = d;
        total = t;
    }
    void SetFolderRunning(bool r) override { running = r; }
    void SetFolderStatus(std::u16string_view t) override { status = t; }
    std::vector<int> SelectedFolderRows() override { return selected; }
    void CopyFolderText(std::u16string_view t) override { clipboard = t; }
    std::u16string AskFolderSavePath(std::u16string_view name) override {
        suggestedName = name;
        return savePath;
    }
    void OpenWithAssociation(std::u16string_view p) override { opened.emplace_back(p); }
    void ShowInFolder(std::u16string_view p) override { shownInFolder.emplace_back(p); }
    void PostToUi(std::function<void()> task) override {
        std::lock_guard lock(m_);
        tasks_.push_back(std::move(task));
        ++posted_;
    }

    // Runs the tasks posted so far, as the window's message loop would; returns how many ran.
    int Pump() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_);
            tasks.swap(tasks_);
        }
        for (auto& t : tasks) t();
        return static_cast<int>(tasks.size());
    }
    // Pumps until done() holds; false when it still does not after a generous while (a hang).
    template <class Done>
    bool PumpUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            if (Pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Tasks posted since the start.
    int Posted() {
        std::lock_guard lock(m_);
        return posted_;
    }

  private:
    std::mutex m_;
    std::vector<std::function<void()>> tasks_;
    int posted_ = 0;
};

}  // namespace kevra::testing
