// The hits window through the fake host: opening it from the report list beside the main window,
// its rows after each search (also one cut short by Escape), going to hits by row, Enter and
// F3 / Shift+F3, the view it leaves and the way back, the blue ring in the redraw, closing it and
// its own settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/hits_host.h"
#include "attributes/graattr.h"
#include "fakes/fake_form_host.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra {
namespace {

using testing::FakeFormHost;
using Lines = std::vector<std::u16string>;
using Rows = std::vector<THitRow>;

// A drawing in view units (layer group 1 at 1:10): the keyword "key" hits texts 0, 2 and 3 and
// dimension 0. Text 2 is 0.5 units high, too small to read at the fitted scale; the others 6.
const char* const kDrawing =
    "hs 1 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
    "lg0\r\n"
    "0 0 200 0\r\n"
    "0 0 0 100\r\n"
    "cn0 6 6 0 2\r\n"
    "ch 10 10 8 0 \"key one\r\n"
    "ch 100 50 8 0 \"nothing\r\n"
    "cn0 0.5 0.5 0 2\r\n"
    "ch 150 80 1 0 \"KEY small\r\n"
    "lg1\r\n"
    "cn0 6 6 0 2\r\n"
    "ch 500 400 80 0 \"ｋｅｙ far\r\n"
    "lg0\r\n"
    "msg\r\n"
    "0 -10 100 -10\r\n"
    "cs 50 -9 10 0 \"key dim\r\n";

// The base points in the list are those Jw_cad shows: real size, the file's own numbers (the third
// text lies in the group at 1:10).
const Rows kKeyRows = {
    {u"文字", u"key one", u"10, 10"},
    {u"文字", u"KEY small", u"150, 80"},
    {u"文字", u"ｋｅｙ far", u"500, 400"},
    {u"寸法", u"key dim", u"50, -9"},
};
// The centres of the four hits' boxes, view units: the run from the base point along x, its
// characters above it. "key one": 7 half-width characters of 3 (6 high); "KEY small": 9 of 0.25
// (0.5 high); "ｋｅｙ far": 3 of 6 and 4 of 3; "key dim": 7 of 3.
const TGraph_Point kKeyCentres[] = {
    {10 + 10.5, 10 + 3}, {150 + 1.125, 80 + 0.25}, {50 + 15, 40 + 3}, {50 + 10.5, -9 + 3}};

class HitsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string("kevra_hits_") + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        form_ = std::make_unique<TForm1>(host_);
        host_.form = form_.get();
        form_->ProgramFile = (dir_ / "kevra.exe").u16string();
    }

    void TearDown() override {
        form_.reset();
        platform::SetEscapeProbeForTesting(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path HitsDatPath() const { return dir_ / "kevra-hits.dat"; }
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
    static Lines ReadLines(const std::filesystem::path& p) {
        const platform::ReadResult r = platform::ReadTextFile(p.u16string());
        Lines out;
        for (std::size_t i = 0; i < r.file.size(); ++i) out.emplace_back(r.file.line(i));
        return out;
    }

    // Start-up beside the drawing and its first paint, as the host runs them.
    void Start(const std::string& drawing = kDrawing) {
        WriteFile(dir_ / "JWC_TEMP.TXT", "\xEF\xBB\xBF" + drawing);
        form_->FormCreate();
        form_->FormShow();
        form_->PaintBox1Paint();
    }
    void Search(std::u16string_view keyword) {
        host_.keywordText = keyword;
        host_.exactMatch = false;
        form_->Button3Click();
    }

    std::vector<double> View() const {
        return {form_->View.ViewScale, form_->View.ViewX1, form_->View.ViewY1, form_->View.ViewX2,
                form_->View.ViewY2};
    }
    double CentreX() const { return (form_->View.ViewX1 + form_->View.ViewX2) / 2; }
    double CentreY() const { return (form_->View.ViewY1 + form_->View.ViewY2) / 2; }
    bool Redrawn() const {
        const auto& calls = host_.canvas.Calls();
        return !calls.empty() && calls.back().op == CanvasOp::CopyToBitmap;
    }
    // Indices of the calls that draw with the ring's pen (blue, 3 pixels) / the red marks' pen.
    std::vector<std::size_t> CallsWithPen(TColor color, int width) const {
        std::vector<std::size_t> at;
        const auto& calls = host_.canvas.Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const CanvasCall& c = calls[i];
            if ((c.op == CanvasOp::LineTo || c.op == CanvasOp::Polyline) &&
                c.state.penColor == color && c.state.penWidth == width)
                at.push_back(i);
        }
        return at;
    }
    std::vector<std::size_t> RingCalls() const { return CallsWithPen(clBlue, 3); }

    FakeFormHost host_;
    std::unique_ptr<TForm1> form_;
    std::filesystem::path dir_;
};

TEST_F(HitsWindowTest, OnAHighDpiScreenOpensAtTheDefaultWidthForIt) {
    host_.dpi = 192;
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    // Main window at (100, 100), 960 × 960 (the first start's place at 200 %): the hits window
    // 2 × 380 wide to its right, as high, raised to end at the work area's bottom (1040).
    EXPECT_EQ(host_.window, (THostRect{100, 100, 960, 960}));
    EXPECT_EQ(host_.hits.bounds, (THostRect{1060, 80, 760, 960}));
}

TEST_F(HitsWindowTest, OpensBesideTheMainWindowWithTheLastSearchsHitsInOrder) {
    Start();
    Search(u"key");
    // A search with the window closed leaves the window alone.
    EXPECT_EQ(host_.hits.title, u"(untouched)");
    EXPECT_TRUE(host_.hits.rows.empty());

    host_.canvas.ClearCalls();
    form_->ListBox1DblClick();
    EXPECT_TRUE(host_.hits.shown);
    EXPECT_TRUE(form_->HitsOpen);
    EXPECT_EQ(host_.hits.rows, kKeyRows);
    EXPECT_EQ(host_.hits.title, u"- / 4");
    EXPECT_EQ(host_.hits.selected, -1);
    // Main window at (50, 50), 480 × 480: the hits window to its right, as high. It has the keys.
    EXPECT_EQ(host_.hits.bounds, (THostRect{530, 50, 380, 480}));
    EXPECT_TRUE(host_.hits.activated);
    // Opening changes neither the view nor the picture.
    EXPECT_TRUE(host_.canvas.Calls().empty());

    // Asked again while open: brought forward, nothing refilled.
    host_.hits.rows.clear();
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.showCalls, 2);
    EXPECT_TRUE(host_.hits.rows.empty());
}

TEST_F(HitsWindowTest, BesideAMaximisedWindowItCoversTheViewAndTheHitShowsBesideIt) {
    // An 800 × 600 monitor filled by the maximised main window; the view on the screen from
    // (100, 200), 400 × 300. No room beside the window: the hits window goes against the work
    // area's right edge and covers the view's right 80 pixels (screen x 420 to 500).
    host_.monitors = {{0, 0, 800, 600}};
    Start();
    host_.shownWindow = THostRect{-4, -4, 808, 608};
    Search(u"key");
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.bounds, (THostRect{420, 0, 380, 600}));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(form_->HitsKeyDown(vkF3, 0));
        ASSERT_EQ(form_->HitIndex, i);
        // The hit in the middle of the 320 × 300 pixels left uncovered, at the scale for them.
        const THit& hit = form_->Hits[i];
        const double scale = form_->View.ViewScale;
        EXPECT_EQ(scale, HitViewScale(hit, scale, 320, 300)) << i;
        const TGraph_Point want = HitViewCentre(hit, scale, 320, 300);
        EXPECT_NEAR((want.x - form_->View.ViewX1) * scale, 160, 1e-6) << i;
        EXPECT_NEAR((form_->View.ViewY2 - want.y) * scale, 150, 1e-6) << i;
    }
    // Restored, the window leaves room on its right: the hits window goes there once more (after
    // closing, with no file placing it), and the hit comes to the middle of the whole view.
    form_->HitsKeyDown(vkEscape, 0);
    std::filesystem::remove(HitsDatPath());
    host_.monitors = {{0, 0, 1200, 600}};
    host_.shownWindow.reset();
    host_.window = {0, 0, 620, 500};
    host_.clientOrigin = {4, 30};
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.bounds, (THostRect{620, 0, 380, 500}));
    ASSERT_TRUE(form_->HitsKeyDown(vkF3, 0));
    const TGraph_Point want = HitViewCentre(form_->Hits[0], form_->View.ViewScale, 400, 300);
    EXPECT_NEAR(CentreX(), want.x, 1e-9);
    EXPECT_NEAR(CentreY(), want.y, 1e-9);
}

TEST_F(HitsWindowTest, BeforeAnySearchTheListIsEmptyAndBeforeStartUpNothingOpens) {
    form_->FormCreate();
    form_->ListBox1DblClick();
    EXPECT_FALSE(host_.hits.shown);
    form_->FormShow();
    form_->PaintBox1Paint();
    form_->ListBox1DblClick();
    EXPECT_TRUE(host_.hits.shown);
    EXPECT_TRUE(host_.hits.rows.empty());
    EXPECT_EQ(host_.hits.title, u"- / 0");
    // F3 without hits is taken and does nothing.
    const std::vector<double> before = View();
    EXPECT_TRUE(form_->HitsKeyDown(vkF3, 0));
    EXPECT_EQ(View(), before);
}

TEST_F(HitsWindowTest, F3AndShiftF3StepRoundTheListAndCentreEachHit) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    struct Step {
        TShiftState shift;
        int want;
    } steps[] = {
        {0, 0},
        {0, 1},
        {0, 2},
        {0, 3},
        {0, 0},  // forwards, round to the first
        {ssShift, 3},
        {ssShift, 2},  // backwards, round to the last
        {ssShift | ssCtrl, 1},
    };
    for (const Step& s : steps) {
        host_.canvas.ClearCalls();
        EXPECT_TRUE(form_->HitsKeyDown(vkF3, s.shift));
        EXPECT_EQ(form_->HitIndex, s.want);
        EXPECT_EQ(host_.hits.selected, s.want);
        EXPECT_EQ(host_.hits.title, platform::FromUtf8(std::to_string(s.want + 1)) + u" / 4");
        // Centred on its text (where a run longer than the view starts, at a scale zoomed in
        // for the small text before it).
        const TGraph_Point want =
            HitViewCentre(form_->Hits[s.want], form_->View.ViewScale, 400, 300);
        EXPECT_NEAR(CentreX(), want.x, 1e-9) << s.want;
        EXPECT_NEAR(CentreY(), want.y, 1e-9) << s.want;
        EXPECT_TRUE(Redrawn());
    }

    // Shift+F3 with no current hit starts from the last.
    Search(u"key");
    EXPECT_EQ(form_->HitIndex, -1);
    form_->HitsKeyDown(vkF3, ssShift);
    EXPECT_EQ(form_->HitIndex, 3);

    // Other keys go on to the list.
    EXPECT_FALSE(form_->HitsKeyDown(vkDown, 0));
    EXPECT_FALSE(form_->HitsKeyDown('A', 0));
    EXPECT_EQ(form_->HitIndex, 3);
}

TEST_F(HitsWindowTest, SelectingARowOrEnterOnItGoesThere) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    form_->HitsRowSelect(2);
    EXPECT_EQ(form_->HitIndex, 2);
    EXPECT_EQ(host_.hits.title, u"3 / 4");
    EXPECT_NEAR(CentreX(), kKeyCentres[2].x, 1e-9);
    EXPECT_NEAR(CentreY(), kKeyCentres[2].y, 1e-9);

    // The user pans away; Enter on the selected row goes back to it.
    form_->PanToPoint({0, 0});
    host_.hits.selected = 3;  // the list's own selection
    EXPECT_TRUE(form_->HitsKeyDown(vkReturn, 0));
    EXPECT_EQ(form_->HitIndex, 3);
    EXPECT_NEAR(CentreX(), kKeyCentres[3].x, 1e-9);
    EXPECT_NEAR(CentreY(), kKeyCentres[3].y, 1e-9);

    // Rows that are not there change nothing.
    const std::vector<double> before = View();
    form_->HitsRowSelect(4);
    form_->HitsRowSelect(-1);
    host_.hits.selected = -1;
    EXPECT_TRUE(form_->HitsKeyDown(vkReturn, 0));
    EXPECT_EQ(form_->HitIndex, 3);
    EXPECT_EQ(View(), before);
}

TEST_F(HitsWindowTest, CharactersUnder16PixelsAreZoomedTo24OthersKeepTheScale) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    // At the fitted scale the 6-unit texts are under 16 pixels: the first hit zooms them to 24.
    const double fitted = form_->View.ViewScale;
    ASSERT_LT(6 * fitted, 16);
    form_->GoToHit(0);
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 4);
    // The small text is 0.5 units high: 24 pixels make 48 per unit.
    form_->GoToHit(1);
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 48);
    EXPECT_NEAR(CentreX(), kKeyCentres[1].x, 1e-9);
    EXPECT_NEAR(CentreY(), kKeyCentres[1].y, 1e-9);
    EXPECT_NEAR((form_->View.ViewX2 - form_->View.ViewX1) * form_->View.ViewScale, 400, 1e-9);
    // At 48 per unit a 6-unit text is 288 pixels: readable, so the scale stays, though the run
    // is longer than the view.
    form_->GoToHit(2);
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 48);
    // At 3 per unit, 18 pixels: kept.
    form_->ZoomAtPoint(200, 150, 3.0 / 48);
    ASSERT_NEAR(form_->View.ViewScale, 3, 1e-12);
    form_->GoToHit(3);
    EXPECT_NEAR(form_->View.ViewScale, 3, 1e-12);
    EXPECT_NEAR(CentreX(), kKeyCentres[3].x, 1e-9);
    // Zoomed out until 6 units make 12 pixels: back up to 24 pixels.
    form_->ZoomAtPoint(200, 150, 2.0 / 3);
    ASSERT_NEAR(form_->View.ViewScale, 2, 1e-12);
    form_->GoToHit(3);
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 4);
}

TEST_F(HitsWindowTest, ALongTextIsZoomedAsFarAsItFitsTheViewAndNotBelow16Pixels) {
    // Characters 1 unit high: 24 pixels would be 24 per unit. Twenty of them (20 units) fit the
    // 368 pixels the 400-pixel view leaves between its margins at 18.4 per unit; sixty only at
    // 6.1, under 16 pixels: 16 per unit, the start of the run 16 pixels inside the left edge.
    const std::string twenty(20, 'k'), sixty(60, 'k');
    Start(
        "cn0 2 1 0 2\r\n"
        "ch 0 0 20 0 \"" +
        twenty +
        "\r\n"
        "ch 0 50 60 0 \"" +
        sixty + "\r\n");
    Search(u"k");
    form_->ListBox1DblClick();
    form_->GoToHit(0);
    EXPECT_NEAR(form_->View.ViewScale, 368.0 / 20, 1e-9);
    EXPECT_NEAR(CentreX(), 10, 1e-9);
    EXPECT_NEAR(CentreY(), 0.5, 1e-9);
    form_->ZoomAtPoint(200, 150, 0.5);  // 9.2-pixel characters
    form_->GoToHit(1);
    EXPECT_DOUBLE_EQ(form_->View.ViewScale, 16);
    EXPECT_NEAR((0 - form_->View.ViewX1) * form_->View.ViewScale, 16, 1e-9);
    EXPECT_NEAR(CentreY(), 50.5, 1e-9);
}

TEST_F(HitsWindowTest, TheBothButtonDragToTheLowerLeftReturnsToWhereTheUserWas) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    form_->ZoomAtPoint(100, 100, 1.5);
    const std::vector<double> before = View();
    form_->HitsKeyDown(vkF3, 0);
    form_->HitsKeyDown(vkF3, 0);  // the small text: zoomed
    ASSERT_NE(View()[0], before[0]);
    const std::vector<double> atHit = View();
    // Left pressed, right pressed, released 50 pixels to the lower left.
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 200, 150);
    form_->PaintBox1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, 200, 150);
    form_->PaintBox1MouseMove(ssLeft | ssRight, 150, 200);
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, ssRight, 150, 200);
    form_->PaintBox1MouseUp(TMouseButton::mbRight, 0, 150, 200);
    // The view of the first hit, the one before the second.
    EXPECT_NEAR(CentreX(), kKeyCentres[0].x, 1e-9);
    EXPECT_NEAR(CentreY(), kKeyCentres[0].y, 1e-9);
    EXPECT_EQ(form_->View.ViewScale, before[0]);
    // And once more: back at the small text.
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 200, 150);
    form_->PaintBox1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, 200, 150);
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, ssRight, 150, 200);
    form_->PaintBox1MouseUp(TMouseButton::mbRight, 0, 150, 200);
    EXPECT_EQ(View(), atHit);

    // One step from where the user was: the drag returns there exactly.
    form_->ZoomAtPoint(300, 100, 1.5);
    const std::vector<double> user = View();
    form_->HitsKeyDown(vkF3, 0);
    form_->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 200, 150);
    form_->PaintBox1MouseDown(TMouseButton::mbRight, ssLeft | ssRight, 200, 150);
    form_->PaintBox1MouseUp(TMouseButton::mbLeft, ssRight, 150, 200);
    form_->PaintBox1MouseUp(TMouseButton::mbRight, 0, 150, 200);
    EXPECT_EQ(View(), user);
}

TEST_F(HitsWindowTest, EveryRedrawRingsTheCurrentHitsTextInBlueAfterTheRedMarks) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    host_.canvas.ClearCalls();
    form_->GoToHit(2);
    // Marks off: the ring alone, four sides round the text's box, before the backing copy.
    std::vector<std::size_t> ring = RingCalls();
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(CallsWithPen(clRed, 3).empty());
    const auto& calls = host_.canvas.Calls();
    int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (std::size_t i : ring) {
        // Each side ends at the pen position of the call before (move-to, line-to).
        for (const CanvasCall* c : {&calls[i - 1], &calls[i]}) {
            left = std::min(left, c->a[0]);
            right = std::max(right, c->a[0]);
            top = std::min(top, c->a[1]);
            bottom = std::max(bottom, c->a[1]);
        }
    }
    // "ｋｅｙ far" is 30 units long and 6 high, at 4 pixels per unit 120 × 24 pixels, centred in
    // the 400 × 300 view; the ring lies 4 pixels out.
    ASSERT_DOUBLE_EQ(form_->View.ViewScale, 4);
    EXPECT_EQ(left, 200 - 60 - 4);
    EXPECT_EQ(right, 200 + 60 + 4);
    EXPECT_EQ(top, 150 - 12 - 4);
    EXPECT_EQ(bottom, 150 + 12 + 4);
    EXPECT_TRUE(Redrawn());

    // Any redraw draws it again; with the marks ticked it comes after the red rings.
    host_.markHits = true;
    host_.canvas.ClearCalls();
    host_.CursorOverView(10, 10);
    form_->FormKeyDown(vkPrior, 0);  // zoom about the centre: the hit stays there
    ring = RingCalls();
    const std::vector<std::size_t> red = CallsWithPen(clRed, 3);
    ASSERT_EQ(ring.size(), 4u);
    ASSERT_GE(red.size(), 72u);
    EXPECT_LT(red.back(), ring.front());
    EXPECT_TRUE(Redrawn());

    // The paint event shows the copy, ring included, without drawing again.
    host_.canvas.ClearCalls();
    form_->PaintBox1Paint();
    EXPECT_TRUE(RingCalls().empty());
    EXPECT_EQ(host_.canvas.Calls().back().op, CanvasOp::DrawBitmap);

    // Escape closes the window, and the ring goes with it at once: a redraw without it.
    host_.canvas.ClearCalls();
    EXPECT_TRUE(form_->HitsKeyDown(vkEscape, 0));
    EXPECT_FALSE(host_.hits.shown);
    EXPECT_FALSE(form_->HitsOpen);
    EXPECT_TRUE(Redrawn());
    EXPECT_TRUE(RingCalls().empty());
    EXPECT_FALSE(CallsWithPen(clRed, 3).empty());
}

TEST_F(HitsWindowTest, ClosingTheHitsWindowRedrawsOnlyWhenARingIsShown) {
    Start();
    Search(u"key");
    // The close box with a current hit: redrawn without the ring.
    form_->ListBox1DblClick();
    form_->GoToHit(1);
    host_.canvas.ClearCalls();
    form_->HitsFormClose();
    EXPECT_FALSE(host_.hits.shown);
    EXPECT_TRUE(Redrawn());
    EXPECT_TRUE(RingCalls().empty());
    // Without one there is nothing to take away: no drawing pass.
    form_->ListBox1DblClick();
    host_.canvas.ClearCalls();
    form_->HitsFormClose();
    EXPECT_TRUE(host_.canvas.Calls().empty());
    form_->ListBox1DblClick();
    host_.canvas.ClearCalls();
    EXPECT_TRUE(form_->HitsKeyDown(vkEscape, 0));
    EXPECT_TRUE(host_.canvas.Calls().empty());
}

TEST_F(HitsWindowTest, F3InTheMainWindowStepsThroughTheHitsOpeningTheWindowWithoutTheKeys) {
    Start();
    Search(u"key");
    ASSERT_FALSE(form_->HitsOpen);
    // Wherever the cursor is: over the side panel (where the view's keys go on to the control)
    // as over the view.
    host_.CursorOverSidePanel();
    EXPECT_TRUE(form_->FormKeyDown(vkF3, 0));
    EXPECT_TRUE(form_->HitsOpen);
    EXPECT_TRUE(host_.hits.shown);
    EXPECT_FALSE(host_.hits.activated) << "the keys stay in the main window";
    EXPECT_EQ(host_.hits.rows, kKeyRows);
    EXPECT_EQ(form_->HitIndex, 0);
    EXPECT_EQ(host_.hits.selected, 0);
    EXPECT_EQ(host_.hits.title, u"1 / 4");
    EXPECT_NEAR(CentreX(), kKeyCentres[0].x, 1e-9);
    EXPECT_NEAR(CentreY(), kKeyCentres[0].y, 1e-9);

    host_.CursorOverView(10, 10);
    EXPECT_TRUE(form_->FormKeyDown(vkF3, 0));
    EXPECT_EQ(form_->HitIndex, 1);
    EXPECT_TRUE(form_->FormKeyDown(vkF3, ssShift));
    EXPECT_TRUE(form_->FormKeyDown(vkF3, ssShift));
    EXPECT_EQ(form_->HitIndex, 3);
    EXPECT_EQ(host_.hits.title, u"4 / 4");
    EXPECT_EQ(host_.hits.showCalls, 1) << "an open window is neither shown again nor activated";

    // Closed again: Shift+F3 opens it at the last hit.
    form_->HitsKeyDown(vkEscape, 0);
    EXPECT_TRUE(form_->FormKeyDown(vkF3, ssShift));
    EXPECT_TRUE(host_.hits.shown);
    EXPECT_EQ(form_->HitIndex, 3);

    // Before start-up has finished F3 is left to the control.
    TForm1 fresh(host_);
    EXPECT_FALSE(fresh.FormKeyDown(vkF3, 0));
}

TEST_F(HitsWindowTest, ANewSearchRefillsTheOpenWindowWithNoCurrentHit) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    form_->GoToHit(1);
    const std::vector<double> atHit = View();
    host_.canvas.ClearCalls();
    Search(u"dim");
    EXPECT_EQ(host_.hits.rows, (Rows{kKeyRows[3]}));
    EXPECT_EQ(host_.hits.title, u"- / 1");
    EXPECT_EQ(host_.hits.selected, -1);
    EXPECT_EQ(form_->HitIndex, -1);
    // The search's own redraw rings nothing and leaves the view where it was.
    EXPECT_TRUE(Redrawn());
    EXPECT_TRUE(RingCalls().empty());
    EXPECT_EQ(View(), atHit);

    Search(u"nowhere");
    EXPECT_TRUE(host_.hits.rows.empty());
    EXPECT_EQ(host_.hits.title, u"- / 0");
    // Exact match is the search's own.
    host_.keywordText = u"key one";
    host_.exactMatch = true;
    form_->Button3Click();
    EXPECT_EQ(host_.hits.rows, (Rows{{u"文字", u"key one", u"10, 10"}}));
}

TEST_F(HitsWindowTest, ASearchCutShortListsTheHitsFoundBeforeItStopped) {
    // Thirty matching texts and a matching dimension.
    std::string drawing = "cn0 4 4 0 2\r\n";
    for (int i = 0; i < 30; ++i)
        drawing += "ch " + std::to_string(i * 10) + " 0 8 0 \"key " + std::to_string(i) + "\r\n";
    drawing += "msg\r\n0 -10 100 -10\r\ncs 50 -9 10 0 \"key dim\r\n";
    Start(drawing);
    // Escape comes down once the pass has counted three texts, and is let go at once.
    bool fired = false;
    TForm1* form = form_.get();
    platform::SetEscapeProbeForTesting([&fired, form] {
        if (fired || !form->JG || form->JG->b_out1 < 3) return false;
        fired = true;
        return true;
    });
    form_->ListBox1DblClick();
    Search(u"key");
    ASSERT_TRUE(fired);
    const int counted = form_->JG->b_out1;
    ASSERT_GE(counted, 3);
    ASSERT_LT(counted, 30);
    EXPECT_EQ(
        host_.reportLines,
        (Lines{u"Report:", u"該当文字要素数　　：" + platform::FromUtf8(std::to_string(counted)),
               u"該当寸法図形要素数：0", u"（中断：途中までの件数）"}));
    // The hits window's title line says it as well.
    EXPECT_EQ(host_.hits.title,
              u"- / " + platform::FromUtf8(std::to_string(counted)) + u"（中断：途中までの件数）");
    ASSERT_EQ(host_.hits.rows.size(), static_cast<std::size_t>(counted));
    for (int i = 0; i < counted; ++i)
        EXPECT_EQ(host_.hits.rows[i].text, u"key " + platform::FromUtf8(std::to_string(i)));

    // Opened after a search cut short: the same rows. Redraws since do not change them.
    form_->HitsKeyDown(vkEscape, 0);
    form_->RedrawView();
    ASSERT_EQ(form_->JG->b_out1, 30);
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.rows.size(), static_cast<std::size_t>(counted));

    form_->GoToHit(1);
    EXPECT_EQ(host_.hits.title,
              u"2 / " + platform::FromUtf8(std::to_string(counted)) + u"（中断：途中までの件数）");

    // A full search lists them all, and says nothing of a stop.
    Search(u"key");
    EXPECT_EQ(host_.hits.rows.size(), 31u);
    EXPECT_EQ(host_.hits.title, u"- / 31");
    EXPECT_EQ(host_.reportLines.size(), 3u);
}

TEST_F(HitsWindowTest, ThePlaceIsKeptInItsOwnFileAndTheSettingsFileKeepsItsLines) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    host_.hits.bounds = {700, 120, 300, 500};  // the user moved and sized it
    form_->HitsFormClose();                    // its close box
    EXPECT_FALSE(host_.hits.shown);
    EXPECT_EQ(ReadLines(HitsDatPath()), (Lines{u"700", u"120", u"300", u"500"}));
    EXPECT_EQ(Slurp(HitsDatPath()).substr(0, 3), "\xEF\xBB\xBF");

    // Opened again: where it was.
    host_.hits.bounds = {};
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.bounds, (THostRect{700, 120, 300, 500}));

    // Closing the main window with the hits window open keeps its place as well.
    host_.hits.bounds = {710, 130, 310, 510};
    form_->Button1Click();
    EXPECT_FALSE(host_.hits.shown);
    EXPECT_EQ(ReadLines(HitsDatPath()), (Lines{u"710", u"130", u"310", u"510"}));
    // The main settings file holds its nine lines and the history, nothing of the hits window.
    EXPECT_EQ(ReadLines(DatPath()),
              (Lines{u"50", u"50", u"480", u"480", u"300", u"0", u"10", u"0", u"key", u"key"}));
}

TEST_F(HitsWindowTest, CancelLeavesTheHitsFileAsItWasAndAStrayPlaceComesOnScreen) {
    WriteFile(HitsDatPath(),
              "\xEF\xBB\xBF"
              "5000\r\n100\r\n300\r\n400\r\n");
    const std::string before = Slurp(HitsDatPath());
    Start();
    form_->ListBox1DblClick();
    EXPECT_EQ(host_.hits.bounds, (THostRect{1920 - 300, 100, 300, 400}));
    host_.hits.bounds = {1, 2, 300, 400};
    form_->Button2Click();  // close without saving
    EXPECT_FALSE(host_.hits.shown);
    EXPECT_EQ(Slurp(HitsDatPath()), before);
    EXPECT_FALSE(std::filesystem::exists(DatPath()));
}

TEST_F(HitsWindowTest, WithTheWindowNeverOpenedNoHitsFileIsWritten) {
    Start();
    Search(u"key");
    form_->GoToHit(0);  // not open: nothing happens
    EXPECT_EQ(form_->HitIndex, -1);
    EXPECT_FALSE(form_->HitsKeyDown(vkF3, 0));
    form_->Button1Click();
    EXPECT_TRUE(std::filesystem::exists(DatPath()));
    EXPECT_FALSE(std::filesystem::exists(HitsDatPath()));
}

}  // namespace
}  // namespace kevra

namespace kevra {
namespace {

TEST_F(HitsWindowTest, CtrlCCopiesTheSelectedRowsAndSaveWritesEveryRowAsCsv) {
    Start();
    Search(u"key");
    form_->ListBox1DblClick();
    host_.hits.selectedRows = {0, 3};
    EXPECT_TRUE(form_->HitsKeyDown('C', ssCtrl));
    EXPECT_EQ(host_.hits.clipboard,
              u"種類\t文字列\t基準点\r\n"
              u"文字\tkey one\t10, 10\r\n"
              u"寸法\tkey dim\t50, -9\r\n");
    // C alone is the list's (it types to find a row); nothing selected leaves the clipboard.
    host_.hits.clipboard = u"kept";
    EXPECT_FALSE(form_->HitsKeyDown('C', 0));
    host_.hits.selectedRows = {};
    host_.hits.selected = -1;
    EXPECT_TRUE(form_->HitsKeyDown('C', ssCtrl));
    EXPECT_EQ(host_.hits.clipboard, u"kept");

    host_.hits.savePath = (dir_ / "hits.csv").u16string();
    form_->HitsSaveClick();
    EXPECT_EQ(host_.hits.suggestedName, kHitsCsvName);
    EXPECT_EQ(Slurp(dir_ / "hits.csv"),
              "\xEF\xBB\xBF種類,文字列,基準点\r\n"
              "文字,key one,\"10, 10\"\r\n"
              "文字,KEY small,\"150, 80\"\r\n"
              "文字,ｋｅｙ far,\"500, 400\"\r\n"
              "寸法,key dim,\"50, -9\"\r\n");
    EXPECT_TRUE(host_.messages.empty());
    // Cancelled: nothing; unwritable: a message naming the file.
    host_.hits.savePath = u"";
    form_->HitsSaveClick();
    EXPECT_TRUE(host_.messages.empty());
    const std::u16string bad = (dir_ / "none" / "hits.csv").u16string();
    host_.hits.savePath = bad;
    form_->HitsSaveClick();
    EXPECT_EQ(host_.messages, (Lines{std::u16string(kHitsNotSavedText) + bad}));
}

}  // namespace
}  // namespace kevra
