// The search normalisation and the width conversion it uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/platform.h"
#include "util/myfunc.h"

using namespace kevra;

namespace {

std::string Hex(std::u16string_view s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// The normalisation as four separate passes, each built from the public routines, with the
// look-alike table written out again: the one-pass version must agree with it on everything.
std::u16string NormalizeInSteps(std::u16string_view text) {
    const std::u16string widened = ToFullWidth(UpperText(RemoveBlanks(text)));
    std::u16string out;
    for (char16_t c : widened) {
        switch (c) {
            case 0x00D7:
                out += u'\uFF38';
                break;
            case 0x30FC:
                out += u'\uFF0D';
                break;
            case 0x00B4:
            case 0xFF40:
            case 0x2018:
            case 0x2032:
                out += u'\u2019';
                break;
            case 0x309B:
            case 0x201C:
            case 0x2033:
                out += u'\u201D';
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

TEST(NormalizeSearchText, Examples) {
    struct Case {
        std::u16string text, expected;
    } const cases[] = {
        {u"a b", u"ＡＢ"},
        {u"ｶﾞｷﾞ", u"ガギ"},
        {u"ﾊﾟ", u"パ"},
        {u"ｳﾞ", u"ヴ"},
        {u"ﾎﾟﾎﾞ", u"ポボ"},
        {u"x", u"Ｘ"},
        {u"X", u"Ｘ"},
        {u"×", u"Ｘ"},
        {u"ｘ", u"Ｘ"},
        {u"ｰ", u"－"},
        {u"-", u"－"},
        {u"ー", u"－"},
        {u"'", u"’"},
        {u"`", u"’"},
        {u"´‘′｀", u"’’’’"},
        {u"\"“″゛", u"””””"},
        {u"\\", u"￥"},
        {u"ﾟ", u"°"},
        {u"ﾞ", u"”"},
        {u"ｱﾞｶ", u"ア”カ"},  // no pair ｱﾞ, and ﾞｶ is not a pair either
        {u"ｶﾟ", u"カ°"},     // ｶ takes only the voiced mark
        {u"ﾊﾞﾟ", u"バ°"},
        {u"ﾞﾊ", u"”ハ"},
        {u"A\tB\nC\rD", u"ＡＢＣＤ"},
        {u" \u3000\t\r\n\x01\x1f", u""},
        {u"", u""},
        {u"ｶ ﾞ", u"ガ"},  // the blank goes first, then the pair forms
        {u"ｶ\u3000\tﾟﾞ", u"カ°”"},
        {u"Abc123", u"ＡＢＣ１２３"},
        {u"ａｂｃ", u"ＡＢＣ"},
        {u"ıſ", u"ＩＳ"},  // capitals in ASCII are widened like ASCII
        {u"ab~", u"ＡＢ～"},
        {u"あア漢字ｱ", u"あア漢字ア"},  // hiragana and katakana stay apart
        {u"｡｢｣､･ｦｯ", u"。「」、・ヲッ"},
        {u"é", u"É"},
        {u"\U00020BB7x", u"\U00020BB7Ｘ"},  // outside the BMP: unchanged
        {u"\U0001D44E", u"\U0001D44E"},
        {u"\xD800", u"\xD800"},  // lone surrogates are copied too
        {u"\xDC00ｶﾞ", u"\xDC00ガ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeSearchText(c.text), c.expected) << Hex(c.text);
        EXPECT_EQ(NormalizeInSteps(c.text), c.expected) << Hex(c.text);
    }
}

TEST(NormalizeSearchText, BlankTextMatchesEmptyKeywordOnlyExactly) {
    const std::u16string blank = NormalizeSearchText(u"  \u3000 \t");
    const std::u16string keyword = NormalizeSearchText(u"");
    EXPECT_EQ(blank, keyword);                // exact match
    EXPECT_EQ(FindText(keyword, blank), -1);  // substring mode: never
    EXPECT_EQ(FindText(NormalizeSearchText(u"ｶﾞ-1"), NormalizeSearchText(u"扉 ガー１x")), 1);
}

TEST(NormalizeSearchText, AgreesWithStepwiseDefinition) {
    // Random texts drawn mostly from the units where the steps interact: blanks, ASCII, the
    // half-width katakana and marks, look-alikes, letters with capitals, surrogates.
    const char16_t pool[] = {u' ',   u'\t',  u'\n',  0x3000, u'a',   u'z',   u'A',   u'x',   u'-',
                             u'\'',  u'"',   u'`',   u'\\',  u'~',   u'0',   0xFF61, 0xFF70, 0xFF71,
                             0xFF73, 0xFF76, 0xFF8A, 0xFF8E, 0xFF9D, 0xFF9E, 0xFF9F, 0x00D7, 0x30FC,
                             0x00B4, 0xFF40, 0x2018, 0x2032, 0x309B, 0x201C, 0x2033, 0x0131, 0x017F,
                             0x00E9, 0x03B1, 0xFF41, 0xFF5A, 0xD842, 0xDFB7, 0x3042, 0x6F22, 0x00DF,
                             0x01C6, 0x0000, 0x001F, 0x007F, 0xFFE5};
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1), len(0, 12);
    std::u16string buffer;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text(len(rng), u'\0');
        for (auto& c : text) c = pool[pick(rng)];
        const std::u16string expected = NormalizeInSteps(text);
        ASSERT_EQ(NormalizeSearchText(text), expected) << Hex(text);
        NormalizeSearchTextInto(text, buffer);  // reused buffer gives the same
        ASSERT_EQ(buffer, expected) << Hex(text);
    }
    // Every single BMP unit, alone and before a voicing mark.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const std::u16string one(1, static_cast<char16_t>(c));
        ASSERT_EQ(NormalizeSearchText(one), NormalizeInSteps(one)) << Hex(one);
        const std::u16string two = {static_cast<char16_t>(c), 0xFF9E};
        ASSERT_EQ(NormalizeSearchText(two), NormalizeInSteps(two)) << Hex(two);
    }
}

TEST(ToFullWidth, UnitsAndPairs) {
    struct Case {
        std::u16string text, expected;
    } const cases[] = {
        {u"", u""},
        {u" !~", u"\u3000！～"},
        {u"\"'\\", u"”’￥"},
        {u"aZ09", u"ａＺ０９"},  // no upper-casing here
        {u"\t\x7F", u"\t\x7F"},
        {u"｡ﾝﾞﾟ", u"。ン゛°"},
        {u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ",
         u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ"},
        {u"ｶ ﾞ", u"カ\u3000゛"},  // a blank between base and mark breaks the pair here
        {u"ｱﾞ", u"ア゛"},
        {u"ｳﾟ", u"ウ°"},
        {u"ｶﾞﾞ", u"ガ゛"},
        {u"ﾞｶﾞ", u"゛ガ"},
        {u"ｶ", u"カ"},     // a base at the very end
        {u"×ー", u"×ー"},  // look-alikes are not this step's business
        {u"\U0001F600ｱ", u"\U0001F600ア"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToFullWidth(c.text), c.expected) << Hex(c.text);
}
