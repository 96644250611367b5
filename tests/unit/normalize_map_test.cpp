// The search normalisation with its map back to the text: the same normalised form as
// NormalizeSearchText, and each unit's source range normalises to that unit alone.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "util/myfunc.h"
#include "util/textunits.h"

namespace kevra {
namespace {

// The map's own rules: ranges in order, not overlapping, each normalising alone to its unit, and
// every unit of the text outside them a blank.
void ExpectMapFits(std::u16string_view text) {
    std::u16string out;
    TNormalizedMap map;
    NormalizeSearchTextMapped(text, out, map);
    const std::u16string want = NormalizeSearchText(text);
    ASSERT_EQ(out, want);
    ASSERT_EQ(map.size(), out.size());
    std::size_t last = 0;
    for (std::size_t k = 0; k < map.size(); ++k) {
        const TNormalizedUnit& u = map[k];
        ASSERT_LE(last, u.from);
        ASSERT_LT(u.from, u.to);
        ASSERT_LE(u.to, text.size());
        for (std::size_t i = last; i < u.from; ++i) EXPECT_TRUE(IsBlankUnit(text[i])) << k;
        EXPECT_EQ(NormalizeSearchText(text.substr(u.from, u.to - u.from)), out.substr(k, 1))
            << "unit " << k;
        last = u.to;
    }
    for (std::size_t i = last; i < text.size(); ++i) EXPECT_TRUE(IsBlankUnit(text[i]));
}

TEST(NormalizeMap, TableOfCases) {
    struct Case {
        std::u16string_view text;
        std::u16string_view out;
        std::vector<TNormalizedUnit> map;
    };
    const Case cases[] = {
        {u"", u"", {}},
        {u"ab", u"ＡＢ", {{0, 1}, {1, 2}}},
        {u" a　b ", u"ＡＢ", {{1, 2}, {3, 4}}},
        {u"ｶﾞ", u"ガ", {{0, 2}}},
        {u"ｶ ﾞx", u"ガＸ", {{0, 3}, {3, 4}}},  // the blank inside the pair belongs to it
        {u"ﾊﾟﾟ", u"パ°", {{0, 2}, {2, 3}}},
        {u"ﾞｶ", u"”カ", {{0, 1}, {1, 2}}},
        {u"ｳﾞｰ", u"ヴ－", {{0, 2}, {2, 3}}},
        {u"A×B", u"ＡＸＢ", {{0, 1}, {1, 2}, {2, 3}}},
        {u"😀a", u"😀Ａ", {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        std::u16string out;
        TNormalizedMap map = {{9, 9}};
        NormalizeSearchTextMapped(c.text, out, map);
        EXPECT_EQ(out, c.out);
        ASSERT_EQ(map.size(), c.map.size());
        for (std::size_t k = 0; k < map.size(); ++k) {
            EXPECT_EQ(map[k].from, c.map[k].from) << k;
            EXPECT_EQ(map[k].to, c.map[k].to) << k;
        }
        ExpectMapFits(c.text);
    }
}

TEST(NormalizeMap, RandomTextsOfKanaMarksAndBlanks) {
    const std::u16string alphabet = u"ｶｷﾊﾎｳｱﾞﾟﾞ 　\t aAｂ×ー゛漢";
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int n = static_cast<int>(rng() % 12);
        for (int k = 0; k < n; ++k) text += alphabet[rng() % alphabet.size()];
        ExpectMapFits(text);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

}  // namespace
}  // namespace kevra
