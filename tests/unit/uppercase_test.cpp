// Length-keeping upper-casing: scripts that have capitals change, everything else stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "util/myfunc.h"

using namespace kevra;

TEST(UpperText, ScriptsWithCapitals) {
    struct Case {
        std::u16string text, expected;
    } const cases[] = {
        {u"", u""},
        {u"abc xyz AZ 09 @[`{", u"ABC XYZ AZ 09 @[`{"},
        {u"àéîõüýþÿ", u"ÀÉÎÕÜÝÞŸ"},
        {u"ÀÉ×÷", u"ÀÉ×÷"},
        {u"µ", u"\u039C"},
        {u"ß", u"ß"},            // the capital is two letters: unchanged, the length is kept
        {u"\u0149", u"\u0149"},  // ŉ likewise
        {u"ı", u"I"},            // dotless i
        {u"ǆ ǅ", u"Ǆ Ǆ"},
        {u"αβγ ωάς", u"ΑΒΓ ΩΆΣ"},
        {u"привет ёж", u"ПРИВЕТ ЁЖ"},
        {u"ａｂｚ", u"ＡＢＺ"},  // full-width Latin
        {u"ＡＺ０９", u"ＡＺ０９"},
        {u"ｱｲｳｰﾞﾟ", u"ｱｲｳｰﾞﾟ"},  // half-width katakana
        {u"あいうアイウ漢字ー・。", u"あいうアイウ漢字ー・。"},
        {u"ⓐⅰ", u"ⒶⅠ"},                      // circled letters and Roman numerals have capitals too
        {u"\u1D79", u"\uA77D"},              // a delta beyond the signed 16-bit range
        {u"x\U00010428y", u"X\U00010428Y"},  // Deseret small letter: the pair stays as it is
        {u"𠮷a", u"𠮷A"},
    };
    for (const auto& c : cases) {
        const std::u16string upper = UpperText(c.text);
        EXPECT_EQ(upper, c.expected) << platform::ToUtf8(c.text);
        EXPECT_EQ(upper.size(), c.text.size());
    }
}

TEST(UpperText, LoneSurrogatesAndWholeBmpKeepLength) {
    const std::u16string lone = {0xD800, u'a', 0xDC00, 0xDBFF};
    EXPECT_EQ(UpperText(lone), (std::u16string{0xD800, u'A', 0xDC00, 0xDBFF}));
    for (unsigned c = 0xD800; c <= 0xDFFF; ++c) EXPECT_EQ(UpperChar(static_cast<char16_t>(c)), c);
    // No ASCII character other than the letters changes, and nothing upper-cases into the
    // half-width katakana that the search later widens.
    for (unsigned c = 0; c < 0x80; ++c) {
        const char16_t u = UpperChar(static_cast<char16_t>(c));
        EXPECT_EQ(u, (c >= 'a' && c <= 'z') ? c - 0x20 : c);
    }
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const char16_t u = UpperChar(static_cast<char16_t>(c));
        if (u != c) {
            EXPECT_FALSE(u >= 0xFF61 && u <= 0xFF9F) << c;
        }
        // Capitals are fixed points: upper-casing twice changes nothing more.
        EXPECT_EQ(UpperChar(u), u) << c;
    }
}
