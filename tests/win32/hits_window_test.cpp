// The hits window end to end in this process: the real main window searches the fixture, a
// double-click on the report list opens the hits window beside it, F3 twice steps to the second
// hit, whose place comes to the centre of the view ringed in blue; a click on a row, Escape and the
// place kept in kevra-hits.dat; the report list's tooltip and context menu.
//
// Fixture: tests/fixtures/win32/host.JWC_TEMP.TXT (CP932): a 200 × 100 frame and three texts 10
// units high with their base points at (20, 20) "窓の外", (20, 60) "窓口" and (120, 60) "ドア".
#include <gtest/gtest.h>

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/hits_host.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/hits_window.h"
#include "window_test_support.h"

namespace kevra {
namespace {

using testing::TextOf;

using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

LPARAM Lp(int x, int y) {
    return static_cast<LPARAM>(
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

class HitsHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_hitswin_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(KEVRA_FIXTURES) / "win32" / "host.JWC_TEMP.TXT",
                      dir_ / "JWC_TEMP.TXT");
    }
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Open() {
        host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                                 SW_SHOWNORMAL);
        ASSERT_TRUE(host_) << "the main window could not be made (is there an X display?)";
        ASSERT_TRUE(PumpUntil([&] { return Form().RepBmp != nullptr; }))
            << "the view was never painted";
    }
    bool PumpUntil(const std::function<bool()>& cond) {
        return testing::PumpUntil(host_.get(), cond);
    }
    void Pump() {
        if (host_) host_->PumpPending();
    }
    void PressKey(UINT vk, HWND target) {
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
        Pump();
    }
    // A double-click of the left button at a client point of a window, as the mouse sends it.
    void DoubleClick(HWND hwnd, int x, int y) {
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Lp(x, y));
        PostMessageW(hwnd, WM_LBUTTONUP, 0, Lp(x, y));
        PostMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, Lp(x, y));
        PostMessageW(hwnd, WM_LBUTTONUP, 0, Lp(x, y));
        Pump();
    }
    void Search(std::u16string_view keyword) {
        const std::wstring w(keyword.begin(), keyword.end());
        SetWindowTextW(C(idComboBox1), w.c_str());
        SendMessageW(C(idCheckBoxA), BM_SETCHECK, BST_UNCHECKED, 0);  // substrings
        SendMessageW(C(idButton3), BM_CLICK, 0, 0);
        Pump();
    }

    TForm1& Form() { return host_->Form(); }
    HWND C(TForm1ControlId id) { return host_->Control(id); }
    THitsWindow& Hits() { return host_->Hits(); }
    int SelectedRow() {
        return static_cast<int>(
            SendMessageW(Hits().List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    double CentreX() { return (Form().View.ViewX1 + Form().View.ViewX2) / 2; }
    // Blue pixels on the view's picture: the ring (nothing else of the fixture is blue).
    int BluePixels() {
        int n = 0;
        for (int y = 0; y < host_->ViewBufferHeight(); ++y)
            for (int x = 0; x < host_->ViewBufferWidth(); ++x)
                n += host_->ViewPixel(x, y) == clBlue;
        return n;
    }
    double CentreY() { return (Form().View.ViewY1 + Form().View.ViewY2) / 2; }

    fs::path dir_;
    std::unique_ptr<TForm1Host> host_;
};

TEST_F(HitsHostTest, SearchOpenTheHitsWindowAndStepToTheSecondHitWithF3) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Search(u"窓");
    ASSERT_EQ(Form().JG->b_out1, 2);
    ASSERT_EQ(Hits().Window(), nullptr) << "nothing is made before it is asked for";

    // A double-click on the report list opens the hits window beside the main window.
    DoubleClick(C(idListBox1), 20, 10);
    HWND hits = Hits().Window();
    ASSERT_TRUE(hits && IsWindowVisible(hits));
    EXPECT_EQ(TextOf(hits), u"検索結果");
    EXPECT_TRUE(GetWindowLongPtrW(hits, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(hits, GW_OWNER), host_->Window());
    RECT main{}, beside{};
    GetWindowRect(host_->Window(), &main);
    GetWindowRect(hits, &beside);
    EXPECT_EQ(beside.left, main.right);
    EXPECT_EQ(beside.top, main.top);
    ASSERT_EQ(Hits().RowCount(), 2);
    EXPECT_EQ(Hits().RowTexts(0), (Lines{u"文字", u"窓の外", u"20, 20"}));
    EXPECT_EQ(Hits().RowTexts(1), (Lines{u"文字", u"窓口", u"20, 60"}));
    EXPECT_EQ(TextOf(Hits().TitleLabel()), u"- / 2");
    EXPECT_EQ(SelectedRow(), -1);

    // F3 twice in the hits window: the second hit's text ("窓口", 20 × 10 units from (20, 60))
    // at the centre of the view, its 10-unit characters zoomed from under 16 pixels to 24.
    ASSERT_LT(Form().View.ViewScale * 10, 16);
    PressKey(VK_F3, Hits().List());
    EXPECT_EQ(SelectedRow(), 0);
    PressKey(VK_F3, Hits().List());
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(Form().HitIndex, 1);
    EXPECT_EQ(TextOf(Hits().TitleLabel()), u"2 / 2");
    EXPECT_NEAR(CentreX(), 30, 1e-9);
    EXPECT_NEAR(CentreY(), 65, 1e-9);
    EXPECT_DOUBLE_EQ(Form().View.ViewScale, 2.4);
    // The blue ring round the text's box, 48 × 24 pixels, 4 pixels out, on the screen's picture.
    const int cx = Form().View.ViewWidth / 2, cy = Form().View.ViewHeight / 2;
    EXPECT_EQ(host_->ViewPixel(cx - 28, cy), clBlue);
    EXPECT_EQ(host_->ViewPixel(cx + 28, cy), clBlue);
    EXPECT_EQ(host_->ViewPixel(cx, cy - 16), clBlue);
    EXPECT_EQ(host_->ViewPixel(cx, cy + 16), clBlue);
    EXPECT_EQ(host_->ViewPixel(cx - 34, cy), clWhite);
    EXPECT_GT(BluePixels(), 4 * 40);

    // A click on the first row goes there.
    RECT row{};
    row.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(Hits().List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)));
    const int rx = (row.left + row.right) / 2, ry = (row.top + row.bottom) / 2;
    PostMessageW(Hits().List(), WM_LBUTTONDOWN, MK_LBUTTON, Lp(rx, ry));
    PostMessageW(Hits().List(), WM_LBUTTONUP, 0, Lp(rx, ry));
    ASSERT_TRUE(PumpUntil([&] { return Form().HitIndex == 0; }));
    EXPECT_NEAR(CentreX(), 35, 1e-9);
    EXPECT_NEAR(CentreY(), 25, 1e-9);
    // The down arrow selects the next row, and goes there.
    PressKey(VK_DOWN, Hits().List());
    EXPECT_EQ(Form().HitIndex, 1);
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_NEAR(CentreY(), 65, 1e-9);

    // Escape closes it and keeps its place beside the program; the ring goes at once.
    PressKey(VK_ESCAPE, Hits().List());
    EXPECT_FALSE(IsWindowVisible(hits));
    EXPECT_FALSE(Form().HitsOpen);
    EXPECT_EQ(BluePixels(), 0);
    const platform::ReadResult r = platform::ReadTextFile((dir_ / "kevra-hits.dat").u16string());
    ASSERT_EQ(r.status, platform::ReadStatus::Ok);
    ASSERT_EQ(r.file.size(), 4u);
    EXPECT_EQ(r.file.line(0), platform::FromUtf8(std::to_string(beside.left)));
    EXPECT_EQ(r.file.line(2), platform::FromUtf8(std::to_string(beside.right - beside.left)));
}

TEST_F(HitsHostTest, F3InTheMainWindowOpensTheHitsWindowAndStepsWhileTheKeysStay) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Search(u"窓");
    HWND combo = C(idComboBox1);
    SetFocus(combo);
    HWND focus = GetFocus();
    ASSERT_TRUE(focus == combo || IsChild(combo, focus));
    PressKey(VK_F3, focus);
    ASSERT_TRUE(Hits().Window() && IsWindowVisible(Hits().Window()));
    EXPECT_EQ(Form().HitIndex, 0);
    EXPECT_EQ(SelectedRow(), 0);
    EXPECT_EQ(TextOf(Hits().TitleLabel()), u"1 / 2");
    EXPECT_EQ(GetFocus(), focus) << "the keyword box keeps the keys";
    EXPECT_GT(BluePixels(), 0);
    PressKey(VK_F3, focus);
    EXPECT_EQ(Form().HitIndex, 1);
    // Shift+F3 back to the first.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PressKey(VK_F3, focus);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Form().HitIndex, 0);
    EXPECT_NEAR(CentreX(), 35, 1e-9);
    // The keyword box never saw the keys.
    EXPECT_EQ(TextOf(combo), u"窓");

    // Its close box: the ring goes at once.
    SendMessageW(Hits().Window(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(Form().HitsOpen);
    EXPECT_EQ(BluePixels(), 0);
}

TEST_F(HitsHostTest, TheBasePointColumnShowsRealSizeAndIsWideEnoughForIt) {
    // A drawing at 1:100 far from the origin: the list shows the file's own numbers.
    std::ofstream(dir_ / "JWC_TEMP.TXT", std::ios::binary | std::ios::trunc)
        << "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n"
           "cn0 3 3 0 2\r\n"
           "ch -1234567.891 98765.4321 100 0 \"far away\r\n";
    ASSERT_NO_FATAL_FAILURE(Open());
    Search(u"far");
    SendMessageW(host_->Window(), WM_COMMAND, MAKEWPARAM(idMenuHits, 0), 0);
    Pump();
    ASSERT_EQ(Hits().RowCount(), 1);
    const std::u16string point = Hits().RowTexts(0)[2];
    EXPECT_EQ(point, u"-1234567.891, 98765.432");
    const std::wstring w(point.begin(), point.end());
    const int needed = static_cast<int>(
        SendMessageW(Hits().List(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(w.c_str())));
    const int column = static_cast<int>(SendMessageW(Hits().List(), LVM_GETCOLUMNWIDTH, 2, 0));
    EXPECT_GE(column, needed + 12) << "the column cuts the point short";
    // And the default window shows the whole column.
    RECT list{};
    GetClientRect(Hits().List(), &list);
    const int kind = static_cast<int>(SendMessageW(Hits().List(), LVM_GETCOLUMNWIDTH, 0, 0));
    const int text = static_cast<int>(SendMessageW(Hits().List(), LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_LE(kind + text + column, list.right);
}

TEST_F(HitsHostTest, TheReportListsTooltipAndContextMenu) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND tip = host_->ReportTip();
    ASSERT_NE(tip, nullptr);
    wchar_t text[128] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = host_->Window();
    ti.uId = reinterpret_cast<UINT_PTR>(C(idListBox1));
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(std::u16string(text, text + wcslen(text)), kHitsTipText);

    HMENU menu = TForm1Host::MakeReportMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(idMenuHits));
    wchar_t item[64] = {};
    GetMenuStringW(menu, 0, item, 64, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(item, item + wcslen(item)), kHitsMenuText);
    DestroyMenu(menu);

    // Choosing the item: the hits window opens, empty before any search.
    SendMessageW(host_->Window(), WM_COMMAND, MAKEWPARAM(idMenuHits, 0), 0);
    Pump();
    ASSERT_TRUE(Hits().Window() && IsWindowVisible(Hits().Window()));
    EXPECT_EQ(Hits().RowCount(), 0);
    EXPECT_EQ(TextOf(Hits().TitleLabel()), u"- / 0");
    // A search fills it while it is open.
    Search(u"ドア");
    ASSERT_EQ(Hits().RowCount(), 1);
    EXPECT_EQ(Hits().RowTexts(0), (Lines{u"文字", u"ドア", u"120, 60"}));

    // Its close box hides it; closing the main window afterwards is clean.
    SendMessageW(Hits().Window(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Hits().Window()));
    EXPECT_FALSE(Form().HitsOpen);
    SendMessageW(C(idButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !host_->IsOpen(); }));
    EXPECT_EQ(Hits().Window(), nullptr);
}

TEST_F(HitsHostTest, TheMainWindowDestroyedWithTheHitsWindowOpenKeepsItsRealPlace) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SendMessageW(host_->Window(), WM_COMMAND, MAKEWPARAM(idMenuHits, 0), 0);
    Pump();
    ASSERT_TRUE(Hits().Window() && IsWindowVisible(Hits().Window()));
    SetWindowPos(Hits().Window(), nullptr, 30, 40, 300, 350, SWP_NOZORDER | SWP_NOACTIVATE);
    // The owned window goes first, then the main window closes and saves.
    host_.reset();
    const platform::ReadResult r = platform::ReadTextFile((dir_ / "kevra-hits.dat").u16string());
    ASSERT_EQ(r.status, platform::ReadStatus::Ok);
    ASSERT_EQ(r.file.size(), 4u);
    EXPECT_EQ(r.file.line(0), u"30");
    EXPECT_EQ(r.file.line(1), u"40");
    EXPECT_EQ(r.file.line(2), u"300");
    EXPECT_EQ(r.file.line(3), u"350");
}

// Whether window `above` lies above window `below` in the Z order of the top-level windows.
bool Above(HWND above, HWND below) {
    for (HWND w = GetWindow(above, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == below) return true;
    return false;
}

TEST_F(HitsHostTest, BesideTheMaximisedWindowTheHitsWindowStaysAboveAndTheHitShowsBesideIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND main = host_->Window();
    ShowWindow(main, SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(IsZoomed(main));
    Search(u"窓");
    DoubleClick(C(idListBox1), 20, 10);
    HWND hits = Hits().Window();
    ASSERT_TRUE(hits && IsWindowVisible(hits));
    // No room beside the maximised window: against the work area's right edge, inside it.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &mi));
    RECT beside{};
    GetWindowRect(hits, &beside);
    EXPECT_EQ(beside.right, mi.rcWork.right);
    EXPECT_GE(beside.top, mi.rcWork.top);
    EXPECT_LE(beside.bottom, mi.rcWork.bottom);
    EXPECT_TRUE(Above(hits, main));

    // F3: the hit's ring lies wholly in the part of the view left of the hits window.
    PressKey(VK_F3, Hits().List());
    ASSERT_EQ(Form().HitIndex, 0);
    POINT origin{0, 0};
    ClientToScreen(C(idPaintBox1), &origin);
    int minX = INT_MAX, maxX = -1, rings = 0;
    for (int y = 0; y < host_->ViewBufferHeight(); ++y)
        for (int x = 0; x < host_->ViewBufferWidth(); ++x)
            if (host_->ViewPixel(x, y) == clBlue) {
                ++rings;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GT(rings, 0);
    EXPECT_LT(origin.x + maxX, beside.left) << "the ring lies under the hits window";
    // Centred in that part: as far from its left edge as from the hits window.
    const int mid = origin.x + (minX + maxX) / 2;
    EXPECT_NEAR(mid - origin.x, beside.left - mid, 4);

    // Clicking into the main window, or bringing it forward, leaves the tool window above it.
    PostMessageW(C(idPaintBox1), WM_LBUTTONDOWN, MK_LBUTTON, Lp(5, 5));
    PostMessageW(C(idPaintBox1), WM_LBUTTONUP, 0, Lp(5, 5));
    Pump();
    SetForegroundWindow(main);
    SetActiveWindow(main);
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump();
    EXPECT_TRUE(Above(hits, main));
    ShowWindow(main, SW_RESTORE);
    Pump();
    EXPECT_TRUE(Above(hits, main));
}

}  // namespace
}  // namespace kevra
