// The real main window in this process, driven by window messages through the host's message
// handling: start-up beside a drawing and a settings file, the layout, search and marks, keys and
// the wheel before the focused control, Enter in every place, mouse drags, the splitter, paint,
// and the two ways of closing.
//
// Fixture: tests/fixtures/win32/host.JWC_TEMP.TXT (CP932, as the CAD program writes it): a
// 200 × 100 frame of four lines and three texts, "窓の外" and "窓口" (hit by the keyword "窓")
// and "ドア".
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_layout.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/gdi_canvas.h"
#include "window_test_support.h"

namespace kevra {
namespace {

using testing::TextOf;

using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

const Lines kReportWith2 = {u"Report:", u"該当文字要素数　　：2", u"該当寸法図形要素数：0"};

// A point of the screen 3 pixels inside the top left corner of a control of the main window.
POINT ScreenCorner(HWND main, TForm1ControlId id) {
    struct Find {
        int id;
        HWND found;
    } find{id, nullptr};
    EnumChildWindows(
        main,
        [](HWND child, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Find*>(data);
            if (GetDlgCtrlID(child) != f->id) return TRUE;
            f->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    RECT r{};
    GetWindowRect(find.found, &r);
    return {r.left + 3, r.top + 3};
}

// The visible windows inside a window that still wait for their paint, but for one.
std::vector<HWND> WaitingForPaint(HWND top, HWND except) {
    struct Walk {
        HWND except;
        std::vector<HWND> waiting;
    } walk{except, {}};
    if (GetUpdateRect(top, nullptr, FALSE)) walk.waiting.push_back(top);
    EnumChildWindows(
        top,
        [](HWND child, LPARAM data) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(data);
            if (child != w->except && IsWindowVisible(child) &&
                GetUpdateRect(child, nullptr, FALSE))
                w->waiting.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.waiting;
}

using win32::U;
using win32::W;

// A child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Mouse coordinates of a message: two signed 16-bit values.
LPARAM Lp(int x, int y) {
    return static_cast<LPARAM>(
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

RECT Rc(LONG l, LONG t, LONG r, LONG b) {
    return RECT{l, t, r, b};
}
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_host_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(fs::path(KEVRA_FIXTURES) / "win32" / "host.JWC_TEMP.TXT",
                      dir_ / "JWC_TEMP.TXT");
    }

    void TearDown() override {
        host_.reset();
        platform::SetEscapeProbeForTesting(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path DatPath() const { return dir_ / "kevra.dat"; }

    // The settings file as the program writes it: UTF-8 with a mark, CR LF.
    void WriteDat(const std::vector<std::string>& lines) {
        std::string bytes = "\xEF\xBB\xBF";
        for (const auto& l : lines) bytes += l + "\r\n";
        std::ofstream(DatPath(), std::ios::binary) << bytes;
    }
    Lines ReadDat() const {
        const platform::ReadResult r = platform::ReadTextFile(DatPath().u16string());
        Lines out;
        for (std::size_t i = 0; i < r.file.size(); ++i) out.emplace_back(r.file.line(i));
        return out;
    }

    // Creates and shows the window for a program in the test folder and waits for its first
    // picture of the view.
    void Open() {
        host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                                 SW_SHOWNORMAL);
        ASSERT_TRUE(host_) << "the main window could not be made (is there an X display?)";
        ASSERT_TRUE(PumpUntil([&] { return Form().RepBmp != nullptr; }))
            << "the view was never painted";
    }

    // Handles the messages of this thread until cond holds; false after 10 s without it.
    bool PumpUntil(const std::function<bool()>& cond) {
        return testing::PumpUntil(host_.get(), cond);
    }
    // Handles every message already queued (the effects of messages posted before).
    void Pump() {
        if (host_) host_->PumpPending();
    }
    // Posts a key press to the focused control as the keyboard would, and handles it.
    void PressKey(UINT vk, HWND target = nullptr) {
        if (!target) target = GetFocus();
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
        Pump();
    }
    // Puts the mouse cursor on a point of the screen.
    void CursorAt(POINT p) {
        SetCursorPos(p.x, p.y);
        POINT now{};
        GetCursorPos(&now);
        ASSERT_TRUE(now.x == p.x && now.y == p.y) << "the cursor did not move";
    }
    POINT ScreenPoint(TForm1ControlId id, int x, int y) {
        POINT p{x, y};
        ClientToScreen(C(id), &p);
        return p;
    }
    POINT ViewCentreOnScreen() {
        RECT r{};
        GetClientRect(C(idPaintBox1), &r);
        return ScreenPoint(idPaintBox1, r.right / 2, r.bottom / 2);
    }

    TForm1& Form() { return host_->Form(); }
    HWND C(TForm1ControlId id) { return host_->Control(id); }
    HWND Win() { return host_->Window(); }
    bool Open_() const { return host_ && host_->IsOpen(); }

    void SetKeyword(std::u16string_view text) { SetWindowTextW(C(idComboBox1), W(text).c_str()); }
    Lines Report() { return testing::ListBoxLines(C(idListBox1)); }
    Lines History() {
        Lines out;
        HWND combo = C(idComboBox1);
        const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            wchar_t buf[256] = {};
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
            out.push_back(U(buf));
        }
        return out;
    }
    bool Checked(TForm1ControlId id) {
        return SendMessageW(C(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool FocusIn(TForm1ControlId id) {
        HWND f = GetFocus();
        return f && (f == C(id) || IsChild(C(id), f));
    }
    int ViewPixelsOf(TColor color) {
        int n = 0;
        for (int y = 0; y < host_->ViewBufferHeight(); ++y)
            for (int x = 0; x < host_->ViewBufferWidth(); ++x)
                if (host_->ViewPixel(x, y) == color) ++n;
        return n;
    }
    // The pixels of the backing copy of the last redraw, 0x00BBGGRR, row by row.
    std::vector<TColor> BackingPixels() {
        const auto* bmp = dynamic_cast<const GdiCanvasBitmap*>(Form().RepBmp.get());
        if (!bmp) return {};
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = bmp->Width();
        bi.bmiHeader.biHeight = -bmp->Height();
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> px(static_cast<size_t>(bmp->Width()) * bmp->Height());
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, bmp->Handle(), 0, bmp->Height(), px.data(), &bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        std::vector<TColor> out;
        for (uint32_t p : px) out.push_back(DibPixelToColor(p));
        return out;
    }
    std::vector<TColor> ViewPixels() {
        std::vector<TColor> out;
        for (int y = 0; y < host_->ViewBufferHeight(); ++y)
            for (int x = 0; x < host_->ViewBufferWidth(); ++x)
                out.push_back(host_->ViewPixel(x, y));
        return out;
    }
    static double Centre(double a, double b) { return (a + b) / 2; }

    fs::path dir_;
    std::unique_ptr<TForm1Host> host_;
};

// --- Layout ---------------------------------------------------------------------------------

TEST(Form1LayoutTest, PanelsFollowTheirAlignment) {
    struct Case {
        const char* what;
        int w, h, p4h;
        RECT panel2, paintBox, panel3, labelM, labelN, panel4, splitter, memo, listBox;
        int shown;
    };
    const Case cases[] = {
        {"design size", 613, 414, 300, Rc(0, 373, 613, 414), Rc(0, 0, 417, 360),
         Rc(417, 0, 613, 360), Rc(0, 360, 613, 373), Rc(0, 347, 196, 360), Rc(0, 0, 196, 300),
         Rc(0, 300, 196, 303), Rc(0, 303, 196, 347), Rc(0, 120, 196, 300), 300},
        // The search area gives way in a low window so that the splitter stays reachable.
        {"too low for the search area", 613, 300, 300, Rc(0, 259, 613, 300), Rc(0, 0, 417, 246),
         Rc(417, 0, 613, 246), Rc(0, 246, 613, 259), Rc(0, 233, 196, 246), Rc(0, 0, 196, 230),
         Rc(0, 230, 196, 233), Rc(0, 233, 196, 233), Rc(0, 120, 196, 230), 230},
        // Narrower than the side panel: the view has no width, nothing is negative.
        {"narrow and flat", 100, 30, 50, Rc(0, -11, 100, 30), Rc(0, 0, 0, 0), Rc(-96, 0, 100, 0),
         Rc(0, -13, 100, 0), Rc(0, -13, 196, 0), Rc(0, 0, 196, 0), Rc(0, 0, 196, 3),
         Rc(0, 3, 196, 3), Rc(0, 120, 196, 120), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TForm1Layout l = ComputeForm1Layout(c.w, c.h, c.p4h);
        EXPECT_TRUE(SameRect(l.Panel2, c.panel2)) << Show(l.Panel2);
        EXPECT_TRUE(SameRect(l.PaintBox1, c.paintBox)) << Show(l.PaintBox1);
        EXPECT_TRUE(SameRect(l.Panel3, c.panel3)) << Show(l.Panel3);
        EXPECT_TRUE(SameRect(l.LabelM, c.labelM)) << Show(l.LabelM);
        EXPECT_TRUE(SameRect(l.LabelN, c.labelN)) << Show(l.LabelN);
        EXPECT_TRUE(SameRect(l.Panel4, c.panel4)) << Show(l.Panel4);
        EXPECT_TRUE(SameRect(l.Splitter1, c.splitter)) << Show(l.Splitter1);
        EXPECT_TRUE(SameRect(l.Memo1, c.memo)) << Show(l.Memo1);
        EXPECT_TRUE(SameRect(l.ListBox1, c.listBox)) << Show(l.ListBox1);
        EXPECT_EQ(l.Panel4Shown, c.shown);
    }
}

// --- Start-up -------------------------------------------------------------------------------

TEST_F(HostTest, StartsBesideTheDrawingWithTheStoredSettings) {
    WriteDat({"60", "70", "520", "470", "250", "0", "10", "0", "窓", "窓", "ドア"});
    ASSERT_NO_FATAL_FAILURE(Open());

    EXPECT_EQ(TextOf(Win()), u"Kevra－文字探し");
    RECT wr{};
    GetWindowRect(Win(), &wr);
    EXPECT_TRUE(SameRect(wr, Rc(60, 70, 580, 540))) << Show(wr);
    EXPECT_EQ(RectInParent(C(idPanel4)).bottom, 250);
    EXPECT_EQ(TextOf(C(idComboBox1)), u"窓");
    EXPECT_EQ(History(), (Lines{u"窓", u"ドア"}));
    EXPECT_FALSE(Checked(idCheckBoxA));
    EXPECT_FALSE(Checked(idCheckBoxB));
    EXPECT_TRUE(Report().empty());
    // The keyword box has the keys at once.
    EXPECT_TRUE(FocusIn(idComboBox1));

    // The view: the drawing fitted into the paint box, drawn on white with its lines.
    RECT pb{};
    GetClientRect(C(idPaintBox1), &pb);
    EXPECT_EQ(Form().View.ViewWidth, pb.right);
    EXPECT_EQ(Form().View.ViewHeight, pb.bottom);
    EXPECT_NEAR(Centre(Form().View.ViewX1, Form().View.ViewX2), 100, 1e-9);
    EXPECT_NEAR(Centre(Form().View.ViewY1, Form().View.ViewY2), 50, 1e-9);
    EXPECT_NEAR(Form().View.ViewScale, std::min(pb.right / 200.0, pb.bottom / 100.0) * 0.9, 1e-9);
    EXPECT_EQ(host_->ViewPixel(pb.right / 2, pb.bottom / 2), clWhite);
    int drawn = 0;  // neither background nor the view's blue frame: the drawing
    for (TColor c : ViewPixels()) drawn += c != clWhite && c != clBlue;
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(ViewPixels(), BackingPixels());
}

TEST_F(HostTest, PanelsAndControlsAreOnTheScreenBeforeTheFirstDrawingPass) {
    // The first poll of Escape (in the redraw, before the drawing pass) looks at the window and
    // at the screen: every visible window but the view has had its paint, and the screen shows
    // it, the view meanwhile in the panel colour. (A large drawing takes seconds to draw.)
    const TForm1ControlId kShown[] = {idButton1, idCheckBoxA, idCheckBoxB, idComboBox1,
                                      idLabel1,  idButton3,   idListBox1,  idMemo1};
    bool polled = false;
    std::vector<HWND> waiting;
    int windows = 0;
    std::vector<COLORREF> early;
    COLORREF view = CLR_INVALID;
    platform::SetEscapeProbeForTesting([&] {
        if (polled) return false;
        polled = true;
        HWND main = FindWindowW(L"KevraForm1", nullptr);
        HWND pb = FindWindowExW(GetDlgItem(main, idPanel1), nullptr, L"KevraPaintBox", nullptr);
        EnumChildWindows(
            main, [](HWND, LPARAM n) -> BOOL { return ++*reinterpret_cast<int*>(n), TRUE; },
            reinterpret_cast<LPARAM>(&windows));
        waiting = WaitingForPaint(main, pb);
        HDC screen = GetDC(nullptr);
        for (TForm1ControlId id : kShown) {
            const POINT p = ScreenCorner(main, id);
            early.push_back(GetPixel(screen, p.x, p.y));
        }
        RECT r{};
        GetWindowRect(pb, &r);
        view = GetPixel(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ReleaseDC(nullptr, screen);
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(polled);
    EXPECT_GT(windows, 15);
    EXPECT_TRUE(waiting.empty()) << waiting.size() << " windows were not painted yet";
    // What the screen showed then is what it shows now that everything is drawn.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
    HDC screen = GetDC(nullptr);
    for (std::size_t i = 0; i < std::size(kShown); ++i) {
        const POINT p = ScreenCorner(Win(), kShown[i]);
        EXPECT_EQ(early[i], GetPixel(screen, p.x, p.y)) << "control " << kShown[i];
    }
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(view, static_cast<COLORREF>(form1::kFormColor));
}

TEST_F(HostTest, WithoutAnExchangeFileTheReportListSaysSo) {
    fs::remove(dir_ / "JWC_TEMP.TXT");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Report(), Lines{u"JWC_TEMP.TXT がありません"});
    // The first search takes its place.
    SetKeyword(u"窓");
    SendMessageW(C(idButton3), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Report(), (Lines{u"Report:", u"該当文字要素数　　：0", u"該当寸法図形要素数：0"}));
}

TEST_F(HostTest, AnExchangeFileThatCannotBeReadIsSaidToBeSo) {
    // Held open by another program that shares it with nobody.
    HANDLE held = CreateFileW((dir_ / "JWC_TEMP.TXT").wstring().c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Open();
    CloseHandle(held);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Report(), Lines{u"JWC_TEMP.TXT を読めません"});
}

TEST_F(HostTest, AnExchangeFileWithoutEntitiesIsSaidToBeEmpty) {
    std::ofstream(dir_ / "JWC_TEMP.TXT", std::ios::binary | std::ios::trunc) << "hq\r\nlg0\r\n";
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Report(), Lines{u"JWC_TEMP.TXT に図形がありません"});
}

TEST_F(HostTest, ControlsSitWhereDesigned) {
    ASSERT_NO_FATAL_FAILURE(Open());
    using namespace form1;
    EXPECT_TRUE(SameRect(RectInParent(C(idButton1)), Rc(4, 4, 89, 39)));
    EXPECT_TRUE(SameRect(RectInParent(C(idButton2)), Rc(100, 4, 230, 39)));
    EXPECT_TRUE(SameRect(RectInParent(C(idButton3)), Rc(120, 74, 185, 113)));
    const RECT combo = RectInParent(C(idComboBox1));
    EXPECT_EQ(combo.left, 8);
    EXPECT_EQ(combo.top, 44);
    EXPECT_EQ(combo.right - combo.left, 176);
    EXPECT_EQ(RectInParent(C(idCheckBoxA)).top, 74);
    EXPECT_EQ(RectInParent(C(idCheckBoxB)).top, 96);
    EXPECT_LE(RectInParent(C(idCheckBoxB)).right, 120) << "clear of the search button";
    EXPECT_EQ(RectInParent(C(idLabel1)).top, 8);
    EXPECT_EQ(RectInParent(C(idLabel2)).top, 24);

    RECT client{};
    GetClientRect(Win(), &client);
    const TForm1Layout l = ComputeForm1Layout(client.right, client.bottom, 300);
    EXPECT_TRUE(SameRect(RectInParent(C(idPanel2)), l.Panel2));
    EXPECT_TRUE(SameRect(RectInParent(C(idPanel3)), l.Panel3));
    EXPECT_TRUE(SameRect(RectInParent(C(idPaintBox1)), l.PaintBox1));
    EXPECT_TRUE(SameRect(RectInParent(C(idMemo1)), l.Memo1));
    EXPECT_TRUE(SameRect(RectInParent(C(idListBox1)), l.ListBox1));

    EXPECT_EQ(TextOf(C(idButton1)), kCloseText);
    EXPECT_EQ(TextOf(C(idButton2)), kCancelText);
    EXPECT_EQ(TextOf(C(idButton3)), kSearchText);
    EXPECT_EQ(TextOf(C(idCheckBoxA)), kExactText);
    EXPECT_EQ(TextOf(C(idCheckBoxB)), kMarkText);
    EXPECT_EQ(TextOf(C(idLabel1)), kLabel1Text);
    EXPECT_EQ(TextOf(C(idLabel2)), kLabel2Text);
    EXPECT_FALSE(IsWindowVisible(C(idButton2)));
    EXPECT_TRUE(IsWindowVisible(C(idButton1)));

    // The help text, line by line.
    HWND memo = C(idMemo1);
    ASSERT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(kHelpLines.size()));
    for (size_t i = 0; i < kHelpLines.size(); ++i) {
        wchar_t buf[128] = {};
        buf[0] = 127;
        const LRESULT n = SendMessageW(memo, EM_GETLINE, i, reinterpret_cast<LPARAM>(buf));
        EXPECT_EQ(U(std::wstring_view(buf, static_cast<size_t>(n))), kHelpLines[i]) << i;
    }
    const LONG memoStyle = GetWindowLongW(memo, GWL_STYLE);
    EXPECT_TRUE(memoStyle & ES_READONLY);
    EXPECT_FALSE(memoStyle & WS_TABSTOP);
    EXPECT_TRUE((memoStyle & WS_HSCROLL) && (memoStyle & WS_VSCROLL));

    // The window font, Tahoma with a 13-pixel cell.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(C(idButton3), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    ASSERT_TRUE(GetObjectW(font, sizeof(lf), &lf));
    EXPECT_EQ(U(lf.lfFaceName), u"Tahoma");
    EXPECT_EQ(lf.lfHeight, 13);
}

TEST_F(HostTest, PanelsAndMemoHaveTheirColours) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The background a panel paints, and the colour it gives the controls on it.
    auto painted = [](HWND panel) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 4);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bmp);
        SendMessageW(panel, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        const COLORREF c = GetPixel(dc, 1, 1);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        return static_cast<TColor>(c);
    };
    auto brushFor = [](HWND panel, HWND child) {
        HDC dc = GetDC(child);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(panel, WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(child)));
        ReleaseDC(child, dc);
        LOGBRUSH lb{};
        GetObjectW(brush, sizeof(lb), &lb);
        return static_cast<TColor>(lb.lbColor);
    };
    EXPECT_EQ(painted(C(idPanel1)), form1::kFormColor);
    EXPECT_EQ(painted(C(idPanel2)), 0xC0DCC0u);
    EXPECT_EQ(painted(C(idPanel3)), 0xC0DCC0u);
    EXPECT_EQ(painted(C(idPanel5)), clWhite);
    EXPECT_EQ(brushFor(C(idPanel5), C(idCheckBoxA)), clWhite);
    EXPECT_EQ(brushFor(C(idPanel1), C(idLabelM)), 0xC0DCC0u);
    EXPECT_EQ(brushFor(C(idPanel3), C(idMemo1)), 0xF4EBBBu);
}

// --- Search and marks -------------------------------------------------------------------------

TEST_F(HostTest, SearchButtonAndMarkBoxSearch) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "0", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    SetKeyword(u"窓");
    SendMessageW(C(idButton3), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Report(), kReportWith2);
    EXPECT_EQ(History(), Lines{u"窓"});
    EXPECT_EQ(TextOf(C(idComboBox1)), u"窓");
    const int red = ViewPixelsOf(clRed);  // the origin mark

    // Ticking the marks searches again and rings both hits in red.
    SendMessageW(C(idCheckBoxB), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(Checked(idCheckBoxB));
    EXPECT_EQ(Report(), kReportWith2);
    EXPECT_GT(ViewPixelsOf(clRed), red + 40);
    EXPECT_EQ(ViewPixels(), BackingPixels());

    // Exact match: "窓" is no whole text; unticking the marks removes the rings.
    SendMessageW(C(idCheckBoxA), BM_CLICK, 0, 0);
    SendMessageW(C(idCheckBoxB), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Report()[1], u"該当文字要素数　　：0");
    EXPECT_EQ(ViewPixelsOf(clRed), red);
    EXPECT_TRUE(Open_());
}

TEST_F(HostTest, ASearchStoppedWithEscapeSaysSo) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "0", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    // Escape comes down at the poll after the first text ("窓の外", a hit) and is let go.
    bool armed = true;
    TForm1* form = &Form();
    platform::SetEscapeProbeForTesting([&armed, form] {
        if (!armed || form->JG->b_out1 != 1) return false;
        armed = false;
        return true;
    });
    SetKeyword(u"窓");
    SendMessageW(C(idButton3), BM_CLICK, 0, 0);
    Pump();
    ASSERT_FALSE(armed);
    EXPECT_EQ(Report(), (Lines{u"Report:", u"該当文字要素数　　：1", u"該当寸法図形要素数：0",
                               u"（中断：途中までの件数）"}));
    // Searched again to its end: the three lines.
    SendMessageW(C(idButton3), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Report(), kReportWith2);
}

// --- Keys before the focused control, and the wheel -------------------------------------------

TEST_F(HostTest, PageKeysZoomTheViewBeforeTheKeywordBoxSeesThem) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "1", "窓", "窓口", "ドア"});
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(FocusIn(idComboBox1));
    CursorAt(ViewCentreOnScreen());
    const double scale = Form().View.ViewScale, cx = Centre(Form().View.ViewX1, Form().View.ViewX2),
                 cy = Centre(Form().View.ViewY1, Form().View.ViewY2);

    PressKey(VK_PRIOR);
    EXPECT_NEAR(Form().View.ViewScale, scale * 1.5, 1e-9);
    PressKey(VK_NEXT);
    EXPECT_NEAR(Form().View.ViewScale, scale, 1e-9);
    EXPECT_NEAR(Centre(Form().View.ViewX1, Form().View.ViewX2), cx, 1e-6);
    EXPECT_NEAR(Centre(Form().View.ViewY1, Form().View.ViewY2), cy, 1e-6);
    // The keyword box never saw them: Page Down there would have taken a history entry.
    EXPECT_EQ(TextOf(C(idComboBox1)), u"窓");
    EXPECT_EQ(ViewPixels(), BackingPixels()) << "the new picture is on the view";

    // Over the side panel the key goes to the keyword box instead.
    CursorAt(ScreenPoint(idPanel3, 100, 200));
    PressKey(VK_PRIOR);
    EXPECT_NEAR(Form().View.ViewScale, scale, 1e-9);
}

TEST_F(HostTest, WheelZoomsAboutTheMouseOnlyOverTheView) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const POINT centre = ViewCentreOnScreen();
    CursorAt(centre);
    const double scale = Form().View.ViewScale;
    auto wheel = [&](int delta, POINT at) {
        PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                     Lp(at.x, at.y));
        Pump();
    };
    wheel(-WHEEL_DELTA, centre);  // towards the user: zoom in
    EXPECT_NEAR(Form().View.ViewScale, scale * 1.5, 1e-9);
    wheel(WHEEL_DELTA, centre);
    EXPECT_NEAR(Form().View.ViewScale, scale, 1e-9);
    // Half notches add up to one.
    wheel(-WHEEL_DELTA / 2, centre);
    EXPECT_NEAR(Form().View.ViewScale, scale, 1e-9);
    wheel(-WHEEL_DELTA / 2, centre);
    EXPECT_NEAR(Form().View.ViewScale, scale * 1.5, 1e-9);
    // The view point under a corner stays there.
    const POINT corner = ScreenPoint(idPaintBox1, 10, 10);
    const double wx = 10 / Form().View.ViewScale + Form().View.ViewX1,
                 wy = Form().View.ViewY2 - 10 / Form().View.ViewScale;
    wheel(-WHEEL_DELTA, corner);
    EXPECT_NEAR(10 / Form().View.ViewScale + Form().View.ViewX1, wx, 1e-9);
    EXPECT_NEAR(Form().View.ViewY2 - 10 / Form().View.ViewScale, wy, 1e-9);
    // Over the side panel nothing zooms.
    const double before = Form().View.ViewScale;
    wheel(-WHEEL_DELTA, ScreenPoint(idPanel3, 50, 50));
    EXPECT_NEAR(Form().View.ViewScale, before, 1e-9);
}

// --- Enter ----------------------------------------------------------------------------------

TEST_F(HostTest, EnterInTheKeywordBoxSearchesAndKeepsTheWindow) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "0", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    SetKeyword(u"窓");
    ASSERT_TRUE(FocusIn(idComboBox1));
    PressKey(VK_RETURN);
    EXPECT_EQ(Report(), kReportWith2);
    Pump();
    EXPECT_TRUE(Open_());
    EXPECT_EQ(ReadDat()[8], u"") << "nothing saved yet";
}

TEST_F(HostTest, EnterInTheOpenHistoryPicksTheEntrySearchesAndTheCloseSavesIt) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "0", "typed", "ドア", "窓", "old"});
    ASSERT_NO_FATAL_FAILURE(Open());
    // The mouse away from the view, whose arrow keys would move the drawing instead.
    ASSERT_NO_FATAL_FAILURE(CursorAt(ScreenCorner(Win(), idButton1)));
    SetFocus(C(idComboBox1));
    SendMessageW(C(idComboBox1), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessageW(C(idComboBox1), CB_GETDROPPEDSTATE, 0, 0));
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    ASSERT_EQ(SendMessageW(C(idComboBox1), CB_GETCURSEL, 0, 0), 1) << "the arrow moved down";
    PressKey(VK_RETURN);
    Pump();
    ASSERT_TRUE(Open_()) << "Enter ended the program";
    EXPECT_FALSE(SendMessageW(C(idComboBox1), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(TextOf(C(idComboBox1)), u"窓");
    EXPECT_EQ(Report(), kReportWith2);
    EXPECT_EQ(History(), (Lines{u"窓", u"ドア", u"old"}));
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(Open_());
    const Lines dat = ReadDat();
    ASSERT_EQ(dat.size(), 12u);
    EXPECT_EQ(dat[8], u"窓");
    EXPECT_EQ(Lines(dat.begin() + 9, dat.end()), (Lines{u"窓", u"ドア", u"old"}));
}

TEST_F(HostTest, EnterElsewherePressesTheDefaultOrTheFocusedButton) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "0", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    SetKeyword(u"窓");
    // On the search button Enter presses that button.
    SetFocus(C(idButton3));
    PressKey(VK_RETURN);
    EXPECT_EQ(Report(), kReportWith2);
    Pump();
    ASSERT_TRUE(Open_());
    // On a check box (not a push button) it presses the default button: close and save.
    SetFocus(C(idCheckBoxA));
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !Open_(); }));
    const Lines dat = ReadDat();
    ASSERT_GE(dat.size(), 10u);
    EXPECT_EQ(dat[8], u"窓");
    EXPECT_EQ(dat[9], u"窓");
}

// --- Keyboard among the controls ------------------------------------------------------------

TEST_F(HostTest, TabWalksTheControlsInOrder) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SetFocus(C(idComboBox1));
    const TForm1ControlId order[] = {idCheckBoxA, idCheckBoxB, idButton3,
                                     idListBox1,  idButton1,   idComboBox1};
    for (TForm1ControlId id : order) {
        PressKey(VK_TAB);
        EXPECT_TRUE(FocusIn(id)) << "expected control " << id;
    }
}

TEST_F(HostTest, TheHiddenCancelButtonHasNoShortcut) {
    WriteDat({"50", "50", "480", "480", "300", "0", "10", "1", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_SYSKEYDOWN, 'N', 0x20000001);
    PostMessageW(focus, WM_SYSCHAR, 'n', 0x20000001);
    PostMessageW(focus, WM_SYSKEYUP, 'N', 0xE0000001);
    Pump();
    Pump();
    EXPECT_TRUE(Open_());
    // While Alt+X, the close button's, closes and saves.
    PostMessageW(focus, WM_SYSKEYDOWN, 'X', 0x20000001);
    PostMessageW(focus, WM_SYSCHAR, 'x', 0x20000001);
    PostMessageW(focus, WM_SYSKEYUP, 'X', 0xE0000001);
    ASSERT_TRUE(PumpUntil([&] { return !Open_(); }));
    EXPECT_EQ(ReadDat().size(), 9u);
}

// --- Mouse on the view, the splitter, paint -------------------------------------------------

TEST_F(HostTest, MiddleDragPansAndHoldsTheMouse) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND pb = C(idPaintBox1);
    const double x1 = Form().View.ViewX1, y1 = Form().View.ViewY1, scale = Form().View.ViewScale;
    PostMessageW(pb, WM_MBUTTONDOWN, MK_MBUTTON, Lp(100, 100));
    Pump();
    EXPECT_EQ(GetCapture(), pb);
    PostMessageW(pb, WM_MOUSEMOVE, MK_MBUTTON, Lp(150, 120));
    Pump();
    // The snapshot follows the mouse: the view's top left now shows the background.
    EXPECT_TRUE(Form().WrkBmpFlag);
    PostMessageW(pb, WM_MBUTTONUP, 0, Lp(150, 120));
    Pump();
    EXPECT_NE(GetCapture(), pb);
    EXPECT_NEAR(Form().View.ViewX1, x1 - 50 / scale, 1e-9);
    EXPECT_NEAR(Form().View.ViewY1, y1 + 20 / scale, 1e-9);
    EXPECT_EQ(ViewPixels(), BackingPixels());
}

TEST_F(HostTest, BothButtonDragZoomsToTheBox) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND pb = C(idPaintBox1);
    const double scale = Form().View.ViewScale;
    PostMessageW(pb, WM_LBUTTONDOWN, MK_LBUTTON, Lp(40, 40));
    PostMessageW(pb, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, Lp(40, 40));
    PostMessageW(pb, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Lp(80, 60));
    Pump();
    EXPECT_TRUE(Form().DrawRB1) << "the rubber band is up";
    PostMessageW(pb, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, Lp(120, 80));
    PostMessageW(pb, WM_RBUTTONUP, MK_LBUTTON, Lp(120, 80));
    PostMessageW(pb, WM_LBUTTONUP, 0, Lp(120, 80));
    Pump();
    RECT r{};
    GetClientRect(pb, &r);
    EXPECT_NEAR(Form().View.ViewScale, scale * std::min(r.right / 80.0, r.bottom / 40.0), 1e-6);
    EXPECT_NE(GetCapture(), pb);
}

TEST_F(HostTest, LeftClickFramesThePointAndAPaintRemovesTheFrame) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND pb = C(idPaintBox1);
    // The frame's lower left corner (0, 0) in view pixels.
    const int px = static_cast<int>((0 - Form().View.ViewX1) * Form().View.ViewScale + 0.5);
    const int py = static_cast<int>(Form().View.ViewHeight -
                                    (0 - Form().View.ViewY1) * Form().View.ViewScale + 0.5);
    const int blackBefore = ViewPixelsOf(clBlack);
    PostMessageW(pb, WM_LBUTTONDOWN, MK_LBUTTON, Lp(px + 2, py - 2));
    PostMessageW(pb, WM_LBUTTONUP, 0, Lp(px + 2, py - 2));
    Pump();
    EXPECT_GT(ViewPixelsOf(clBlack), blackBefore + 20) << "a square around the end point";
    // The platform's paint puts back the copy of the last redraw.
    InvalidateRect(pb, nullptr, FALSE);
    UpdateWindow(pb);
    EXPECT_EQ(ViewPixels(), BackingPixels());
}

TEST_F(HostTest, SplitterSetsTheSearchAreaHeightThatIsSaved) {
    ASSERT_NO_FATAL_FAILURE(Open());
    HWND sp = C(idSplitter1);
    ASSERT_EQ(RectInParent(sp).top, 300);
    PostMessageW(sp, WM_LBUTTONDOWN, MK_LBUTTON, Lp(50, 1));
    PostMessageW(sp, WM_MOUSEMOVE, MK_LBUTTON, Lp(50, 1 - 60));
    PostMessageW(sp, WM_LBUTTONUP, 0, Lp(50, 1 - 60));
    Pump();
    EXPECT_EQ(RectInParent(C(idPanel4)).bottom, 240);
    EXPECT_EQ(RectInParent(sp).top, 240);
    EXPECT_EQ(RectInParent(C(idMemo1)).top, 243);
    // It never leaves less than 30 pixels to the search area.
    PostMessageW(sp, WM_LBUTTONDOWN, MK_LBUTTON, Lp(50, 1));
    PostMessageW(sp, WM_MOUSEMOVE, MK_LBUTTON, Lp(50, -1000));
    PostMessageW(sp, WM_LBUTTONUP, 0, Lp(50, -1000));
    Pump();
    EXPECT_EQ(RectInParent(C(idPanel4)).bottom, 30);
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(Open_());
    EXPECT_EQ(ReadDat()[4], u"30");
}

TEST_F(HostTest, ResizeKeepsTheViewCentreAndScale) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const double scale = Form().View.ViewScale, cx = Centre(Form().View.ViewX1, Form().View.ViewX2),
                 cy = Centre(Form().View.ViewY1, Form().View.ViewY2);
    RECT wr{};
    GetWindowRect(Win(), &wr);
    SetWindowPos(Win(), nullptr, 0, 0, wr.right - wr.left + 100, wr.bottom - wr.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    RECT pb{};
    GetClientRect(C(idPaintBox1), &pb);
    EXPECT_EQ(Form().View.ViewWidth, pb.right);
    EXPECT_EQ(Form().View.ViewHeight, pb.bottom);
    EXPECT_NEAR(Form().View.ViewScale, scale, 1e-12);
    EXPECT_NEAR(Centre(Form().View.ViewX1, Form().View.ViewX2), cx, 1e-9);
    EXPECT_NEAR(Centre(Form().View.ViewY1, Form().View.ViewY2), cy, 1e-9);
    EXPECT_EQ(RectInParent(C(idPanel3)).right - RectInParent(C(idPanel3)).left, 196);
}

// --- Closing --------------------------------------------------------------------------------

TEST_F(HostTest, CloseBoxSavesTheSettings) {
    ASSERT_NO_FATAL_FAILURE(Open());  // no settings file: the defaults
    RECT wr{};
    GetWindowRect(Win(), &wr);
    EXPECT_TRUE(SameRect(wr, Rc(50, 50, 530, 530))) << Show(wr);
    EXPECT_TRUE(Checked(idCheckBoxA));
    SetKeyword(u"typed only");
    SendMessageW(C(idCheckBoxA), BM_CLICK, 0, 0);
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Open_());
    EXPECT_EQ(ReadDat(),
              (Lines{u"50", u"50", u"480", u"480", u"300", u"0", u"10", u"0", u"typed only"}));
}

TEST_F(HostTest, ClosingMinimisedOrMaximisedKeepsThePlaceItIsRestoredTo) {
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
        SCOPED_TRACE(show == SW_MINIMIZE ? "minimised" : "maximised");
        WriteDat({"60", "70", "520", "470", "250", "0", "10", "1", ""});
        ASSERT_NO_FATAL_FAILURE(Open());
        ShowWindow(Win(), show);
        Pump();
        ASSERT_TRUE(show == SW_MINIMIZE ? IsIconic(Win()) : IsZoomed(Win()));
        RECT now{};
        GetWindowRect(Win(), &now);
        ASSERT_FALSE(SameRect(now, Rc(60, 70, 580, 540)))
            << "the window did not move: " << Show(now);
        SendMessageW(Win(), WM_CLOSE, 0, 0);
        ASSERT_FALSE(Open_());
        const Lines dat = ReadDat();
        ASSERT_GE(dat.size(), 4u);
        EXPECT_EQ(Lines(dat.begin(), dat.begin() + 4), (Lines{u"60", u"70", u"520", u"470"}));
        // The next start: maximised again when it was, with the old place and size to restore
        // to; a minimised window comes back restored.
        host_.reset();
        ASSERT_NO_FATAL_FAILURE(Open());
        EXPECT_EQ(IsZoomed(Win()) != 0, show == SW_MAXIMIZE);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        ASSERT_TRUE(GetWindowPlacement(Win(), &wp));
        EXPECT_TRUE(SameRect(wp.rcNormalPosition, Rc(60, 70, 580, 540)))
            << Show(wp.rcNormalPosition);
        ShowWindow(Win(), SW_RESTORE);
        Pump();
        RECT wr{};
        GetWindowRect(Win(), &wr);
        EXPECT_TRUE(SameRect(wr, Rc(60, 70, 580, 540))) << Show(wr);
        SendMessageW(Win(), WM_CLOSE, 0, 0);
        ASSERT_FALSE(Open_());
        EXPECT_EQ(ReadDat().size(), 9u);
        host_.reset();
    }
}

TEST_F(HostTest, TheEndOfTheSessionSavesThePlaceAsAClose) {
    WriteDat({"60", "70", "520", "470", "250", "0", "10", "1", ""});
    ASSERT_NO_FATAL_FAILURE(Open());
    ShowWindow(Win(), SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(Win()));
    SetKeyword(u"session");
    EXPECT_TRUE(SendMessageW(Win(), WM_QUERYENDSESSION, 0, 0));
    SendMessageW(Win(), WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(host_->FormClosed());
    const Lines dat = ReadDat();
    ASSERT_GE(dat.size(), 9u);
    EXPECT_EQ(Lines(dat.begin(), dat.begin() + 4), (Lines{u"60", u"70", u"520", u"470"}));
    EXPECT_EQ(dat[8], u"session");
}

TEST_F(HostTest, CloseButtonSavesOnceAndTheDestructorAddsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SendMessageW(C(idButton1), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !Open_(); }));
    ASSERT_TRUE(fs::exists(DatPath()));
    fs::remove(DatPath());
    host_.reset();
    EXPECT_FALSE(fs::exists(DatPath())) << "FormClose ran a second time";
}

}  // namespace
}  // namespace kevra
