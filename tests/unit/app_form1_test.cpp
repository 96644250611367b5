// The main window's behaviour driven through a fake host: start-up and closing with the settings
// file, keys, wheel and mouse on the view, the redraw and paint, and the search command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/folder_host.h"
#include "app/form1.h"
#include "app/search.h"
#include "attributes/graattr.h"
#include "fakes/fake_form_host.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra {
namespace {

using testing::FakeFormHost;
using Lines = std::vector<std::u16string>;

// Pen colour of pen 1, the running colour of lines read without an "lc" line.
constexpr TColor kPen1 = 0xC0C000;

// An exchange file: two lines spanning (0, 0) to (100, 50).
const char* const kTwoLines = "0 0 100 0\r\n0 0 0 50\r\n";

class Form1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("kevra_form1_") + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        form_ = std::make_unique<TForm1>(host_);
        host_.form = form_.get();
        form_->ProgramFile = (dir_ / "kevra.exe").u16string();
    }

    void TearDown() override {
        form_.reset();
        platform::SetEscapeProbeForTesting(nullptr);
        platform::SetNowForTesting(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path DatPath() const { return dir_ / "kevra.dat"; }

    void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The settings file as UTF-8 with a mark and CR LF.
    void WriteDat(const std::vector<std::string>& lines) {
        std::string bytes = "\xEF\xBB\xBF";
        for (const auto& l : lines) bytes += l + "\r\n";
        WriteFile(DatPath(), bytes);
    }
    Lines ReadDat() const {
        const platform::ReadResult r = platform::ReadTextFile(DatPath().u16string());
        Lines out;
        for (std::size_t i = 0; i < r.file.size(); ++i) out.emplace_back(r.file.line(i));
        return out;
    }
    void WriteTemp(const std::string& text) {
        WriteFile(dir_ / "JWC_TEMP.TXT", "\xEF\xBB\xBF" + text);
    }

    // Creation, showing and the first paint, as the host runs them.
    void Start() {
        form_->FormCreate();
        form_->FormShow();
        form_->PaintBox1Paint();
    }
    // A new window object on the same host and program folder, started: the next run.
    void Restart() {
        form_ = std::make_unique<TForm1>(host_);
        host_.form = form_.get();
        form_->ProgramFile = (dir_ / "kevra.exe").u16string();
        Start();
    }

    // The view in one value, for comparing whole views.
    std::vector<double> View() const {
        return {form_->View.ViewScale, form_->View.ViewX1, form_->View.ViewY1, form_->View.ViewX2,
                form_->View.ViewY2};
    }
    double CentreX() const { return (form_->View.ViewX1 + form_->View.ViewX2) / 2; }
    double CentreY() const { return (form_->View.ViewY1 + form_->View.ViewY2) / 2; }

    // Whether a redraw ran since the calls were last cleared: it ends with the backing copy.
    bool Redrawn() const {
        const auto& calls = host_.canvas.Calls();
        return !calls.empty() && calls.back().op == CanvasOp::CopyToBitmap;
    }
    // Lines drawn (LineTo calls, whether or not they cover a pixel) with a pen.
    std::size_t LinesIn(TColor color, int width) const {
        std::size_t n = 0;
        for (const auto& c : host_.canvas.Calls()) {
            if (c.op == CanvasOp::LineTo && c.state.penColor == color && c.state.penWidth == width)
                ++n;
        }
        return n;
    }
    // Lines of the drawing pass in the colour of pen 1 (the lines of the exchange file).
    std::size_t EntityLines() const {
        std::size_t n = 0;
        for (const auto& c : host_.canvas.Calls()) {
            if (c.op == CanvasOp::LineTo && c.state.penColor == kPen1) ++n;
        }
        return n;
    }

    FakeFormHost host_;
    std::unique_ptr<TForm1> form_;
    std::filesystem::path dir_;
};

// --- Start-up and closing ----------------------------------------------------------------------

TEST_F(Form1Test, FirstStartWithoutSettingsUsesTheDefaultsAndDrawsOnlyAtTheFirstPaint) {
    form_->FormCreate();
    form_->FormShow();
    EXPECT_EQ(host_.window, (THostRect{50, 50, 480, 480}));
    EXPECT_EQ(host_.searchPanelHeight, 300);
    EXPECT_TRUE(host_.exactMatch);
    EXPECT_FALSE(host_.markHits);
    EXPECT_TRUE(host_.keywordText.empty());
    EXPECT_TRUE(host_.history.empty());
    // No exchange file beside the program: one line says so (and no message box).
    EXPECT_EQ(host_.reportLines, Lines{u"JWC_TEMP.TXT がありません"});
    EXPECT_TRUE(host_.viewLabel.empty());
    EXPECT_TRUE(host_.panelLabel.empty());
    EXPECT_TRUE(form_->OKflag);
    EXPECT_TRUE(form_->FirstDrawFlag);
    EXPECT_EQ(form_->DatFile, DatPath().u16string());
    EXPECT_EQ(form_->ExeDir, (dir_ / "").u16string());
    // No exchange file: the empty model's extent is fitted, and nothing is drawn yet.
    EXPECT_TRUE(host_.canvas.Calls().empty());
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 300.0 / 200 * 0.9);
    // The first paint finds no copy: it fits and draws.
    form_->PaintBox1Paint();
    EXPECT_TRUE(Redrawn());
    EXPECT_NE(form_->RepBmp, nullptr);
}

TEST_F(Form1Test, FirstStartOnAHighDpiScreenOpensAtTheDesignPlaceForIt) {
    host_.dpi = 144;
    Start();
    EXPECT_EQ(host_.window, (THostRect{75, 75, 720, 720}));
    EXPECT_EQ(host_.searchPanelHeight, 300) << "96-DPI pixels: the host scales the search area";
    // A stored place is the screen's own pixels, at any DPI.
    form_->FormClose();
    WriteDat({"70", "80", "500", "400"});
    Restart();
    EXPECT_EQ(host_.window, (THostRect{70, 80, 500, 400}));
}

TEST_F(Form1Test, ThreeSettingsLinesAndAMinimumWidth) {
    WriteDat({"70", "80", "100"});
    Start();
    EXPECT_EQ(host_.window, (THostRect{70, 80, 320, 480}));
    EXPECT_EQ(host_.searchPanelHeight, 300);
    EXPECT_TRUE(host_.exactMatch);
    EXPECT_EQ(form_->grdn, 10.0);
}

TEST_F(Form1Test, AStoredPlaceOffEveryMonitorIsBroughtOntoTheNearest) {
    WriteDat({"5000", "100", "640", "500"});
    host_.monitors = {{0, 0, 1920, 1040}};
    Start();
    EXPECT_EQ(host_.window, (THostRect{1920 - 640, 100, 640, 500}));
}

TEST_F(Form1Test, SettingsAreRestoredIntoTheControls) {
    WriteDat({"10", "20", "700", "600", "250", "0", "5", "0", "last", "one", "two"});
    Start();
    EXPECT_EQ(host_.window, (THostRect{10, 20, 700, 600}));
    EXPECT_EQ(host_.searchPanelHeight, 250);
    EXPECT_FALSE(host_.exactMatch);
    EXPECT_EQ(host_.keywordText, u"last");
    EXPECT_EQ(host_.history, (Lines{u"one", u"two"}));
    EXPECT_EQ(form_->grdn, 5.0);
}

TEST_F(Form1Test, ClosingSavesPlacementOptionsAndATypedButUnsearchedKeyword) {
    WriteDat({"10", "20", "700", "600", "250", "0", "2.5", "1", "", "one"});
    Start();
    host_.window = {33, 44, 800, 900};
    host_.searchPanelHeight = 123;
    host_.exactMatch = false;
    host_.keywordText = u"typed";
    form_->Button1Click();
    EXPECT_EQ(host_.closeCount, 1);
    EXPECT_EQ(ReadDat(),
              (Lines{u"33", u"44", u"800", u"900", u"123", u"0", u"2.5", u"0", u"typed", u"one"}));
    // Everything is released.
    EXPECT_EQ(form_->JG, nullptr);
    EXPECT_EQ(form_->RepBmp, nullptr);
}

TEST_F(Form1Test, TheMaximisedStateIsKeptInAFileOfItsOwnBesideTheRestoredPlace) {
    const std::filesystem::path own = dir_ / "kevra-window.dat";
    WriteDat({"10", "20", "700", "600", "250", "0", "5", "1", ""});
    const std::string dat = Slurp(DatPath());
    // No file of its own yet: not maximised.
    Start();
    EXPECT_FALSE(host_.maximized);
    // Closed maximised: kevra.dat keeps the restored place, as it is, and nothing more.
    host_.maximized = true;
    host_.window = {10, 20, 700, 600};
    form_->Button1Click();
    EXPECT_EQ(Slurp(DatPath()), dat);
    EXPECT_EQ(Slurp(own),
              "\xEF\xBB\xBF"
              "1\r\n0\r\n");
    // The next start places the window there, then maximises it.
    host_.maximized = false;
    Restart();
    EXPECT_EQ(host_.window, (THostRect{10, 20, 700, 600}));
    EXPECT_TRUE(host_.maximized);
    // Closed restored, the next start is restored; a cancelled close writes nothing.
    host_.maximized = false;
    form_->Button1Click();
    EXPECT_EQ(Slurp(own),
              "\xEF\xBB\xBF"
              "0\r\n0\r\n");
    Restart();
    EXPECT_FALSE(host_.maximized);
    host_.maximized = true;
    form_->Button2Click();
    EXPECT_EQ(Slurp(own),
              "\xEF\xBB\xBF"
              "0\r\n0\r\n");
}

// The wildcard switch of the system menu (and Ctrl+Shift+W): the menu's check mark and the report
// list's last line follow it, and it is kept in kevra-window.dat's second line, which a file
// written before that line existed lacks.
TEST_F(Form1Test, TheWildcardSwitchShowsInTheMenuAndTheReportAndIsKept) {
    const std::filesystem::path own = dir_ / "kevra-window.dat";
    WriteTemp(std::string(kTwoLines) + "ch 10 10 10 0 ABC1\r\nch 20 10 10 0 xABC2\r\n");
    WriteFile(own,
              "\xEF\xBB\xBF"
              "1\r\n");  // an older file: maximised, no second line
    Start();
    EXPECT_TRUE(host_.maximized);
    EXPECT_FALSE(form_->Wildcard);
    EXPECT_FALSE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, Lines{});

    // Switched on: the line shows at once, under whatever the list says, and 検索 takes patterns.
    form_->WildcardClick();
    EXPECT_TRUE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, Lines{std::u16string(kWildcardOnText)});
    host_.keywordText = u"*ABC?";
    form_->Button3Click();
    Lines on = SearchReportLines(2, 0);
    on.emplace_back(kWildcardOnText);
    EXPECT_EQ(host_.reportLines, on);
    // The key switches it as the menu does; the report keeps its counts without the line.
    EXPECT_TRUE(form_->FormKeyDown(vkWildcardKey, ssCtrl | ssShift));
    EXPECT_FALSE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, SearchReportLines(2, 0));
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, SearchReportLines(0, 0));
    // Other modifiers leave the key to the view and the box.
    for (const TShiftState shift : {TShiftState{0}, ssCtrl, ssShift, ssCtrl | ssShift | ssAlt})
        EXPECT_FALSE(form_->FormKeyDown(vkWildcardKey, shift)) << shift;
    EXPECT_FALSE(form_->Wildcard);

    // Kept on closing (beside the maximised state) and restored at the next start.
    form_->WildcardClick();
    form_->Button1Click();
    EXPECT_EQ(Slurp(own),
              "\xEF\xBB\xBF"
              "1\r\n1\r\n");
    host_.wildcardChecked = false;
    Restart();
    EXPECT_TRUE(form_->Wildcard);
    EXPECT_TRUE(host_.wildcardChecked);
    EXPECT_EQ(host_.reportLines, Lines{std::u16string(kWildcardOnText)});
    host_.keywordText = u"*ABC?";
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines, on);
}

TEST_F(Form1Test, TheCloseBoxSavesAndAtMostFiftyHistoryEntriesAreWritten) {
    Start();
    for (int i = 0; i < 60; ++i)
        host_.history.push_back(u"k" + platform::FromUtf8(std::to_string(i)));
    host_.history[5].clear();
    form_->FormClose();  // the host's close box
    const Lines lines = ReadDat();
    ASSERT_EQ(lines.size(), 9u + 49u);
    EXPECT_EQ(lines[9], host_.history[0]);
    EXPECT_EQ(lines.back(), host_.history[49]);
}

TEST_F(Form1Test, EnterWithTheHistoryListOpenPicksTheEntryAndSearches) {
    WriteTemp(std::string(kTwoLines) + "ch 10 10 10 0 abc\r\n");
    WriteDat({"10", "20", "700", "600", "250", "0", "5", "0", "typed", "one", "abc", "two"});
    const std::string before = Slurp(DatPath());
    Start();
    struct Case {
        const char* what;
        int highlight;
        std::u16string searched;
        Lines history;
    };
    const Case cases[] = {
        {"an entry highlighted", 1, u"abc", {u"abc", u"one", u"two"}},
        // Opened and closed again without a move: the typed text is searched.
        {"nothing highlighted", -1, u"typed", {u"typed", u"one", u"abc", u"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.history = {u"one", u"abc", u"two"};
        host_.keywordText = u"typed";
        host_.listDropped = true;
        host_.listHighlight = c.highlight;
        host_.canvas.ClearCalls();
        EXPECT_TRUE(form_->ComboBox1KeyPress(u'\r'));
        EXPECT_FALSE(host_.listDropped);
        EXPECT_EQ(host_.closeCount, 0);
        EXPECT_TRUE(form_->OKflag);
        EXPECT_EQ(host_.keywordText, c.searched);
        EXPECT_EQ(host_.history, c.history);
        ASSERT_EQ(host_.reportLines.size(), 3u);
        EXPECT_EQ(host_.reportLines[1],
                  c.searched == u"abc" ? u"該当文字要素数　　：1" : u"該当文字要素数　　：0");
        EXPECT_TRUE(Redrawn());
        EXPECT_EQ(Slurp(DatPath()), before) << "nothing saved yet";
    }
    // The close that follows keeps the picked keyword at the head of the history.
    host_.history = {u"one", u"abc", u"two"};
    host_.listDropped = true;
    host_.listHighlight = 2;
    form_->ComboBox1KeyPress(u'\r');
    form_->Button1Click();
    const Lines dat = ReadDat();
    ASSERT_EQ(dat.size(), 12u);
    EXPECT_EQ(dat[8], u"two");
    EXPECT_EQ(Lines(dat.begin() + 9, dat.end()), (Lines{u"two", u"one", u"abc"}));
}

TEST_F(Form1Test, EnterWithTheHistoryListClosedSearchesAndKeepsTheWindowOpen) {
    WriteTemp(std::string(kTwoLines) + "ch 10 10 10 0 abc\r\n");
    Start();
    host_.keywordText = u"abc";
    host_.listDropped = false;
    host_.canvas.ClearCalls();
    EXPECT_TRUE(form_->ComboBox1KeyPress(u'\r'));
    ASSERT_EQ(host_.closeCount, 0);
    EXPECT_TRUE(form_->OKflag);
    ASSERT_NE(form_->JG, nullptr);
    EXPECT_EQ(host_.history, Lines{u"abc"});
    ASSERT_EQ(host_.reportLines.size(), 3u);
    EXPECT_EQ(host_.reportLines[1], u"該当文字要素数　　：1");
    EXPECT_TRUE(Redrawn());
    EXPECT_FALSE(std::filesystem::exists(DatPath()));  // nothing saved yet
}

TEST_F(Form1Test, OtherCharactersAndEnterBeforeStartUpGoToTheBox) {
    form_->FormCreate();
    EXPECT_FALSE(form_->ComboBox1KeyPress(u'\r'));  // no drawing object yet
    form_->FormShow();
    EXPECT_FALSE(form_->ComboBox1KeyPress(u'a'));
    EXPECT_FALSE(form_->ComboBox1KeyPress(u'\n'));
    EXPECT_EQ(host_.closeCount, 0);
}

TEST_F(Form1Test, IndicatedPointsSwitchTheGridOnAndItIsSaved) {
    WriteTemp("hp1 10 20\r\nhp2- 30 40\r\n" + std::string(kTwoLines));
    Start();
    EXPECT_EQ(form_->grd, 1);
    EXPECT_EQ(form_->grdx, 10);
    EXPECT_EQ(form_->grdy, 20);
    // The grid and the blue cross at point 1 are drawn.
    EXPECT_GT(LinesIn(clSilver, 0), 0u);
    EXPECT_EQ(LinesIn(clBlue, 2), 2u);
    form_->Button1Click();
    const Lines lines = ReadDat();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[5], u"1");
    EXPECT_EQ(lines[6], u"10");
}

TEST_F(Form1Test, OneIndicatedPointLeavesTheGridOff) {
    WriteTemp("hp1 10 20\r\n" + std::string(kTwoLines));
    Start();
    EXPECT_EQ(form_->grd, 0);
    EXPECT_EQ(LinesIn(clSilver, 0), 0u);
}

TEST_F(Form1Test, TextVariablesTakeTheDrawingFileAndItsDate) {
    const std::filesystem::path drawing = dir_ / "zumen.jww";
    WriteFile(drawing, "x");
    WriteTemp("hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\r\nlg3\r\nfile=" +
              platform::ToUtf8(drawing.u16string()) + "\r\n" + kTwoLines);
    Start();
    EXPECT_EQ(form_->JG->TextVars.VarFileName, drawing.u16string());
    EXPECT_EQ(form_->JG->TextVars.VarTimeText, u"0:00");
    EXPECT_EQ(form_->JG->TextVars.VarM1Text, u"%m1");
    EXPECT_EQ(form_->JG->TextVars.VarM2Text, u"%m2");
    EXPECT_EQ(form_->JG->TextVars.VarScale, 4.0);  // layer group 3
    EXPECT_EQ(form_->JG->TextVars.VarScaleDivisor, 1.0);
    platform::DateTime expected = *platform::FileModifiedTime(drawing.u16string());
    expected.second -= expected.second % 2;
    expected.millisecond = 0;
    EXPECT_EQ(form_->JG->TextVars.VarFileDate, expected);
}

TEST_F(Form1Test, WithoutADrawingFileTheDateIsNow) {
    platform::DateTime now;
    now.year = 2024;
    now.month = 2;
    now.day = 29;
    now.hour = 13;
    now.minute = 5;
    now.second = 7;
    now.dayOfWeek = 4;
    platform::SetNowForTesting(now);
    WriteTemp(std::string("file=") + platform::ToUtf8((dir_ / "missing.jww").u16string()) + "\r\n" +
              kTwoLines);
    Start();
    EXPECT_EQ(form_->JG->TextVars.VarFileDate, now);
}

// --- Keys, wheel, resize -----------------------------------------------------------------------

TEST_F(Form1Test, KeysActOnTheViewAndRedraw) {
    WriteTemp(kTwoLines);
    Start();
    const std::vector<double> fitted = View();
    struct Case {
        int key;
        TShiftState shift;
        bool consumed;
        bool redraws;
    };
    const Case cases[] = {
        {vkPrior, 0, true, true},       {vkNext, 0, true, true},    {vkEnd, 0, true, true},
        {vkInsert, 0, true, true},      {vkHome, 0, true, true},    {vkLeft, 0, true, true},
        {vkRight, ssShift, true, true}, {vkUp, 0, true, true},      {vkDown, 0, true, true},
        {vkDelete, 0, true, false},     {vkEscape, 0, true, false}, {vkReturn, 0, false, false},
        {'A', 0, false, false},
    };
    for (const Case& c : cases) {
        host_.CursorOverView(200, 150);
        host_.canvas.ClearCalls();
        EXPECT_EQ(form_->FormKeyDown(c.key, c.shift), c.consumed) << c.key;
        EXPECT_EQ(Redrawn(), c.redraws) << c.key;
        // Over the side panel nothing happens and the key goes on to the control.
        form_->ZoomFitAll();
        host_.canvas.ClearCalls();
        host_.CursorOverSidePanel();
        EXPECT_FALSE(form_->FormKeyDown(c.key, c.shift)) << c.key;
        EXPECT_TRUE(host_.canvas.Calls().empty()) << c.key;
        EXPECT_EQ(View(), fitted) << c.key;
    }
}

TEST_F(Form1Test, PageUpThenPageDownReturnsToTheSameView) {
    WriteTemp(kTwoLines);
    Start();
    host_.CursorOverView(10, 10);  // the zoom centre is the view's centre, not the cursor
    const std::vector<double> fitted = View();
    form_->FormKeyDown(vkPrior, 0);
    EXPECT_NEAR(form_->View.ViewScale, fitted[0] * 1.5, 1e-12);
    EXPECT_NEAR(CentreX(), 50, 1e-9);
    EXPECT_NEAR(CentreY(), 25, 1e-9);
    // The previous view was saved.
    EXPECT_EQ(std::vector<double>(form_->View.PrevView, form_->View.PrevView + 5), fitted);
    form_->FormKeyDown(vkNext, 0);
    EXPECT_NEAR(form_->View.ViewScale, fitted[0], 1e-12);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(View()[i], fitted[i], 1e-9);
}

TEST_F(Form1Test, ArrowsMoveTheWindowOnlyWithTheCursorOverTheView) {
    WriteTemp(kTwoLines);
    Start();
    const double width = form_->View.ViewX2 - form_->View.ViewX1;
    const double x1 = form_->View.ViewX1;
    host_.CursorOverView(400, 300);  // the view's edges count as inside
    EXPECT_TRUE(form_->FormKeyDown(vkRight, 0));
    EXPECT_NEAR(form_->View.ViewX1, x1 + width / 2, 1e-9);
    EXPECT_TRUE(form_->FormKeyDown(vkLeft, ssShift));
    EXPECT_NEAR(form_->View.ViewX1, x1 + width / 2 - width / 10, 1e-9);
    // Below the view (over the label under it): the key goes on.
    host_.cursor = host_.ViewToScreen(200, 320);
    const double now = form_->View.ViewX1;
    EXPECT_FALSE(form_->FormKeyDown(vkRight, 0));
    EXPECT_EQ(form_->View.ViewX1, now);
}

TEST_F(Form1Test, EndAfterZoomingCentresTheSelectionAtTheSameScale) {
    WriteTemp(kTwoLines);
    Start();
    form_->ZoomAtPoint(0, 0, 4);
    const double scale = form_->View.ViewScale;
    host_.CursorOverView(1, 1);
    EXPECT_TRUE(form_->FormKeyDown(vkEnd, 0));
    EXPECT_EQ(form_->View.ViewScale, scale);
    EXPECT_NEAR(CentreX(), 50, 1e-9);
    EXPECT_NEAR(CentreY(), 25, 1e-9);
    EXPECT_TRUE(form_->FormKeyDown(vkHome, 0));
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 3.6);  // 400 / 100 × 0.9 limits
}

TEST_F(Form1Test, TheWheelZoomsAboutTheMouseInsideTheViewOnly) {
    WriteTemp(kTwoLines);
    Start();
    const double s0 = form_->View.ViewScale;
    // Down at the centre: × 1.5 about the centre.
    EXPECT_TRUE(form_->FormMouseWheelDown(0, host_.ViewToScreen(200, 150)));
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, s0 * 1.5);
    EXPECT_NEAR(CentreX(), 50, 1e-9);
    EXPECT_NEAR(CentreY(), 25, 1e-9);
    // Up at a corner: the point under the corner stays there.
    const TGraph_Point corner = {form_->View.ViewX1 + 400 / form_->View.ViewScale,
                                 form_->View.ViewY2 - 300 / form_->View.ViewScale};
    host_.canvas.ClearCalls();
    EXPECT_TRUE(form_->FormMouseWheelUp(0, host_.ViewToScreen(400, 300)));
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, s0);
    EXPECT_NEAR(form_->View.ViewX1 + 400 / form_->View.ViewScale, corner.x, 1e-9);
    EXPECT_NEAR(form_->View.ViewY2 - 300 / form_->View.ViewScale, corner.y, 1e-9);
    EXPECT_TRUE(Redrawn());
    // Outside the view: left unhandled.
    const std::vector<double> v = View();
    EXPECT_FALSE(form_->FormMouseWheelDown(0, host_.ViewToScreen(401, 150)));
    EXPECT_FALSE(form_->FormMouseWheelUp(0, host_.ViewToScreen(200, -1)));
    EXPECT_EQ(View(), v);
}

TEST_F(Form1Test, ResizeKeepsCentreAndScaleAndPaintShowsTheOldPicture) {
    WriteTemp(kTwoLines);
    Start();
    const std::vector<double> before = View();
    const std::vector<double> prev(form_->View.PrevView, form_->View.PrevView + 5);
    const auto copies = host_.canvas.CallsOf(CanvasOp::CopyToBitmap);
    ASSERT_FALSE(copies.empty());
    const int copyId = copies.back().a[2];
    host_.paintBox = {0, 0, 600, 200};
    host_.canvas.ClearCalls();
    form_->FormResize();
    EXPECT_TRUE(host_.canvas.Calls().empty());
    EXPECT_EQ(form_->View.ViewWidth, 600);
    EXPECT_EQ(form_->View.ViewHeight, 200);
    EXPECT_EQ(form_->View.ViewScale, before[0]);
    EXPECT_NEAR(CentreX(), 50, 1e-9);
    EXPECT_NEAR(CentreY(), 25, 1e-9);
    EXPECT_NEAR((form_->View.ViewX2 - form_->View.ViewX1) * form_->View.ViewScale, 600, 1e-9);
    EXPECT_EQ(std::vector<double>(form_->View.PrevView, form_->View.PrevView + 5),
              prev);  // not saved
    // Paint: cleared, blue frame of the new size, the old copy at the top-left.
    form_->PaintBox1Paint();
    const auto& calls = host_.canvas.Calls();
    const auto rects = host_.canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].a[2], 600);
    EXPECT_EQ(rects[0].a[3], 200);
    EXPECT_EQ(rects[1].state.penColor, clBlue);
    EXPECT_EQ(rects[1].a[2], 599);
    EXPECT_EQ(rects[1].a[3], 199);
    ASSERT_EQ(calls.back().op, CanvasOp::DrawBitmap);
    EXPECT_EQ(calls.back().a[0], 0);
    EXPECT_EQ(calls.back().a[1], 0);
    EXPECT_EQ(calls.back().a[2], copyId);
    EXPECT_EQ(EntityLines(), 0u);  // the drawing pass did not run
}

TEST_F(Form1Test, MovedToAScreenOfAnotherDpiTheViewShowsTheSamePartOfTheDrawing) {
    WriteTemp(kTwoLines);
    Start();
    form_->ZoomAtPoint(100, 100, 3);  // not the fit: a view of the user's own
    const std::vector<double> before = View();
    // 96 → 144 DPI: the window is 1.5 times as large in device pixels.
    host_.dpi = 144;
    host_.paintBox = {0, 0, 600, 450};
    form_->FormDpiChanged(96, 144);
    form_->FormResize();
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, before[0] * 1.5);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(View()[i], before[i], 1e-9) << i;
    // And back; a DPI that no query gave (0) changes nothing.
    host_.paintBox = {0, 0, 400, 300};
    form_->FormDpiChanged(144, 96);
    form_->FormDpiChanged(0, 144);
    form_->FormDpiChanged(96, -1);
    form_->FormResize();
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(View()[i], before[i], 1e-9) << i;
}

TEST_F(Form1Test, NothingRespondsBeforeStartUpHasFinished) {
    form_->FormCreate();
    host_.CursorOverView(200, 150);
    EXPECT_FALSE(form_->FormKeyDown(vkPrior, 0));
    EXPECT_FALSE(form_->FormMouseWheelDown(0, host_.ViewToScreen(200, 150)));
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 10, 10);
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, 0, 10, 10);
    form_->FormResize();
    form_->PaintBox1Paint();
    form_->RedrawView();
    form_->Button3Click();
    EXPECT_TRUE(host_.canvas.Calls().empty());
    EXPECT_EQ(form_->MouseBtnState, 0);
    EXPECT_EQ(host_.reportLines, Lines{u"(untouched)"});
}

// --- Mouse ---------------------------------------------------------------------------------------

class Form1Mouse : public Form1Test {
  protected:
    void SetUp() override {
        Form1Test::SetUp();
        WriteTemp(kTwoLines);
        Start();
        fitted_ = View();
    }
    // Left pressed at a, right pressed while it is held at b, moved to c, both released at c.
    void BothButtonDrag(THostPoint a, THostPoint b, THostPoint c) {
        form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, a.X, a.Y);
        form_->PaintBox1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, b.X, b.Y);
        form_->PaintBox1MouseMove(ssLeft | ssRight, c.X, c.Y);
        form_->PaintBox1MouseUp(TMouseButton::mbLeft, ssRight, c.X, c.Y);
        form_->PaintBox1MouseUp(TMouseButton::mbRight, 0, c.X, c.Y);
    }
    TGraph_Point AtPixel(double x, double y) const {
        return {x / form_->View.ViewScale + form_->View.ViewX1,
                form_->View.ViewY2 - y / form_->View.ViewScale};
    }
    std::vector<double> fitted_;
};

TEST_F(Form1Mouse, RubberBandIsDrawnAndErasedInExclusiveOr) {
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    form_->PaintBox1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, 120, 90);
    EXPECT_EQ(form_->MouseBtnState, 3);
    EXPECT_EQ(form_->MouseBtnX, 100);  // the first press position stays
    EXPECT_EQ(form_->MouseBtnY, 100);
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseMove(ssLeft | ssRight, 300, 250);
    form_->PaintBox1MouseMove(ssLeft | ssRight, 310, 260);
    const auto rects = host_.canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 3u);
    const std::vector<std::vector<int>> corners = {
        {100, 100, 300, 250}, {100, 100, 300, 250}, {100, 100, 310, 260}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((std::vector<int>{rects[i].a[0], rects[i].a[1], rects[i].a[2], rects[i].a[3]}),
                  corners[i]);
        EXPECT_EQ(rects[i].state.penMode, PenMode::Xor);
        EXPECT_EQ(rects[i].state.penColor, clAqua);
        EXPECT_EQ(rects[i].state.penWidth, 3);
        EXPECT_EQ(rects[i].state.brushStyle, BrushStyle::Clear);
    }
    EXPECT_TRUE(form_->DrawRB1);
    // Release: the band is erased once more before the zoom redraws.
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, ssRight, 310, 260);
    const auto& calls = host_.canvas.Calls();
    const auto firstRect = std::find_if(calls.begin(), calls.end(), [](const CanvasCall& c) {
        return c.op == CanvasOp::Rectangle;
    });
    ASSERT_NE(firstRect, calls.end());
    EXPECT_EQ(firstRect->state.penMode, PenMode::Xor);
    EXPECT_EQ(firstRect->a[2], 310);
    EXPECT_FALSE(form_->DrawRB1);
    EXPECT_EQ(form_->MouseBtnState, 0);
    EXPECT_TRUE(Redrawn());
}

TEST_F(Form1Mouse, BothButtonsTowardsLowerRightZoomToTheBox) {
    const TGraph_Point ps = AtPixel(100, 100), pr = AtPixel(310, 260);
    BothButtonDrag({100, 100}, {105, 103}, {310, 260});
    // The box is 210 × 160 pixels at scale 3.6.
    EXPECT_NEAR(form_->View.ViewScale, std::min(400 * 3.6 / 210, 300 * 3.6 / 160), 1e-9);
    EXPECT_NEAR(CentreX(), (ps.x + pr.x) / 2, 1e-9);
    EXPECT_NEAR(CentreY(), (ps.y + pr.y) / 2, 1e-9);
    EXPECT_EQ(std::vector<double>(form_->View.PrevView, form_->View.PrevView + 5), fitted_);
}

TEST_F(Form1Mouse, BothButtonsTowardsUpperLeftHalveTheScale) {
    const TGraph_Point ps = AtPixel(300, 250), pr = AtPixel(100, 100);
    BothButtonDrag({300, 250}, {300, 250}, {100, 100});
    EXPECT_NEAR(form_->View.ViewScale, 1.8, 1e-12);
    EXPECT_NEAR(CentreX(), (ps.x + pr.x) / 2, 1e-9);
    EXPECT_NEAR(CentreY(), (ps.y + pr.y) / 2, 1e-9);
}

TEST_F(Form1Mouse, BothButtonsTowardsUpperRightFitAll) {
    form_->ZoomAtPoint(0, 0, 3);
    BothButtonDrag({100, 250}, {100, 250}, {300, 100});
    EXPECT_EQ(View(), fitted_);
}

TEST_F(Form1Mouse, BothButtonsTowardsLowerLeftTwiceReturnToTheViewBeforeTheFirstDrag) {
    form_->ZoomAtPoint(50, 50, 2);
    const std::vector<double> zoomed = View();
    BothButtonDrag({300, 100}, {300, 100}, {100, 250});
    EXPECT_EQ(View(), fitted_);
    BothButtonDrag({300, 100}, {300, 100}, {100, 250});
    EXPECT_EQ(View(), zoomed);
}

TEST_F(Form1Mouse, BothButtonsMovedAtMostFivePixelsOneWayPanToThePress) {
    const TGraph_Point ps = AtPixel(100, 100);
    BothButtonDrag({100, 100}, {100, 100}, {300, 103});
    EXPECT_EQ(form_->View.ViewScale, fitted_[0]);
    EXPECT_NEAR(CentreX(), ps.x, 1e-9);
    EXPECT_NEAR(CentreY(), ps.y, 1e-9);
}

TEST_F(Form1Mouse, MiddleButtonDragsASnapshotAndPansOnRelease) {
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseDown(TMouseButton::mbMiddle, ssMiddle, 200, 150);
    const auto copies = host_.canvas.CallsOf(CanvasOp::CopyToBitmap);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].a[0], 400);
    EXPECT_EQ(copies[0].a[1], 300);
    EXPECT_TRUE(form_->WrkBmpFlag);
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseMove(ssMiddle, 220, 140);
    const auto& calls = host_.canvas.Calls();
    ASSERT_EQ(calls.back().op, CanvasOp::DrawBitmap);
    EXPECT_EQ(calls.back().a[0], 20);
    EXPECT_EQ(calls.back().a[1], -10);
    EXPECT_EQ(calls.back().a[2], copies[0].a[2]);
    EXPECT_EQ(host_.canvas.Count(CanvasOp::Rectangle), 1u);  // the clearing
    EXPECT_EQ(EntityLines(), 0u);                            // no redraw while dragging
    const double s = form_->View.ViewScale;
    form_->PaintBox1MouseUp(TMouseButton::mbMiddle, 0, 220, 140);
    EXPECT_NEAR(form_->View.ViewX1, fitted_[1] - 20 / s, 1e-9);
    EXPECT_NEAR(form_->View.ViewY1, fitted_[2] - 10 / s, 1e-9);
    EXPECT_EQ(form_->View.ViewScale, s);
    EXPECT_EQ(std::vector<double>(form_->View.PrevView, form_->View.PrevView + 5), fitted_);
    EXPECT_FALSE(form_->WrkBmpFlag);
    EXPECT_EQ(form_->WrkBmp, nullptr);
    EXPECT_TRUE(Redrawn());
}

TEST_F(Form1Mouse, MiddleDragWithoutASnapshotStillPans) {
    host_.canvas.failBitmaps = true;
    form_->PaintBox1MouseDown(TMouseButton::mbMiddle, ssMiddle, 200, 150);
    EXPECT_FALSE(form_->WrkBmpFlag);
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseMove(ssMiddle, 250, 150);
    EXPECT_TRUE(host_.canvas.Calls().empty());
    form_->PaintBox1MouseUp(TMouseButton::mbMiddle, 0, 250, 150);
    EXPECT_NEAR(form_->View.ViewX1, fitted_[1] - 50 / fitted_[0], 1e-9);
    // The copy of the redraw failed too: the next paint fits and redraws.
    EXPECT_EQ(form_->RepBmp, nullptr);
    host_.canvas.ClearCalls();
    form_->PaintBox1Paint();
    EXPECT_EQ(View(), fitted_);
    EXPECT_GT(EntityLines(), 0u);
}

TEST_F(Form1Mouse, ALeftClickNearAnEndPointFramesIt) {
    // The end point (100, 0) of the first line.
    const int32_t ex = form_->View.WorldToPixX(100), ey = form_->View.WorldToPixY(0);
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, ex + 3, ey - 3);
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, 0, ex + 40,
                            ey);  // where it is let go is not used
    const auto rects = host_.canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    const double r = 5 / form_->View.ViewScale;
    EXPECT_EQ((std::vector<int>{rects[0].a[0], rects[0].a[1], rects[0].a[2], rects[0].a[3]}),
              (std::vector<int>{form_->View.WorldToPixX(100 - r), form_->View.WorldToPixY(-r),
                                form_->View.WorldToPixX(100 + r), form_->View.WorldToPixY(r)}));
    EXPECT_EQ(std::abs(rects[0].a[2] - rects[0].a[0]), 10);
    EXPECT_EQ(rects[0].state.penColor, clBlack);
    EXPECT_EQ(rects[0].state.penWidth, 2);
    EXPECT_EQ(rects[0].state.penMode, PenMode::Copy);
    EXPECT_FALSE(Redrawn());  // nothing else changes
    EXPECT_EQ(View(), fitted_);
}

TEST_F(Form1Mouse, ALeftClickOnEmptySpaceOrMidLineDrawsNothing) {
    for (const TGraph_Point p : {TGraph_Point{70, 40}, TGraph_Point{50, 0}}) {
        host_.canvas.ClearCalls();
        const int32_t x = form_->View.WorldToPixX(p.x), y = form_->View.WorldToPixY(p.y);
        form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, x, y);
        form_->PaintBox1MouseUp(TMouseButton::mbLeft, 0, x, y);
        EXPECT_TRUE(host_.canvas.Calls().empty()) << p.x << "," << p.y;
    }
}

TEST_F(Form1Mouse, ARightClickAloneDoesNothing) {
    host_.canvas.ClearCalls();
    form_->PaintBox1MouseDown(TMouseButton::mbRight, ssRight, 100, 100);
    form_->PaintBox1MouseUp(TMouseButton::mbRight, 0, 200, 200);
    EXPECT_TRUE(host_.canvas.Calls().empty());
    EXPECT_EQ(View(), fitted_);
    EXPECT_EQ(form_->MouseBtnState, 0);
}

// --- Redraw, paint, search ---------------------------------------------------------------------

TEST_F(Form1Test, RedrawLaysBackgroundThenDrawingThenMarksThenCopies) {
    WriteTemp(std::string(kTwoLines) + "ch 10 10 10 0 abc\r\n");
    Start();
    host_.markHits = true;
    host_.keywordText = u"abc";
    host_.canvas.ClearCalls();
    form_->Button3Click();
    // Positions of the first call of each stage.
    const auto& calls = host_.canvas.Calls();
    auto first = [&](auto pred) {
        return std::find_if(calls.begin(), calls.end(), pred) - calls.begin();
    };
    const auto clear = first([](const CanvasCall& c) { return c.op == CanvasOp::Rectangle; });
    const auto frame = first([](const CanvasCall& c) {
        return c.op == CanvasOp::Rectangle && c.state.penColor == clAqua;
    });
    const auto origin = first([](const CanvasCall& c) {
        return c.op == CanvasOp::LineTo && c.state.penColor == clRed && c.state.penWidth == 2;
    });
    const auto line = first(
        [](const CanvasCall& c) { return c.op == CanvasOp::LineTo && c.state.penColor == kPen1; });
    const auto mark = first([](const CanvasCall& c) {
        return c.op == CanvasOp::LineTo && c.state.penColor == clRed && c.state.penWidth == 3;
    });
    const auto n = static_cast<std::ptrdiff_t>(calls.size());
    // Only pen and brush settings come before the clearing rectangle.
    for (std::ptrdiff_t i = 0; i < clear; ++i) {
        EXPECT_LE(static_cast<int>(calls[i].op), static_cast<int>(CanvasOp::BrushStyle)) << i;
    }
    EXPECT_EQ(calls[clear].state.brushStyle, BrushStyle::Solid);
    EXPECT_LT(clear, frame);
    EXPECT_LT(frame, origin);
    EXPECT_LT(origin, line);
    EXPECT_LT(line, mark);
    EXPECT_LT(mark, n);
    EXPECT_EQ(calls.back().op, CanvasOp::CopyToBitmap);
    EXPECT_EQ(calls.back().a[0], 400);
    EXPECT_EQ(calls.back().a[1], 300);
}

TEST_F(Form1Test, RedrawWaitsForEscapeToBeReleased) {
    WriteTemp(kTwoLines);
    Start();
    int polls = 0;
    platform::SetEscapeProbeForTesting([&polls] { return ++polls <= 3; });
    host_.canvas.ClearCalls();
    form_->RedrawView();
    EXPECT_GT(polls, 4);           // three held, one released, then the drawing pass's own polls
    EXPECT_GT(EntityLines(), 0u);  // the pass was not cut short
    EXPECT_TRUE(Redrawn());
}

TEST_F(Form1Test, AStartWithNothingToShowSaysWhyInTheReportListUntilTheFirstSearch) {
    // A file without any entity (an indicated point is none).
    WriteTemp("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhp1 0 0\r\n");
    Start();
    EXPECT_EQ(host_.reportLines, Lines{u"JWC_TEMP.TXT に図形がありません"});
    host_.keywordText = u"x";
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines,
              (Lines{u"Report:", u"該当文字要素数　　：0", u"該当寸法図形要素数：0"}));
}

TEST_F(Form1Test, AnEmptyFileHasNoEntityEither) {
    WriteFile(dir_ / "JWC_TEMP.TXT", "");
    Start();
    EXPECT_EQ(host_.reportLines, Lines{u"JWC_TEMP.TXT に図形がありません"});
}

TEST_F(Form1Test, ADrawingStartsWithAnEmptyReport) {
    WriteTemp(kTwoLines);
    Start();
    EXPECT_TRUE(host_.reportLines.empty());
}

TEST_F(Form1Test, ASearchStoppedWithEscapeSaysSoInAFourthLine) {
    // Forty matching texts, polled at every tenth: Escape comes down at the second poll of the
    // texts and is let go at once.
    std::string drawing = kTwoLines;
    for (int i = 0; i < 40; ++i) drawing += "ch " + std::to_string(i) + " 0 1 0 abc\r\n";
    WriteTemp(drawing);
    Start();
    bool armed = true;
    TForm1* form = form_.get();
    // Between passes the count is 0 or 40: only a poll inside the texts sees 5 to 39.
    platform::SetEscapeProbeForTesting([&armed, form] {
        if (!armed || form->JG->b_out1 < 5 || form->JG->b_out1 >= 40) return false;
        armed = false;
        return true;
    });
    host_.keywordText = u"abc";
    form_->Button3Click();
    ASSERT_FALSE(armed) << "Escape was never polled during the texts";
    EXPECT_TRUE(form_->LastPassStopped);
    EXPECT_TRUE(form_->SearchStopped);
    EXPECT_EQ(host_.reportLines, (Lines{u"Report:", u"該当文字要素数　　：11",
                                        u"該当寸法図形要素数：0", u"（中断：途中までの件数）"}));

    // The next search runs to its end: three lines again.
    form_->Button3Click();
    EXPECT_FALSE(form_->LastPassStopped);
    EXPECT_EQ(host_.reportLines,
              (Lines{u"Report:", u"該当文字要素数　　：40", u"該当寸法図形要素数：0"}));

    // Escape held before the redraw is waited out, not counted as a stop.
    int held = 3;
    platform::SetEscapeProbeForTesting([&held] { return held-- > 0; });
    form_->Button3Click();
    EXPECT_FALSE(form_->LastPassStopped);
    EXPECT_EQ(host_.reportLines.size(), 3u);
}

TEST_F(Form1Test, PaintWithACopyRunsNoDrawingPass) {
    WriteTemp(kTwoLines);
    Start();
    host_.canvas.ClearCalls();
    form_->PaintBox1Paint();
    EXPECT_EQ(EntityLines(), 0u);
    EXPECT_EQ(host_.canvas.Calls().back().op, CanvasOp::DrawBitmap);
}

TEST_F(Form1Test, SearchCountsReportsAndKeepsTheHistory) {
    WriteTemp(std::string(kTwoLines) +
              "ch 10 10 10 0 ABC\r\n"
              "ch 20 10 10 0 xabcx\r\n"
              "ch 30 10 10 0 zzz\r\n"
              "msg\r\n0 0 100 0\r\ncs 50 1 1 0 abc\r\n");
    WriteDat({"10", "20", "700", "600", "250", "0", "5", "0", "", "old", "ABC"});
    Start();
    host_.keywordText = u"abc";
    host_.exactMatch = false;
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines,
              (Lines{u"Report:", u"該当文字要素数　　：2", u"該当寸法図形要素数：1"}));
    EXPECT_EQ(host_.history, (Lines{u"abc", u"old"}));
    EXPECT_EQ(host_.keywordText, u"abc");
    EXPECT_TRUE(form_->JG->b_chA);
    EXPECT_FALSE(form_->JG->b_chC);

    host_.exactMatch = true;
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines[1], u"該当文字要素数　　：1");
    EXPECT_EQ(host_.reportLines[2], u"該当寸法図形要素数：1");
    EXPECT_EQ(host_.history, (Lines{u"abc", u"old"}));

    // An empty keyword is searched too; the history stays.
    host_.keywordText.clear();
    host_.exactMatch = false;
    form_->Button3Click();
    EXPECT_EQ(host_.reportLines[1], u"該当文字要素数　　：0");
    EXPECT_EQ(host_.history, (Lines{u"abc", u"old"}));
}

TEST_F(Form1Test, TickingMarksRunsTheSearchAgainWithMarks) {
    WriteTemp(std::string(kTwoLines) + "ch 10 10 10 0 abc\r\nch 20 20 10 0 abc\r\n");
    Start();
    host_.keywordText = u"abc";
    form_->Button3Click();
    EXPECT_EQ(LinesIn(clRed, 3), 0u);
    host_.markHits = true;  // the box's click runs the search command
    host_.canvas.ClearCalls();
    form_->Button3Click();
    EXPECT_EQ(LinesIn(clRed, 3), 2u * 72u);  // two circles of 72 chords
    EXPECT_EQ(host_.reportLines[1], u"該当文字要素数　　：2");
    host_.markHits = false;
    host_.canvas.ClearCalls();
    form_->Button3Click();
    EXPECT_EQ(LinesIn(clRed, 3), 0u);
}

}  // namespace
}  // namespace kevra
