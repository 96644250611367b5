// The real folder search window: opened from the main window's system menu, a search started by
// Enter in its keyword box and stopped by Escape or by closing the window with every worker thread
// gone (the process's threads counted), its list sorted by a heading, and a double-click on a row
// opening that drawing in the main window with the search's hits marked and listed.
#include <gtest/gtest.h>

#include <windows.h>
// After <windows.h>, which they need.
#include <commctrl.h>
#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/folder_form.h"
#include "app/form1.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"
#include "shell/win32/folder_window.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/hits_window.h"
#include "shell/win32/list_actions.h"
#include "window_test_support.h"

namespace kevra {
namespace {

using testing::TextOf;

using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

// Threads of this process now.
int ThreadCount() {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    int n = 0;
    THREADENTRY32 te{};
    te.dwSize = sizeof(te);
    for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te))
        if (te.th32OwnerProcessID == GetCurrentProcessId()) ++n;
    CloseHandle(snap);
    return n;
}

// A drawing file with the texts "洋室A", "洋室B" and "和室".
std::string PlanBytes() {
    TJGdata d;
    d.LGrpScale[0] = 100;
    double x = 0;
    for (const char16_t* st : {u"洋室A", u"洋室B", u"和室"}) {
        TJwwEntText t;
        t.fo = u"<ＭＳ ゴシック>";
        t.st = st;
        t.mw = t.mh = 3;
        t.x1 = x += 10;
        t.x2 = x + 9;
        d.SetEntNo(kEntText, d.EntTextN());
        d.EntText.push_back(t);
    }
    return WriteJwwBytes(d);
}

class FolderWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_folderw_") + info->name());
        testing::MakeProgramFolder(dir_);  // "完全一致" unticked: 洋室 finds 洋室A
        fs::create_directories(dir_ / "drawings");
    }
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Write(const fs::path& name, const std::string& bytes) {
        fs::create_directories((dir_ / "drawings" / name).parent_path());
        std::ofstream(dir_ / "drawings" / name, std::ios::binary) << bytes;
    }
    void Open() {
        host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                                 SW_SHOWNORMAL);
        ASSERT_TRUE(host_) << "the main window could not be made";
        ASSERT_TRUE(PumpUntil([&] { return host_->Form().RepBmp != nullptr; }));
        // The system menu's item opens the window.
        SendMessageW(host_->Window(), WM_SYSCOMMAND, idSysMenuFolder, 0);
        ASSERT_TRUE(IsWindowVisible(Folder().Window()));
    }
    bool PumpUntil(const std::function<bool()>& cond) {
        return testing::PumpUntil(host_.get(), cond, 20);
    }
    TFolderWindow& Folder() { return host_->Folder(); }
    TFolderForm& Form() { return *host_->Form().FolderForm(); }
    HWND C(TFolderControlId id) { return Folder().Control(id); }
    // Types the folder and keyword and presses Enter in the keyword box.
    void StartSearch(std::u16string_view keyword) {
        SetWindowTextW(C(idFolderEdit), (dir_ / "drawings").wstring().c_str());
        SetWindowTextW(C(idFolderKeyword), std::wstring(keyword.begin(), keyword.end()).c_str());
        Key(C(idFolderKeyword), VK_RETURN);
    }
    // A key as the message loop handles it (nothing else is pumped: the search's tasks wait).
    void Key(HWND to, WPARAM key) {
        MSG msg{};
        msg.hwnd = to;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        msg.lParam = 1;
        host_->HandleMessage(msg);
    }
    void Notify(UINT code, int item, int subItem) {
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = C(idFolderList);
        nm.hdr.idFrom = idFolderList;
        nm.hdr.code = code;
        nm.iItem = item;
        nm.iSubItem = subItem;
        SendMessageW(Folder().Window(), WM_NOTIFY, idFolderList, reinterpret_cast<LPARAM>(&nm));
    }

    fs::path dir_;
    std::unique_ptr<TForm1Host> host_;
};

TEST_F(FolderWindowTest, BesideTheMaximisedWindowItStaysInTheWorkAreaAndAbove) {
    host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                             SW_SHOWMAXIMIZED);
    ASSERT_TRUE(host_) << "the main window could not be made";
    ASSERT_TRUE(PumpUntil([&] { return host_->Form().RepBmp != nullptr; }));
    HWND main = host_->Window();
    ASSERT_TRUE(IsZoomed(main));
    SendMessageW(main, WM_SYSCOMMAND, idSysMenuFolder, 0);
    HWND folder = Folder().Window();
    ASSERT_TRUE(folder && IsWindowVisible(folder));
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &mi));
    RECT r{};
    GetWindowRect(folder, &r);
    EXPECT_EQ(r.right, mi.rcWork.right);
    EXPECT_GE(r.top, mi.rcWork.top);
    EXPECT_LE(r.bottom, mi.rcWork.bottom);
    // The main window brought forward stays under the window it owns.
    SetForegroundWindow(main);
    SetActiveWindow(main);
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    host_->PumpPending();
    bool above = false;
    for (HWND w = GetWindow(folder, GW_HWNDNEXT); w && !above; w = GetWindow(w, GW_HWNDNEXT))
        above = w == main;
    EXPECT_TRUE(above);
}

TEST_F(FolderWindowTest, EscapeOrClosingStopsTheSearchAndLeavesNoThreadRunning) {
    // Enough drawings that the search is still running when it is stopped.
    std::string big = "\xEF\xBB\xBFhq\r\n";
    for (int i = 0; i < 800; ++i) big += "ch 0 " + std::to_string(i) + " 3 0 \"洋室 居間\r\n";
    for (int i = 0; i < 300; ++i) Write("many/" + std::to_string(i) + ".txt", big);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(GetWindow(Folder().Window(), GW_OWNER), host_->Window());
    EXPECT_TRUE(GetWindowLongPtrW(Folder().Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    const int before = ThreadCount();
    ASSERT_GT(before, 0);

    StartSearch(u"洋室");
    ASSERT_TRUE(Form().Running()) << platform::ToUtf8(TextOf(C(idFolderStatus)));
    EXPECT_GT(ThreadCount(), before);  // the count sees the search's threads
    EXPECT_FALSE(IsWindowEnabled(C(idFolderStart)));
    EXPECT_TRUE(IsWindowEnabled(C(idFolderStop)));
    Key(C(idFolderKeyword), VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !Form().Running(); }));
    EXPECT_EQ(TextOf(C(idFolderStatus)).substr(0, 6), u"中止しました");
    EXPECT_LT(Folder().RowCount(), 300);
    EXPECT_TRUE(IsWindowEnabled(C(idFolderStart)));
    EXPECT_FALSE(IsWindowEnabled(C(idFolderStop)));
    EXPECT_TRUE(IsWindowVisible(Folder().Window()));
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= before; }))
        << ThreadCount() << " > " << before;

    // Closing the window while a search runs stops it at once, its threads joined.
    StartSearch(u"洋室");
    ASSERT_TRUE(Form().Running());
    SendMessageW(Folder().Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Form().Running());
    EXPECT_FALSE(IsWindowVisible(Folder().Window()));
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= before; }))
        << ThreadCount() << " > " << before;
    EXPECT_TRUE(fs::exists(dir_ / "kevra-folder.dat"));
}

TEST_F(FolderWindowTest, ADoubleClickOpensThatDrawingWithTheHitsMarkedAndListed) {
    Write("plan.jww", PlanBytes());
    Write("sub/note.txt",
          "\xEF\xBB\xBFhq\r\nch 0 0 3 0 \"洋室\r\nch 0 10 3 0 \"洋室\r\nch 0 20 3 0 \"洋室\r\n");
    Write("sub/none.txt", "\xEF\xBB\xBFhq\r\nch 0 0 3 0 \"和室\r\n");
    ASSERT_NO_FATAL_FAILURE(Open());
    StartSearch(u"洋室");
    ASSERT_TRUE(PumpUntil([&] { return !Form().Running(); }));
    ASSERT_EQ(Folder().RowCount(), 2);
    const std::u16string drawings = (dir_ / "drawings").u16string();
    EXPECT_EQ(Folder().RowTexts(0), (Lines{u"plan.jww", drawings, u"2", u"0", u""}));
    EXPECT_EQ(TextOf(C(idFolderStatus)), u"検索 3 件、該当 2 件");
    // A click on the heading of the texts, twice: the most hits first.
    Notify(LVN_COLUMNCLICK, -1, 2);
    Notify(LVN_COLUMNCLICK, -1, 2);
    EXPECT_EQ(Folder().RowTexts(0)[0], u"note.txt");
    EXPECT_EQ(Folder().RowTexts(1)[0], u"plan.jww");
    // The sorted column's heading keeps its text beside the arrow.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(C(idFolderList), LVM_GETHEADER, 0, 0));
    for (int c = 0; c < kFolderColumns; ++c) {
        wchar_t text[64] = {};
        HDITEMW item{};
        item.mask = HDI_FORMAT | HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ASSERT_TRUE(SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(std::u16string(text, text + wcslen(text)), kFolderHeadings[c]) << c;
        EXPECT_TRUE(item.fmt & HDF_STRING) << c;
        EXPECT_EQ((item.fmt & HDF_SORTDOWN) != 0, c == 2) << c;
    }

    Notify(NM_DBLCLK, 1, 0);
    host_->PumpPending();
    EXPECT_EQ(TextOf(host_->Window()), u"plan.jww - Kevra－文字探し");
    EXPECT_EQ(TextOf(host_->Control(idComboBox1)), u"洋室");
    EXPECT_EQ(SendMessageW(host_->Control(idCheckBoxB), BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(IsWindowVisible(host_->Hits().Window()));
    ASSERT_EQ(host_->Hits().RowCount(), 2);
    EXPECT_EQ(host_->Hits().RowTexts(1)[1], u"洋室B");
    // The view is on the first hit; F3 in the main window goes to the next.
    EXPECT_EQ(host_->Form().HitIndex, 0);
    PostMessageW(host_->Control(idComboBox1), WM_KEYDOWN, VK_F3, 1);
    ASSERT_TRUE(PumpUntil([&] { return host_->Form().HitIndex == 1; }));

    // Enter on the list opens the row it stands on, and searches nothing again.
    const HWND list = C(idFolderList);
    LVITEMW state{};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(
        PumpUntil([&] { return TextOf(host_->Window()) == u"note.txt - Kevra－文字探し"; }));
    EXPECT_EQ(host_->Hits().RowCount(), 3);
    EXPECT_EQ(Folder().RowCount(), 2);
    EXPECT_FALSE(Form().Running());
}

// A file that could not be read is a row under the others, its texts column saying so and its
// note why; the Alt keys of the labels and buttons are marked; Ctrl+C in the keyword box is the
// box's own, not the list's copy.
TEST_F(FolderWindowTest, AnUnreadableFileIsARowSayingWhyAndTheControlsHaveTheirAltKeys) {
    Write("plan.jww", PlanBytes());
    Write("bad.jww", PlanBytes().substr(0, 60));
    ASSERT_NO_FATAL_FAILURE(Open());
    StartSearch(u"洋室");
    ASSERT_TRUE(PumpUntil([&] { return !Form().Running(); }));
    ASSERT_EQ(Folder().RowCount(), 2);
    const std::u16string drawings = (dir_ / "drawings").u16string();
    EXPECT_EQ(Folder().RowTexts(0), (Lines{u"plan.jww", drawings, u"2", u"0", u""}));
    const Lines bad = Folder().RowTexts(1);
    ASSERT_EQ(bad.size(), 5u);
    EXPECT_EQ(bad[0], u"bad.jww");
    EXPECT_EQ(bad[2], u"読めません");
    EXPECT_EQ(bad[4].substr(0, 14), u"ファイルが途中で切れています");
    EXPECT_EQ(TextOf(C(idFolderStatus)), u"検索 1 件、該当 1 件、読めない 1 件");
    for (TFolderControlId id : {idFolderLabel, idFolderKeywordLabel, idFolderBrowse, idFolderExact,
                                idFolderWildcard, idFolderStart, idFolderStop, idFolderSave})
        EXPECT_NE(TextOf(C(id)).find(u"(&"), std::u16string::npos) << id;
    EXPECT_EQ(GetWindowLongW(C(idFolderLabel), GWL_STYLE) & SS_NOPREFIX, 0);
    // Ctrl+C on the list puts the selected rows on the clipboard; in the keyword box it is the
    // box's own.
    const auto clipboard = [&] {
        std::u16string text;
        if (!OpenClipboard(Folder().Window())) return text;
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
                text.assign(p, p + wcslen(p));
                GlobalUnlock(h);
            }
        }
        CloseClipboard();
        return text;
    };
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(C(idFolderList), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Key(C(idFolderList), 'C');
    EXPECT_EQ(clipboard(), u"ファイル名\tフォルダ\t文字\t寸法\t備考\r\nbad.jww\t" + drawings +
                               u"\t読めません\t\t" + bad[4] + u"\r\n");
    ASSERT_TRUE(win32::CopyTextToClipboard(Folder().Window(), u"kept"));
    Key(C(idFolderKeyword), 'C');
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(clipboard(), u"kept");
    // A refused search clears the rows.
    SetWindowTextW(C(idFolderKeyword), L"");
    Key(C(idFolderKeyword), VK_RETURN);
    EXPECT_EQ(Folder().RowCount(), 0);
    EXPECT_EQ(TextOf(C(idFolderStatus)), kFolderNoKeywordText);
}

// The main window's system-menu item "ワイルドカード" switches its search command to patterns,
// checked while on, with a line in the report list; a wildcard folder search's drawing opened from
// the list switches it on, and 検索 in the main window then finds by the pattern.
TEST_F(FolderWindowTest, TheSystemMenuSwitchesWildcardsAndAWildcardSearchsDrawingTurnsThemOn) {
    Write("plan.jww", PlanBytes());
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND main = host_->Window();
    HMENU sys = GetSystemMenu(main, FALSE);
    ASSERT_TRUE(sys);
    const auto checked = [&] {
        return (GetMenuState(sys, idSysMenuWildcard, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    ASSERT_NE(GetMenuState(sys, idSysMenuWildcard, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_FALSE(checked());
    const HWND report = host_->Control(idListBox1);
    SendMessageW(main, WM_SYSCOMMAND, idSysMenuWildcard, 0);
    EXPECT_TRUE(host_->Form().Wildcard);
    EXPECT_TRUE(checked());
    EXPECT_EQ(testing::ListBoxLines(report), (Lines{u"（ワイルドカード）"}));
    SendMessageW(main, WM_SYSCOMMAND, idSysMenuWildcard, 0);
    EXPECT_FALSE(checked());
    EXPECT_EQ(testing::ListBoxLines(report), Lines{});

    SendMessageW(C(idFolderWildcard), BM_SETCHECK, BST_CHECKED, 0);
    StartSearch(u"洋室?");
    ASSERT_TRUE(PumpUntil([&] { return !Form().Running(); }));
    ASSERT_EQ(Folder().RowCount(), 1);
    Notify(NM_DBLCLK, 0, 0);
    host_->PumpPending();
    EXPECT_EQ(TextOf(main), u"plan.jww - Kevra－文字探し");
    EXPECT_TRUE(checked());
    SendMessageW(host_->Control(idButton3), BM_CLICK, 0, 0);
    host_->PumpPending();
    const Lines found = testing::ListBoxLines(report);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[1], u"該当文字要素数　　：2");
    EXPECT_EQ(found[3], u"（ワイルドカード）");
}

}  // namespace
}  // namespace kevra
