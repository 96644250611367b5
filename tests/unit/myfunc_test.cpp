// Conversions, rounding, string and geometry routines of the shared utility module.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/platform.h"
#include "util/myfunc.h"

using namespace kevra;

namespace {

// Google Test streams failure messages as narrow characters, so UTF-16 case texts are converted to
// UTF-8 to be readable there.
std::string Narrow(std::u16string_view s) {
    return platform::ToUtf8(s);
}

}  // namespace

// The whole text has to match after upper-casing: "tr" and "Tru" count because TR and TRU are
// accepted as shortened forms, while "TRUEE" is not. Blanks are not trimmed. The full-width digit
// １ is true, yet the full-width letters in ｔ and ＯＮ do not fold to their ASCII forms.
TEST(TextToBool, TrueWordsAfterUpperCasingOnly) {
    const std::u16string trueTexts[] = {u"T",  u"t", u"tr", u"Tru", u"true", u"TRUE", u"1",
                                        u"１", u"○", u"on", u"On",  u"真",   u"正"};
    for (const auto& t : trueTexts) EXPECT_TRUE(TextToBool(t)) << Narrow(t);
    const std::u16string falseTexts[] = {u"",      u" TRUE", u"TRUE ", u"yes", u"0", u"F",
                                         u"TRUEE", u"ｔ",    u"ＯＮ",  u"2",   u"11"};
    for (const auto& t : falseTexts) EXPECT_FALSE(TextToBool(t)) << Narrow(t);
    // The explicit length 2 keeps the NUL in the string. Built from the literal alone, the string
    // would end at the NUL and be "1", which is true.
    EXPECT_FALSE(TextToBool(std::u16string(u"1\0", 2)));
}

// INT_MIN is the edge case here: its magnitude, 2147483648, does not fit an int, so a conversion
// that negates first and then writes digits would overflow.
TEST(BoolAndIntToText, Forms) {
    EXPECT_EQ(BoolToText(true), u"1");
    EXPECT_EQ(BoolToText(false), u"0");
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(-42), u"-42");
    EXPECT_EQ(IntToText(INT_MAX), u"2147483647");
    EXPECT_EQ(IntToText(INT_MIN), u"-2147483648");
}

// The accepted order is leading blanks or control characters, one sign, a hexadecimal prefix ($, x
// or 0x), then digits up to the very end. So "-$10" gives -16 but "$-1" gives 0. Any failure
// yields 0, which a caller cannot tell from a real zero. " -0x80000000" fits only because the sign
// is taken into account before the range check.
TEST(TextToInt, Syntax) {
    struct Case {
        std::u16string text;
        int expected;
    } const cases[] = {
        {u"0", 0},
        {u"12", 12},
        {u"-12", -12},
        {u"+12", 12},
        {u"007", 7},
        {u" 12", 12},
        {u"\t\r\n 12", 12},
        {u"\x01\x1f-5", -5},
        {u"12 ", 0},  // trailing blank
        {u"12a", 0},
        {u"", 0},
        {u"   ", 0},
        {u"-", 0},
        {u"+", 0},
        {u"- 5", 0},
        {u"+-5", 0},
        {u"1 2", 0},
        {u"1.0", 0},
        {u"1e3", 0},
        {u"\u30001", 0},  // the ideographic space is not skipped
        {u"１２", 0},     // full-width digits
        {u"$1F", 31},
        {u"$ff", 255},
        {u"x10", 16},
        {u"X10", 16},
        {u"0x10", 16},
        {u"0X7fffffff", INT_MAX},
        {u"-$10", -16},
        {u" -0x80000000", INT_MIN},
        {u"0x80000000", 0},  // beyond the range, not wrapped to a negative
        {u"$FFFFFFFF", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"0xg", 0},
        {u"$-1", 0},
        {u"12$", 0},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"99999999999999999999999", 0},
        {u"00000000000000000000000000000042", 42},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << Narrow(c.text);
    EXPECT_EQ(TextToInt(std::u16string(u"1\0", 2)), 0);  // an embedded NUL is not an end
}

// As with integers, a text that does not parse as a whole gives 0. The cases also pin down forms
// that the C library's strtod would accept but this conversion must not: inf, nan, hexadecimal
// floats and a number followed by other characters. Overflow and underflow give 0 too, not
// infinity or a tiny value.
TEST(TextToReal, Syntax) {
    struct Case {
        std::u16string text;
        double expected;
    } const cases[] = {
        {u"0", 0.0},
        {u"1", 1.0},
        {u"1.", 1.0},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"+3", 3.0},
        {u"1e5", 1e5},
        {u"1E+05", 1e5},
        {u"2.5e-3", 2.5e-3},
        {u"1.e2", 100.0},
        {u"  \t-12.25", -12.25},
        {u"0.1", 0.1},
        {u"123456789012345678", 123456789012345678.0},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        {u"1e400", 0.0},  // overflows to infinity
        {u"-1e400", 0.0},
        {u"1e-400", 0.0},  // underflows
        {u"", 0.0},
        {u" ", 0.0},
        {u".", 0.0},
        {u"-", 0.0},
        {u"e5", 0.0},
        {u".e5", 0.0},
        {u"1e", 0.0},
        {u"1e+", 0.0},
        {u"1.5 ", 0.0},  // trailing blank
        {u"1,5", 0.0},   // only the point separates the fraction
        {u"1.2.3", 0.0},
        {u"1-2", 0.0},
        {u"--1", 0.0},
        {u"+-1", 0.0},
        {u"inf", 0.0},
        {u"-INF", 0.0},
        {u"infinity", 0.0},
        {u"nan", 0.0},
        {u"NaN", 0.0},
        {u"0x1p3", 0.0},
        {u"0x10", 0.0},
        {u"$10", 0.0},
        {u"１", 0.0},
        {u"1\u00B2", 0.0},
    };
    // The comparison is exact on purpose: the parsed value must be the same double that the
    // compiler makes of the literal, so 0.1 may not be off even in its last bit.
    for (const auto& c : cases) EXPECT_EQ(TextToReal(c.text), c.expected) << Narrow(c.text);
}

// In the first text the digit 1 stands at the 301st decimal place, and the exponent 301 brings it
// back to exactly 1. Cutting the text short or dropping the exponent would change the result.
TEST(TextToReal, LongNumbersAndEmbeddedNul) {
    // Longer than any stack buffer: still parsed exactly.
    EXPECT_EQ(TextToReal(u"0." + std::u16string(300, u'0') + u"1e301"), 1.0);
    EXPECT_EQ(TextToReal(std::u16string(500, u'0') + u"42.5"), 42.5);
    EXPECT_EQ(TextToReal(std::u16string(500, u'0') + u"x"), 0.0);
    EXPECT_EQ(TextToReal(std::u16string(u"1\0", 2)), 0.0);
    // A non-ASCII unit whose low byte is a digit must not pass as that digit.
    EXPECT_EQ(TextToReal(u"1\u0131"), 0.0);
    // U+0131 has the low byte 0x31, the digit 1, so narrowing without a check would read this text
    // as 1.
    EXPECT_EQ(TextToReal(u"\u0131"), 0.0);
    // U+0130 ends in 0x30, the digit 0; cut to its low byte, the text would read as 10.
    EXPECT_EQ(TextToInt(u"1\u0130"), 0);
}

// Values carry at most 15 significant digits: 1/3 gets fifteen 3s, and 123456789012345 still fits
// in plain form, while 1e15 needs a sixteenth digit and switches to the exponent form. On the
// small side 0.0001 stays plain and 0.00001 becomes 1E-5. The exponent has neither a plus sign nor
// padding, and negative zero loses its sign.
TEST(RealToText, ShortestGeneralForm) {
    // The decimal separator comes from a locale that tests can override; clearing the override
    // first keeps the result independent of what ran before.
    platform::SetLocaleForTesting(std::nullopt);
    struct Case {
        double value;
        std::u16string expected;
    } const cases[] = {
        {10.0, u"10"},
        {0.0, u"0"},
        {-0.0, u"0"},
        {0.1, u"0.1"},
        {-2.5, u"-2.5"},
        {1.0 / 3.0, u"0.333333333333333"},
        {3.3, u"3.3"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E15"},
        {1.5e20, u"1.5E20"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {-1.25e-100, u"-1.25E-100"},
        {1e308, u"1E308"},
    };
    for (const auto& c : cases) EXPECT_EQ(RealToText(c.value), c.expected) << c.value;
    EXPECT_EQ(RealToText(std::numeric_limits<double>::quiet_NaN()), u"NAN");
    EXPECT_EQ(RealToText(-std::numeric_limits<double>::infinity()), u"-INF");
}

// The separator follows the locale in the exponent form as well. The round trip runs with the
// point only, since TextToReal rejects a comma whatever the locale.
TEST(RealToText, LocaleDecimalSeparatorAndRoundTrip) {
    platform::LocaleFormat comma;
    comma.decimalSeparator = u',';
    platform::SetLocaleForTesting(comma);
    EXPECT_EQ(RealToText(2.5), u"2,5");
    EXPECT_EQ(RealToText(1.5e-7), u"1,5E-7");
    EXPECT_EQ(RealToText(12.0), u"12");
    platform::SetLocaleForTesting(std::nullopt);
    platform::LocaleFormat dot;
    platform::SetLocaleForTesting(dot);
    // Fifteen significant digits leave a relative error of up to 5e-15, so the values come back
    // within 1e-14 rather than exactly.
    for (double v : {10.0, 0.3, 1234.5678, 1e-9, 6.02214076e23, -7.0 / 9.0})
        EXPECT_NEAR(TextToReal(RealToText(v)), v, std::abs(v) * 1e-14) << v;
    // The override outlives the test, so it has to be cleared or later tests in the same process
    // would run with it.
    platform::SetLocaleForTesting(std::nullopt);
}

// The last rows sit at the edge of int: 2147483646.5 rounds up to exactly INT_MAX and
// -2147483648.4 rounds back to INT_MIN, so both are ordinary results and not saturation.
TEST(RoundHalfAway, HalvesGoAwayFromZero) {
    struct Case {
        double x;
        int expected;
    } const cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.5, 3},
        {-2.5, -3},
        {-0.4, 0},
        {0.4, 0},
        {0.5, 1},
        {-0.5, -1},
        {1.49, 1},
        {-1.49, -1},
        {1.5, 2},
        {-1.5, -2},
        {1e-300, 0},
        {99.999, 100},
        {2147483646.5, INT_MAX},
        {2147483647.0, INT_MAX},
        {-2147483647.5, INT_MIN},
        {-2147483648.0, INT_MIN},
        {-2147483648.4, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

// 2147483647.5 is where saturation starts, as it would round to 2147483648. Converting an
// out-of-range double or a NaN to int is undefined in C++, so the limits have to be applied before
// the cast; NaN gives 0.
TEST(RoundHalfAway, SaturatesInsteadOfOverflowing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int expected;
    } const cases[] = {
        {2147483647.5, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e10, INT_MAX},
        {1e308, INT_MAX},
        {inf, INT_MAX},
        {-2147483648.5, INT_MIN},
        {-1e10, INT_MIN},
        {-1e308, INT_MIN},
        {-inf, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

TEST(FileExistsAt, FilesOnlyAndEmptyPath) {
    const std::string dir = ::testing::TempDir();
    const std::u16string file = platform::FromUtf8(dir + "kevra_myfunc_exists.txt");
    // The checks below need the file to exist, so a failed write ends the test here.
    ASSERT_TRUE(platform::WriteTextFileAtomic(file, {u"x"}));
    EXPECT_TRUE(FileExistsAt(file));
    EXPECT_FALSE(FileExistsAt(u""));
    EXPECT_FALSE(FileExistsAt(platform::FromUtf8(dir)));  // a folder
    EXPECT_TRUE(platform::DeleteFileAt(file));
    EXPECT_FALSE(FileExistsAt(file));
}

// The arguments are the point, the centre and the angle in radians. Turning (2,1) about (1,1) by a
// quarter turn gives (1,2): positive angles lead from the x axis towards the y axis.
TEST(Geometry, RotationAndDistance) {
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(RotateX(2, 1, 1, 1, pi / 2), 1.0, 1e-12);
    EXPECT_NEAR(RotateY(2, 1, 1, 1, pi / 2), 2.0, 1e-12);
    EXPECT_NEAR(RotateX(3, 4, 0, 0, pi), -3.0, 1e-12);
    EXPECT_NEAR(RotateY(3, 4, 0, 0, pi), -4.0, 1e-12);
    EXPECT_DOUBLE_EQ(RotateX(5, 7, 1, 2, 0), 5.0);
    EXPECT_DOUBLE_EQ(PointDistance(1, 2, 4, 6), 5.0);
    double a = 1, b = 2;
    ExchangeReal(a, b);
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, 1.0);
}

// Angles run from 0 up to, but not including, a full turn. A negative direction gets
// 6.28318530717958 added, about 6.5e-15 less than 2π, so (-1, -1e-300) comes out slightly below π.
TEST(Geometry, AngleOf) {
    const double pi = std::acos(-1.0);
    struct Case {
        double dx, dy, expected;
    } const cases[] = {
        {1, 0, 0.0},
        {0, 1, pi / 2},
        {-1, 0, pi},
        {0, -1, 6.28318530717958 - pi / 2},  // 3π/2 by the truncated constant
        {1, -1, 6.28318530717958 - pi / 4},
        {1, -1e-11, 0.0},  // within the tolerance of 0
        {1, 1e-11, 0.0},
        {1e-15, -1e-15, 0.0},  // too short to have a direction
        {0, 0, 0.0},
        {-1, -1e-300, 6.28318530717958 - pi},
    };
    // The tolerance of 1e-15 is tight enough to tell the truncated constant from the true 2π; the
    // looser check after the loop accepts either.
    for (const auto& c : cases)
        EXPECT_NEAR(AngleOf(c.dx, c.dy), c.expected, 1e-15) << c.dx << "," << c.dy;
    EXPECT_NEAR(AngleOf(0, -1), 3 * pi / 2, 1e-13);
    for (double t = -3.1; t < 3.14; t += 0.05) {
        const double a = AngleOf(std::cos(t), std::sin(t));
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * pi);
    }
}

// The tolerance is 1e-10. Its exact edge is tested from 0, because 1.0 + 1e-10 is rounded and its
// difference from 1.0 would no longer be exactly the tolerance.
TEST(Geometry, ToleranceIsInclusive) {
    EXPECT_TRUE(SameReal(1.0, 1.0 + 0.5e-10));
    EXPECT_FALSE(SameReal(1.0, 1.0 + 2e-10));
    EXPECT_TRUE(SameReal(0.0, 1e-10));
    // Comparisons with NaN are false, so "difference within tolerance" gives false, whereas a
    // negated "difference above tolerance" would call the two equal.
    EXPECT_FALSE(SameReal(0.0, std::nan("")));
    EXPECT_TRUE(SamePoint(1, 2, 1 + 5e-11, 2 - 5e-11));
    EXPECT_FALSE(SamePoint(1, 2, 1, 2 + 1e-9));
    EXPECT_FALSE(SamePoint(1, 2, 1 + 1e-9, 2));
}

// Indexes start at 0 and count UTF-16 units. A negative start is moved to 0 without shortening the
// count, so TextPart(abc, -1, 2) gives "AB" and not "A".
TEST(Strings, IndexingAndParts) {
    const std::u16string abc = u"ABC";
    EXPECT_EQ(TextLength(u""), 0);
    EXPECT_EQ(TextLength(u"a\U00020BB7"), 3);  // code units
    EXPECT_EQ(CharAt(abc, 0), u"A");
    EXPECT_EQ(CharAt(abc, 2), u"C");
    EXPECT_EQ(CharAt(abc, 3), u"");  // outside: empty, never a read past the end
    EXPECT_EQ(CharAt(abc, -1), u"");
    EXPECT_EQ(CharAt(u"\U00020BB7", 1), u"\xDFB7");
    EXPECT_EQ(TextFrom(abc, 0), u"ABC");
    EXPECT_EQ(TextFrom(abc, 1), u"BC");
    EXPECT_EQ(TextFrom(abc, 3), u"");
    EXPECT_EQ(TextFrom(abc, 99), u"");
    EXPECT_EQ(TextFrom(abc, -5), u"ABC");
    EXPECT_EQ(TextPart(abc, 1, 1), u"B");
    EXPECT_EQ(TextPart(abc, 1, 5), u"BC");
    EXPECT_EQ(TextPart(abc, 0, 0), u"");
    EXPECT_EQ(TextPart(abc, 0, -1), u"");
    EXPECT_EQ(TextPart(abc, 3, 1), u"");
    EXPECT_EQ(TextPart(abc, -1, 2), u"AB");
    // Adding this count to the start would overflow an int, so the count has to be limited by the
    // length that remains.
    EXPECT_EQ(TextPart(abc, 1, INT_MAX), u"BC");
}

// The text sought comes first, and the result is the 0-based first position or -1. An empty text
// is never found, unlike with std::u16string::find. Units are compared as they are: カ followed by
// a separate voicing mark does not match ガ, which is found at 2.
TEST(Strings, FindText) {
    struct Case {
        std::u16string sub, text;
        int expected;
    } const cases[] = {
        {u"BC", u"ABC", 1},    {u"ABC", u"ABC", 0},   {u"A", u"ABCA", 0}, {u"CA", u"ABCA", 2},
        {u"", u"ABC", -1},     {u"A", u"", -1},       {u"", u"", -1},     {u"abc", u"ABC", -1},
        {u"ABCD", u"ABC", -1}, {u"ガ", u"カ゛ガ", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindText(c.sub, c.text), c.expected)
            << platform::ToUtf8(c.sub) << " in " << platform::ToUtf8(c.text);
}

// Units up to U+0020, NUL included, and the ideographic space U+3000 are removed anywhere in the
// text, not just at its ends.
TEST(Strings, RemoveBlanks) {
    EXPECT_EQ(RemoveBlanks(u" a\u3000b\tc\r\nd\x01\x1f "), u"abcd");
    EXPECT_EQ(RemoveBlanks(u"\x7F\u00A0\u2002x"), u"\x7F\u00A0\u2002x");  // other spaces stay
    EXPECT_EQ(RemoveBlanks(std::u16string(u"a\0b", 3)), u"ab");
    EXPECT_EQ(RemoveBlanks(u""), u"");
}

// Half width covers U+0020 to U+007E and U+FF61 to U+FF9F; both ends of each range are tested
// along with their outer neighbours.
TEST(Strings, HalfWidthAndSurrogates) {
    EXPECT_TRUE(IsHalfWidthChar(u" "));
    EXPECT_TRUE(IsHalfWidthChar(u"~"));
    EXPECT_TRUE(IsHalfWidthChar(u"\uFF61"));
    EXPECT_TRUE(IsHalfWidthChar(u"\uFF9F"));
    EXPECT_FALSE(IsHalfWidthChar(u"\x1F"));
    EXPECT_FALSE(IsHalfWidthChar(u"\x7F"));
    EXPECT_FALSE(IsHalfWidthChar(u"\uFF60"));
    EXPECT_FALSE(IsHalfWidthChar(u"\uFFA0"));
    EXPECT_FALSE(IsHalfWidthChar(u"あ"));
    EXPECT_FALSE(IsHalfWidthChar(u"é"));
    EXPECT_FALSE(IsHalfWidthChar(u""));

    // SurrogateKind judges the first unit alone: 1 for a lead, 2 for a trail, 0 otherwise.
    // SurrogateRoleAt below also looks at the neighbouring unit.
    EXPECT_EQ(SurrogateKind(u"\xD800"), 1);
    EXPECT_EQ(SurrogateKind(u"\xDBFF"), 1);
    EXPECT_EQ(SurrogateKind(u"\xDC00"), 2);
    EXPECT_EQ(SurrogateKind(u"\xDFFF"), 2);
    EXPECT_EQ(SurrogateKind(u"\U00020BB7"), 1);
    EXPECT_EQ(SurrogateKind(u"\uD7FF"), 0);
    EXPECT_EQ(SurrogateKind(u"\uE000"), 0);
    EXPECT_EQ(SurrogateKind(u""), 0);

    // a, pair, lone trail, lone lead, b, lead, lead+trail
    const std::u16string t = {u'a', 0xD842, 0xDFB7, 0xDC00, 0xD800, u'b', 0xD801, 0xD802, 0xDC01};
    // Only the halves of a complete pair get 1 and 2; a lone surrogate counts as an ordinary unit.
    // At index 6 a lead is followed by another lead and gets 0, while the lead at 7 pairs with the
    // trail at 8. An index outside the text gives -1.
    const int roles[] = {0, 1, 2, 0, 0, 0, 0, 1, 2};
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        EXPECT_EQ(SurrogateRoleAt(t, i), roles[i]) << i;
    EXPECT_EQ(SurrogateRoleAt(t, static_cast<int>(t.size())), -1);
    EXPECT_EQ(SurrogateRoleAt(t, -1), -1);
    EXPECT_EQ(SurrogateRoleAt(u"", 0), -1);
    EXPECT_EQ(SurrogateRoleAt(u"\xDC00", 0), 0);
}

// With size 4 and gap 1, a full-width character takes 4 + 1 = 5 and a half-width one takes half of
// both, 2.5. The gap is counted after the last character too, so "Aあ" spans 7.5.
TEST(Strings, TextSpan) {
    struct Case {
        std::u16string text;
        double expected;
    } const cases[] = {
        {u"", 0.0},
        {u"Aあ", 2 + 0.5 + 4 + 1},
        {u" ", 2.5},
        {u"ｱ", 2.5},
        {u"\U00020BB7", 5.0},           // a pair counts once
        {u"\xD842", 5.0},               // a lone lead counts as one full character
        {u"\xDC00\xD842", 10.0},        // trail before lead: two characters
        {u"\xD842\xD842\xDFB7", 10.0},  // lone lead, then a pair
        {u"a\U00020BB7b", 2.5 + 5 + 2.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextSpan(c.text, 4, 1), c.expected) << platform::ToUtf8(c.text);
    EXPECT_DOUBLE_EQ(TextSpan(u"AB", 3, 0), 3.0);
}
