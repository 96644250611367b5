// The keyword history and report rules of the search command, and window placement on a monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/placement.h"
#include "app/search.h"

namespace kevra {
namespace {

using History = std::vector<std::u16string>;

TEST(SearchHistory, KeywordGoesFirstAndItsCaselessTwinIsRemoved) {
    struct Case {
        History before;
        std::u16string keyword;
        History after;
    };
    const Case cases[] = {
        {{}, u"abc", {u"abc"}},
        {{u"x", u"ABC", u"y"}, u"abc", {u"abc", u"x", u"y"}},
        {{u"abc", u"x"}, u"abc", {u"abc", u"x"}},
        // Only the first equal entry goes.
        {{u"Abc", u"aBC"}, u"abc", {u"abc", u"aBC"}},
        // Full-width letters compare without regard to case too.
        {{u"ａｂｃ"}, u"ＡＢＣ", {u"ＡＢＣ"}},
        // A blank differs.
        {{u"a bc"}, u"abc", {u"abc", u"a bc"}},
        // An empty keyword leaves the history unchanged.
        {{u"x", u"y"}, u"", {u"x", u"y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PutKeywordFirst(c.before, c.keyword), c.after);
    }
}

TEST(SearchHistory, ReportLines) {
    EXPECT_EQ(SearchReportLines(3, 0), (History{u"Report:", u"該当文字要素数\u3000\u3000\uFF1A3",
                                                u"該当寸法図形要素数\uFF1A0"}));
    EXPECT_EQ(SearchReportLines(12345, 7)[2], u"該当寸法図形要素数：7");
    // A pass stopped with Escape: the three lines with their partial counts, and a fourth.
    EXPECT_EQ(SearchReportLines(0, 2, true),
              (History{u"Report:", u"該当文字要素数　　：0", u"該当寸法図形要素数：2",
                       u"\uFF08中断\uFF1A途中までの件数\uFF09"}));
    EXPECT_EQ(SearchReportLines(3, 0, false).size(), 3u);
}

TEST(SearchHistory, StartUpLineWhenThereIsNothingToShow) {
    EXPECT_EQ(TempFileReportLines(TTempFileState::Missing), History{u"JWC_TEMP.TXT がありません"});
    EXPECT_EQ(TempFileReportLines(TTempFileState::Empty),
              History{u"JWC_TEMP.TXT に図形がありません"});
    EXPECT_EQ(TempFileReportLines(TTempFileState::Unreadable),
              History{u"JWC_TEMP.TXT を読めません"});
    EXPECT_TRUE(TempFileReportLines(TTempFileState::Drawing).empty());
}

TEST(WindowPlacement, OnAMonitorStaysWhereItIs) {
    const std::vector<THostRect> areas = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    for (const THostRect w : {THostRect{50, 50, 480, 480}, THostRect{-470, -470, 480, 480},
                              THostRect{3190, 1000, 480, 480}, THostRect{1900, 500, 40, 40}}) {
        EXPECT_EQ(PlaceOnMonitor(w, areas), w);
    }
}

TEST(WindowPlacement, OffEveryMonitorMovesOntoTheNearest) {
    const std::vector<THostRect> areas = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    // Right of the second monitor: onto its right edge, size kept.
    EXPECT_EQ(PlaceOnMonitor({5000, 100, 480, 480}, areas), (THostRect{3200 - 480, 100, 480, 480}));
    // Above and left of the first.
    EXPECT_EQ(PlaceOnMonitor({-3000, -900, 480, 480}, areas), (THostRect{0, 0, 480, 480}));
    // Below, closer to the second monitor.
    EXPECT_EQ(PlaceOnMonitor({2500, 1200, 400, 300}, areas),
              (THostRect{2500, 1024 - 300, 400, 300}));
    // Touching the edge only is off the monitor.
    EXPECT_EQ(PlaceOnMonitor({-480, 10, 480, 480}, areas), (THostRect{0, 10, 480, 480}));
}

TEST(WindowPlacement, TooLargeForTheWorkAreaIsCutToIt) {
    const std::vector<THostRect> areas = {{0, 0, 1024, 738}};
    EXPECT_EQ(PlaceOnMonitor({-5000, 2000, 3000, 2000}, areas), (THostRect{0, 0, 1024, 738}));
}

TEST(WindowPlacement, ExtremeStoredValuesDoNotOverflow) {
    const std::vector<THostRect> areas = {{0, 0, 1920, 1040}};
    EXPECT_EQ(PlaceOnMonitor({2147483647, 2147483647, 2147483647, 320}, areas),
              (THostRect{0, 1040 - 320, 1920, 320}));
    EXPECT_EQ(PlaceOnMonitor({-2147483647 - 1, 0, 480, 480}, areas), (THostRect{0, 0, 480, 480}));
    // No monitor known: unchanged.
    EXPECT_EQ(PlaceOnMonitor({-9999, 0, 480, 480}, {}), (THostRect{-9999, 0, 480, 480}));
}

}  // namespace
}  // namespace kevra
