// kevra-find --list and --tally: the CSV and JSON forms (quoting, byte-order mark, escapes of
// control characters and lone surrogates), the chain of blocks of a text inside nested
// insertions, texts that differ only by width or blanks counted as one, and the real samples
// listed and counted consistently with --info.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/jww_test_util.h"
#include "drawing_folder.h"
#include "find_run.h"
#include "folder_tree.h"
#include "kevra-find/folder_search.h"
#include "kevra-find/records.h"
#include "model/jww_writer.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using testing::Find;
using testing::FindRun;
using testing::JwwFileOf;

// Goes through the same tools::DisplayPath as Shown(), so a path given as an argument and the path
// expected in the output are spelled alike.
std::u16string Arg(const fs::path& p) {
    return platform::FromUtf8(tools::DisplayPath(p));
}

// x2, y2 is a direction relative to the text's origin, not a second point: the listing expects 90
// degrees for (0, 30) whatever x and y are. Width 3 and height 4 differ so that swapped columns
// would show; the list prints height first.
TJwwEntText TextAt(std::u16string st, double x, double y) {
    TJwwEntText t;
    t.fo = u"<ＭＳ ゴシック>";
    t.st = std::move(st);
    t.mw = 3, t.mh = 4;
    t.x1 = x, t.y1 = y;
    t.x2 = 0, t.y2 = 30;  // written upwards: 90 degrees
    return t;
}

void AddText(TJGdata& d, TJwwEntText t) {
    // The entity entry takes the text's index, which is the count before the push. After push_back
    // the same expression would be one past the new text.
    d.SetEntNo(kEntText, d.EntTextN());
    d.EntText.push_back(std::move(t));
}

// A drawing with a text and a dimension in its entity list, and a block "outer" holding a text
// and an insertion of block "inner", whose text holds a comma, quotes and a line break.
std::string NestedBlockDrawing() {
    auto inner = std::make_shared<TJGdata>();
    // One text that needs every kind of quoting: the comma and quotes matter to CSV, the quotes
    // and line break to JSON, and the line break to the tab-separated form, which must stay on one
    // line.
    AddText(*inner, TextAt(u"扉 W,\"800\"\nH", 1, 2));
    auto outer = std::make_shared<TJGdata>();
    AddText(*outer, TextAt(u"外", 0, 0));
    TJGdata top;
    // With scale 50 the expected positions inside blocks differ from the stored ones, so a block
    // text listed without the scale would fail.
    top.LGrpScale[0] = 50;
    AddText(top, TextAt(u"平面図", 7, 8));
    TJwwEntDim dim;
    dim.lin.x2 = 1200;
    dim.txt = TextAt(u"1,200", 600, 0);
    // Overrides the upward direction set by TextAt, so the dimension is the one record expected at
    // angle 0.
    dim.txt.x2 = 30, dim.txt.y2 = 0;
    top.SetEntNo(kEntDim, top.EntDimN());
    top.EntDim.push_back(dim);
    TJwwWriteOptions o;
    // An insertion names its block by the definition's number, not by its place in o.defs. toInner
    // goes into the definition of "outer" and only toOuter into the drawing itself, so "inner" can
    // be reached only through "outer".
    TJwwWriteInsert toInner, toOuter;
    toInner.number = 2;
    toInner.px = 10;
    toOuter.number = 1;
    toOuter.px = 100, toOuter.py = 200;
    o.defs.push_back({1, u"outer", outer, {toInner}});
    o.defs.push_back({2, u"inner", inner, {}});
    o.inserts = {toOuter};
    return WriteJwwBytes(top, o);
}

// Each test writes its files under tree_ and gets back the argument form from Write(); Shown()
// gives the UTF-8 form that the output is compared with.
class KevraFindList : public ::testing::Test {
  protected:
    TFolderTree tree_{"kevra_find_list"};
    std::u16string Write(const std::string& name, const std::string& bytes) {
        tree_.Write(name, bytes);
        return Arg(tree_.root() / name);
    }
    std::string Shown(const std::string& name) const {
        return tools::DisplayPath(tree_.root() / name);
    }
};

TEST(KevraFindRecords, CsvAndJsonEscapes) {
    struct Case {
        std::u16string text;
        std::string csv, json;
    };
    const Case cases[] = {
        {u"洋室", "洋室", "\"洋室\""},
        {u"W,800", "\"W,800\"", "\"W,800\""},
        {u"a \"b\"", "\"a \"\"b\"\"\"", "\"a \\\"b\\\"\""},
        {u"1\r\n2", "\"1\r\n2\"", "\"1\\u000D\\u000A2\""},
        {u"\n", "\"\n\"", "\"\\u000A\""},
        {u"c:\\x\t\x1B[31m", "c:\\x\t\x1B[31m", "\"c:\\\\x\\u0009\\u001B[31m\""},
        {u"\x7F\x85", "\x7F\xC2\x85", "\"\\u007F\\u0085\""},
        // A pair stays one character; a lone surrogate of either half has no UTF-8 form.
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        {u"a\xD800z", "a\xEF\xBF\xBDz", "\"a\\uD800z\""},
        {u"\xDC82\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", "\"\\uDC82\\uD83D\""},
        {u"", "", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools::CsvField(c.text), c.csv) << platform::ToUtf8(c.text);
        EXPECT_EQ(tools::JsonString(c.text), c.json) << platform::ToUtf8(c.text);
    }
}

TEST_F(KevraFindList, LinesCsvAndJsonOfNestedBlocks) {
    const std::u16string path = Write("plan.jww", NestedBlockDrawing());
    const std::string p = Shown("plan.jww");

    // Main list first, then each insertion's block as it is placed, with its chain.
    const FindRun lines = Find({u"--list", path});
    ASSERT_EQ(lines.code, 0) << lines.err;
    // Block positions are scaled by 50, main-list ones are not. "外" at (0, 0) in a block placed at
    // (100, 200) gives 5000, 10000. The inner text at (1, 2), placed at 10 inside "outer", gives
    // 5000 + (10 + 1) * 50 = 5550 and 10000 + 2 * 50 = 10100. The last three columns are the
    // stored, normalized and shown text; normalizing widens characters and drops blanks and the
    // line break.
    EXPECT_EQ(
        lines.out,
        p + "\ttext\tmain\t0\t0\t7\t8\t4\t3\t90\t<ＭＳ ゴシック>\t平面図\t平面図\t平面図\n" + p +
            "\tdimension\tmain\t0\t0\t600\t0\t4\t3\t0\t<ＭＳ "
            "ゴシック>\t1,200\t１，２００\t1,200\n" +
            p + "\ttext\touter\t0\t0\t5000\t10000\t4\t3\t90\t<ＭＳ ゴシック>\t外\t外\t外\n" + p +
            "\ttext\touter > inner\t0\t0\t5550\t10100\t4\t3\t90\t<ＭＳ ゴシック>\t扉 "
            "W,\"800\"\\nH\t扉Ｗ，”８００”Ｈ\t扉 W,\"800\"\\nH\n");

    const FindRun csv = Find({u"--list", u"--csv", path});
    ASSERT_EQ(csv.code, 0) << csv.err;
    const std::string header =
        "\xEF\xBB\xBFpath,kind,where,group,layer,x,y,height,width,angle,face,text,normalized,"
        "shown\r\n";
    ASSERT_EQ(csv.out.substr(0, header.size()), header);
    // Only the stored and shown forms are quoted: the comma of the normalized form is full-width
    // and does not separate fields.
    EXPECT_NE(csv.out.find(",dimension,main,0,0,600,0,4,3,0,<ＭＳ ゴシック>,\"1,200\",１，２００,"
                           "\"1,200\"\r\n"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find(",text,outer > inner,0,0,5550,10100,4,3,90,<ＭＳ ゴシック>,"
                           "\"扉 W,\"\"800\"\"\nH\",扉Ｗ，”８００”Ｈ,\"扉 W,\"\"800\"\"\nH\"\r\n"),
              std::string::npos)
        << csv.out;
    // Five records, each ended by CR LF; the line break inside the text stays a bare LF.
    std::size_t ends = 0;
    // The five are the header and four texts. Stepping by 2 moves past the pair just found.
    for (std::size_t at = 0; (at = csv.out.find("\r\n", at)) != std::string::npos; at += 2) ++ends;
    EXPECT_EQ(ends, 5u);
    // The last record is the inner text, whose last field is quoted, so the closing quote comes
    // right before the line end.
    EXPECT_TRUE(csv.out.ends_with("\"\r\n"));

    const FindRun json = Find({u"--list", u"--json", path});
    ASSERT_EQ(json.code, 0) << json.err;
    // In JSON the chain is an array, empty for the main list, where the other forms write "main"
    // or join the names with " > ".
    EXPECT_NE(json.out.find("\"kind\":\"text\",\"where\":[],\"group\":0"), std::string::npos);
    EXPECT_NE(json.out.find("\"where\":[\"outer\",\"inner\"],\"group\":0,\"layer\":0,\"x\":5550,"
                            "\"y\":10100,\"height\":4,\"width\":3,\"angle\":90,"
                            "\"face\":\"<ＭＳ ゴシック>\",\"text\":\"扉 W,\\\"800\\\"\\u000AH\""),
              std::string::npos)
        << json.out;
}

TEST_F(KevraFindList, TallyCountsTextsThatDifferOnlyByWidthOrBlanksAsOne) {
    // Four of the five spellings fold to 洋室Ａ１; the one in b.jws adds a lower-case ａ, so letter
    // case is folded too. That makes 5 in 2 files, shown as 洋室A1 because that spelling occurs
    // twice.
    const std::u16string a =
        Write("a.jww", JwwFileOf({u"洋室A1", u"和室", u"洋室Ａ１", u"洋 室A1", u"洋室A1"}));
    const std::u16string b = Write("b.jws", JwwFileOf({u"洋室ａ１", u"和室"}, true));
    const std::u16string c = Write("c.txt", testing::ExchangeFileOf({"和　室"}));
    const std::string pa = Shown("a.jww"), pb = Shown("b.jws"), pc = Shown("c.txt");

    // Most common first; each with its most common stored form and the first file in path order.
    const FindRun all = Find({u"--tally", Arg(tree_.root())});
    ASSERT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(all.out, "5\t2\t洋室A1\t洋室Ａ１\t" + pa + "\n3\t3\t和室\t和室\t" + pa +
                           "\n1\t1\t12000\t１２０００\t" + pc + "\n");

    struct Case {
        std::vector<std::u16string> args;
        int code;
        std::string out;
    };
    const Case cases[] = {
        {{u"--tally", a, b, u"洋室"}, 0, "5\t2\t洋室A1\t洋室Ａ１\t" + pa + "\n"},
        // Equally common stored forms: the first in code-unit order (U+3000 before 室).
        {{u"--tally", u"--exact", a, c, u"和 室"}, 0, "2\t2\t和　室\t和室\t" + pa + "\n"},
        {{u"--tally", u"--wildcard", a, u"*#"}, 0, "4\t1\t洋室A1\t洋室Ａ１\t" + pa + "\n"},
        {{u"--tally", a, b, u"居間"}, 1, ""},
        // A table per file, in path order.
        {{u"--tally", u"--by-file", b, a, u"洋室"},
         0,
         pa + "\t4\t洋室A1\t洋室Ａ１\n" + pb + "\t1\t洋室ａ１\t洋室Ａ１\n"},
        // Operands that name files are all paths (no keyword), read in path order.
        {{u"--tally", c, b},
         0,
         "2\t2\t和　室\t和室\t" + pb + "\n1\t1\t洋室ａ１\t洋室Ａ１\t" + pb +
             "\n1\t1\t12000\t１２０００\t" + pc + "\n"},
    };
    for (const Case& k : cases) {
        const FindRun r = Find(k.args);
        EXPECT_EQ(r.code, k.code) << r.err;
        EXPECT_EQ(r.out, k.out) << platform::ToUtf8(k.args.back());
    }

    const FindRun csv = Find({u"--tally", u"--csv", a, u"和室"});
    EXPECT_EQ(csv.out,
              "\xEF\xBB\xBF"
              "count,files,text,normalized,first\r\n1,1,和室,和室," +
                  pa + "\r\n");
    // The path goes through JsonString because a separator may be a backslash, which JSON must
    // escape.
    const FindRun json = Find({u"--tally", u"--json", a, u"和室"});
    EXPECT_EQ(json.out,
              "{\"count\":1,\"files\":1,\"text\":\"和室\",\"normalized\":\"和室\","
              "\"first\":" +
                  tools::JsonString(platform::FromUtf8(pa)) + "}\n");
}

TEST_F(KevraFindList, ExitStatusesAndUsage) {
    const std::u16string empty = Write("empty.jww", JwwFileOf({}));
    const std::u16string one = Write("one.jww", JwwFileOf({u"洋室"}));
    struct Case {
        std::vector<std::u16string> args;
        int code;
    };
    // 0 means something was listed, 1 that nothing was, 2 a usage error or an unreadable file.
    // With -s the missing file no longer raises 1 to 2. In the --tally --exact row the only
    // operand names a file, so it is taken as a path and --exact is left without a keyword.
    const Case cases[] = {
        {{u"--list", one}, 0},
        {{u"--list", empty}, 1},
        {{u"--list", empty, Arg(tree_.root() / "missing.jww")}, 2},
        {{u"--list", u"-s", empty, Arg(tree_.root() / "missing.jww")}, 1},
        {{u"--list", u"--csv", u"--json", one}, 2},
        {{u"--csv", one, u"洋室"}, 2},
        {{u"--list", u"--exact", one}, 2},
        {{u"--list", u"--hits", one}, 2},
        {{u"--list", u"--by-file", one}, 2},
        {{u"--tally", u"--exact", one}, 2},
        {{u"--list"}, 2},
    };
    for (const Case& c : cases) {
        const FindRun r = Find(c.args);
        EXPECT_EQ(r.code, c.code) << platform::ToUtf8(c.args[0]) << " " << r.err;
    }
    // Nothing listed, nothing written: not even the CSV header.
    EXPECT_EQ(Find({u"--list", u"--csv", empty}).out, "");
}

TEST_F(KevraFindList, JsonOfSearchAndListKeepsControlsAndLoneSurrogatesEscaped) {
    // The literal is split before b because b is a hex digit and would otherwise be read as part
    // of the \xD800 escape.
    const std::u16string one = Write("one.jww", JwwFileOf({u"a\x07\xD800"
                                                           u"b",
                                                           u"洋室"}));
    const std::u16string two = Write("two.jww", JwwFileOf({u"居間"}));
    const std::string p = tools::JsonString(platform::FromUtf8(Shown("one.jww")));

    const FindRun single = Find({u"--json", u"--hits", one, u"Ａ"});
    EXPECT_EQ(single.code, 0) << single.err;
    EXPECT_EQ(single.out,
              "{\"texts\":1,\"dimensions\":0}\n"
              "{\"kind\":\"text\",\"index\":0,\"x\":0.1,\"y\":0,\"text\":\"a\\u0007\\uD800b\"}\n");

    // With several files each object carries its path, and a closing object counts the files.
    // two.jww has no hit, so it appears only in "searched".
    const FindRun many = Find({u"--json", u"--hits", one, two, u"Ａ"});
    EXPECT_EQ(many.code, 0) << many.err;
    EXPECT_EQ(many.out, "{\"path\":" + p + ",\"texts\":1,\"dimensions\":0}\n{\"path\":" + p +
                            ",\"kind\":\"text\",\"index\":0,\"x\":0.1,\"y\":0,"
                            "\"text\":\"a\\u0007\\uD800b\"}\n"
                            "{\"searched\":2,\"with_hits\":1,\"unreadable\":0}\n");

    const FindRun list = Find({u"--list", u"--json", one});
    EXPECT_NE(list.out.find("\"text\":\"a\\u0007\\uD800b\",\"normalized\":"), std::string::npos)
        << list.out;
    // The line form escapes the same text as every other line does.
    EXPECT_NE(Find({u"--list", one})
                  .out.find("\ta\\x07\xEF\xBF\xBD"
                            "b\t"),
              std::string::npos);
    // Two output forms at once, or --json with --info, are usage errors.
    EXPECT_EQ(Find({u"--json", u"--csv", one, u"Ａ"}).code, 2);
    EXPECT_EQ(Find({u"--info", u"--json", one}).code, 2);
}

TEST(KevraFindListSamples, ListAndTallyCountEveryTextAndDimension) {
    if (!testing::HaveJwwSamples()) GTEST_SKIP() << "no samples at " << KEVRA_JWW_SAMPLES;
    for (const char* name : testing::kJwwSampleNames) {
        const std::u16string path = testing::JwwSample(name);
        const FindRun info = Find({u"--info", path});
        ASSERT_EQ(info.code, 0) << name;
        // The leading newline ties the key to the start of a line. The offset skips that newline,
        // the colon and the space: for "\ntexts: 2" it is 5 + 3 = 8, where the number begins. A
        // missing key gives -1, so it is not taken for a count of zero.
        auto count = [&](const std::string& key) {
            const std::size_t at = info.out.find("\n" + key + ": ");
            return at == std::string::npos ? -1 : std::stoi(info.out.substr(at + key.size() + 3));
        };
        const int records = count("texts") + count("dimensions");
        const FindRun list = Find({u"--list", u"--csv", path});
        EXPECT_EQ(list.code, records > 0 ? 0 : 1) << name;
        // Records are CR LF terminated; a text holding a line break has it quoted.
        std::size_t rows = 0;
        for (std::size_t at = 0; (at = list.out.find("\r\n", at)) != std::string::npos; at += 2)
            ++rows;
        // The extra row is the CSV header, which is written only when there is at least one
        // record.
        EXPECT_EQ(static_cast<int>(rows), records > 0 ? records + 1 : 0) << name;

        const FindRun tally = Find({u"--tally", path});
        long long counted = 0;
        // Each line begins with its count, and stoll stops at the tab after it. The loop needs the
        // last line to end in a newline: otherwise find returns npos, adding 1 wraps to 0, and the
        // scan starts over.
        for (std::size_t at = 0; at < tally.out.size(); at = tally.out.find('\n', at) + 1)
            counted += std::stoll(tally.out.substr(at));
        // Grouping must neither lose nor double a text, so the counts of all groups add up to the
        // totals of --info.
        EXPECT_EQ(counted, records) << name;
    }
}

}  // namespace
}  // namespace kevra
