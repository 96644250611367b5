// Splitting exchange-file lines into tokens: blanks, quotes, equals signs, the token limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/temp_tokens.h"
#include "platform/platform.h"

using kevra::TTempTokens;

namespace {

std::vector<std::u16string> Tokens(std::u16string_view line) {
    TTempTokens t;
    t.Split(line);
    std::vector<std::u16string> out;
    for (int k = 0; k < t.Count(); ++k) out.emplace_back(t[k]);
    return out;
}

}  // namespace

TEST(TempTokens, SplitsLikeTheExchangeFormat) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> tokens;
    } cases[] = {
        {u"", {u""}},
        {u"   \t ", {u""}},
        {u"hk 0", {u"hk", u"0"}},
        {u" -5000 0 5000 0", {u"-5000", u"0", u"5000", u"0"}},
        {u"a  \t b", {u"a", u"b"}},
        // Trailing blanks leave an empty last token that counts.
        {u"ci 1 2 3 ", {u"ci", u"1", u"2", u"3", u""}},
        {u"ci 1 2 3\t\t", {u"ci", u"1", u"2", u"3", u""}},
        // A quote after blanks: the rest of the line is one token, blanks and quotes included.
        {u"ch 0 0 10 0 \"A  B \"q\" =", {u"ch", u"0", u"0", u"10", u"0", u"A  B \"q\" ="}},
        {u"ch 0 0 10 0 \"A\tB", {u"ch", u"0", u"0", u"10", u"0", u"A\tB"}},
        {u"ch 0 0 10 0 \"", {u"ch", u"0", u"0", u"10", u"0", u""}},
        // A quote inside a token is dropped and the token runs on to the end.
        {u"cn\"$<ＭＳ ゴシック>", {u"cn$<ＭＳ ゴシック>"}},
        {u"ab\"c d\"e", {u"abc d\"e"}},
        // An equals sign is kept and starts literal mode.
        {u"file=C:\\My Drawings\\a b.jww ", {u"file=C:\\My Drawings\\a b.jww "}},
        {u"x =1 2", {u"x", u"=1 2"}},
        // Full-width blanks and control characters are not separators.
        {u"a\u3000b\x0c"
         u"c d",
         {u"a\u3000b\x0c"
          u"c",
          u"d"}},
        {u"\"\"", {u"\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tokens(c.line), c.tokens) << kevra::platform::ToUtf8(c.line);
    }
}

TEST(TempTokens, UnreachedTokensAreEmpty) {
    TTempTokens t;
    t.Split(u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
    EXPECT_EQ(t.Count(), 17);
    t.Split(u"pt 1 2");
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(t[2], u"2");
    EXPECT_TRUE(t[3].empty());  // nothing left over from the longer line before
    EXPECT_TRUE(t[399].empty());
    EXPECT_TRUE(t[400].empty());
    EXPECT_TRUE(t[-1].empty());
}

TEST(TempTokens, KeepsAtMost400Tokens) {
    std::u16string line;
    for (int k = 0; k < 450; ++k) line += u"t" + std::u16string(1, u'0' + k % 10) + u' ';
    line += u"\"tail";
    TTempTokens t;
    t.Split(line);
    ASSERT_EQ(t.Count(), 400);
    EXPECT_EQ(t[0], u"t0");
    EXPECT_EQ(t[399], u"t9");

    // Exactly 400 tokens and a trailing blank: the empty 401st token is dropped too.
    line.clear();
    for (int k = 0; k < 400; ++k) line += u"1 ";
    t.Split(line);
    EXPECT_EQ(t.Count(), 400);
    EXPECT_EQ(t[399], u"1");
}
