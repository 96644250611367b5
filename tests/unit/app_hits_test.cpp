// The hits one by one, without a window: which hits are collected and in what order, the scale a
// hit is shown at, centring on it, the blue ring, the list's texts, placing the hits window beside
// the main window and its settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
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
    EXPECT_EQ(hits[0], (THit{THitKind::Text, 1, u"ＫＥＹ", 20, 10, 3, 3}));
    // Across a vertical run lies the character width.
    EXPECT_EQ(hits[1], (THit{THitKind::Text, 2, u"a key", 7, 8, 2, 5}));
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

TEST_F(Hits, CountsBeyondTheListsAreCut) {
    AddText(u"key");
    jg.EntTextN = 5;  // more than the list holds
    jg.EntDimN = -3;
    Search(u"key", false);
    EXPECT_EQ(CollectHits(jg).size(), 1u);
}

TEST(HitViewScale, ZoomsOnlyCharactersTooSmallToReadOrDrawnAsALine) {
    struct Case {
        double h, w, scale, want;
    } cases[] = {
        {4, 4, 3, 3},         // 12 pixels: kept
        {4, 4, 2, 2},         // exactly 8 pixels: kept
        {4, 4, 1.9, 6},       // 7.6 pixels: to 24
        {0.5, 0.5, 10, 48},   // 5 pixels, drawn as a line: to 24
        {-4, 4, 1, 6},        // hanging characters: the size counts
        {300, 300, 5, 0.08},  // 1500 pixels, drawn as a line: down to 24
        {4, 0, 3, 6},         // no width: drawn as a line
        {4, 400, 3, 6},       // 1200-pixel advance: drawn as a line
        {0, 4, 3, 3},         // no height: nothing to zoom to
        {kNaN, 4, 3, 3},     {kInf, 4, 3, 3},
    };
    for (const Case& c : cases) {
        THit hit;
        hit.h = c.h;
        hit.w = c.w;
        EXPECT_NEAR(HitViewScale(hit, c.scale), c.want, 1e-12)
            << c.h << " " << c.w << " " << c.scale;
    }
}

TEST_F(Hits, CentringPutsTheBasePointMidViewAndLeavesAPlacelessHitAlone) {
    SetView(0, 0, 50, 50, 2, 100, 100);
    THit hit{THitKind::Text, 0, u"k", 30, -20, 5, 5};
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
}

TEST_F(Hits, TheRingIsBlueThreePixelsWideAndFourteenPixelsInRadius) {
    SetView(0, 0, 50, 50, 4, 200, 200);
    const THit hit{THitKind::Dimension, 0, u"k", 20, 30, 3, 3};
    DrawHitRing(canvas, V, hit);
    RecordingCanvas want;
    WorldEllipse(want, V, 20, 30, 14.0 / 4, 1.0, 0.0);
    const std::vector<RecordedSegment> got = canvas.Segments(), ref = want.Segments();
    ASSERT_EQ(got.size(), ref.size());
    ASSERT_FALSE(got.empty());
    int left = got[0].x1, right = got[0].x1;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x1, ref[i].x1);
        EXPECT_EQ(got[i].y1, ref[i].y1);
        EXPECT_EQ(got[i].state.penColor, clBlue);
        EXPECT_EQ(got[i].state.penWidth, 3);
        EXPECT_EQ(got[i].state.penStyle, PenStyle::Solid);
        left = std::min(left, got[i].x1);
        right = std::max(right, got[i].x1);
    }
    // The base point is pixel (80, 80); the ring spans 14 pixels each side.
    EXPECT_EQ(left, 80 - 14);
    EXPECT_EQ(right, 80 + 14);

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
        hit.x = c.x;
        hit.y = c.y;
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
