// The real main window opening a drawing file: named on the command line (through CreateMainWindow
// and through kevra.exe itself), dropped on the window as Explorer drops it (WM_DROPFILES with a
// DROPFILES block), and a file it cannot read, which it says in one real message box.
#include <gtest/gtest.h>

#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/hits.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/hits_window.h"
#include "window_test_support.h"

namespace kevra {
namespace {

using testing::TextOf;

using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

const Lines kReport2 = {u"Report:", u"該当文字要素数　　：2", u"該当寸法図形要素数：0"};

using win32::U;
using win32::W;
// A drawing file at 1:100 in paper millimetres: a 200 × 100 frame and "洋室A" at (20, 30), "洋室B"
// at (150, 60), "和室" at (100, 50).
std::string PlanBytes() {
    TJGdata d;
    d.Zusun = true;
    d.LGrpScale[0] = 100;
    auto line = [&](double x1, double y1, double x2, double y2) {
        TJwwEntLine e;
        e.att.Col = 1;
        e.att.Ltp = 1;
        e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        d.SetEntNo(kEntLine, d.EntLineN());
        d.EntLine.push_back(e);
    };
    line(0, 0, 200, 0);
    line(200, 0, 200, 100);
    line(200, 100, 0, 100);
    line(0, 100, 0, 0);
    auto text = [&](std::u16string st, double x, double y) {
        TJwwEntText t;
        t.att.Col = 2;
        t.fo = u"<ＭＳ ゴシック>";
        t.st = std::move(st);
        t.mw = t.mh = 3;
        t.x1 = x, t.y1 = y;
        t.x2 = x + 9, t.y2 = y;
        d.SetEntNo(kEntText, d.EntTextN());
        d.EntText.push_back(t);
    };
    text(u"洋室A", 20, 30);
    text(u"洋室B", 150, 60);
    text(u"和室", 100, 50);
    return WriteJwwBytes(d);
}

// An HDROP as Explorer hands it over: a DROPFILES block, then the paths as wide strings, each ended
// by a NUL, and one more NUL. The window that receives it frees it (DragFinish).
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& p : paths) list += p + L'\0';
    list += L'\0';
    const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GHND, bytes);
    if (!mem) return nullptr;
    auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
    df->pFiles = sizeof(DROPFILES);
    df->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    GlobalUnlock(mem);
    return static_cast<HDROP>(mem);
}

// Message boxes of this thread, watched while it exists: each one's text is kept and the box is
// closed with OK (from a timer that runs inside the box's own message loop).
class BoxWatcher {
  public:
    BoxWatcher() {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~BoxWatcher() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;
    std::vector<std::u16string> texts, titles;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), Close, 0);
    }
    static BOOL CALLBACK Close(HWND w, LPARAM) {
        wchar_t cls[32] = {};
        GetClassNameW(w, cls, 32);
        if (!current_ || std::wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(w)) return TRUE;
        // The box's text is its static control with a text (Windows numbers it 0xFFFF, Wine
        // otherwise); the icon's has none.
        std::u16string text;
        EnumChildWindows(
            w,
            [](HWND child, LPARAM data) -> BOOL {
                wchar_t cls[32] = {};
                GetClassNameW(child, cls, 32);
                if (_wcsicmp(cls, L"Static") != 0) return TRUE;
                wchar_t buf[2048] = {};
                GetWindowTextW(child, buf, 2048);
                auto* out = reinterpret_cast<std::u16string*>(data);
                if (buf[0] && out->empty()) *out = U(buf);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&text));
        current_->texts.push_back(text);
        current_->titles.push_back(TextOf(w));
        SendMessageW(w, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    static inline BoxWatcher* current_ = nullptr;
    UINT_PTR timer_ = 0;
};

class OpenHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_open_") + info->name());
        testing::MakeProgramFolder(dir_);
    }
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::wstring Write(const fs::path& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).wstring();
    }

    void Open(const std::vector<std::wstring>& args = {}) {
        std::vector<std::u16string> a;
        for (const std::wstring& s : args) a.push_back(U(s));
        host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                                 SW_SHOWNORMAL, a);
        ASSERT_TRUE(host_) << "the main window could not be made (is there an X display?)";
        ASSERT_TRUE(PumpUntil([&] { return Form().RepBmp != nullptr; }))
            << "the view was never painted";
    }
    bool PumpUntil(const std::function<bool()>& cond) {
        return testing::PumpUntil(host_.get(), cond);
    }
    // Handles what is queued, and a little more: a message posted while handling comes too.
    void Pump() {
        for (int i = 0; i < 5 && host_; ++i) {
            host_->PumpPending();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    TForm1& Form() { return host_->Form(); }
    HWND C(TForm1ControlId id) { return host_->Control(id); }
    HWND Win() { return host_->Window(); }

    void Search(std::u16string_view keyword) {
        SetWindowTextW(C(idComboBox1), W(keyword).c_str());
        SendMessageW(C(idButton3), BM_CLICK, 0, 0);
        Pump();
    }
    Lines Report() { return testing::ListBoxLines(C(idListBox1)); }
    std::vector<double> View() {
        const TView& v = Form().View;
        return {v.ViewScale, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2};
    }
    std::vector<double> FittedView() {
        TView v;
        v.FitViewToExtent(Form().JG->GetMinMaxZahyo(), Form().View.ViewWidth,
                          Form().View.ViewHeight);
        return {v.ViewScale, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2};
    }

    fs::path dir_;
    std::unique_ptr<TForm1Host> host_;
};

TEST_F(OpenHostTest, AFileOnTheCommandLineIsOpenedAndSearchedAsASelection) {
    const std::wstring plan = Write(L"平面 図.jww", PlanBytes());
    BoxWatcher boxes;
    ASSERT_NO_FATAL_FAILURE(Open({plan}));
    EXPECT_EQ(TextOf(Win()), u"平面 図.jww - Kevra－文字探し");
    EXPECT_EQ(Form().JG->EntN(), 7);
    EXPECT_EQ(View(), FittedView());
    EXPECT_TRUE(Report().empty());

    Search(u"洋室");
    EXPECT_EQ(Report(), kReport2);
    // F3 in the main window opens the hits window on the first hit, its place in real size.
    PostMessageW(C(idComboBox1), WM_KEYDOWN, VK_F3, 1);
    PostMessageW(C(idComboBox1), WM_KEYUP, VK_F3, 0xC0000001);
    Pump();
    ASSERT_TRUE(Form().HitsOpen);
    EXPECT_EQ(Form().HitIndex, 0);
    ASSERT_EQ(host_->Hits().RowCount(), 2);
    EXPECT_EQ(host_->Hits().RowTexts(0), (Lines{u"文字", u"洋室A", u"2000, 3000"}));
    EXPECT_EQ(host_->Hits().RowTexts(1), (Lines{u"文字", u"洋室B", u"15000, 6000"}));
    EXPECT_TRUE(boxes.texts.empty());

    fs::remove(dir_ / "kevra.dat");
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
}

TEST_F(OpenHostTest, WithoutArgumentsTheExchangeFileIsReadAndTheTitleStays) {
    BoxWatcher boxes;
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(TextOf(Win()), u"Kevra－文字探し");
    Search(u"窓");
    EXPECT_EQ(Report(), kReport2);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(OpenHostTest, AFileThatCannotBeReadIsSaidInOneMessageBoxAndTheWindowStays) {
    const std::string plan = PlanBytes();
    const std::wstring cut = Write("cut.jww", plan.substr(0, plan.size() / 2));
    BoxWatcher boxes;
    ASSERT_NO_FATAL_FAILURE(Open({cut}));
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); })) << "no message box";
    Pump();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind(u"図面ファイルを読めません: cut.jww\n", 0), 0u);
    // The reason and the place in Japanese, no English words of the reader.
    EXPECT_NE(boxes.texts[0].find(u"（先頭から "), std::u16string::npos);
    EXPECT_EQ(boxes.texts[0].find(u"offset"), std::u16string::npos);
    EXPECT_EQ(boxes.titles[0], u"Kevra－文字探し");
    ASSERT_TRUE(host_->IsOpen());
    EXPECT_EQ(Form().JG->EntN(), 0);
    EXPECT_EQ(Report(), Lines{u"図面ファイルを読めません"});
    EXPECT_EQ(TextOf(Win()), u"Kevra－文字探し");
    fs::remove(dir_ / "kevra.dat");
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(OpenHostTest, AFileDroppedOnTheWindowReplacesTheDrawing) {
    BoxWatcher boxes;
    ASSERT_NO_FATAL_FAILURE(Open());
    Search(u"窓");
    ASSERT_EQ(Report(), kReport2);
    const std::wstring plan = Write("plan.jww", PlanBytes());
    const std::wstring other = Write("other.jww", PlanBytes());
    fs::create_directories(dir_ / "folder");

    // A folder alone: nothing happens yet.
    PostMessageW(Win(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({(dir_ / "folder").wstring()})), 0);
    Pump();
    EXPECT_EQ(TextOf(Win()), u"Kevra－文字探し");
    EXPECT_EQ(Report(), kReport2);

    // Two files: the first opens.
    PostMessageW(Win(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({plan, other})), 0);
    Pump();
    EXPECT_EQ(TextOf(Win()), u"plan.jww - Kevra－文字探し");
    EXPECT_EQ(Form().JG->EntN(), 7);
    EXPECT_EQ(View(), FittedView());
    // The old counts are gone, the keyword stays, and a search runs on the new drawing.
    EXPECT_TRUE(Report().empty());
    wchar_t keyword[64] = {};
    GetWindowTextW(C(idComboBox1), keyword, 64);
    EXPECT_EQ(U(keyword), u"窓");
    Search(u"洋室");
    EXPECT_EQ(Report(), kReport2);

    // A file it cannot read: one message box, an empty drawing.
    const std::wstring note = Write("note.txt", "memo\r\n");
    PostMessageW(Win(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({note})), 0);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); })) << "no message box";
    Pump();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind(u"図面ファイルを読めません: note.txt\n", 0), 0u);
    EXPECT_EQ(Form().JG->EntN(), 0);
    EXPECT_TRUE(host_->IsOpen());
    fs::remove(dir_ / "kevra.dat");
    SendMessageW(Win(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
}

TEST_F(OpenHostTest, TheWindowAcceptsDroppedFiles) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(GetWindowLongPtrW(Win(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

#ifdef KEVRA_EXE
// The window of a process, found by its class; null after 10 s without it.
HWND WindowOfProcess(DWORD pid) {
    struct Find {
        DWORD pid;
        HWND found;
    } find{pid, nullptr};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!find.found && std::chrono::steady_clock::now() < end) {
        EnumWindows(
            [](HWND w, LPARAM data) -> BOOL {
                auto* f = reinterpret_cast<Find*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                wchar_t cls[32] = {};
                GetClassNameW(w, cls, 32);
                if (owner != f->pid || std::wcscmp(cls, L"KevraForm1") != 0 || !IsWindowVisible(w))
                    return TRUE;
                f->found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (!find.found) Sleep(50);
    }
    return find.found;
}

// kevra.exe itself, copied beside a drawing and started as Explorer starts it for a file dropped
// on its icon: the path in quotes as its one argument. Its title names the file; closed, it writes
// its settings beside itself.
TEST_F(OpenHostTest, TheProgramOpensTheFileOfItsCommandLine) {
    const std::string built = KEVRA_EXE;
    fs::copy_file(fs::path(std::wstring(built.begin(), built.end())), dir_ / "kevra.exe");
    const std::wstring plan = Write(L"平面 図.jww", PlanBytes());
    struct Run {
        std::wstring args;
        std::u16string title;
    } runs[] = {
        {L" \"" + plan + L"\"", u"平面 図.jww - Kevra－文字探し"},
        {L"", u"Kevra－文字探し"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.args.empty() ? "no argument" : "one argument"));
        fs::remove(dir_ / "kevra.dat");
        std::wstring cmd = L"\"" + (dir_ / "kevra.exe").wstring() + L"\"" + run.args;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   dir_.wstring().c_str(), &si, &pi));
        HWND w = WindowOfProcess(pi.dwProcessId);
        if (w) {
            EXPECT_EQ(TextOf(w), run.title);
            PostMessageW(w, WM_CLOSE, 0, 0);
        } else {
            ADD_FAILURE() << "kevra.exe showed no window";
            TerminateProcess(pi.hProcess, 1);
        }
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_TRUE(fs::exists(dir_ / "kevra.dat"));
    }
}
#endif

}  // namespace
}  // namespace kevra
