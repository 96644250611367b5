// The hits one by one, without a window: which hits are collected and in what order, the scale a
// hit is shown at, centring on it, the blue ring, the list's texts, placing the hits window beside
// the main window and its settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/hits.h"
#include "app/hitsdat.h"
#include "app/placement.h"
#include "graphics/unitgra.h"
#include "platform/platform.h"
#include "render/render_fixture.h"

namespace kevra {
namespace {

using Hits = testing::RenderFixture;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(Hits, TextsFirstThenDimensionsInListOrderAtTheirViewPoints) {
    jg.LGrpScale[3] = 50;
    AddDim(u"key 1", 5, 6);                      // dimension 0
    AddText(u"no", 1, 1);                        // text 0
    AddText(u"ＫＥＹ", 1000, 500).att.LGrp = 3;  // text 1: view units through its group's scale
    TJwwEntText& vertical = AddText(u"a key", 7, 8);  // text 2: vertical writing
    vertical.no = 1;
    vertical.mw = 2;
    vertical.mh = 5;
    AddDim(u"none", 0, 0);  // dimension 1
    AddDim(u"KEY", 9, 9);   // dimension 2
    Search(u"key", false);

    const std::vector<THit> hits = CollectHits(jg);
    ASSERT_EQ(hits.size(), 4u);
    auto head = [](const THit& h) { return THit{h.kind, h.index, h.st, h.x, h.y, h.h, h.w}; };
    EXPECT_EQ(head(hits[0]), (THit{THitKind::Text, 1, u"ＫＥＹ", 20, 10, 3, 3}));
    // Across a vertical run lies the character width.
    EXPECT_EQ(head(hits[1]), (THit{THitKind::Text, 2, u"a key", 7, 8, 2, 5}));
    // Jw_cad shows the base point in real size: the file's own numbers (group 3 at 1:50).
    EXPECT_EQ(hits[0].rx, 1000);
    EXPECT_EQ(hits[0].ry, 500);
    EXPECT_EQ(hits[1].rx, 7);
    EXPECT_EQ(hits[2].kind, THitKind::Dimension);
    EXPECT_EQ(hits[2].index, 0);
    EXPECT_EQ(hits[2].st, u"key 1");
    EXPECT_EQ(hits[2].x, 5);
    EXPECT_EQ(hits[2].y, 6);
    EXPECT_EQ(hits[3].index, 2);

    // The counts of a pass cut short: the first hits of each kind.
    const std::vector<THit> firstOnes = CollectHits(jg, 1, 0);
    ASSERT_EQ(firstOnes.size(), 1u);
    EXPECT_EQ(firstOnes[0].index, 1);
    const std::vector<THit> dimsOnly = CollectHits(jg, 0, 1);
    ASSERT_EQ(dimsOnly.size(), 1u);
    EXPECT_EQ(dimsOnly[0].kind, THitKind::Dimension);
    EXPECT_EQ(dimsOnly[0].index, 0);

    // Exact match follows the drawing's switch.
    Search(u"key", true);
    ASSERT_EQ(CollectHits(jg).size(), 2u);
    EXPECT_EQ(CollectHits(jg)[0].index, 1);
}

TEST(HitViewScale, ZoomsOnlyCharactersTooSmallToReadOrDrawnAsALine) {
    struct Case {
        double h, w, scale, want;
    } cases[] = {
        {4, 4, 5, 5},         // 20 pixels: kept
        {4, 4, 4, 4},         // exactly 16 pixels: kept
        {4, 4, 3.9, 6},       // 15.6 pixels: to 24
        {4, 4, 2, 6},         // 8 pixels, readable by the old rule: to 24 all the same
        {0.5, 0.5, 10, 48},   // 5 pixels, drawn as a line: to 24
        {-4, 4, 1, 6},        // hanging characters: the size counts
        {300, 300, 5, 0.08},  // 1500 pixels, drawn as a line: down to 24
        {4, 0, 5, 6},         // no width: drawn as a line
        {4, 400, 5, 6},       // 2000-pixel advance: drawn as a line
        {0, 4, 3, 3},         // no height: nothing to zoom to
        {kNaN, 4, 3, 3},     {kInf, 4, 3, 3},
    };
    for (const Case& c : cases) {
        THit hit;  // a box of no size: nothing limits the zoom
        hit.h = c.h;
        hit.w = c.w;
        EXPECT_NEAR(HitViewScale(hit, c.scale, 400, 300), c.want, 1e-12)
            << c.h << " " << c.w << " " << c.scale;
    }
}

TEST(HitViewScale, ALongTextIsZoomedOnlyAsFarAsItFitsButNeverBelowSixteenPixels) {
    // A horizontal run of characters 2 units high, len units long, in a 400 × 300 view: 24 pixels
    // are 12 per unit, 16 pixels 8; 16 pixels of room at each side leave 368 × 268 for the box.
    constexpr double kUp = std::numbers::pi / 2;
    struct Case {
        double len, ang, want;
    } cases[] = {
        {10, 0, 12},            // 120 pixels at 24-pixel characters: fits
        {40, 0, 368.0 / 40},    // 480 pixels at 24: as far as 368 allow, 18.4-pixel characters
        {100, 0, 8},            // 368 / 100 would make 7.4-pixel characters: 16 at least
        {20, kUp, 12},          // upright: 240 of 268 pixels
        {30, kUp, 268.0 / 30},  // upright, 360 pixels at 24: as far as 268 allow
        {20, kUp + 1e-9, 12},   // not quite upright
    };
    for (const Case& c : cases) {
        THit hit;
        hit.h = hit.w = 2;
        hit.len = c.len;
        hit.ang = c.ang;
        hit.hi = 2;
        EXPECT_NEAR(HitViewScale(hit, 1, 400, 300), c.want, 1e-6) << c.len << " " << c.ang;
    }
    // A view too small for any box: readable all the same.
    THit hit;
    hit.h = hit.w = hit.hi = 2;
    hit.len = 10;
    EXPECT_NEAR(HitViewScale(hit, 1, 20, 20), 8, 1e-12);
}

TEST_F(Hits, CentringPutsTheTextMidViewAndLeavesAPlacelessHitAlone) {
    SetView(0, 0, 50, 50, 2, 100, 100);
    THit hit{THitKind::Text, 0, u"k", 30, -20, 10, 10};  // a box of no size: its base point
    ASSERT_TRUE(CentreViewOnHit(V, hit, 400, 300));
    EXPECT_EQ(ViewWidth, 400);
    EXPECT_EQ(ViewHeight, 300);
    EXPECT_EQ(ViewScale, 2);
    EXPECT_DOUBLE_EQ(ViewX1, 30 - 100);
    EXPECT_DOUBLE_EQ(ViewX2, 30 + 100);
    EXPECT_DOUBLE_EQ(ViewY1, -20 - 75);
    EXPECT_DOUBLE_EQ(ViewY2, -20 + 75);

    hit.h = hit.w = 1;  // 2 pixels: zoomed to 24 per unit
    ASSERT_TRUE(CentreViewOnHit(V, hit, 400, 300));
    EXPECT_EQ(ViewScale, 24);
    EXPECT_DOUBLE_EQ((ViewX1 + ViewX2) / 2, 30);
    EXPECT_DOUBLE_EQ(ViewX2 - ViewX1, 400.0 / 24);

    // A run of 5 units from its start 1 unit left of the base point, 1 unit high: the centre of
    // its box comes to the middle.
    hit.ox = -1;
    hit.len = 5;
    hit.hi = 1;
    ASSERT_TRUE(CentreViewOnHit(V, hit, 400, 300));
    EXPECT_EQ(ViewScale, 24);
    EXPECT_DOUBLE_EQ((ViewX1 + ViewX2) / 2, 30 - 1 + 2.5);
    EXPECT_DOUBLE_EQ((ViewY1 + ViewY2) / 2, -20 + 0.5);
    // Turned upwards: the box runs up from the start, its characters to the left of the line.
    hit.ang = std::numbers::pi / 2;
    ASSERT_TRUE(CentreViewOnHit(V, hit, 400, 300));
    EXPECT_NEAR((ViewX1 + ViewX2) / 2, 30 - 1 - 0.5, 1e-9);
    EXPECT_NEAR((ViewY1 + ViewY2) / 2, -20 + 2.5, 1e-9);

    // Longer than the view even at 16 pixels: the start of the run 16 pixels inside the left
    // edge, the text running on beyond the right one.
    hit.ang = 0;
    hit.len = 100;
    SetView(0, 0, 50, 50, 2, 100, 100);  // 2-pixel characters
    ASSERT_TRUE(CentreViewOnHit(V, hit, 400, 300));
    EXPECT_EQ(ViewScale, 16);
    EXPECT_NEAR((30 - 1 - ViewX1) * ViewScale, 16, 1e-9);
    EXPECT_NEAR((ViewY1 + ViewY2) / 2, -20 + 0.5, 1e-9);

    for (const double bad : {kNaN, kInf}) {
        SetView(0, 0, 50, 50, 2, 100, 100);
        THit placeless = hit;
        placeless.y = bad;
        EXPECT_FALSE(CentreViewOnHit(V, placeless, 400, 300));
        EXPECT_EQ(ViewScale, 2);
        EXPECT_EQ(ViewX1, 0);
        EXPECT_EQ(ViewY2, 50);
        EXPECT_EQ(ViewWidth, 100);
    }
    // A box that is no number: the base point, as before there were boxes.
    SetView(0, 0, 50, 50, 2, 100, 100);
    THit boxless = hit;
    boxless.len = kInf;
    ASSERT_TRUE(CentreViewOnHit(V, boxless, 400, 300));
    EXPECT_DOUBLE_EQ((ViewX1 + ViewX2) / 2, 30);
    EXPECT_DOUBLE_EQ((ViewY1 + ViewY2) / 2, -20);
}

TEST_F(Hits, CentringInAPartOfTheViewPutsTheTextMidPart) {
    // A 1000 × 600 view whose right 400 pixels a tool window covers: the hit comes to the middle
    // of the 600 × 600 part left of it, the scale as for a view of that size.
    SetView(0, 0, 50, 50, 2, 100, 100);
    THit hit{THitKind::Text, 0, u"k", 30, -20, 10, 10};
    hit.ox = -1;
    hit.len = 5;
    hit.hi = 1;
    hit.h = hit.w = 1;
    ASSERT_TRUE(CentreViewOnHit(V, hit, 1000, 600, THostRect{0, 0, 600, 600}));
    EXPECT_EQ(ViewWidth, 1000);
    EXPECT_EQ(ViewHeight, 600);
    EXPECT_EQ(ViewScale, 24);
    const double cx = 30 - 1 + 2.5, cy = -20 + 0.5;  // the box's centre
    EXPECT_NEAR((cx - ViewX1) * ViewScale, 300, 1e-9);
    EXPECT_NEAR((ViewY2 - cy) * ViewScale, 300, 1e-9);
    // A part below a cover, and one that is not there (the whole view).
    ASSERT_TRUE(CentreViewOnHit(V, hit, 1000, 600, THostRect{100, 200, 800, 400}));
    EXPECT_NEAR((cx - ViewX1) * ViewScale, 500, 1e-9);
    EXPECT_NEAR((ViewY2 - cy) * ViewScale, 400, 1e-9);
    const std::vector<double> whole = [&] {
        CentreViewOnHit(V, hit, 1000, 600);
        return std::vector<double>{ViewX1, ViewY1, ViewX2, ViewY2, ViewScale};
    }();
    ASSERT_TRUE(CentreViewOnHit(V, hit, 1000, 600, THostRect{0, 0, 0, 0}));
    EXPECT_EQ((std::vector<double>{ViewX1, ViewY1, ViewX2, ViewY2, ViewScale}), whole);
    // A long run keeps its start inside the part, not inside the whole view.
    hit.len = 100;
    SetView(0, 0, 50, 50, 2, 100, 100);
    ASSERT_TRUE(CentreViewOnHit(V, hit, 1000, 600, THostRect{0, 0, 300, 600}));
    EXPECT_EQ(ViewScale, 16);
    EXPECT_NEAR((30 - 1 - ViewX1) * ViewScale, 16, 1e-9);
}

TEST(UncoveredPart, TheLargestRectangleOfTheViewNoToolWindowCovers) {
    const THostRect view{0, 0, 1084, 800};
    struct Case {
        const char* what;
        std::vector<THostRect> covers;
        THostRect want;
    } cases[] = {
        {"nothing covers it", {}, view},
        {"a cover beside it", {{1084, 0, 380, 800}}, view},
        {"the right part covered", {{900, -10, 380, 900}}, {0, 0, 900, 800}},
        {"the left part covered", {{-50, 0, 300, 800}}, {250, 0, 834, 800}},
        // A cover in the lower middle: the strip above it is larger than either side.
        {"a low cover in the middle", {{300, 500, 400, 400}}, {0, 0, 1084, 500}},
        // Two windows: the hits window at the right, the folder window at the bottom left.
        {"two covers", {{900, 0, 380, 800}, {0, 600, 560, 420}}, {0, 0, 900, 600}},
        // Covered all over, or leaving only slivers: the whole view.
        {"covered all over", {{-10, -10, 2000, 2000}}, view},
        {"slivers only", {{20, 0, 1044, 800}}, view},
        // Numbers far apart do not overflow.
        {"far covers", {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}, view},
    };
    for (const Case& c : cases) {
        const THostRect got = UncoveredPart(view, c.covers);
        EXPECT_EQ(got, c.want) << c.what << ": " << got.Left << "," << got.Top << " " << got.Width
                               << "x" << got.Height;
    }
}

TEST_F(Hits, TheBoxOfTheRunFollowsTheBasePointCodeTheDirectionAndVerticalWriting) {
    // Half-width characters advance half of mw; the gap md follows every character (half of it
    // after a half-width one), the last included.
    TJwwEntText& left = AddText(u"abあ", 100, 50);  // mw = mh = 3, direction (1, 0), cc 0
    left.md = 1;
    TJwwEntText& right = AddText(u"abあ", 100, 50);
    right.md = 1;
    right.cc = 8;  // top right
    TJwwEntText& up = AddText(u"abあ", 100, 50);
    up.md = 1;
    up.x2 = 0;
    up.y2 = 1;  // running upwards
    TJwwEntText& vertical = AddText(u"abあ", 100, 50);
    vertical.no = 1;
    vertical.mw = 2;  // across a vertical run
    vertical.mh = 4;  // along it
    vertical.x2 = 0;
    vertical.y2 = -1;
    jg.LGrpScale[0] = 10;  // view units are a tenth of the file's
    Search(u"ab", false);
    const std::vector<THit> hits = CollectHits(jg);
    ASSERT_EQ(hits.size(), 4u);
    // L = 2 × (1.5 + 0.5) + (3 + 1) = 8.
    EXPECT_DOUBLE_EQ(hits[0].x, 10);
    EXPECT_DOUBLE_EQ(hits[0].ox, 0);
    EXPECT_DOUBLE_EQ(hits[0].oy, 0);
    EXPECT_DOUBLE_EQ(hits[0].len, 8);
    EXPECT_DOUBLE_EQ(hits[0].lo, 0);
    EXPECT_DOUBLE_EQ(hits[0].hi, 3);
    EXPECT_DOUBLE_EQ(hits[0].ang, 0);
    EXPECT_DOUBLE_EQ(hits[0].rx, 100);
    EXPECT_DOUBLE_EQ(hits[0].ry, 50);
    // Base point at the top right: the run starts 8 to the left and 3 below it.
    EXPECT_DOUBLE_EQ(hits[1].ox, -8);
    EXPECT_DOUBLE_EQ(hits[1].oy, -3);
    EXPECT_NEAR(hits[2].ang, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(hits[2].ox, 0, 1e-12);
    EXPECT_DOUBLE_EQ(hits[2].len, 8);
    // Vertical: 2 across; along it, 4 per full-width character, 2 per half-width one; downwards.
    EXPECT_DOUBLE_EQ(hits[3].hi, 2);
    EXPECT_DOUBLE_EQ(hits[3].len, 2 + 2 + 4);
    EXPECT_NEAR(hits[3].ang, 3 * std::numbers::pi / 2, 1e-12);

    // A file in paper units ("bz"): the view units are the file's, real size them times 10.
    jg.Zusun = true;
    const std::vector<THit> paper = CollectHits(jg);
    EXPECT_DOUBLE_EQ(paper[0].x, 100);
    EXPECT_DOUBLE_EQ(paper[0].rx, 1000);
    EXPECT_DOUBLE_EQ(paper[0].ry, 500);
}

// The pixels a ring covers: left, top, right, bottom.
std::array<int32_t, 4> RingSpan(const RecordingCanvas& canvas) {
    std::array<int32_t, 4> span{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const RecordedSegment& g : canvas.Segments()) {
        for (auto [x, y] : {std::pair{g.x1, g.y1}, std::pair{g.x2, g.y2}}) {
            span[0] = std::min(span[0], x);
            span[1] = std::min(span[1], y);
            span[2] = std::max(span[2], x);
            span[3] = std::max(span[3], y);
        }
    }
    return span;
}

TEST_F(Hits, TheRingIsABlueBoxThreePixelsWideFourPixelsRoundTheText) {
    SetView(0, 0, 50, 50, 4, 200, 200);
    THit hit{THitKind::Dimension, 0, u"k", 20, 30, 3, 3};
    hit.len = 10;  // from the base point, 40 pixels to the right and 12 up
    hit.hi = 3;
    DrawHitRing(canvas, V, hit);
    const std::vector<RecordedSegment> got = canvas.Segments();
    ASSERT_EQ(got.size(), 4u);
    for (const RecordedSegment& g : got) {
        EXPECT_EQ(g.state.penColor, clBlue);
        EXPECT_EQ(g.state.penWidth, 3);
        EXPECT_EQ(g.state.penStyle, PenStyle::Solid);
    }
    // The base point is pixel (80, 80) of the 200-pixel view.
    EXPECT_EQ(RingSpan(canvas), (std::array<int32_t, 4>{80 - 4, 80 - 12 - 4, 80 + 40 + 4, 80 + 4}));

    // Turned with the text: a run going up from the base point, its characters to the left.
    canvas.ClearCalls();
    hit.ang = std::numbers::pi / 2;
    DrawHitRing(canvas, V, hit);
    EXPECT_EQ(RingSpan(canvas), (std::array<int32_t, 4>{80 - 12 - 4, 80 - 40 - 4, 80 + 4, 80 + 4}));

    // No box: a square round the base point; no base point: nothing.
    canvas.ClearCalls();
    DrawHitRing(canvas, V, THit{THitKind::Text, 0, u"k", 20, 30, 3, 3});
    EXPECT_EQ(RingSpan(canvas), (std::array<int32_t, 4>{76, 76, 84, 84}));
    canvas.ClearCalls();
    DrawHitRing(canvas, V, THit{THitKind::Text, 0, u"k", kNaN, 1, 3, 3});
    EXPECT_TRUE(canvas.Segments().empty());
}

TEST(HitTexts, KindTitleAndPoint) {
    EXPECT_EQ(HitKindText(THitKind::Text), u"文字");
    EXPECT_EQ(HitKindText(THitKind::Dimension), u"寸法");
    EXPECT_EQ(HitTitleText(0, 4), u"1 / 4");
    EXPECT_EQ(HitTitleText(3, 4), u"4 / 4");
    EXPECT_EQ(HitTitleText(-1, 4), u"- / 4");
    EXPECT_EQ(HitTitleText(-1, 0), u"- / 0");
    EXPECT_EQ(HitTitleText(4, 4), u"- / 4");
    EXPECT_EQ(HitTitleText(1, 3, true), u"2 / 3（中断：途中までの件数）");
    EXPECT_EQ(HitTitleText(-1, 0, true), u"- / 0（中断：途中までの件数）");

    struct Case {
        double x, y;
        std::u16string want;
    } cases[] = {
        {10, -9, u"10, -9"},
        {100.0 / 3, 0.5, u"33.333, 0.5"},
        {-0.0001, 2.0005, u"0, 2.001"},
        {1e15, 0, u"1E15, 0"},
    };
    for (const Case& c : cases) {
        THit hit;
        hit.x = -1;  // the view units play no part: the list shows real size
        hit.rx = c.x;
        hit.ry = c.y;
        EXPECT_EQ(HitPointText(hit), c.want) << platform::ToUtf8(c.want);
    }
}

TEST(PlaceBeside, RightOfTheOwnerElseLeftElseAgainstTheEdge) {
    const std::vector<THostRect> one{{0, 0, 1920, 1040}};
    const std::vector<THostRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        THostRect owner;
        int32_t w, h;
        std::vector<THostRect> areas;
        THostRect want;
    } cases[] = {
        {{50, 50, 480, 480}, 340, 480, one, {530, 50, 340, 480}},
        // No room to the right: to the left.
        {{1500, 100, 400, 500}, 340, 500, one, {1160, 100, 340, 500}},
        // No room either side: against the right edge, over the owner.
        {{20, 100, 1880, 500}, 340, 500, one, {1580, 100, 340, 500}},
        // Kept inside vertically, cut to the area.
        {{50, 900, 480, 480}, 340, 480, one, {530, 560, 340, 480}},
        {{50, 0, 480, 480}, 340, 5000, one, {530, 0, 340, 1040}},
        // The owner's own monitor counts, not the primary one.
        {{2000, 50, 480, 400}, 340, 400, two, {2480, 50, 340, 400}},
        {{2900, 50, 300, 400}, 340, 400, two, {2560, 50, 340, 400}},
        // An owner off every monitor: the nearest area.
        {{-900, 50, 480, 400}, 340, 400, two, {0, 50, 340, 400}},
        {{50, 50, 480, 480}, 340, 480, {}, {530, 50, 340, 480}},
    };
    for (const Case& c : cases) {
        const THostRect got = PlaceBeside(c.owner, c.w, c.h, c.areas);
        EXPECT_EQ(got, c.want) << c.owner.Left << "," << c.owner.Top << " -> " << got.Left << ","
                               << got.Top << " " << got.Width << "x" << got.Height;
    }
}

TEST(HitsDatFile, FourLinesWithMinimumSizesAndARoundTrip) {
    struct Case {
        std::string bytes;
        std::optional<THostRect> want;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "10\r\n20\r\n300\r\n400\r\n",
         THostRect{10, 20, 300, 400}},
        {"-5\n7\n10\n10\nextra\n", THostRect{-5, 7, kHitsMinWidth, kHitsMinHeight}},
        {"x\n\n300\n400", THostRect{0, 0, 300, 400}},
        {"10\r\n20\r\n300\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseHitsDatLines(platform::DecodeText(c.bytes)), c.want) << c.bytes;
    }

    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "kevra_hitsdat_round_trip";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::u16string path = HitsDatFilePath((dir / "").u16string());
    EXPECT_EQ(std::filesystem::path(path).filename(), "kevra-hits.dat");
    EXPECT_EQ(LoadHitsPlacement(path), std::nullopt);
    ASSERT_TRUE(SaveHitsPlacement(path, {-1200, 30, 360, 700}));
    EXPECT_EQ(LoadHitsPlacement(path), (THostRect{-1200, 30, 360, 700}));
    // As the main settings file: UTF-8 with a byte-order mark, CR LF.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\xEF\xBB\xBF-1200\r\n30\r\n360\r\n700\r\n");
    in.close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kevra
