// Special-text codes with fixed dates, locale and file name; the path, word, era and width
// routines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/view.h"
#include "platform/platform.h"
#include "text/era_date.h"
#include "text/file_names.h"
#include "text/special_text.h"
#include "text/text_units.h"

namespace kevra {
namespace {

// Hour, minute and second default to 0, so a case that names only a date means midnight of that
// day.
platform::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    platform::DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;  // dayOfWeek left 0: the weekday is taken from the date itself
}

// The separators go into the expanded dates and times as they are. The day names start with
// Sunday, so Friday is at index 5.
platform::LocaleFormat JapaneseLocale() {
    platform::LocaleFormat loc;
    loc.dateSeparator = u'/';
    loc.timeSeparator = u':';
    loc.shortDayNames = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    return loc;
}

// Today 2024-01-05 (a Friday) 09:03:07; the file of 2019-05-07 (a Tuesday) 14:07:08.
class SpecialText : public ::testing::Test, public TTextVars {
  protected:
    // SetUp pins everything the expected values depend on. In the tables below, date codes
    // starting with $, & or % show the fixed clock, and those starting with _ or = show
    // VarFileDate. The two dates differ in each field, so a code that reads the wrong one fails.
    void SetUp() override {
        platform::SetNowForTesting(At(2024, 1, 5, 9, 3, 7));
        platform::SetLocaleForTesting(JapaneseLocale());
        VarFileName = u"C:\\jww\\現場A\\平面図 1F.jww";
        VarFileDate = At(2019, 5, 7, 14, 7, 8);
        VarScale = 100;
        VarScaleDivisor = 1;
        VarTimeText = u"0:00";
        // Each variable holds the spelling of its own code. A successful expansion of %m1
        // therefore gives %m1 again, and %mm shows both joined by an ideographic space.
        VarM1Text = u"%m1";
        VarM2Text = u"%m2";
    }
    void TearDown() override {
        // The clock and locale overrides live outside the fixture object. Passing nullopt here
        // keeps the fixed date and day names from reaching tests that run later in the same
        // process.
        platform::SetNowForTesting(std::nullopt);
        platform::SetLocaleForTesting(std::nullopt);
    }

    // The value of s, or s itself marked "(as written)" / "(no code)".
    std::u16string Expand(std::u16string s, double w = 4, double sp = 0) {
        // ExpandSpecialText rewrites s in place and returns whether it took it as a code. As sp is
        // a copy here, a changed spacing is lost, so the spread tests call the function directly.
        const bool code = ExpandSpecialText(*this, s, w, sp);
        return code ? s : u"(no code)" + s;
    }
};

// One expected value shared by several spellings, so codes that differ only in prefix or letter
// case can sit on one row.
struct Row {
    std::vector<std::u16string> codes;
    std::u16string value;
};

// Builds one list from three sources: the literal rows, the padded codes and the era-year
// spellings. It then expands each code once. The numbered $F codes climb the folders: with the
// file name in slot 3, $F1 is slot 2, $F3 is slot 0, and $F4 to $F9 stay at slot 0.
TEST_F(SpecialText, EveryCodeOfTheTable) {
    const std::u16string file = u"C:\\jww\\現場A\\平面図 1F.jww";
    std::vector<Row> rows = {
        {{u"$F", u"&F", u"%F"}, file},
        {{u"$F1", u"&F1", u"%F1"}, u"現場A"},
        {{u"$F2", u"&F2", u"%F2"}, u"jww"},
        {{u"$F3", u"&F3", u"%F3", u"$F4", u"&F4", u"%F4", u"$F5", u"&F5", u"%F5", u"$F6", u"&F6",
          u"%F6", u"$F7", u"&F7", u"%F7", u"$F8", u"&F8", u"%F8", u"$F9", u"&F9", u"%F9"},
         u"C:"},
        {{u"_F"}, u"2019/ 5/ 7 14:07:08"},
        {{u"=F"}, u"2019/05/07 14:07:08"},
        {{u"%f"}, u"平面図 1F.jww"},
        {{u"$f", u"&f"}, u"平面図 1F"},
        {{u"_f", u"=j", u"_j"}, u"2019/ 5/ 7"},
        {{u"=f"}, u"2019/05/07"},
        {{u"$j", u"&j", u"%j"}, u"2024/ 1/ 5"},
        {{u"$J", u"&J", u"%J"}, u"令和6年 1月 5日"},
        {{u"=J", u"_J"}, u"令和元年 5月 7日"},
        {{u"$y", u"&y", u"%y"}, u"24"},
        {{u"_y", u"=y"}, u"19"},
        {{u"$Y", u"&Y", u"%Y"}, u"36"},
        {{u"_Y", u"=Y"}, u"31"},
        {{u"$GＧ", u"&GＧ", u"%GＧ", u"_GＧ", u"=GＧ"}, u"令和"},
        {{u"$GＧＥ"}, u"令和6 "},
        {{u"&GＧＥ"}, u"令和 6"},
        {{u"%GＧＥ"}, u"令和06"},
        {{u"_GＧＥ", u"=GＧＥ"}, u"令和元"},
        {{u"$GＧＥＥ"}, u"令和6 年"},
        {{u"&GＧＥＥ"}, u"令和 6年"},
        {{u"%GＧＥＥ"}, u"令和06年"},
        {{u"_GＧＥＥ", u"=GＧＥＥ"}, u"令和元年"},
        {{u"$m", u"&m", u"%m", u"_m", u"=m"}, u"(per prefix)"},
        {{u"$w", u"&w", u"%w", u"$W", u"&W", u"%W"}, u"金"},
        {{u"=w", u"_w", u"=W", u"_W"}, u"火"},
        {{u"$ma", u"&ma", u"%ma"}, u"JAN"},
        {{u"=ma", u"_ma"}, u"MAY"},
        {{u"$wa", u"&wa", u"%wa"}, u"FRI"},
        {{u"=wa", u"_wa"}, u"TUE"},
        {{u"$n", u"&n", u"%n"}, u"AM"},
        {{u"=n", u"_n"}, u"PM"},
        {{u"$N", u"&N", u"%N"}, u"前"},
        {{u"=N", u"_N"}, u"後"},
        {{u"$T", u"&T", u"%T", u"=T", u"_T"}, u"0:00"},
        {{u"%mm"}, u"%m1\u3000%m2"},
        {{u"%m1"}, u"%m1"},
        {{u"%m2"}, u"%m2"},
        {{u"%SS", u"%SP"}, u"1/100"},
        {{u"%ss", u"%sp"}, u"100"},
        {{u"%f1"}, u"平"},
        {{u"%f2"}, u"平面"},
        {{u"%f3"}, u"平面図"},
        {{u"%f4"}, u"平面図 "},
        {{u"%f5"}, u"平面図 1"},
        {{u"%f6", u"%f7", u"%f8", u"%f9", u"%fa", u"%fb", u"%fc", u"%fd", u"%fe", u"%ff"},
         u"平面図 1F"},
    };
    // The month row is a placeholder, because its value differs by prefix. It has to go before the
    // loop: its text is no real value, and the padded table adds the same five codes again, which
    // the duplicate check would report.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const Row& r) { return r.value == u"(per prefix)"; }),
               rows.end());

    // Codes whose value depends on the prefix's padding: today's value for $ & %, then the
    // file's for _ =.
    struct Padded {
        std::u16string name;
        // For one-digit values & and _ pad with a blank in front, % and = with a zero. $ puts a
        // blank after an era year ("6 ") but leaves months, days and clock values bare ("1"). Two
        // digits need no padding, so hour 14 reads the same under _ and =.
        std::u16string values[5];  // $ & % _ =
    };
    const std::vector<Padded> padded = {
        {u"E", {u"6 ", u" 6", u"06", u"元", u"元"}}, {u"G", {u"6 ", u" 6", u"06", u"元", u"元"}},
        {u"m", {u"1", u" 1", u"01", u" 5", u"05"}},  {u"d", {u"5", u" 5", u"05", u" 7", u"07"}},
        {u"h", {u"9", u" 9", u"09", u" 2", u"02"}},  {u"H", {u"9", u" 9", u"09", u"14", u"14"}},
        {u"M", {u"3", u" 3", u"03", u" 7", u"07"}},  {u"S", {u"7", u" 7", u"07", u" 8", u"08"}},
    };
    // The order must match the columns of Padded::values, since the same index i picks both the
    // prefix and the expected value.
    const std::u16string prefixes = u"$&%_=";
    for (const Padded& p : padded)
        for (int i = 0; i < 5; ++i) rows.push_back({{prefixes[i] + p.name}, p.values[i]});
    // The 50 spellings of the era year.
    for (std::u16string name : {u"GＧE", u"GGＥ", u"GGE", u"GＧＥE", u"GＧEＥ", u"GＧEE", u"GGＥＥ",
                                u"GGＥE", u"GGEＥ", u"GGEE"})
        for (int i = 0; i < 5; ++i) rows.push_back({{prefixes[i] + name}, padded[0].values[i]});

    // Collects each code tested, so that one listed in two rows fails instead of being counted
    // twice.
    std::set<std::u16string> all;
    for (const Row& row : rows) {
        for (const std::u16string& code : row.codes) {
            EXPECT_TRUE(all.insert(code).second) << "listed twice";
            // A nonzero spacing makes any write to sp visible. None of these codes carries a
            // spread count, so the value must come back exactly equal.
            double sp = 0.25;
            std::u16string s = code;
            EXPECT_TRUE(ExpandSpecialText(*this, s, 4, sp)) << platform::ToUtf8(code);
            EXPECT_EQ(s, row.value) << platform::ToUtf8(code);
            EXPECT_EQ(sp, 0.25) << platform::ToUtf8(code);
        }
    }
    // The sum is 129 codes from the literal rows, 8 × 5 = 40 padded ones and 10 × 5 = 50 era-year
    // spellings. A new code in the table has to raise this number too.
    EXPECT_EQ(all.size(), 219u);
}

// Each string is close to a valid code but differs in a digit, a letter's case or width, a blank,
// or extra characters. Matching is exact, so a full-width $ or a trailing space is enough to
// refuse it.
TEST_F(SpecialText, NearMissesAreNoCodes) {
    for (std::u16string s :
         {u"",    u"$",    u"%",   u"$F0",  u"$FA",       u"_F1",      u"=F9",    u"$F10",
          u"$f1", u"&f1",  u"%f0", u"%fg",  u"%fA",       u"$GG",      u"$GGEEE", u"$GＧＥＥＥ",
          u"＄F", u"$ｙ",  u"$y ", u" $y",  u"$Ｊ",       u"#F",       u"%mm1",   u"%s",
          u"%Ss", u"_wa ", u"fs1", u"&Fs1", u"$j1234567", u"%j0000000"}) {
        // Comparing with the marker plus s checks two things at once: the call returned false, and
        // it left the text unchanged.
        EXPECT_EQ(Expand(s), u"(no code)" + s) << platform::ToUtf8(s);
    }
}

// With &fs, 1 to 9 pick a word of the base name, and a number past the last word gives the last
// word. From 10 to 99999 the whole base name comes back. Zero, negative, larger or unreadable
// numbers leave the text as written.
TEST_F(SpecialText, WordsOfTheBaseNameAndUserVariables) {
    EXPECT_EQ(Expand(u"&fs1"), u"平面図");
    EXPECT_EQ(Expand(u"&fs2"), u"1F");
    EXPECT_EQ(Expand(u"&fs3"), u"1F");
    EXPECT_EQ(Expand(u"&fs9"), u"1F");
    EXPECT_EQ(Expand(u"&fs10"), u"平面図 1F");
    EXPECT_EQ(Expand(u"&fs99999"), u"平面図 1F");
    EXPECT_EQ(Expand(u"&fs $a"), u"平面図 1F");  // " $a" reads as hexadecimal 10
    // Taken as codes (so never as escapes) but left as written.
    for (std::u16string s : {u"&fs", u"&fs0", u"&fsx", u"&fs100000", u"&fs-1", u"&fs^u"})
        EXPECT_EQ(Expand(s), s);
    for (std::u16string s : {u"%%", u"%%abc", u"%%^uA"}) EXPECT_EQ(Expand(s), s);
}

TEST_F(SpecialText, SpreadCountWidensTheGaps) {
    // "2024/ 1/ 5": ten half-width characters, nine half-width gaps before the last.
    std::u16string s = u"$j3";
    // sp goes in as the current spacing and comes back widened. It is the spacing of a full-width
    // character; a half-width one gets half of it, which is why the expected values end in × 2.
    // Here 3 × 2 / 9 × 2 is about 1.33.
    double sp = 0;
    ASSERT_TRUE(ExpandSpecialText(*this, s, 4, sp));
    EXPECT_EQ(s, u"2024/ 1/ 5");
    EXPECT_DOUBLE_EQ(sp, 3 * 2.0 / 9 * 2);  // three cells of (w + sp)/2 = 2 over nine gaps

    s = u"%J2";
    sp = 1;
    ASSERT_TRUE(ExpandSpecialText(*this, s, 4, sp));
    EXPECT_EQ(s, u"令和6年 1月 5日");
    // Gap units: 令和 4, 6 1, 年 2, space 1, 1 1, 月 2, space 1, 5 1 = 13. Own gaps of all ten
    // characters: five full-width × 1 + five half-width × 0.5 = 7.5; two cells of (4 + 1)/2.
    EXPECT_DOUBLE_EQ(sp, (7.5 + 2.5 * 2) / 13.0 * 2);

    s = u"_J1";
    sp = 0;
    ASSERT_TRUE(ExpandSpecialText(*this, s, 4, sp));
    EXPECT_EQ(s, u"令和元年 5月 7日");
    // By the same arithmetic, one cell of 2 is spread over 14 gap units, which gives about 0.29.
    EXPECT_GT(sp, 0);

    // 10 is no spread count, and letters read as 0: the date without widening.
    for (std::u16string code : {u"$j10", u"$jxyz", u"$j0", u"=j999999", u"$j-1"}) {
        // Up to six characters after the date code are accepted as a count, but only 1 to 9 widen.
        // With anything else the date still expands and sp keeps its 0.5.
        s = code;
        sp = 0.5;
        ASSERT_TRUE(ExpandSpecialText(*this, s, 4, sp));
        EXPECT_EQ(sp, 0.5) << platform::ToUtf8(code);
    }
    s = u"$Jxyz";
    EXPECT_EQ(Expand(s), u"令和6年 1月 5日");
    // Seven characters after the code: no code at all.
    EXPECT_EQ(Expand(u"$j1234567"), u"(no code)$j1234567");
    // Only the date codes take a count.
    EXPECT_EQ(Expand(u"$y3"), u"(no code)$y3");
}

// An era begins on its first day, not at New Year, so 2019-04-30 and 2019-05-01 carry different
// names. Its first calendar year is written 元 and the next is 2, even when the first lasted only
// days: 1989-01-08 is 元 and 1990-01-01 is 02.
TEST_F(SpecialText, EraBoundaries) {
    struct Case {
        platform::DateTime today;
        std::u16string code, value;
    };
    const Case cases[] = {
        {At(2019, 4, 30), u"$J", u"平成31年 4月30日"},
        {At(2019, 5, 1), u"$J", u"令和元年 5月 1日"},
        {At(2019, 5, 1), u"$Y", u"31"},
        {At(2019, 5, 1), u"$G", u"元"},
        {At(1989, 1, 7), u"%GＧＥＥ", u"昭和64年"},
        {At(1989, 1, 8), u"%GＧＥＥ", u"平成元年"},
        {At(1990, 1, 1), u"%GＧＥ", u"平成02"},
        {At(1990, 1, 1), u"$Y", u"2 "},
        {At(1926, 12, 24), u"$GＧ", u"大正"},
        {At(1926, 12, 25), u"$GＧＥＥ", u"昭和元年"},
        {At(1912, 7, 29), u"&GＧＥＥ", u"明治45年"},
        {At(1912, 7, 30), u"&GＧＥＥ", u"大正元年"},
        {At(1868, 10, 23), u"$J", u"明治元年10月23日"},
        // Before the first era: nothing but the fixed characters.
        {At(1868, 10, 22), u"$J", u"年10月22日"},
        {At(1868, 10, 22), u"%GＧＥＥ", u"年"},
        {At(1868, 10, 22), u"%Y", u""},
        {At(1868, 10, 22), u"$G", u""},
    };
    for (const Case& c : cases) {
        // The codes used here read today's date, so moving the clock is enough to select the era.
        // TearDown removes the last override.
        platform::SetNowForTesting(c.today);
        EXPECT_EQ(Expand(c.code), c.value) << platform::ToUtf8(c.code) << " " << c.today.year;
    }
}

// Hours of the h code run from 0 to 11, so both midnight and noon give 0, and the half of the day
// changes at 12:00 sharp. The weekday cases include 1900-03-01: 1900 was no leap year, and
// counting a February 29 would shift the result by a day.
TEST_F(SpecialText, ClockAndYearCorners) {
    struct Case {
        platform::DateTime today;
        std::u16string code, value;
    };
    const Case cases[] = {
        {At(2024, 1, 5, 0, 30), u"$h", u"0"},   {At(2024, 1, 5, 12, 30), u"$h", u"0"},
        {At(2024, 1, 5, 23, 59), u"$h", u"11"}, {At(2024, 1, 5, 23, 59), u"%h", u"11"},
        {At(2024, 1, 5, 11, 59), u"$n", u"AM"}, {At(2024, 1, 5, 12, 0), u"$N", u"後"},
        {At(2005, 3, 1), u"$y", u"5"},          {At(2005, 3, 1), u"&y", u" 5"},
        {At(2005, 3, 1), u"%y", u"05"},         {At(2000, 3, 1), u"$y", u"0"},
        {At(2024, 12, 25), u"$ma", u"DEC"},     {At(2024, 12, 25), u"$m", u"12"},
        {At(2024, 12, 25), u"%wa", u"WED"},     {At(2024, 3, 3), u"%w", u"日"},
        {At(2024, 2, 29), u"$wa", u"THU"},      {At(1900, 3, 1), u"$wa", u"THU"},
    };
    for (const Case& c : cases) {
        platform::SetNowForTesting(c.today);
        EXPECT_EQ(Expand(c.code), c.value) << platform::ToUtf8(c.code);
    }
}

TEST_F(SpecialText, LocaleSeparatorsAndWeekdayNames) {
    platform::LocaleFormat loc;
    // The separator replaces the slash, while the blank padding of month and day stays, as in
    // "2024- 1- 5".
    loc.dateSeparator = u'-';
    loc.timeSeparator = u'.';
    loc.shortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    platform::SetLocaleForTesting(loc);
    EXPECT_EQ(Expand(u"%j"), u"2024- 1- 5");
    EXPECT_EQ(Expand(u"=F"), u"2019-05-07 14.07.08");
    EXPECT_EQ(Expand(u"$w"), u"Fri");
    EXPECT_EQ(Expand(u"$wa"), u"Fri");  // names other than 日 … 土 stay as they are
}

TEST_F(SpecialText, FileNameCorners) {
    // Without a folder the path has a single component, in slot 0. Climbing stops there, so $F1
    // and $F9 both give the file name itself.
    VarFileName = u"平面図.jww";
    EXPECT_EQ(Expand(u"$F1"), u"平面図.jww");
    EXPECT_EQ(Expand(u"$F9"), u"平面図.jww");
    VarFileName = u"";
    for (std::u16string code : {u"$F", u"$F1", u"%f", u"$f", u"&fs1", u"&fs10", u"%f3"})
        EXPECT_EQ(Expand(code), u"") << platform::ToUtf8(code);
    // There is no extension to cut here, and the %f counts run over the name without its folder.
    VarFileName = u"D:\\あいう";
    EXPECT_EQ(Expand(u"%f2"), u"あい");
    EXPECT_EQ(Expand(u"%ff"), u"あいう");
    VarFileName = u"D:\\\xD842\xDFB7\xD842\xDFB7.jww";  // two characters outside the BMP
    // The count goes by characters, not UTF-16 units: cutting after one unit would leave half a
    // surrogate pair.
    EXPECT_EQ(Expand(u"%f1"), u"\xD842\xDFB7");
    // A name no path may hold gives no file name.
    VarFileName = u"C:\\a|b.jww";
    // The | makes the file-name routine return an empty string, while $F copies the full path
    // without that check.
    EXPECT_EQ(Expand(u"%f"), u"");
    EXPECT_EQ(Expand(u"$F"), u"C:\\a|b.jww");
}

// %SS and %ss use VarScale alone; %SP and %sp use VarScale divided by VarScaleDivisor, so 50 and 2
// give 1/50 and 1/25. A value below 1 is turned over: 0.5 reads 2/1, and 0.3 becomes 3.333, shown
// as 3.3. The lower-case codes give just the number without the "1/" or "/1".
TEST_F(SpecialText, ScaleValues) {
    struct Case {
        double scale, divisor;
        std::u16string SS, SP, ss, sp;
    };
    const Case cases[] = {
        {100, 1, u"1/100", u"1/100", u"100", u"100"}, {50, 2, u"1/50", u"1/25", u"50", u"25"},
        {0.5, 1, u"2/1", u"2/1", u"2", u"2"},         {0.3, 1, u"3.3/1", u"3.3/1", u"3.3", u"3.3"},
        {2, 4, u"1/2", u"2/1", u"2", u"2"},           {1.5, 1, u"1/1.5", u"1/1.5", u"1.5", u"1.5"},
    };
    for (const Case& c : cases) {
        VarScale = c.scale;
        VarScaleDivisor = c.divisor;
        EXPECT_EQ(Expand(u"%SS"), c.SS) << c.scale;
        EXPECT_EQ(Expand(u"%SP"), c.SP) << c.scale;
        EXPECT_EQ(Expand(u"%ss"), c.ss) << c.scale;
        EXPECT_EQ(Expand(u"%sp"), c.sp) << c.scale;
    }
    // A scale of 0 (or one that divides to infinity) gives no number: the code stays as written.
    VarScale = 0;
    VarScaleDivisor = 1;
    EXPECT_EQ(Expand(u"%SS"), u"%SS");
    EXPECT_EQ(Expand(u"%ss"), u"%ss");
    VarScale = 100;
    // Dividing by 0 spoils only the codes that use the divisor, so %SS still gives its value.
    VarScaleDivisor = 0;
    EXPECT_EQ(Expand(u"%SP"), u"%SP");
    EXPECT_EQ(Expand(u"%SS"), u"1/100");
}

TEST_F(SpecialText, LongStringsAreNoCodesAndStayLinear) {
    // A million digits make any repeated scan or copy per character show up as a very slow test.
    const std::u16string digits(1000000, u'9');
    // A number beyond 32 bits reads as 0: the text stays as written (still taken as a code).
    EXPECT_EQ(Expand(u"&fs" + digits), u"&fs" + digits);
    // The date codes refuse this by length, before the number matters, whereas &fs above takes it
    // as a code and leaves it alone.
    EXPECT_EQ(Expand(u"$j" + digits), u"(no code)$j" + digits);
    EXPECT_EQ(Expand(u"%%" + digits), u"%%" + digits);
    EXPECT_EQ(Expand(digits), u"(no code)" + digits);
}

TEST(SplitPath, FoldersIntoSlots) {
    // The slots start out filled so the test can see that those behind the last component are
    // emptied. The return value is the index of the last component, not the count: four components
    // give 3.
    std::vector<std::u16string> slots(81, u"old");
    EXPECT_EQ(SplitPath(u"C:\\jww\\現場A\\平面図 1F.jww", slots), 3);
    EXPECT_EQ(slots[0], u"C:");
    EXPECT_EQ(slots[1], u"jww");
    EXPECT_EQ(slots[2], u"現場A");
    EXPECT_EQ(slots[3], u"平面図 1F.jww");
    EXPECT_EQ(slots[4], u"");

    // A doubled separator counts once; slashes serve like back slashes; mixed pairs twice.
    EXPECT_EQ(SplitPath(u"\\\\server\\share/a//b", slots), 4);
    // The leading pair of back slashes acts as one separator with nothing before it, so slot 0 is
    // empty and the server name lands in slot 1.
    EXPECT_EQ(slots[0], u"");
    EXPECT_EQ(slots[1], u"server");
    EXPECT_EQ(slots[4], u"b");
    // A back slash followed by a slash is no doubled separator. It leaves an empty component
    // between a and b, which puts b in slot 2.
    EXPECT_EQ(SplitPath(u"a\\/b", slots), 2);
    EXPECT_EQ(SplitPath(u"", slots), 0);

    // More components than slots: the last slot keeps the last one, doubled separators included.
    std::vector<std::u16string> three(3);
    EXPECT_EQ(SplitPath(u"a\\b\\c\\d//e\\\\f", three), 2);
    EXPECT_EQ(three[0], u"a");
    EXPECT_EQ(three[1], u"b");
    EXPECT_EQ(three[2], u"f");
    std::u16string deep;
    // Each round adds one more component, far beyond the three slots, so the last slot is
    // overwritten again and again and no write may go past it.
    for (int i = 0; i < 100000; ++i) deep += u"\\\\x";
    EXPECT_EQ(SplitPath(deep, three), 2);
    EXPECT_EQ(three[2], u"x");
    // With no slots there is nowhere to write, and the result is 0, the same as for an empty path.
    std::vector<std::u16string> none;
    EXPECT_EQ(SplitPath(u"a\\b", none), 0);
}

// Words count from 1. Every space ends a word, so two in a row enclose an empty one and a trailing
// space leaves an empty last word. A number past the end gives the last word, as 3 does for a name
// of two.
TEST(WordAt, SingleSpacesSeparate) {
    EXPECT_EQ(WordAt(u"平面図 1F", 1), u"平面図");
    EXPECT_EQ(WordAt(u"平面図 1F", 2), u"1F");
    EXPECT_EQ(WordAt(u"平面図 1F", 3), u"1F");
    EXPECT_EQ(WordAt(u"a  b", 2), u"");
    EXPECT_EQ(WordAt(u"a  b", 3), u"b");
    EXPECT_EQ(WordAt(u"a b ", 3), u"");
    EXPECT_EQ(WordAt(u"", 1), u"");
    EXPECT_EQ(WordAt(u"one", 1), u"one");
    EXPECT_EQ(WordAt(u"a\u3000b", 1), u"a\u3000b");  // only U+0020 separates
}

TEST(FileNameOf, LastComponent) {
    EXPECT_EQ(FileNameOf(u"C:\\a\\b.jww"), u"b.jww");
    EXPECT_EQ(FileNameOf(u"a/b"), u"b");
    // A drive colon ends the folder part just as a slash does.
    EXPECT_EQ(FileNameOf(u"C:x.jww"), u"x.jww");
    EXPECT_EQ(FileNameOf(u"plain"), u"plain");
    EXPECT_EQ(FileNameOf(u"dir\\"), u"");
    EXPECT_EQ(FileNameOf(u""), u"");
    // A name made up only of white space counts as empty. The loop below covers characters that
    // make the whole result empty instead of being dropped.
    EXPECT_EQ(FileNameOf(u" \u3000\t"), u"");
    for (std::u16string bad : {u"a\tb", u"a<b", u"a>b", u"a\"b", u"a|b"})
        EXPECT_EQ(FileNameOf(bad), u"") << platform::ToUtf8(bad);
}

// The extension starts at the last dot, provided no folder or drive separator follows it. In a.b\c
// the dot belongs to the folder, so .x is appended. A name without an extension gains one, but an
// empty name stays empty.
TEST(ChangeExtOf, ExtensionAfterTheLastFolder) {
    EXPECT_EQ(ChangeExtOf(u"平面図 1F.jww", u""), u"平面図 1F");
    EXPECT_EQ(ChangeExtOf(u"a.b.c", u".d"), u"a.b.d");
    EXPECT_EQ(ChangeExtOf(u"a.b\\c", u".x"), u"a.b\\c.x");
    EXPECT_EQ(ChangeExtOf(u"C:.x", u""), u"C:");
    EXPECT_EQ(ChangeExtOf(u"C:x", u".y"), u"C:x.y");
    EXPECT_EQ(ChangeExtOf(u"name", u".y"), u"name.y");
    EXPECT_EQ(ChangeExtOf(u"", u".y"), u"");
}

TEST(EraDate, NamesAndYears) {
    TEraDate e = EraDate(At(2024, 1, 5));
    EXPECT_EQ(e.Name, u"令和");
    EXPECT_EQ(e.Year, u"6");
    // Year0 counts on from the era before: 2024 is the 36th year from 1989, while Year restarts at
    // 2019 and gives 6. Up to 2019-04-30 the two agree.
    EXPECT_EQ(e.Year0, u"36");
    e = EraDate(At(2019, 4, 30));
    EXPECT_EQ(e.Name, u"平成");
    EXPECT_EQ(e.Year, u"31");
    EXPECT_EQ(e.Year0, u"31");
    e = EraDate(At(1868, 10, 22));
    EXPECT_EQ(e.Name, u"");
    EXPECT_EQ(e.Year, u"");
    EXPECT_EQ(e.Year0, u"");
    e = EraDate(At(2147483647, 12, 31));  // nonsense dates give some text, never overflow
    EXPECT_EQ(e.Name, u"令和");
}

// Width gives a half-width character 1 and a full-width one 2. Gap units add up the same weights
// but leave out the last character, since no gap follows it; these are the units the spread count
// divides by.
TEST(TextWidthUnits, HalfAndFullWidth) {
    EXPECT_EQ(TextWidthUnits(u""), 0);
    EXPECT_EQ(TextWidthUnits(u"Aあ"), 3);
    EXPECT_EQ(TextWidthUnits(u"ｱ･"), 2);
    EXPECT_EQ(TextWidthUnits(u"\xD842\xDFB7"), 2);  // a pair counts once
    // In reversed order the two surrogates form no pair, so each counts as a full-width character
    // of its own.
    EXPECT_EQ(TextWidthUnits(u"\xDFB7\xD842"), 4);  // two lone surrogates
    EXPECT_EQ(TextWidthUnits(u"\t"), 2);
    EXPECT_EQ(TextGapUnits(u""), 0);
    EXPECT_EQ(TextGapUnits(u"A"), 0);
    EXPECT_EQ(TextGapUnits(u"Aあ"), 1);
    // Only the character before the gap matters: あ first gives 2, while A first gives 1.
    EXPECT_EQ(TextGapUnits(u"あA"), 2);
    EXPECT_EQ(TextGapUnits(u"A\tB"), 1);  // controls count 0
}

}  // namespace
}  // namespace kevra
