// The linear substring search of the normalised forms against a plain position-by-position
// search: fixed cases, random strings over small alphabets, and long periodic keywords that
// made the library's scan take minutes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/search_forms.h"
#include "platform/platform.h"
#include "util/myfunc.h"
#include "util/substring.h"

using namespace kevra;

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// The first position where sub equals the units of text that follow, trying every one.
std::size_t Naive(std::u16string_view text, std::u16string_view sub) {
    if (sub.size() > text.size()) return npos;
    for (std::size_t i = 0; i + sub.size() <= text.size(); ++i)
        if (text.compare(i, sub.size(), sub) == 0) return i;
    return npos;
}

std::u16string Repeat(std::u16string_view unit, std::size_t times) {
    std::u16string s;
    s.reserve(unit.size() * times);
    for (std::size_t k = 0; k < times; ++k) s += unit;
    return s;
}

// Both entry points give the naive answer; the two-way search is checked at every length, the
// short ones included, although FindUnits sends those to the library.
void ExpectAgrees(std::u16string_view text, std::u16string_view sub) {
    const std::size_t expected = Naive(text, sub);
    ASSERT_EQ(FindUnitsTwoWay(text, sub), expected)
        << platform::ToUtf8(sub) << " in " << platform::ToUtf8(text);
    ASSERT_EQ(FindUnits(text, sub), expected)
        << platform::ToUtf8(sub) << " in " << platform::ToUtf8(text);
}

TEST(Substring, FixedCases) {
    const std::u16string pair{0xD840, 0xDC0B};  // U+2000B: compared as two units
    struct Case {
        std::u16string text, sub;
        std::size_t expected;
    } cases[] = {
        {u"", u"", 0},
        {u"abc", u"", 0},
        {u"", u"a", npos},
        {u"ab", u"abc", npos},  // keyword longer than the text
        {u"abc", u"abc", 0},
        {u"xabc", u"abc", 1},
        {u"abcabd", u"abd", 3},
        {u"aaaaaaaaaaaaaaaaab", u"aaaaaaaaab", 8},     // periodic, found at the end
        {u"aaaaaaaaaaaaaaaaaa", u"aaaaaaaaab", npos},  // periodic, one unit short
        {u"aabaabaabaabaac", u"aabaabaac", 6},         // "aab" repeated, then a change
        {u"abababababababab", u"ababababc", npos},     // "ab" repeated
        {u"abababababababac", u"ababababac", 6},
        {u"abaabaabaabaabaabaab", u"baabaabaabaab", 1},         // overlapping occurrences
        {u"bbbbbbbbbbbbbbbbbba", u"bbbbbbbbbba", 8},            // the unit that differs comes last
        {u"zzzzzzzzzzyzzzzzzzzzz", u"zzzzzzzzzyzz", 1},         // the right half starts late
        {u"洋室洋室洋室洋室和室洋室", u"洋室洋室和室洋室", 4},  // units past the byte range
        {u"abc" + pair + u"abcdefgh" + pair, pair + u"abcdefgh" + pair, 3},
        {pair + pair + pair, std::u16string(1, 0xDC0B) + pair, 1},  // a trail, then a pair
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Naive(c.text, c.sub), c.expected) << platform::ToUtf8(c.sub);
        ExpectAgrees(c.text, c.sub);
    }
}

// Random texts and keywords over alphabets of two and three units, where repetitions (and so the
// periodic case of the search) are frequent; keywords drawn at random, cut from the text (found),
// and a few units of one repeated.
TEST(Substring, AgreesWithNaiveSearchOnRandomStrings) {
    std::mt19937 rng(7);
    for (const std::u16string alphabet : {u"ab", u"abc", u"a\xFF21\xD840"}) {
        auto randomText = [&](std::size_t n) {
            std::u16string s;
            for (std::size_t k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
            return s;
        };
        for (int round = 0; round < 20000; ++round) {
            const std::u16string text = randomText(rng() % 48);
            ExpectAgrees(text, randomText(rng() % 14));
            if (!text.empty()) {
                const std::size_t from = rng() % text.size();
                ExpectAgrees(text, text.substr(from, 1 + rng() % 20));
            }
            const std::u16string unit = randomText(1 + rng() % 3);
            std::u16string periodic = Repeat(unit, 1 + rng() % 8);
            if (rng() % 2) periodic += alphabet[rng() % alphabet.size()];
            ExpectAgrees(text, periodic);
            ExpectAgrees(Repeat(unit, rng() % 20) + text, periodic);
        }
    }
}

// A keyword of 100,000 units against a text of 1,000,000: the library's scan compares almost
// the whole keyword at each of the 900,000 positions (minutes); the linear search a few million
// units. Periodic keywords with the one differing unit at the end, in the middle and nowhere.
TEST(Substring, LongPeriodicKeywordsInLongText) {
    const std::u16string as = Repeat(u"a", 1000000);
    const std::u16string nearlyAs = Repeat(u"a", 99999) + u"b";
    EXPECT_EQ(FindUnits(as, nearlyAs), npos);
    EXPECT_EQ(FindUnits(as + u"b", nearlyAs), 1000000 - 99999);
    EXPECT_EQ(FindUnits(as, Repeat(u"a", 100000)), 0u);

    const std::u16string aab = Repeat(u"aab", 333333) + u"a";  // 1,000,000 units
    EXPECT_EQ(FindUnits(aab, Repeat(u"aab", 33333) + u"aaa"), npos);
    EXPECT_EQ(FindUnits(aab, Repeat(u"aba", 33333) + u"a"), 1u);
    std::u16string changed = aab;
    changed[900000] = u'c';
    const std::u16string around = changed.substr(850000, 100000);
    EXPECT_EQ(FindUnits(changed, around), 850000u);

    const std::u16string abab = Repeat(u"ab", 500000);
    EXPECT_EQ(FindUnits(abab, Repeat(u"ab", 49999) + u"aa"), npos);
    EXPECT_EQ(FindUnits(abab, u"b" + Repeat(u"ab", 49999) + u"a"), 1u);

    // The search rule and FindText go the same way.
    EXPECT_FALSE(SearchTextMatches(as, nearlyAs, false));
    EXPECT_TRUE(SearchTextMatches(changed, around, false));
    EXPECT_EQ(FindText(nearlyAs, as + u"b"), 1000000 - 99999);
}

}  // namespace
