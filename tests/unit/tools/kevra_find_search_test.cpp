// kevra-find searching the project's fixtures end to end: the report lines, the hit lines, the
// exact mode, the arguments of the search and render modes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kevra-find/find_cli.h"
#include "platform/platform.h"

using kevra::platform::FromUtf8;
using kevra::tools::RunKevraFind;

namespace {

struct FindRun {
    int code;
    std::string out, err;
};

FindRun Find(std::vector<std::u16string> args) {
    FindRun r;
    r.code = RunKevraFind(args, r.out, r.err);
    return r;
}

std::u16string Fixture(const char* name) {
    return FromUtf8(std::string(KEVRA_FIXTURES) + "/" + name);
}

std::string Report(int texts, int dims) {
    return "Report:\n該当文字要素数　　：" + std::to_string(texts) + "\n該当寸法図形要素数：" +
           std::to_string(dims) + "\n";
}

// A search of the file by each keyword with its options, and the output expected.
struct SearchCase {
    std::vector<std::u16string> options;
    std::u16string keyword;
    std::string out;
};

template <std::size_t N>
void ExpectSearches(const std::u16string& file, const SearchCase (&cases)[N]) {
    for (const SearchCase& c : cases) {
        std::vector<std::u16string> args = c.options;
        args.push_back(file);
        args.push_back(c.keyword);
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 0) << kevra::platform::ToUtf8(c.keyword);
        EXPECT_EQ(r.out, c.out) << kevra::platform::ToUtf8(c.keyword);
        EXPECT_EQ(r.err, "");
    }
}

TEST(KevraFindSearch, PlanFixture) {
    const std::u16string plan = Fixture("search/plan.utf8.txt");
    const SearchCase cases[] = {
        // Half-width and full-width letters alike; the text of layer group 1 (scale 50) is placed
        // at its view units.
        {{u"--hits"},
         u"ldk",
         Report(2, 0) + "text\t0\t10\t60\t居間 LDK\ntext\t6\t50\t70\tＬＤＫ 収納\n"},
        {{u"--hits"}, u"キッチン", Report(1, 0) + "text\t3\t10\t20\tｷｯﾁﾝ\n"},
        {{}, u"洋室", Report(2, 0)},
        {{u"--exact", u"--hits"}, u"洋室(1)", Report(1, 0) + "text\t1\t70\t60\t洋室 (1)\n"},
        {{u"--exact"}, u"洋室", Report(0, 0)},
        // A picture's reference is searched like any other text.
        {{u"--hits"}, u"photo", Report(1, 0) + "text\t5\t90\t5\t^@BMphoto.jpg,20,15\n"},
        // The dimension value counts as a dimension only; texts come first in the hit lines.
        {{u"--hits"}, u"12000", Report(0, 1) + "dimension\t0\t60\t-9\t12000\n"},
        {{u"--hits"},
         u"0",
         Report(1, 1) + "text\t5\t90\t5\t^@BMphoto.jpg,20,15\ndimension\t0\t60\t-9\t12000\n"},
        {{}, u"", Report(0, 0)},
        {{u"--exact", u"--hits"}, u"", Report(1, 0) + "text\t4\t10\t40\t   \n"},
        {{u"--hits"}, u"nothing", Report(0, 0)},
    };
    ExpectSearches(plan, cases);
}

TEST(KevraFindSearch, Wildcards) {
    const std::u16string plan = Fixture("search/plan.utf8.txt");
    const SearchCase cases[] = {
        {{u"--wildcard", u"--hits"},
         u"洋室(#)",
         Report(2, 0) + "text\t1\t70\t60\t洋室 (1)\ntext\t2\t70\t20\t洋室 (2)\n"},
        {{u"--wildcard", u"--exact"}, u"洋室*", Report(2, 0)},
        {{u"--exact"}, u"洋室*", Report(0, 0)},  // without the option a star is a star
        {{u"--wildcard", u"--hits"}, u"1?000", Report(0, 1) + "dimension\t0\t60\t-9\t12000\n"},
        // Every text, the blank one (empty once normalised) and the dimension.
        {{u"--wildcard", u"--exact"}, u"*", Report(7, 1)},
        {{u"--wildcard"}, u"`*", Report(0, 0)},
        // A character other than 居 before LDK: 間 in the first text; none in the last.
        {{u"--wildcard", u"--hits"}, u"[!居]*ldk", Report(1, 0) + "text\t0\t10\t60\t居間 LDK\n"},
        {{u"--wildcard", u"--exact"}, u"[!居]*ldk", Report(0, 0)},
        {{u"--wildcard", u"--hits"}, u"ｷｯﾁ?", Report(1, 0) + "text\t3\t10\t20\tｷｯﾁﾝ\n"},
    };
    ExpectSearches(plan, cases);
    EXPECT_EQ(Find({u"--info", u"--wildcard", plan}).code, 2);
}

// A wildcard pattern over the length limit is refused with exit status 2 and one line saying
// why, in each mode that searches, before any file is read; one at the limit, and the long one
// searched literally, run as any other.
TEST(KevraFindSearch, WildcardPatternTooLong) {
    const std::u16string plan = Fixture("search/plan.utf8.txt");
    const std::u16string tooLong = u"洋室" + std::u16string(255, u'*');
    const std::string why = "error: a wildcard pattern has at most 256 characters, this one 257\n";
    const std::vector<std::vector<std::u16string>> refused = {
        {u"--wildcard", plan, tooLong},
        {u"--wildcard", u"--exact", u"--hits", u"/no/such/file", tooLong},
        {u"--wildcard", plan, plan, tooLong},
        {u"--wildcard", u"--jobs", u"1", plan, tooLong},
        {u"--render", u"out.png", u"--size", u"10x10", u"--wildcard", plan, tooLong},
    };
    for (const auto& args : refused) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2) << args.size();
        EXPECT_EQ(r.err, why) << args.size();
        EXPECT_EQ(r.out, "");
    }
    const SearchCase cases[] = {
        {{u"--wildcard"}, tooLong.substr(0, 256), Report(2, 0)},
        {{}, tooLong, Report(0, 0)},
    };
    ExpectSearches(plan, cases);
}

TEST(KevraFindSearch, SameHitsInEveryEncoding) {
    for (const char* file : {"reader/all-rules.cp932.txt", "reader/all-rules.utf8.txt",
                             "reader/all-rules.utf16le.txt"}) {
        const FindRun a = Find({u"--hits", Fixture(file), u"ａ"});
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(a.out, Report(1, 0) + "text\t0\t0\t0\t見出し  A B\n") << file;
        // "ﾊﾝｶｸ" widens to the full-width katakana.
        const FindRun k = Find({u"--hits", Fixture(file), u"ハンカク"});
        EXPECT_EQ(k.out, Report(1, 0) + "text\t2\t2.5\t2.5\tﾊﾝｶｸ text\n") << file;
        const FindRun d = Find({u"--exact", u"--hits", Fixture(file), u"10000"});
        EXPECT_EQ(d.out, Report(0, 1) + "dimension\t0\t25\t0.5\t10000\n") << file;
    }
}

TEST(KevraFindSearch, Arguments) {
    const std::u16string plan = Fixture("search/plan.utf8.txt");
    const std::vector<std::vector<std::u16string>> wrong = {
        {plan},                   // no keyword
        {u"--mark", plan, u"a"},  // marks only when rendering
        {u"--size", u"10x10", plan, u"a"},
        {u"--info", u"--exact", plan},
        {u"--render", u"o.png", plan},                      // no size
        {u"--render", u"o.png", u"--size", u"0x10", plan},  // sides 1 .. 16384
        {u"--render", u"o.png", u"--size", u"16385x10", plan},
        {u"--render", u"o.png", u"--size", u"10*10", plan},
        {u"--render", u"o.png", u"--size", u"10x", plan},
        {u"--render", u"o.png", u"--size", u"10x10", u"--hits", plan},
        {u"--render", u"o.png", u"--size", u"10x10", plan, u"a", u"b"},
        {u"--render", u"o.png", u"--render", u"p.png", u"--size", u"10x10", plan},
        {u"--render"},  // no value
        {u"--info", plan, u"--render", u"o.png"},
    };
    for (const auto& args : wrong) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2) << kevra::platform::ToUtf8(args.back()) << " " << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("usage: kevra-find", 0), 0u);
    }
    // A second word after the keyword makes the first a path among several, and the keyword the
    // last word: a search of many files, the path that names nothing a warning.
    const FindRun two = Find({plan, Fixture("search/no such path"), u"zzz"});
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.out, "files: searched 1, with hits 0, unreadable 1\n");
    EXPECT_EQ(two.err.rfind("warning: cannot read ", 0), 0u) << two.err;

    // A keyword beginning with a dash after "--".
    const FindRun dash = Find({u"--hits", u"--", plan, u"-"});
    EXPECT_EQ(dash.code, 0);
    EXPECT_EQ(dash.out, Report(0, 0));

    const std::u16string missing = Fixture("search/no such file.txt");
    const FindRun r = Find({missing, u"a"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The system's reason after the path (its words differ from system to system).
    const std::string said = "error: cannot read " + kevra::platform::ToUtf8(missing) + ": ";
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    EXPECT_GT(r.err.size(), said.size() + 1) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(KevraFindSearch, Render) {
    const std::string png = ::testing::TempDir() + "kevra_find_render.png";
    std::remove(png.c_str());
    const FindRun r = Find({u"--render", FromUtf8(png), u"--size", u"64x48", u"--mark",
                            Fixture("search/plan.utf8.txt"), u"洋室"});
#ifdef _WIN32
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, Report(2, 0));
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    std::remove(png.c_str());
    // A missing drawing is an error of reading; an unwritable picture one of writing.
    EXPECT_EQ(
        Find({u"--render", FromUtf8(png), u"--size", u"8x8", Fixture("search/none.txt")}).code, 1);
    const FindRun w = Find({u"--render", FromUtf8(::testing::TempDir() + "no/such/dir/x.png"),
                            u"--size", u"8x8", Fixture("search/plan.utf8.txt")});
    EXPECT_EQ(w.code, 1);
    EXPECT_EQ(w.err.rfind("error: cannot write ", 0), 0u);
#else
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: rendering needs the Windows build (kevra-find.exe)\n");
    std::FILE* f = std::fopen(png.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
#endif
}

}  // namespace
