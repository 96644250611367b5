// Hostile texts through the whole drawing pass: spread counts of every size on every date code,
// spreads and sizes beyond any screen, strings of a million characters, carets and every escape
// cut off at the end, all searched and drawn as text entities and dimension values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "hostile_support.h"
#include "platform/platform.h"
#include "text/special_text.h"
#include "view_fixture.h"

namespace kevra {
namespace {

using testing::CountingCanvas;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class HostileText : public testing::ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        platform::SetNowForTesting(platform::DateTime{2024, 1, 5, 9, 3, 7, 0, 5});
        Vars.VarFileDate = platform::DateTime{2023, 12, 31, 23, 59, 58, 0, 0};
        Vars.VarFileName = u"C:\\jww\\a.jww";
        Vars.VarScale = 100;
        Vars.VarScaleDivisor = 1;
    }
    void TearDown() override {
        platform::SetNowForTesting(std::nullopt);
        ViewFixture::TearDown();
    }

    // A text entity and a dimension showing st at (10, 10) with the given sizes.
    void Add(const std::u16string& st, double mw = 3, double mh = 3, double md = 0.5) {
        TJwwEntText& t = jg.EntText.emplace_back();
        t.att.Col = 2;
        t.mw = mw;
        t.mh = mh;
        t.md = md;
        t.x1 = t.y1 = 10;
        t.x2 = 1;
        t.fo = u"ＭＳ ゴシック";
        t.st = st;
        TJwwEntDim& d = jg.EntDim.emplace_back();
        d.txt = t;
        d.txt.no = 2;
        d.lin.x2 = 20;
    }
    // Draws and searches everything added so far with keyword; returns the canvas.
    CountingCanvas Pass(std::u16string_view keyword) {
        jg.b_chA = true;
        jg.b_chC = false;
        jg.b_keyw = NormalizeSearchText(keyword);
        CountingCanvas c;
        jg.TextVars = Vars;
        jg.GLDrawALL_Kevra(c, V);
        jg.GLDrawMarking2(c, V, 5);
        return c;
    }

    TJGdata jg;
};

TEST_F(HostileText, SpreadCountsOfEverySize) {
    const std::u16string codes[] = {u"$J", u"$j", u"&J", u"&j", u"%J",
                                    u"%j", u"=J", u"=j", u"_J", u"_j"};
    const std::u16string counts[] = {u"",       u"0",       u"1",       u"9",     u"10",
                                     u"999999", u"-99999",  u"$7FFFF",  u"x7fff", u" 9",
                                     u"9 ",     u"1234567", u"\uFFFF9", u"+9"};
    for (const std::u16string& code : codes) {
        for (const std::u16string& k : counts) {
            // The expansion itself: a count of 1 to 9 widens the gap, any other count does not.
            for (double w : {0.0, 2.0, -2.0, 1e308, -1e308, kInf, kNan}) {
                std::u16string s = code + k;
                double sp = 0.5;
                ExpandSpecialText(Vars, s, w, sp);
                if (std::isfinite(w) && std::fabs(w) < 1e300) {
                    EXPECT_TRUE(std::isfinite(sp)) << platform::ToUtf8(code + k) << " " << w;
                }
            }
            for (double size : {3.0, 1e-300, 1e308, -1e308}) Add(code + k, size, size, size);
        }
    }
    const CountingCanvas c = Pass(u"2024");
    EXPECT_GT(c.texts, 0);
    EXPECT_LE(jg.b_out1, jg.EntTextN());
}

TEST_F(HostileText, CaretsEscapesAndMarkersCutOffAtTheEnd) {
    std::vector<std::u16string> strings;
    const char16_t lead = 0xD800, trail = 0xDC00;  // surrogates on their own
    for (char16_t e : std::u16string(u"!/_-#$%\"&*udcoznbBw^123 あ") + lead) {
        strings.push_back(std::u16string(u"ab^") + e);
        strings.push_back(std::u16string(u"^") + e + u"^");
        strings.push_back(std::u16string(u"^*") + e);
        strings.push_back(std::u16string(u"^$") + e);
        strings.push_back(std::u16string(u"x^w") + e);
    }
    strings.push_back(std::u16string(10000, u'^'));
    strings.push_back(std::u16string(10001, u'^'));
    strings.push_back(u"a" + std::u16string(10000, u'^') + u"u");
    strings.push_back(std::u16string(10000, u'・') + u"･");
    strings.push_back(u"^9" + std::u16string(10000, u'・'));
    strings.push_back(u"ab^9^9^9^9・・･･");
    strings.push_back(std::u16string{trail, lead, u'^', lead});
    int withAb = 0;
    for (const std::u16string& s : strings) {
        Add(s);
        withAb += s.find(u"ab") != std::u16string::npos;
    }
    Pass(u"AB");
    // The search reads the strings as written, escapes and all.
    EXPECT_EQ(jg.b_out1, withAb);
    EXPECT_EQ(jg.b_out2, withAb);
}

TEST_F(HostileText, AMillionCharactersDrawOnlyWhatIsInView) {
    std::u16string mixed;
    for (int i = 0; i < 100000; ++i) mixed += u"ｱ^u2 ａ・^!";
    Add(std::u16string(1000000, u'漢'));
    Add(mixed);
    Add(u"%%" + std::u16string(1000000, u'9'));
    Add(u"$j" + std::u16string(1000000, u'9'));
    const CountingCanvas c = Pass(u"漢漢");
    EXPECT_EQ(jg.b_out1, 1);
    EXPECT_EQ(jg.b_out2, 1);
    // The view is 50 units wide: a few dozen characters per text at most reach the canvas.
    EXPECT_LT(c.texts, 8 * 200);
}

TEST_F(HostileText, SizesAndSpacingBeyondAnyScreen) {
    for (double v : {0.0, -0.0, 4.9e-324, 1e-300, 1e300, 1e308, -1e308, kInf, -kInf, kNan}) {
        Add(u"AB^u1CD", v, 3, 0.5);
        Add(u"AB・･", 3, v, 0.5);
        Add(u"AB$j9", 3, 3, v);
        Add(u"$j3", v, v, v);
        Add(u"ABC", 3, 3, 0.005);  // proportional spacing
        TJwwEntText& t = jg.EntText.back();
        t.x2 = v;
        t.y2 = -v;
        t.cc = std::signbit(v) ? -1 : 99;  // base-point codes outside 0..8
    }
    const CountingCanvas c = Pass(u"AB");
    EXPECT_GT(c.texts + c.lines, 0);
}

}  // namespace
}  // namespace kevra
