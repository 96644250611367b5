// The order of names as Explorer shows them (digit runs by value, letters without case), and the
// CSV fields and records that kevra-find and the windows' lists write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "util/csv.h"
#include "util/natural_order.h"

namespace kevra {
namespace {

TEST(NaturalOrder, DigitRunsCompareByValueLettersWithoutCase) {
    struct Case {
        std::u16string a, b;
        int want;  // the sign of CompareNatural(a, b)
    };
    const Case cases[] = {
        {u"図2", u"図10", -1},
        {u"図10", u"図2", 1},
        {u"図2.jww", u"図2.jww", 0},
        {u"a2b10", u"a2b9", 1},
        {u"file9", u"file10", -1},
        {u"abc", u"ABD", -1},  // case aside, c < d
        {u"ABC", u"abd", -1},
        {u"ｂ", u"Ａ", 1},        // full-width letters fold too
        {u"図２", u"図10", -1},   // full-width digits are digits
        {u"図１２", u"図12", 1},  // the same value: ordered by the units, never equal
        {u"7", u"07", -1},        // the same value: fewer leading zeros first
        {u"007", u"8", -1},
        {u"0", u"00", -1},
        {u"x0", u"x", 1},  // a name before its longer forms
        {u"", u"a", -1},
        {u"1a", u"a", -1},  // digits before letters
        {u"a1", u"a-", -1},
        // Runs longer than any integer compare digit by digit.
        {u"n123456789012345678901234567890", u"n123456789012345678901234567891", -1},
        {u"n99999999999999999999", u"n100000000000000000000", -1},
    };
    for (const Case& c : cases) {
        const int got = CompareNatural(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.want)
            << platform::ToUtf8(c.a) << " vs " << platform::ToUtf8(c.b);
        const int back = CompareNatural(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.want) << platform::ToUtf8(c.a);
    }
    // Equal only when the same.
    EXPECT_NE(CompareNatural(u"abc", u"ABC"), 0);
}

TEST(NaturalOrder, ASortOfDrawingNamesReadsAsExplorerShowsThem) {
    std::vector<std::u16string> names = {u"図10.jww", u"図1.jww",    u"図2.jww", u"図2a.jww",
                                         u"図02.jww", u"平面図.jww", u"A3.jww",  u"a20.jww"};
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return CompareNatural(a, b) < 0; });
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"A3.jww", u"a20.jww", u"図1.jww", u"図2.jww",
                                           u"図02.jww", u"図2a.jww", u"図10.jww", u"平面図.jww"}));
}

TEST(Csv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        std::u16string text, csv;
    };
    const Case cases[] = {
        {u"", u""},
        {u"洋室", u"洋室"},
        {u"a,b", u"\"a,b\""},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\""},
        {u"two\nlines", u"\"two\nlines\""},
        {u"cr\r", u"\"cr\r\""},
        {u"tab\tstays", u"tab\tstays"},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvQuote(c.text), c.csv) << platform::ToUtf8(c.text);
    EXPECT_EQ(CsvRecord({u"a", u"b,c", u"", u"\""}), u"a,\"b,c\",,\"\"\"\"");
    EXPECT_EQ(CsvRecord({}), u"");
}

}  // namespace
}  // namespace kevra
