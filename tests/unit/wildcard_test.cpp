// Wildcard patterns over normalised texts: the pattern language, its interplay with the
// normalisation, and the matching walk against a plain dynamic-programming matcher.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "util/myfunc.h"
#include "util/wildcard.h"

using namespace kevra;

namespace {

// Whether the raw text matches the raw pattern, the text normalised as the search does.
bool Match(std::u16string_view pattern, std::u16string_view text, bool exact) {
    return TWildcard(pattern).Matches(NormalizeSearchText(text), exact);
}

constexpr char16_t kLead = 0xD840, kTrail = 0xDC0B;  // U+2000B, outside the BMP

TEST(Wildcard, PatternLanguage) {
    const std::u16string pair{kLead, kTrail};
    struct Case {
        std::u16string pattern, text;
        bool exact, expected;
    } cases[] = {
        // Literal runs normalised as keywords are; # takes a digit of either width.
        {u"ﾏﾄﾞ#", u"マド１", true, true},
        {u"ﾏﾄﾞ#", u"ﾏﾄﾞ2", true, true},
        {u"ﾏﾄﾞ#", u"マド", true, false},
        {u"ﾏﾄﾞ#", u"マド12", true, false},
        {u"ﾏﾄﾞ#", u"1Fマド2号", false, true},
        {u"ﾏﾄﾞ*", u"マド12", true, true},
        {u"窓#", u"窓3", true, true},
        {u"窓#", u"まど3", true, false},  // kanji and kana are not folded
        {u"#", u"一", true, false},       // nor are kanji numerals or circled digits digits
        {u"#", u"①", true, false},
        {u"#", u"Ａ", true, false},
        {u"a * b", u"xAyyBz", false, true},  // blanks in the pattern count for nothing
        {u"x", u"×", true, true},            // look-alikes fold on both sides
        // ? is one character: a code unit or a well-formed pair, never half of one.
        {u"a?c", u"abc", true, true},
        {u"a?c", u"ac", true, false},
        {u"a?c", u"a" + pair + u"c", true, true},
        {u"a?c", u"a" + pair + pair + u"c", true, false},
        {u"a??c", u"a" + pair + u"c", true, false},
        {u"a?c", std::u16string{u'a', kLead, u'c'}, true,
         true},  // a lone surrogate is one character
        {pair + u"?", pair + pair, true, true},
        // Sets: members normalised as one run; negation; "]" first is a member.
        {u"[ab]1", u"B1", true, true},
        {u"[ab]1", u"ｂ1", true, true},
        {u"[ab]1", u"C1", true, false},
        {u"[!ab]1", u"C1", true, true},
        {u"[!ab]1", u"A1", true, false},
        {u"[!ab]", u"", true, false},
        {u"[ｶﾞｷﾞ]", u"ギ", true, true},
        {u"[ｶﾞｷﾞ]", u"キ", true, false},
        {u"[x]", u"×", true, true},
        {u"[]x]", u"]", true, true},
        {u"[!]x]", u"]", true, false},
        {u"[!]x]", u"y", true, true},
        {u"[" + pair + u"]", pair, true, true},
        {u"[ ]", u"a", true, false},  // only blanks: an empty set, matching nothing
        {u"[! ]", u"a", true, true},
        {u"x[a", u"X［A", true, true},  // no closing bracket: an ordinary "["
        {u"[a`]]", u"]", true, true},   // an escaped "]" inside a set
        // The backquote takes the next character literally; a last one is itself.
        {u"`*", u"*", true, true},
        {u"`*", u"a", true, false},
        {u"`?`#`[", u"?#[", true, true},
        {u"``", u"`", true, true},
        {u"a`", u"a'", true, true},  // ` and ' both normalise to ’
        {u"＊", u"*", true, true},   // a full-width star is a literal
        {u"＊", u"abc", true, false},
        // Stars: any run, the empty one included; runs of stars are one.
        {u"*", u"", true, true},
        {u"*", u"", false, true},
        {u"***", u"abc", true, true},
        {u"a*c", u"ac", true, true},
        {u"a*c", u"abcbc", true, true},
        {u"a*c", u"abcb", true, false},
        {u"*b*", u"abc", true, true},
        {u"*a*a*b", u"aaab", true, true},
        {u"*a*a*b", u"abba", true, false},
        // Anywhere or whole.
        {u"B?D", u"ABCDE", false, true},
        {u"B?D", u"ABCDE", true, false},
        {u"#?#", u"x1y2z", false, true},
        // An empty pattern is an empty keyword: only the empty text, and only with exact.
        {u"", u"", true, true},
        {u"", u"abc", false, false},
        {u" ", u"", false, false},
        {u" ", u"   ", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Match(c.pattern, c.text, c.exact), c.expected)
            << platform::ToUtf8(c.pattern) << " / " << platform::ToUtf8(c.text)
            << (c.exact ? " (exact)" : "");
    }
}

TEST(Wildcard, KeyTellsPatternsApart) {
    // Patterns that match alike share a key; the key never equals a normalised keyword.
    EXPECT_EQ(TWildcard(u"a**b").Key(), TWildcard(u"A*ｂ").Key());
    EXPECT_EQ(TWildcard(u"[ba]").Key(), TWildcard(u"[aab]").Key());
    EXPECT_NE(TWildcard(u"a*").Key(), TWildcard(u"a`*").Key());
    EXPECT_NE(TWildcard(u"[a]").Key(), TWildcard(u"[!a]").Key());
    EXPECT_NE(TWildcard(u"?").Key(), TWildcard(u"#").Key());
    EXPECT_NE(TWildcard(u"`*").Key(), NormalizeSearchText(u"*"));
    EXPECT_NE(TWildcard(u"").Key(), NormalizeSearchText(u""));
    EXPECT_TRUE(TWildcard(u"  ").Empty());
    EXPECT_FALSE(TWildcard(u"[ ]").Empty());
}

// Stars that would make a backtracking matcher try every split stay linear here; a test run
// would not end if they did not.
TEST(Wildcard, ManyStarsOnLongTexts) {
    const std::u16string as(20000, u'a');
    EXPECT_FALSE(Match(u"*a*a*a*a*a*a*a*a*a*a*b", as, true));
    EXPECT_FALSE(Match(u"a*a*a*a*a*a*a*a*a*a*b", as, false));
    EXPECT_TRUE(Match(u"*a*a*a*a*a*a*a*a*a*a*", as, true));
    EXPECT_TRUE(Match(u"a*a*a*a*a*a*a*a*a*a", as + u"b" + as, true));
}

// Whether the pattern (as characters: a literal, "?", "#" or "*") matches the whole text (as
// characters), trying every split of the text among the stars.
bool Exhaustive(const std::vector<std::u16string>& pattern,
                const std::vector<std::u16string>& text) {
    // m[i][j]: pattern from i matches text from j.
    const std::size_t np = pattern.size(), nt = text.size();
    std::vector<std::vector<char>> m(np + 1, std::vector<char>(nt + 1, 0));
    m[np][nt] = 1;
    for (std::size_t i = np; i-- > 0;) {
        for (std::size_t j = nt + 1; j-- > 0;) {
            const std::u16string& p = pattern[i];
            if (p == u"*") {
                m[i][j] = m[i + 1][j] || (j < nt && m[i][j + 1]);
            } else if (j < nt) {
                const std::u16string t = NormalizeSearchText(text[j]);
                const bool one = p == u"?" || (p == u"#" && (t == u"１" || t == u"５")) ||
                                 NormalizeSearchText(p) == t;
                m[i][j] = one && m[i + 1][j + 1];
            }
        }
    }
    return m[0][0] != 0;
}

std::u16string Join(const std::vector<std::u16string>& chars) {
    std::u16string s;
    for (const std::u16string& c : chars) s += c;
    return s;
}

// The walk against the exhaustive matcher on random patterns of literals, "?", "#" and "*" over
// a small alphabet with a surrogate pair and both widths of a digit; matching anywhere against
// the exhaustive matcher on every slice of the text.
TEST(Wildcard, AgreesWithExhaustiveMatcher) {
    const std::vector<std::u16string> textChars = {u"a", u"b", u"1", u"５", {kLead, kTrail}};
    const std::vector<std::u16string> patternChars = {u"a", u"b", u"1", u"?", u"#", u"*"};
    std::mt19937 rng(14);
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::u16string> text, pattern;
        for (int k = std::uniform_int_distribution<int>(0, 7)(rng); k > 0; --k)
            text.push_back(textChars[rng() % textChars.size()]);
        for (int k = std::uniform_int_distribution<int>(1, 6)(rng); k > 0; --k)
            pattern.push_back(patternChars[rng() % patternChars.size()]);
        bool anywhere = false;
        for (std::size_t from = 0; from <= text.size() && !anywhere; ++from)
            for (std::size_t to = from; to <= text.size() && !anywhere; ++to)
                anywhere = Exhaustive(pattern, {text.begin() + static_cast<long>(from),
                                                text.begin() + static_cast<long>(to)});

        const TWildcard w(Join(pattern));
        const std::u16string t = NormalizeSearchText(Join(text));
        ASSERT_EQ(w.Matches(t, true), Exhaustive(pattern, text))
            << platform::ToUtf8(Join(pattern)) << " / " << platform::ToUtf8(Join(text));
        ASSERT_EQ(w.Matches(t, false), anywhere) << platform::ToUtf8(Join(pattern)) << " / "
                                                 << platform::ToUtf8(Join(text)) << " anywhere";
    }
}

std::u16string Times(std::u16string_view unit, std::size_t times) {
    std::u16string s;
    for (std::size_t k = 0; k < times; ++k) s += unit;
    return s;
}

// Patterns as long as the search takes them, full of stars and marks, against texts of 100,000
// units: a matcher that backtracks into every star, or tries every split of the text among them,
// would not finish; the greedy walk is at most (text length × pattern length) steps.
TEST(Wildcard, PatternsAtTheLimitOnLongTexts) {
    const std::u16string as(100000, u'Ａ');
    struct Case {
        std::u16string pattern;
        std::u16string text;
        bool exact, expected;
    } cases[] = {
        {Times(u"?", 255) + u"b", as, false, false},
        {Times(u"?", 255) + u"b", as + u"Ｂ", false, true},
        {Times(u"*a", 128), as.substr(0, 127), false, false},
        {Times(u"*a", 128), as, true, true},
        {Times(u"*?", 128), as.substr(0, 127), true, false},
        {Times(u"*?", 128), as.substr(0, 128), true, true},
        {Times(u"a*", 127) + u"b", as, true, false},
        {Times(u"a*", 127) + u"b", as + u"Ｂ", true, true},
        {Times(u"*a?", 85) + u"b", as, false, false},
        {u"*" + Times(u"a", 254) + u"b", as, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(WildcardPatternTooLong(c.pattern)) << c.pattern.size();
        EXPECT_EQ(TWildcard(c.pattern).Matches(c.text, c.exact), c.expected)
            << platform::ToUtf8(c.pattern.substr(0, 8)) << "... " << c.pattern.size();
    }
    EXPECT_TRUE(WildcardPatternTooLong(Times(u"?", kMaxWildcardUnits + 1)));
}

}  // namespace
