// Text replacement in drawing and part files: what is replaced and what is left (a table of
// keywords, modes and texts), block definitions changed once with their insertions counted, the
// file's bytes untouched outside the changed records, the check catching any other byte, and
// every real sample edited and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_replace.h"
#include "model/jww_writer.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {
namespace {

// Builds small drawings in memory, plans replacements on their bytes with PlanJwwReplace, and
// reads the outcome back to compare it with the plan. A plan carries the changes, the matches it
// skipped and the whole edited file in bytes, which stays empty when nothing changes or the file
// is refused. VerifyJwwReplace takes the original, the result and the plan, and answers with an
// empty string when they agree. Byte positions come from a TJwwLocator that the reader fills when
// TJwwLimits points to one. The sample tests repeat this on real files and skip themselves when
// none can be read.
constexpr double kW = 4, kH = 4, kSp = 0.5;

// A text of the test drawings, its end placed by the first rule of the stored lengths.
void AddText(TJGdata& d, std::u16string_view s, double y, double angle = 0) {
    TJwwEntText t;
    t.att.Col = 1;
    t.mw = kW, t.mh = kH, t.md = kSp;
    t.x1 = 10, t.y1 = y;
    const double len = JwwTextLineLength(s, kW, kSp, 0);
    // x2 and y2 are the offset from the start point, not a position, so at angle 0 y2 is 0
    // whatever y is.
    t.x2 = len * std::cos(angle), t.y2 = len * std::sin(angle);
    t.fo = TSharedText(u"<ＭＳ ゴシック>");
    t.st = std::u16string(s);
    // The index entry is made first, because EntTextN() must still be the position of the text not
    // yet added.
    d.SetEntNo(kEntText, d.EntTextN());
    d.EntText.push_back(t);
}

// Gives the texts neighbours of another class, so that text positions and entity positions differ.
void AddLine(TJGdata& d, double y) {
    TJwwEntLine l;
    l.att.Col = 2;
    l.x1 = 0, l.y1 = y, l.x2 = 100, l.y2 = y + 1;
    d.SetEntNo(kEntLine, TJGdata::Count(d.EntLine));
    d.EntLine.push_back(l);
}

// The value sits in the dimension's own txt member and not in EntText, so the text counts and
// TextsOf leave it out.
void AddDim(TJGdata& d, std::u16string_view value) {
    TJwwEntDim m;
    m.lin.x2 = 100;
    m.txt.mw = kW, m.txt.mh = kH, m.txt.x2 = 20;
    m.txt.st = std::u16string(value);
    d.SetEntNo(kEntDim, TJGdata::Count(d.EntDim));
    d.EntDim.push_back(m);
}

// A drawing of one text between two lines, and a dimension: its file in the string form asked.
std::string OneText(std::u16string_view s, bool wide = false, bool part = false) {
    TJGdata d;
    d.Zusun = true;
    // The text lies between other records, so a string that changes length shifts real entities
    // behind it and a wrong shift shows when the file is read back.
    AddLine(d, 0);
    AddText(d, s, 5);
    AddLine(d, 9);
    AddDim(d, u"1000");
    TJwwWriteOptions o;
    o.wideStrings = wide;
    // Just one of the two string forms is asked for in each file.
    o.cp932Strings = !wide;
    o.part = part;
    return WriteJwwBytes(d, o);
}

// Lists the texts after insertions are expanded, so a text in a block definition appears once for
// every placement. Dimension values are not among them.
std::vector<std::u16string> TextsOf(std::string_view file) {
    TJGdata d;
    EXPECT_TRUE(ReadJwwBytes(file, d).ok);
    std::vector<std::u16string> out;
    for (const TJwwEntText& t : d.EntText) out.push_back(t.st);
    return out;
}

// Keeps the rules in the order given, since they are applied in that order and
// TReplaceChange::rules refers to them by position from 0.
TReplaceOptions Rules(std::initializer_list<std::pair<std::u16string, std::u16string>> rules,
                      bool exact = false, bool wildcard = false) {
    TReplaceOptions o;
    for (const auto& [k, r] : rules) o.rules.push_back({k, r});
    o.exact = exact;
    o.wildcard = wildcard;
    return o;
}

// The file's bytes outside the changed records' string fields and end points are the original's:
// the same bytes before the first change and after the last, and a length that differs by the
// string fields' lengths alone.
void ExpectSameOutsideChanges(const std::string& before, const std::string& after) {
    TJwwLocator a, b;
    TJGdata d;
    TJwwLimits la, lb;
    // Each read fills its own locator. The drawing d is only needed to make the call, so both
    // reads share it.
    la.locator = &a;
    lb.locator = &b;
    ASSERT_TRUE(ReadJwwBytes(before, d, la).ok);
    ASSERT_TRUE(ReadJwwBytes(after, d, lb).ok);
    // Records are paired by position, so the counts must match before any pair is compared. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_EQ(a.texts.size(), b.texts.size());
    // The ends of the previous strings in the two files. Measuring from them cancels the shifts of
    // earlier changes: if the first string grew by 3 bytes, both y.recordAt and pb are 3 larger
    // and the gaps stay equal.
    std::uint64_t pa = 0, pb = 0;
    for (std::size_t k = 0; k < a.texts.size(); ++k) {
        const TJwwTextSpot &x = a.texts[k], &y = b.texts[k];
        // The record up to its end point, then from the end point to its string.
        ASSERT_EQ(x.recordAt - pa, y.recordAt - pb);
        // Covers everything since the previous string plus the record's first 16 bytes, the two
        // doubles of its start point, which a replacement must not move.
        ASSERT_EQ(before.substr(pa, x.recordAt + 16 - pa), after.substr(pb, y.recordAt + 16 - pb))
            << "text record " << k;
        // Bytes 16 to 31 are the end point, which may follow the new string, so the comparison
        // resumes at 32 and stops where the string field begins.
        ASSERT_EQ(before.substr(x.recordAt + 32, x.stringAt - x.recordAt - 32),
                  after.substr(y.recordAt + 32, y.stringAt - y.recordAt - 32))
            << "text record " << k;
        pa = x.stringEnd;
        pb = y.stringEnd;
    }
    // The tail after the last string. With no text records at all, pa and pb are still 0 and this
    // compares the whole files.
    EXPECT_EQ(before.substr(pa), after.substr(pb));
}

// One row of the table below, run with both string forms. A row that is skipped also has want
// equal to text and no rules.
struct TCase {
    const char* name;
    std::u16string text;
    TReplaceOptions options;
    std::u16string want;     // the text afterwards (equal to text: no change)
    std::vector<int> rules;  // the rules that changed it
    bool skipped = false;    // matched, left for a code or escape
};

TEST(JwwReplace, WhatIsReplacedAndWhatIsLeft) {
    // Traced for the chained row: A to B turns AAB into BBB, BB to C taken from the left gives CB,
    // and Q finds nothing, so rules 0 and 1 are named. In the row after it, a matches A but puts
    // the same A back, so rule 0 is not named. In the row with AB^u2 the match lies beside the
    // escape, not in it, so it goes through with nothing skipped.
    const TCase cases[] = {
        {"blanks inside an occurrence give way",
         u"階段 幅 900",
         Rules({{u"段幅", u"X"}}),
         u"階X 900",
         {0}},
        {"blanks around it stay", u" 段幅 ", Rules({{u"段幅", u"Y"}}), u" Y ", {0}},
        {"half-width voiced kana", u"ﾏﾄﾞ 1", Rules({{u"マド", u"窓"}}), u"窓 1", {0}},
        {"a voiced pair is one character", u"ｶﾞｶ", Rules({{u"カ", u"k"}}), u"ｶﾞk", {0}},
        {"case and width", u"abc ＡＢＣ Abc", Rules({{u"ABC", u"x"}}), u"x x x", {0}},
        {"look-alikes", u"W×H", Rules({{u"WXH", u"寸法"}}), u"寸法", {0}},
        {"left to right, not overlapping", u"aaaa", Rules({{u"aa", u"b"}}), u"bb", {0}},
        {"rules chained in order",
         u"AAB",
         Rules({{u"A", u"B"}, {u"BB", u"C"}, {u"Q", u"R"}}),
         u"CB",
         {0, 1}},
        {"a rule that gives the same text is no change",
         u"AB",
         Rules({{u"a", u"A"}, {u"B", u"c"}}),
         u"Ac",
         {1}},
        {"shorter", u"寝室1", Rules({{u"寝室", u"R"}}), u"R1", {0}},
        {"longer", u"WC", Rules({{u"WC", u"トイレ・洗面所"}}), u"トイレ・洗面所", {0}},
        {"to nothing", u"A-B", Rules({{u"-", u""}}), u"AB", {0}},
        {"whole text to nothing", u"削除", Rules({{u"削除", u""}}), u"", {0}},
        {"no match", u"居間", Rules({{u"台所", u"K"}}), u"居間", {}},
        {"empty keyword", u"居間", Rules({{u"", u"K"}, {u" ", u"K"}}), u"居間", {}},
        {"exact: the whole text", u"ﾄｲﾚ", Rules({{u"トイレ", u"WC"}}, true), u"WC", {0}},
        {"exact: a part is no match",
         u"トイレ1",
         Rules({{u"トイレ", u"WC"}}, true),
         u"トイレ1",
         {}},
        {"wildcard anywhere: the text whole",
         u"窓W1200",
         Rules({{u"W#*", u"窓"}}, false, true),
         u"窓",
         {0}},
        {"wildcard exact", u"W1200", Rules({{u"W?", u"窓"}}, true, true), u"W1200", {}},
        {"special-text code", u"%j", Rules({{u"%j", u"x"}}), u"%j", {}, true},
        {"special-text code matched in part", u"$F1", Rules({{u"F", u"x"}}), u"$F1", {}, true},
        {"caret escape", u"m^u2", Rules({{u"u2", u"x"}}), u"m^u2", {}, true},
        {"next to an escape", u"AB^u2", Rules({{u"A", u"x"}}), u"xB^u2", {0}},
        {"spacing marker", u"図面・", Rules({{u"・", u"x"}}), u"図面・", {}, true},
        {"exact over an escape", u"^u2", Rules({{u"^u2", u"x"}}, true), u"^u2", {}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool wide : {false, true}) {
            SCOPED_TRACE(wide ? "UTF-16 strings" : "CP932 strings");
            const std::string file = OneText(c.text, wide);
            const TReplacePlan plan = PlanJwwReplace(file, c.options);
            ASSERT_FALSE(plan.refused) << plan.reason;
            // The dimension's value never changes; no case above matches it.
            for (const TReplaceSkip& s : plan.skipped) EXPECT_FALSE(s.dimension);
            // A text left for a code or escape is reported once, while a text that simply has no
            // match is not reported at all.
            EXPECT_EQ(plan.skipped.size(), c.skipped ? 1u : 0u);
            // With no change there is no new file to check, so the row ends here.
            if (c.want == c.text) {
                EXPECT_TRUE(plan.changes.empty());
                EXPECT_TRUE(plan.bytes.empty());
                continue;
            }
            ASSERT_EQ(plan.changes.size(), 1u);
            const TReplaceChange& ch = plan.changes[0];
            EXPECT_EQ(ch.before, c.text);
            EXPECT_EQ(ch.after, c.want);
            // Only rules that altered the text are listed, not every rule that matched.
            EXPECT_EQ(ch.rules, c.rules);
            // An empty block name stands for the entity list itself.
            EXPECT_TRUE(ch.where.block.empty());
            // The index counts texts only: a line comes before this one in the file, yet it is
            // text 0.
            EXPECT_EQ(ch.where.index, 0);
            EXPECT_EQ(VerifyJwwReplace(file, plan.bytes, plan), "");
            EXPECT_EQ(TextsOf(plan.bytes), std::vector<std::u16string>{c.want});
            // A second check that does not rely on VerifyJwwReplace or on the plan.
            ExpectSameOutsideChanges(file, plan.bytes);
        }
    }
}

// The new end must keep the old direction and take the length of the new string. For AB turned
// into ABCD at angle 0, the length goes from 2 × 4 / 2 + 1 × 0.25 = 4.25 to 4 × 4 / 2 + 3 × 0.25 =
// 8.75.
TEST(JwwReplace, EndPointFollowsTheNewString) {
    struct Case {
        std::u16string text, keyword, replacement;
        // In radians, as it goes straight into cos and sin.
        double angle;
    };
    const Case cases[] = {
        {u"AB", u"B", u"BCD", 0},
        {u"窓", u"窓", u"ｶﾞﾗｽ窓", 0.5},
        {u"長い文字列", u"長い", u"", 2.0},
        {u"X", u"X", u"", 1.0},  // no characters: the end is the start
    };
    for (const Case& c : cases) {
        const std::string file = OneText(c.text);
        const TReplacePlan plan = PlanJwwReplace(file, Rules({{c.keyword, c.replacement}}));
        ASSERT_EQ(plan.changes.size(), 1u);
        // Rewritten with the end turned by the angle.
        TJGdata d0;
        d0.Zusun = true;
        // The same text as above, but with its end turned, so that both x2 and y2 have to be
        // recomputed.
        AddText(d0, c.text, 5, c.angle);
        const std::string turned = WriteJwwBytes(d0);
        const TReplacePlan p2 = PlanJwwReplace(turned, Rules({{c.keyword, c.replacement}}));
        ASSERT_EQ(p2.changes.size(), 1u);
        TJGdata d;
        ASSERT_TRUE(ReadJwwBytes(p2.bytes, d).ok);
        const std::u16string& after = p2.changes[0].after;
        // Measured on the text the plan reports, so the stored end and the reported string are
        // tied together.
        const double len = JwwTextLineLength(after, kW, kSp, 0);
        EXPECT_NEAR(d.EntText[0].x2, len * std::cos(c.angle), 1e-9);
        EXPECT_NEAR(d.EntText[0].y2, len * std::sin(c.angle), 1e-9);
        // Reading the rule back from the stored end must give the first one again. An emptied text
        // has length 0 and is recognised as ending at its start.
        EXPECT_EQ(JwwTextLineRule(after, kW, kSp, d.EntText[0].x2, d.EntText[0].y2),
                  after.empty() ? kJwwEndAtStart : 0);
    }
}

// Pins the three length formulas, then how a rule is recognised from a stored end, then what a
// replacement does with each. The first formula is n × w / 2 + (n − l) × sp / 2, where l is the
// width of the last character in half-width units.
TEST(JwwReplace, EndPointRules) {
    // "窓AB": n = 4 half-width units, c = 3 characters, the last half-width; w = 4, sp = 0.5.
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"窓AB", 4, 0.5, 0), 8 + 3 * 0.25);
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"窓AB", 4, 0.5, 1), 8 + 2 * 0.5);
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"窓AB", 4, 0.5, 2), 4 * 4.5 / 2 - 0.5);
    // Same n as before, but the last character is full-width, so l is 2 and the spacing part drops
    // from 3 to 2 quarters.
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"AB窓", 4, 0.5, 0), 8 + 2 * 0.25);
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"😀😀", 4, 0.5, 0), 8.5);  // a pair is one character
    // The third formula would give −0.5 for no characters, but an empty string has length 0.
    EXPECT_DOUBLE_EQ(JwwTextLineLength(u"", 4, 0.5, 2), 0);
    // Only the distance counts, not the direction: the ends in this group point up, left and down.
    EXPECT_EQ(JwwTextLineRule(u"窓AB", 4, 0.5, 0, 8.75), 0);
    EXPECT_EQ(JwwTextLineRule(u"窓AB", 4, 0.5, -9, 0), 1);
    EXPECT_EQ(JwwTextLineRule(u"窓AB", 4, 0.5, 0, -8.5), 2);
    EXPECT_EQ(JwwTextLineRule(u"窓AB", 4, 0.5, 0, 0), kJwwEndAtStart);
    // 7.1 is none of 8.75, 9 and 8.5, and it is not 0 either.
    EXPECT_EQ(JwwTextLineRule(u"窓AB", 4, 0.5, 7.1, 0), kJwwNoRule);

    // "窓AB" becomes "窓窓AB" (n = 6, c = 4): 13.25, 13.5 or 13 by the rule the stored length
    // followed; one by none scales by the first rule's ratio; one at the start stays there.
    struct Case {
        double stored, want;
    };
    // The fourth row keeps its proportion: 7 × 13.25 / 8.75 = 10.6.
    const Case cases[] = {{8.75, 13.25}, {9, 13.5}, {8.5, 13}, {7.0, 7.0 * 13.25 / 8.75}, {0, 0}};
    for (const Case& c : cases) {
        TJGdata d;
        d.Zusun = true;
        AddText(d, u"窓AB", 0);
        // Overwrites the end AddText computed, so the file holds the stored length under test. y2
        // stays 0.
        d.EntText[0].x2 = c.stored;
        const std::string file = WriteJwwBytes(d);
        const TReplacePlan plan = PlanJwwReplace(file, Rules({{u"窓", u"窓窓"}}));
        TJGdata back;
        ASSERT_TRUE(ReadJwwBytes(plan.bytes, back).ok);
        EXPECT_NEAR(back.EntText[0].x2, c.want, 1e-9) << c.stored;
        EXPECT_EQ(back.EntText[0].y2, 0);
    }
}

// Covers the string forms a file can hold, and the ways a plan is turned down as a whole, with a
// reason and no bytes.
TEST(JwwReplace, RefusalsAndFormsOfStrings) {
    // CP932 strings cannot take characters outside CP932; the whole file is refused, naming it.
    const std::string cp932 = OneText(u"ABC 窓");
    for (const auto& [replacement, named] :
         {std::pair<std::u16string, std::string>{u"😀", "U+1F600"}, {u"é", "U+00E9"}}) {
        const TReplacePlan plan = PlanJwwReplace(cp932, Rules({{u"B", replacement}}));
        EXPECT_TRUE(plan.refused);
        EXPECT_NE(plan.reason.find(named), std::string::npos) << plan.reason;
        // The reason shows the character itself beside its code point.
        EXPECT_NE(plan.reason.find(platform::ToUtf8(replacement)), std::string::npos);
        EXPECT_TRUE(plan.bytes.empty());
    }
    // UTF-16 strings take anything, and stay UTF-16; CP932 strings stay CP932.
    const std::string wide = OneText(u"ABC 窓", true);
    const TReplacePlan w = PlanJwwReplace(wide, Rules({{u"B", u"😀é"}}));
    ASSERT_FALSE(w.refused) << w.reason;
    EXPECT_EQ(VerifyJwwReplace(wide, w.bytes, w), "");
    EXPECT_EQ(TextsOf(w.bytes), std::vector<std::u16string>{u"A😀éC 窓"});
    // The length after the UTF-16 mark is counted in 16-bit units: A, two for the emoji, é, C, the
    // blank and 窓 make 7.
    EXPECT_NE(w.bytes.find(std::string("\xFF\xFE\xFF\x07", 4)), std::string::npos);
    const TReplacePlan c = PlanJwwReplace(cp932, Rules({{u"窓", u"ｶﾞﾗｽ戸"}}));
    ASSERT_FALSE(c.refused) << c.reason;
    // The length is in bytes: four for "ABC ", four half-width kana and two for the kanji make 10,
    // or 0x0A. The literal is split because a hex escape runs on over A, B and C, which are hex
    // digits too.
    EXPECT_NE(c.bytes.find("\x0A"
                           "ABC \xB6\xDE\xD7\xBD\x8C\xCB"),
              std::string::npos);

    // Not a drawing or part file.
    for (const std::string& other : {std::string("hq\n"), std::string("JwwDat"), std::string()})
        EXPECT_EQ(PlanJwwReplace(other, Rules({{u"a", u"b"}})).reason,
                  "not a drawing or part file");
    // A file the reader refuses.
    const TReplacePlan cut =
        PlanJwwReplace(cp932.substr(0, cp932.size() - 20), Rules({{u"a", u"b"}}));
    EXPECT_TRUE(cut.refused);
    EXPECT_NE(cut.reason.find("cut short"), std::string::npos) << cut.reason;
    // A definition that inserts one the file does not hold, inserted itself: the reader refuses
    // the file once it expands the insertion, so the plan refuses it too.
    TJwwWriteOptions o;
    TJwwWriteInsert missing;
    missing.number = 99;
    o.defs.push_back({1, u"外", nullptr, {missing}});
    // The definition already holds its own copy with number 99, so the variable can be reused for
    // the insertion of definition 1.
    missing.number = 1;
    o.inserts = {missing};
    TJGdata d;
    d.Zusun = true;
    AddText(d, u"abc", 0);
    const std::string nested = WriteJwwBytes(d, o);
    TJGdata read;
    // Makes sure the reader really refuses this file; otherwise the plan's refusal would prove
    // nothing.
    ASSERT_FALSE(ReadJwwBytes(nested, read).ok);
    const TReplacePlan refused = PlanJwwReplace(nested, Rules({{u"b", u"x"}}));
    EXPECT_TRUE(refused.refused);
    EXPECT_NE(refused.reason.find("definition 99"), std::string::npos) << refused.reason;
}

TEST(JwwReplace, LengthPrefixesTakeTheShortestForm) {
    // 254 bytes fit the one-byte length, 255 take 0xFF and 16 bits; UTF-16 the same in units.
    struct Case {
        std::size_t from, to;
        bool wide;
        std::string prefix;
    };
    // The numbers are stored low byte first: 70000 is 0x11170, so its four bytes are 70 11 01 00,
    // and 300 is 0x012C, so 2C 01. The third row goes the other way and must fall back from the
    // long form to one byte.
    const Case cases[] = {
        {10, 254, false, std::string("\xFE", 1)},
        {10, 255, false, std::string("\xFF\xFF\x00", 3)},
        {300, 20, false, std::string("\x14", 1)},
        {10, 70000, false, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
        {10, 300, true, std::string("\xFF\xFE\xFF\xFF\x2C\x01", 6)},
    };
    for (const Case& c : cases) {
        // One Q and then only a, so the text has exactly from characters, each of one byte or one
        // UTF-16 unit.
        const std::u16string before = u"Q" + std::u16string(c.from - 1, u'a');
        const std::string file = OneText(before, c.wide);
        const TReplacePlan plan =
            PlanJwwReplace(file, Rules({{before, std::u16string(c.to, u'b')}}, true));
        ASSERT_EQ(plan.changes.size(), 1u);
        // The prefix is looked for together with the first b of the new string, so the same bytes
        // elsewhere do not count. The explicit size 2 keeps the zero byte, at which a plain
        // literal would end.
        EXPECT_NE(plan.bytes.find(c.prefix + (c.wide ? std::string("b\0", 2) : "b")),
                  std::string::npos)
            << c.to;
        EXPECT_EQ(VerifyJwwReplace(file, plan.bytes, plan), "");
    }
}

// A drawing with block definitions: one of two texts inserted twice by another, which the entity
// list inserts three times, besides one insertion of the first and one text of its own.
std::string WithBlocks(TJwwWriteOptions& o) {
    auto inner = std::make_shared<TJGdata>();
    inner->Zusun = true;
    AddText(*inner, u"扉A", 0);
    // Between the two texts, so that 扉B is text 1 of the definition though it is its third entity.
    AddLine(*inner, 1);
    AddText(*inner, u"扉B", 3);
    AddDim(*inner, u"扉1000");
    auto outer = std::make_shared<TJGdata>();
    outer->Zusun = true;
    AddText(*outer, u"枠", 0);
    TJwwWriteInsert twice;
    twice.number = 1;
    TJwwWriteInsert moved = twice;
    // A copy of the first insertion that differs in place and turn only, so both place definition
    // 1.
    moved.px = 50, moved.rad = 0.5;
    o.defs.push_back({1, u"建具@@SfigorgFlag@@4", inner, {}});
    o.defs.push_back({2, u"枠組@@SfigorgFlag@@4", outer, {twice, moved}});
    TJwwWriteInsert top;
    top.number = 2;
    o.inserts = {top, top, top};
    top.number = 1;
    // push_back stores a copy with number 1. The three insertions before it were copied earlier
    // and keep number 2.
    o.inserts.push_back(top);
    TJGdata d;
    d.Zusun = true;
    AddText(d, u"扉の表", 0);
    AddLine(d, 2);
    AddText(d, u"表", 3);
    return WriteJwwBytes(d, o);
}

TEST(JwwReplace, BlockDefinitionsChangeOnceAndCountTheirInsertions) {
    for (bool wide : {false, true}) {
        TJwwWriteOptions o;
        o.wideStrings = wide;
        o.cp932Strings = !wide;
        const std::string file = WithBlocks(o);
        const TReplacePlan plan = PlanJwwReplace(file, Rules({{u"扉", u"ドア"}, {u"B", u"b"}}));
        ASSERT_FALSE(plan.refused) << plan.reason;
        // Three strings change: the drawing's own 扉の表, then 扉A and 扉B in the first definition. 枠
        // and 表 match no rule, and the dimension is skipped.
        ASSERT_EQ(plan.changes.size(), 3u);
        EXPECT_EQ(plan.changes[0].where.block, u"");
        EXPECT_EQ(plan.changes[0].where.index, 0);
        EXPECT_EQ(plan.changes[0].after, u"ドアの表");
        const std::u16string inner = u"建具@@SfigorgFlag@@4";
        EXPECT_EQ(plan.changes[1].where.block, inner);
        EXPECT_EQ(plan.changes[1].where.index, 0);
        EXPECT_EQ(plan.changes[1].where.insertions, 7);  // 3 × 2 through the other, and 1
        EXPECT_EQ(plan.changes[2].where.index, 1);
        EXPECT_EQ(plan.changes[2].after, u"ドアb");
        // 扉B is changed by both rules in turn: first to ドアB, then to ドアb.
        EXPECT_EQ(plan.changes[2].rules, (std::vector<int>{0, 1}));
        ASSERT_EQ(plan.skipped.size(), 1u);
        // The value 扉1000 matches, but a dimension's value is left as it is and reported. It is
        // listed once, for its definition, not seven times.
        EXPECT_TRUE(plan.skipped[0].dimension);
        EXPECT_EQ(plan.skipped[0].where.block, inner);
        EXPECT_EQ(plan.skipped[0].text, u"扉1000");
        EXPECT_NE(plan.skipped[0].reason.find("dimension"), std::string::npos);
        EXPECT_EQ(VerifyJwwReplace(file, plan.bytes, plan), "");
        ExpectSameOutsideChanges(file, plan.bytes);
        // The expanded drawing shows each changed definition text at every insertion.
        int shownA = 0, shownB = 0;
        for (const std::u16string& s : TextsOf(plan.bytes)) {
            // Adds 1 for each match, as the comparison's true converts to 1.
            shownA += s == u"ドアA";
            shownB += s == u"ドアb";
            EXPECT_EQ(s.find(u'扉'), std::u16string::npos);
        }
        EXPECT_EQ(shownA, 7);
        EXPECT_EQ(shownB, 7);
    }
}

// Damages the result one byte at a time and expects every copy to be turned down, then keeps the
// bytes and alters the plan instead.
TEST(JwwReplace, CheckCatchesEveryByteChangedOutsideThePlan) {
    TJwwWriteOptions o;
    o.cp932Strings = true;
    const std::string file = WithBlocks(o);
    const TReplacePlan plan = PlanJwwReplace(file, Rules({{u"扉", u"ドア"}}));
    ASSERT_EQ(VerifyJwwReplace(file, plan.bytes, plan), "");
    TJwwLocator loc;
    TJGdata d;
    TJwwLimits limits;
    limits.locator = &loc;
    ASSERT_TRUE(ReadJwwBytes(plan.bytes, d, limits).ok);
    int flipped = 0;
    // Tries every third byte from 0 on, so the bytes between are not tested.
    for (std::size_t at = 0; at < plan.bytes.size(); at += 3) {
        std::string bad = plan.bytes;
        // Flipping one bit always gives a different byte, so no copy is accidentally equal to the
        // result.
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        EXPECT_NE(VerifyJwwReplace(file, bad, plan), "") << "byte " << at;
        ++flipped;
    }
    // Guards against a loop that had hardly anything to test: it takes a file of more than 3000
    // bytes.
    EXPECT_GT(flipped, 1000);
    // A plan that says less or other than the file holds.
    TReplacePlan fewer = plan;
    // The file now holds one change that the plan does not list.
    fewer.changes.pop_back();
    EXPECT_NE(VerifyJwwReplace(file, plan.bytes, fewer), "");
    TReplacePlan other = plan;
    // The number of changes agrees, but the file says ドアの表 where the plan says ドアの裏.
    other.changes[0].after = u"ドアの裏";
    EXPECT_NE(VerifyJwwReplace(file, plan.bytes, other), "");
    // The reverse fault: the plan lists changes that the file handed over does not have.
    EXPECT_NE(VerifyJwwReplace(file, file, plan), "");
    // An unchanged file with an empty plan passes.
    EXPECT_EQ(VerifyJwwReplace(file, file, TReplacePlan{}), "");
}

// Repeats the round trip with the part option set, so the header differs from that of a drawing.
TEST(JwwReplace, PartFiles) {
    const std::string file = OneText(u"部品名", false, true);
    const TReplacePlan plan = PlanJwwReplace(file, Rules({{u"部品", u"パーツ"}}));
    ASSERT_FALSE(plan.refused) << plan.reason;
    EXPECT_EQ(VerifyJwwReplace(file, plan.bytes, plan), "");
    EXPECT_EQ(TextsOf(plan.bytes), std::vector<std::u16string>{u"パーツ名"});
}

// ---------------------------------------------------------------------------------------------
// Real files

std::string SampleFolder() {
    // The environment variable goes before the path compiled in. Only an unset variable falls
    // back, while one set to nothing is returned as it is.
    if (const char* env = std::getenv("KEVRA_JWW_SAMPLES")) return env;
    return KEVRA_JWW_SAMPLES;
}

// Files that cannot be read are left out without an error, so the tests run on whatever is there
// and skip when the list is empty.
std::vector<std::pair<std::string, std::string>> Samples() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* name : {"Test1.jww", "木造平面例.jww", "敷地図.jww", "blocks-two.jww",
                             "blocks-copied.jww", "平面-1200.jws", "平面-注意書き.jws",
                             "文字部品-図面　名称.jws", "文字部品-東、西、南、北.jws"}) {
        // Declared inside the loop, so each name starts with a fresh string after the last one was
        // moved into the list.
        std::string bytes;
        if (platform::ReadFileBytes(platform::FromUtf8(SampleFolder() + "/" + name), bytes) ==
            platform::ReadStatus::Ok)
            out.emplace_back(name, std::move(bytes));
    }
    return out;
}

// Copies the bytes because a record may start at any offset, where reading through a double
// pointer would be undefined. The caller must see to it that 8 bytes follow at.
double F64(std::string_view b, std::uint64_t at) {
    double d;
    std::memcpy(&d, b.data() + at, 8);
    return d;
}

TEST(JwwReplaceSamples, StoredEndPointsFollowTheRules) {
    const auto samples = Samples();
    if (samples.empty()) GTEST_SKIP() << "no samples in " << SampleFolder();
    // Indexed by what JwwTextLineRule returns: the three rules, then an end at the start, then no
    // rule.
    int counts[5] = {};
    for (const auto& [name, bytes] : samples) {
        TJwwLocator loc;
        TJGdata d;
        TJwwLimits limits;
        limits.locator = &loc;
        ASSERT_TRUE(ReadJwwBytes(bytes, d, limits).ok) << name;
        int mine[5] = {};
        for (const TJwwTextSpot& s : loc.texts) {
            if (s.dimension) continue;
            const std::u16string st = JwwLocatedString(bytes, s);
            // The file stores both points as positions, so the offset the rule needs is end minus
            // start.
            const double dx = F64(bytes, s.recordAt + 16) - F64(bytes, s.recordAt);
            const double dy = F64(bytes, s.recordAt + 24) - F64(bytes, s.recordAt + 8);
            // Width and spacing are read from the record itself, at offsets 36 and 52, past the
            // two points.
            const double w = F64(bytes, s.recordAt + 36), sp = F64(bytes, s.recordAt + 52);
            ++mine[JwwTextLineRule(st, w, sp, dx, dy)];
        }
        std::cout << name << ": " << mine[0] << " by n*w/2+(n-l)*sp/2, " << mine[1]
                  << " by n*w/2+(c-1)*sp, " << mine[2] << " by n*(w+sp)/2-sp, " << mine[3]
                  << " end at the start, " << mine[4] << " by none\n";
        for (int k = 0; k < 5; ++k) counts[k] += mine[k];
    }
    int all = 0;
    for (int k : counts) all += k;
    std::cout << "all samples: " << all << " texts, " << counts[0] << " / " << counts[1] << " / "
              << counts[2] << " / " << counts[3] << " / " << counts[4] << "\n";
    // With no texts at all, the comparison below would be 0 against 0 and pass.
    ASSERT_GT(all, 0);
    // Every text of the samples follows the first rule or ends where it starts.
    EXPECT_EQ(counts[0] + counts[kJwwEndAtStart], all);
}

// A run of two characters of one of the file's own texts that the search can find and a
// replacement may take: no blanks, codes or escapes, no surrogates.
bool Keyword(const std::u16string& s, std::u16string& keyword) {
    // i + 1 is compared, not size() − 1, which would wrap round for an empty string.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const std::u16string run = s.substr(i, 2);
        bool plain = true;
        for (char16_t c : run)
            plain = plain && c > 0x20 && c != 0x3000 && (c < 0xD800 || c > 0xDFFF) &&
                    std::u16string_view(u"^%$&_=・･ﾞﾟ").find(c) == std::u16string_view::npos;
        // A caret anywhere in the text rules out every run of it, not just the runs that contain
        // it. The normalised run must also keep two characters, so neither has been dropped or
        // joined to the other.
        if (plain && s.find(u'^') == std::u16string::npos && NormalizeSearchText(run).size() == 2) {
            keyword = run;
            return true;
        }
    }
    return false;
}

TEST(JwwReplaceSamples, EachSampleEditedAndReadBack) {
    const auto samples = Samples();
    if (samples.empty()) GTEST_SKIP() << "no samples in " << SampleFolder();
    int edited = 0;
    for (const auto& [name, bytes] : samples) {
        SCOPED_TRACE(name);
        TJwwLocator loc;
        TJGdata d;
        TJwwLimits limits;
        limits.locator = &loc;
        ASSERT_TRUE(ReadJwwBytes(bytes, d, limits).ok);
        std::u16string text, keyword;
        for (const TJwwTextSpot& s : loc.texts) {
            text = JwwLocatedString(bytes, s);
            // Stops at the first usable text, leaving text and keyword as a pair for the edits
            // below. Texts of two characters or fewer are passed over.
            if (!s.dimension && text.size() > 2 && Keyword(text, keyword)) break;
            keyword.clear();
        }
        if (keyword.empty()) continue;  // dimensions only
        ++edited;
        int mainTexts = 0;
        // A definition below 0 marks a text of the entity list, not of a block definition.
        for (const TJwwTextSpot& s : loc.texts) mainTexts += !s.dimension && s.definition < 0;
        // One longer than the keyword, one shorter, and one mixing half-width, full-width and
        // Latin characters.
        for (const std::u16string& replacement :
             {std::u16string(u"置換後のずっと長い文字列"), std::u16string(u"z"),
              std::u16string(u"ｶﾞﾗｽ全角AbＣ 1")}) {
            const TReplacePlan plan = PlanJwwReplace(bytes, Rules({{keyword, replacement}}));
            ASSERT_FALSE(plan.refused) << plan.reason;
            ASSERT_FALSE(plan.changes.empty());
            ASSERT_EQ(VerifyJwwReplace(bytes, plan.bytes, plan), "");
            ExpectSameOutsideChanges(bytes, plan.bytes);
            TJGdata back;
            ASSERT_TRUE(ReadJwwBytes(plan.bytes, back).ok);
            ASSERT_EQ(back.EntTextN(), d.EntTextN());
            // Starts from the texts as they were and takes over the planned changes, so a text
            // that changed without being listed fails too.
            std::vector<std::u16string> want(d.EntText.size());
            for (std::size_t k = 0; k < want.size(); ++k) want[k] = d.EntText[k].st;
            for (const TReplaceChange& c : plan.changes) {
                EXPECT_NE(c.after.find(replacement), std::u16string::npos);
                // The index of an entity-list text is also its place in EntText. A text in a
                // definition has an index within that definition, so it is not entered here.
                if (c.where.block.empty()) want[static_cast<std::size_t>(c.where.index)] = c.after;
            }
            // Compares only the drawing's own texts, which come first in EntText. Those placed by
            // insertions follow and are covered by the checks above.
            for (int k = 0; k < mainTexts; ++k)
                EXPECT_EQ(back.EntText[static_cast<std::size_t>(k)].st,
                          want[static_cast<std::size_t>(k)])
                    << k;
        }
        // The text replaced by itself is no change, though texts that only normalise alike are.
        const TReplacePlan self = PlanJwwReplace(bytes, Rules({{text, text}}, true));
        ASSERT_FALSE(self.refused) << self.reason;
        // Other texts may change to this spelling, but one already spelled so must not be listed.
        for (const TReplaceChange& c : self.changes) EXPECT_NE(c.before, text);
        EXPECT_EQ(self.bytes.empty(), self.changes.empty());
        if (!self.changes.empty()) {
            EXPECT_EQ(VerifyJwwReplace(bytes, self.bytes, self), "");
        }
    }
    // Lets one sample go without a usable keyword. More than one would mean that the search for
    // keywords, or the reading of texts, has stopped working.
    EXPECT_GE(edited, static_cast<int>(samples.size()) - 1);
}

}  // namespace
}  // namespace kevra
