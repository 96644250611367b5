// The line kinds of the exchange file, in their order of precedence: which entity each line makes,
// which attributes it takes, and which lines fall through to later kinds or are skipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/jgdata.h"
#include "model_dump.h"
#include "platform/platform.h"
#include "reader_test_util.h"

using kevra::TJGdata;
using kevra::platform::ToUtf8;
using kevra::testing::DumpEntities;
using kevra::testing::ReadLines;

namespace {

// Colour and line type start at 1, the other attributes at 0.
constexpr const char* kA = "a=0/0/0/1/1/0/0";  // attributes before any attribute line
// The font a text gets until a cn"$ line names another.
constexpr const char* kFont = "<ＭＳ ゴシック>";

}  // namespace

// Each case: lines in, the entities that come out (see model_dump.h for the form).
TEST(ReaderRules, EntitiesFromLines) {
    // Held as std::string so that the table below can join it to literals with +, which two plain
    // character arrays do not allow.
    const std::string a = kA;
    const std::string f = kFont;
    // The table groups its cases by entity kind. Several of them pin down precedence: a line whose
    // keyword rule does not fit can still be taken as a line of four numbers, with an unreadable
    // token counting as 0. So "hs 1 2 3" gives 0,1,2,3 and "1x 2 3 ,4" gives 0,2,3,0, whereas "hk
    // 1 2 3" fits its own rule and makes no entity.
    struct Case {
        const char* name;
        // State carries over from one line of a case to the next. Flags add up as bits until an
        // entity takes them: z1, z1 and z4 give 1 + 8 = 9, the repeat changing nothing, and the
        // entity after that is back to 0. z2 and z5 give 2 + 16 = 18, while z6 adds nothing.
        std::u16string lines;
        // Empty when the lines make no entity. For a text the pen and sizes come from its text
        // type: after cn5 the fifth table entries apply, which gives 5,15,0.5 and pen 5 even
        // though an earlier cn0 had set 4,5,0.5. For a dimension the line keeps the attributes it
        // was read with, while the dimension takes those in force at its cs line.
        std::string entities;
    } cases[] = {
        // Lines and what falls through to them.
        {"four numbers", u" 0 0 100 0", "L " + a + " 0 0,0,100,0"},
        {"tabs separate", u"1\t2\t3\t4", "L " + a + " 0 1,2,3,4"},
        {"hs with three numbers", u"hs 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"hn with three numbers", u"hn 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"hcw with three numbers", u"hcw 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"pt with three numbers", u"pt 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"sl with three numbers", u"sl 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"unknown keyword", u"foo 1 2 3", "L " + a + " 0 0,1,2,3"},
        {"numbers that do not parse", u"1x 2 3 ,4", "L " + a + " 0 0,2,3,0"},
        {"keyword lines that fit their rule stay out", u"hk 1 2 3\nhzs 1 2 3\nhp1 1 2 3", ""},
        {"three or five tokens", u"1 2 3\n1 2 3 4 5", ""},
        {"unknown lines", u"hq\nfoo\n#comment 1 2", ""},

        // Circles and arcs.
        {"circle", u"ci 1 2 3", "C " + a + " 1,2,3"},
        {"arc", u"ci 0 0 10 0 90 0.5 30", "A " + a + " 0,0,10,0,90,0.5,30"},
        {"arc with extra tokens", u"ci 0 0 10 0 90 1 0 9 9", "A " + a + " 0,0,10,0,90,1,0"},
        {"ci with two numbers", u"ci 1 2", ""},
        {"ci with a trailing blank", u"ci 1 2 3 ", ""},
        {"ci with four to six numbers", u"ci 1 2 3 4\nci 1 2 3 4 5\nci 1 2 3 4 5 6", ""},

        // Texts.
        {"text with a quoted string", u"ch 0 0 10 0 \"A  B \"C\"",
         "T a=0/0/0/2/1/0/0 0 0 1 3,3,0 0,0,10,0 " + f + "|A  B \"C\""},
        {"vertical text, unquoted", u"cv 0 0 0 10 縦 書き",
         "T a=0/0/0/2/1/0/0 1 0 1 3,3,0 0,0,0,10 " + f + "|縦"},
        {"every text kind",
         u"ch 0 0 1 0 a\ncv 0 0 1 0 a\ncs 0 0 1 0 a\ncr 0 0 1 0 a\nco 0 0 1 0 a\n"
         u"cp 0 0 1 0 a\nct 0 0 1 0 a\nck 0 0 1 0 a\ncz 0 0 1 0 a\nc2 0 0 1 0 a\ncx 0 0 1 0 a",
         [&] {
             // Built in a loop because the kinds differ in their number alone, which follows the
             // order of the input: ch is 0, cv is 1 and so on up to c2, which is 9. The eleventh
             // line, cx, is no text kind and must add nothing.
             std::string s;
             for (int k = 0; k < 10; ++k) {
                 // The separator goes in front, as in DumpEntities, so the string has no final
                 // line end.
                 if (k) s += '\n';
                 s += "T a=0/0/0/2/1/0/0 " + std::to_string(k) + " 0 1 3,3,0 0,0,1,0 " + f + "|a";
             }
             return s;
         }()},
        {"text with five tokens", u"ch 0 0 10 0", ""},
        {"text with an empty string", u"ch 0 0 10 0 \"",
         "T a=0/0/0/2/1/0/0 0 0 1 3,3,0 0,0,10,0 " + f + "|"},
        {"text type 0 with sizes", u"cn0 4 5 0.5 3\nhcc 9 9 9 9 9 9 9 9 9 9\nch 1 2 3 4 x",
         "T a=0/0/0/3/1/0/0 0 0 0 4,5,0.5 1,2,3,4 " + f + "|x"},
        {"text type from the table",
         u"hcw 1 2 3 4 5 6 7 8 9 10\nhch 11 12 13 14 15 16 17 18 19 20\n"
         u"hcd 0 0 0 0 0.5 0 0 0 0 0\nhcc 1 2 3 4 5 6 7 8 9 10\ncn0 4 5 0.5 3\ncn5\nch 1 2 3 4 x",
         "T a=0/0/0/5/1/0/0 0 0 5 5,15,0.5 1,2,3,4 " + f + "|x"},
        {"text type outside 1..10 uses the type-0 sizes", u"cn11\nch 0 0 1 0 x",
         "T a=0/0/0/1/1/0/0 0 0 11 2,2,0 0,0,1,0 " + f + "|x"},
        {"type 0 without sizes keeps the last ones", u"cn0 4 5 0.5 3\ncn2\ncn0 7 7\nch 0 0 1 0 x",
         "T a=0/0/0/3/1/0/0 0 0 0 4,5,0.5 0,0,1,0 " + f + "|x"},
        {"font and base point",
         u"cn\"$<ＭＳ 明朝>\ncc4\nch 0 0 1 0 x\ncc9\nch 0 0 1 0 y\ncc12\nch 0 0 1 0 z",
         "T a=0/0/0/2/1/0/0 0 4 1 3,3,0 0,0,1,0 <ＭＳ 明朝>|x\n"
         "T a=0/0/0/2/1/0/0 0 0 1 3,3,0 0,0,1,0 <ＭＳ 明朝>|y\n"
         "T a=0/0/0/2/1/0/0 0 1 1 3,3,0 0,0,1,0 <ＭＳ 明朝>|z"},

        // Dimensions.
        {"dimension", u"msg\n 0 0 100 0\ncs 50 1 1 0 100",
         "D " + a + " [L " + a + " 0 0,0,100,0] [T a=0/0/0/2/1/0/0 2 0 1 3,3,0 50,1,1,0 " + f +
             "|100]"},
        {"dimension line keeps its own attributes",
         u"msg\nlc3\nz2\n 0 0 100 0\nlc5\ncs 50 1 1 0 100\n 0 0 1 0",
         "D a=0/0/0/5/1/0/0 [L a=0/0/0/3/1/0/2 0 0,0,100,0] "
         "[T a=0/0/0/2/1/0/0 2 0 1 3,3,0 50,1,1,0 " +
             f +
             "|100]\n"
             "L a=0/0/0/5/1/0/0 0 0,0,1,0"},
        {"the last line before the value wins", u"msg\n 0 0 1 0\n 0 0 2 0\ncs 0 0 1 0 v",
         "D " + a + " [L " + a + " 0 0,0,2,0] [T a=0/0/0/2/1/0/0 2 0 1 3,3,0 0,0,1,0 " + f + "|v]"},
        {"dimension without a line uses the initial one", u"msg\ncs 0 0 1 0 v",
         "D " + a + " [L " + a + " 0 0,0,1,0] [T a=0/0/0/2/1/0/0 2 0 1 3,3,0 0,0,1,0 " + f + "|v]"},
        {"a text other than cs ends the dimension", u"msg\nch 0 0 1 0 v\n 0 0 1 1",
         "T a=0/0/0/2/1/0/0 0 0 1 3,3,0 0,0,1,0 " + f + "|v\nL " + a + " 0 0,0,1,1"},
        {"# ends the dimension", u"msg\n#\n 0 0 1 1\ncs 0 0 1 0 v",
         "L " + a + " 0 0,0,1,1\nT a=0/0/0/2/1/0/0 2 0 1 3,3,0 0,0,1,0 " + f + "|v"},

        // Polylines.
        {"polylines", u"pl\n 0 0 1 0\n 1 0 1 1\n 1 1 0 1\n#\n 0 0 5 5\npl\n 1 1 2 2",
         "L " + a + " 1 0,0,1,0\nL " + a + " 1 1,0,1,1\nL " + a + " 1 1,1,0,1\nL " + a +
             " 0 0,0,5,5\nL " + a + " 2 1,1,2,2"},

        // Attribute state.
        {"layer group, layer, pen, line type, width", u"lgA 2\nlyb 3\nlc3\nlt2\nlw5\n 0 0 1 0",
         "L a=0/10/11/3/2/5/0 0 0,0,1,0"},
        {"layer digits", u"lgZ\n 0 0 1 0\nlg12\n 0 0 1 0\nlgf\nly\n 0 0 1 0",
         "L a=0/0/0/1/1/0/0 0 0,0,1,0\nL a=0/1/0/1/1/0/0 0 0,0,1,0\n"
         "L a=0/15/0/1/1/0/0 0 0,0,1,0"},
        {"flag bits for the next entity only",
         u"z1\nz1\nz4\n 0 0 1 0\n 0 0 2 0\nz2\nz5\nci 0 0 1\nz6\n 0 0 3 0",
         "L a=0/0/0/1/1/0/9 0 0,0,1,0\nL " + a + " 0 0,0,2,0\nC a=0/0/0/1/1/0/18 0,0,1\nL " + a +
             " 0 0,0,3,0"},
        {"indicated-point number for the next entity only",
         u"hhp12\n 0 0 1 0\n 0 0 2 0\nhhp7ln\npt 1 1\nhhp8ci 1\npt 1 1\nhhp9ch\npt 1 1",
         "L a=12/0/0/1/1/0/0 0 0,0,1,0\nL " + a +
             " 0 0,0,2,0\nP a=7/0/0/1/1/0/0 1,1\n"
             "P a=8/0/0/1/1/0/0 1,1\nP a=9/0/0/1/1/0/0 1,1"},

        // Points and marks.
        {"point and mark take the point colour", u"lc3\npn6\npt 1 2\npt 1 2 3 45 7\npt 1 2 3 4",
         "P a=0/0/0/6/1/0/0 1,2\n"
         "M a=0/0/0/6/1/0/0 1,2,3,45 7"},

        // Blocks.
        {"block", u"BL 1 2 部品A\nBL 1 2", "B " + a + " 1,2 部品A"},

        // Solids.
        {"solid colour from pen 10", u"lc10 16711680\nsl 0 0 1 1",
         "S2 a=0/0/0/10/1/0/0 16711680 0,0,1,1"},
        {"pen 10 without a colour keeps the last one", u"lc10 255\nlc10\nsl 0 0 1 1",
         "S2 a=0/0/0/10/1/0/0 255 0,0,1,1"},
        {"solids with six or eight numbers", u"sl 1 2 3 4 5\nsl 1 2 3 4 5 6 7", ""},
        {"circular solids",
         u"sc 1 2 3 0.5 0.1 0.2 0.3 4\nse 1 2 3 0.5 0.1 0.2 -0.3 5 9\n"
         u"so 1 2 3 1 0 0 6.5 1.5\nsg 1 2 3 1 0 0 1 2.5\nsc 1 2 3 4 5 6 7",
         "SC " + a + " 0 1,2,3,0.5,0.1,0.2,0.3 4\nSE " + a +
             " 0 1,2,3,0.5,0.1,0.2,-0.3 5\n"
             "SO " +
             a + " 0 1,2,3,1,0,0,6.5 1.5\nSG " + a + " 0 1,2,3,1,0,0,1 2.5"},
    };
    for (const Case& c : cases) {
        // Every case gets its own model, so pen, layer, font and pending flags from one case
        // cannot reach the next.
        const auto d = ReadLines(c.lines);
        // A mismatch is reported with the case name and the loop goes on, so one run shows all the
        // failing cases.
        EXPECT_EQ(DumpEntities(*d), c.entities) << c.name;
    }
}

// Solids reduced when corners coincide (within 1e-12).
TEST(ReaderRules, SolidReduction) {
    // Ends with the solid's colour value, 0 here, which the dump prints between the attributes and
    // the points.
    const std::string a = "a=0/0/0/1/1/0/0 0 ";
    // Two points that coincide become one, and the number left decides the kind: S2, S3 or S4. The
    // order of the tests matters when several pairs match: "0 0 0 0 5 5 5 5" has two equal pairs
    // and drops straight to two points. With three points a third equal to the first stays, but
    // with four points it is dropped, as "0 0 1 0 0 0 1 1" shows.
    struct Case {
        std::u16string line;
        // Shows which point survives as well. A second point at 1e-13 counts as equal to the first
        // and disappears, leaving 0,0 and an S3; at 1e-11 it is a point of its own and the solid
        // stays an S4.
        std::string solid;
    } cases[] = {
        {u"sl 0 0 1 0", "S2 " + a + "0,0,1,0"},
        // Three points.
        {u"sl 0 0 0 0 5 5", "S2 " + a + "0,0,5,5"},
        {u"sl 0 0 5 5 5 5", "S2 " + a + "0,0,5,5"},
        {u"sl 0 0 1 0 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1 0 0 0", "S3 " + a + "0,0,1,0,0,0"},  // P3 = P1 is not reduced
        // Four points, each test in turn.
        {u"sl 0 0 0 0 0 0 9 9", "S2 " + a + "0,0,9,9"},
        {u"sl 0 0 9 9 9 9 9 9", "S2 " + a + "0,0,9,9"},
        {u"sl 0 0 0 0 5 5 5 5", "S2 " + a + "0,0,5,5"},
        {u"sl 0 0 1 0 1 1 0 0", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1 0 1 1 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1 0 0 0 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1 0 1 0 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 0 0 1 0 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1 0 1 1 0 1", "S4 " + a + "0,0,1,0,1,1,0,1"},
        {u"sl 0 0 1e-13 0 1 0 1 1", "S3 " + a + "0,0,1,0,1,1"},
        {u"sl 0 0 1e-11 0 1 0 1 1", "S4 " + a + "0,0,1e-11,0,1,0,1,1"},
    };
    for (const Case& c : cases) {
        const auto d = ReadLines(c.line);
        // The input line serves as the label here, converted because the message stream takes
        // UTF-8.
        EXPECT_EQ(DumpEntities(*d), c.solid) << ToUtf8(c.line);
    }
}

// Lines that end a polyline, and lines that do not.
TEST(ReaderRules, WhatEndsAPolyline) {
    // The lines that end a polyline set a layer, pen, line type, width or text attribute, or make
    // another entity, besides # itself. Flags, indicated points, names, header values and unknown
    // lines leave it open. Note the near pairs: lg0 ends it while lgn with a name does not.
    struct Case {
        std::u16string line;
        int crvNo;  // CrvNo of the segment after it
    } cases[] = {
        {u"#", 0},        {u"lg0", 0},      {u"ly0", 0}, {u"lc1", 0},     {u"lt1", 0},
        {u"lw0", 0},      {u"cn\"$<F>", 0}, {u"cn1", 0}, {u"cc0", 0},     {u"pn1", 0},
        {u"ci 0 0 1", 0}, {u"pt 0 0", 0},   {u"z1", 1},  {u"hhp1", 1},    {u"hp1 0 0", 1},
        {u"lgn名前", 1},  {u"hk 0", 1},     {u"bz", 1},  {u"unknown", 1}, {u" 0 0 1 1", 1},
    };
    for (const Case& c : cases) {
        // The first segment opens polyline 1, then comes the line under test, then a probe
        // segment. The probe carries 1 if the polyline is still open and 0 if it has ended.
        const auto d = ReadLines(u"pl\n 0 0 1 0\n" + c.line + u"\n 9 9 8 8");
        // Without both segments the last line would not be the probe, and the index below could be
        // out of range.
        ASSERT_GE(d->EntLineN(), 2) << ToUtf8(c.line);
        // Looks from the end and not at slot 1, because one of the tested lines is itself a
        // segment and puts the probe in slot 2.
        EXPECT_EQ(d->EntLine[static_cast<std::size_t>(d->EntLineN() - 1)].CrvNo, c.crvNo)
            << ToUtf8(c.line);
    }
}

// Lines that set the drawing's header values, tables and first-seen attributes.
TEST(ReaderRules, HeaderAndTables) {
    // The values sit in different fields and tables, so each case brings its own check in place of
    // an expected dump.
    struct Case {
        const char* name;
        std::u16string lines;
        std::function<void(const TJGdata&)> check;
    } cases[] = {
        {"drawing path", u"file=C:\\図面\\a  b.jww",
         [](const TJGdata& d) { EXPECT_EQ(d.ZumenFile, u"C:\\図面\\a  b.jww"); }},
        {"empty drawing path", u"file=",
         [](const TJGdata& d) { EXPECT_TRUE(d.ZumenFile.empty()); }},
        {"axis angle", u"hk 30", [](const TJGdata& d) { EXPECT_EQ(d.Jikukaku, 30); }},
        {"sixteen scales", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16.5",
         [](const TJGdata& d) {
             // Groups 0 to 14 hold 1 to 15; the last one has a fraction to show that scales are
             // kept as reals.
             for (int g = 0; g < 15; ++g) EXPECT_EQ(d.LGrpScale[g], g + 1);
             EXPECT_EQ(d.LGrpScale[15], 16.5);
         }},
        {"fifteen scales set none", u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
         [](const TJGdata& d) {
             // The line is taken whole or not at all: one value short, and even the first fifteen
             // groups keep their initial 1.
             for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
             // Nor does the short line fall through to an entity, since it does not have four
             // tokens.
             EXPECT_EQ(d.EntN(), 0);
         }},
        {"paper size", u"hzs 420 297",
         [](const TJGdata& d) {
             EXPECT_EQ(d.ZumenXsize, 420);
             EXPECT_EQ(d.ZumenYsize, 297);
         }},
        {"text types",
         u"hcw 1 2 3 4 5 6 7 8 9 10\nhch 2 4 6 8 10 12 14 16 18 20\nhcd 0 0 0 0 0 0 0 0 0 .5\n"
         u"hcc 1 2 3 4 5 6 7 8 9 $10\nhcw 9 9 9",
         [](const TJGdata& d) {
             // Entries count from 1. The closing "hcw 9 9 9" has too few values for the table, so
             // the widths set earlier must still be there.
             EXPECT_EQ(d.Mojisyu[1].w, 1);
             EXPECT_EQ(d.Mojisyu[10].w, 10);
             EXPECT_EQ(d.Mojisyu[10].h, 20);
             // The input is ".5", without a leading zero.
             EXPECT_EQ(d.Mojisyu[10].d, 0.5);
             EXPECT_EQ(d.Mojisyu[9].c, 9);
             // A dollar sign marks hexadecimal, so $10 is 16 and not 10.
             EXPECT_EQ(d.Mojisyu[10].c, 16);
         }},
        {"paper units", u"bz", [](const TJGdata& d) { EXPECT_TRUE(d.Zusun); }},
        {"area", u"hn 1 2 3 4",
         [](const TJGdata& d) {
             // The first and the last of the four numbers are checked, which fixes the order in
             // which they are stored.
             EXPECT_EQ(d.AreaX1, 1);
             EXPECT_EQ(d.AreaY2, 4);
         }},
        {"colour table", u"hrgb 1 2 3 4 5 6 7 $FF",
         [](const TJGdata& d) {
             // Values go in from slot 1, so the eighth, $FF, lands in slot 8 as 255.
             EXPECT_EQ(d.RGB[1], 1);
             EXPECT_EQ(d.RGB[8], 255);
             // The line has eight values; the slot after them is untouched.
             EXPECT_EQ(d.RGB[9], 0);
         }},
        {"layer names take the current group and layer",
         u"lgn 一階  平面 \nlg3\nly2\nlgn二階\nlyn壁   芯",
         [](const TJGdata& d) {
             // Runs of blanks inside a name shrink to one, while a single leading or trailing
             // blank stays. The drawing path in the first case keeps its double blank instead.
             EXPECT_EQ(d.LGrpName[0], u" 一階 平面 ");
             EXPECT_EQ(d.LGrpName[3], u"二階");
             // The name goes to the layer and group in force when the line is read, here layer 2
             // of group 3, which is slot 50.
             EXPECT_EQ(d.LayName[3 * 16 + 2], u"壁 芯");
         }},
        {"layer states", u"lgB 2\nly1 3\nlyF 1 9\nlg 5",
         [](const TJGdata& d) {
             // Layer digits are hexadecimal: B is group 11, and the number after it is the state.
             EXPECT_EQ(d.LGrpStat[11], 2);
             // The ly line uses the group set before it, so layer 1 lands in slot 11 * 16 + 1 =
             // 177.
             EXPECT_EQ(d.LayStat[11 * 16 + 1], 3);
             // F is layer 15. The state is the first number, 1; the extra 9 is ignored.
             EXPECT_EQ(d.LayStat[11 * 16 + 15], 1);
             // With a blank in place of the digit the group is 0, and 5 is still read as its
             // state.
             EXPECT_EQ(d.LGrpStat[0], 5);
         }},
        {"first values are kept as current ones",
         u"lg2\nlg3\nly4\nly5\nlc6\nlc7\nlt8\nlt9\nlw3\nlw4\ncn0 4 5 0.5 6\ncn0 1 1 1 1",
         [](const TJGdata& d) {
             // Each attribute is given twice and the first one must stay: the Cur values record
             // the first setting seen, not the latest one.
             EXPECT_EQ(d.CurLGrp, 2);
             EXPECT_EQ(d.CurLay, 4);
             EXPECT_EQ(d.CurCol, 6);
             EXPECT_EQ(d.CurLtp, 8);
             EXPECT_EQ(d.CurWid, 3);
             // Set once a width line has been read; the next case has none and expects false.
             EXPECT_TRUE(d.WidF);
             EXPECT_EQ(d.CurMjs, 0);
             // The sizes come from the first cn0 line, so the later 1 1 1 1 must not replace them.
             EXPECT_EQ(d.CurMjsW, 4);
             EXPECT_EQ(d.CurMjsH, 5);
             EXPECT_EQ(d.CurMjsD, 0.5);
             EXPECT_EQ(d.CurMjsC, 6);
         }},
        {"a first text type other than 0 keeps the initial sizes", u"cn2\ncn0 4 5 0.5 6",
         [](const TJGdata& d) {
             EXPECT_EQ(d.CurMjs, 2);
             // The sizes are recorded only when the first text type is 0. Here it was 2, so the
             // later cn0 with 4 5 0.5 6 leaves the initial 2.0 in place.
             EXPECT_EQ(d.CurMjsW, 2.0);
             EXPECT_EQ(d.CurMjsC, 1);
             EXPECT_FALSE(d.WidF);
         }},
        {"current font is the first one named", u"cn\"$\ncn\"$<ＭＳ 明朝>\ncn\"$<ＭＳ ゴシック>",
         [](const TJGdata& d) { EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>"); }},
        {"indicated points",
         u"hp1 10 20\nhp2- 30 40\nhp3ln 1 1\nhp4ci 2 2\nhp5ch 3 3\nhp0 1 1\nhp100 1 1\n"
         u"hp6 1\nhp1 11 21",
         [](const TJGdata& d) {
             // Counts accepted lines and not distinct points. hp0 and hp100 are outside the
             // accepted numbers and hp6 has just one coordinate, so those three do not count.
             EXPECT_EQ(d.IPointN, 6);  // hp1 twice
             EXPECT_TRUE(d.IPoints[1].flg);
             // The second hp1 line overwrites the first, 11,21 in place of 10,20.
             EXPECT_EQ(d.IPoints[1].x, 11);
             EXPECT_EQ(d.IPoints[1].y, 21);
             // The suffix after the number sets sta: none is 0, a minus sign 1, ln 2, ci 3 and ch
             // 4.
             EXPECT_EQ(d.IPoints[1].sta, 0);
             EXPECT_EQ(d.IPoints[2].x, 30);
             EXPECT_EQ(d.IPoints[2].sta, 1);
             EXPECT_EQ(d.IPoints[3].sta, 2);
             EXPECT_EQ(d.IPoints[4].sta, 3);
             EXPECT_EQ(d.IPoints[5].sta, 4);
             EXPECT_FALSE(d.IPoints[0].flg);
             // The line for point 6 lacks its second coordinate, so the slot stays unset.
             EXPECT_FALSE(d.IPoints[6].flg);
             EXPECT_EQ(d.EntN(), 0);
         }},
    };
    for (const Case& c : cases) {
        // The assertions run inside a function object, so the trace is what ties a failure to its
        // case.
        SCOPED_TRACE(c.name);
        // The model returned by ReadLines lives until the end of this statement, which covers the
        // whole check.
        c.check(*ReadLines(c.lines));
    }
}
