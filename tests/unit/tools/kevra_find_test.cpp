// The command-line tool kevra-find: argument handling, exit codes and the --info report.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "kevra-find/find_cli.h"
#include "platform/platform.h"

using kevra::platform::FromUtf8;
using kevra::tools::FormatReal;
using kevra::tools::RunKevraFind;

namespace {

// What one call of the tool leaves behind, so a test can check the exit code together with both
// output texts.
struct FindRun {
    int code;
    std::string out, err;
};

// Runs the tool in process. The arguments start after the program name, and both texts start
// empty, so they hold only what this call wrote.
FindRun Find(std::vector<std::u16string> args) {
    FindRun r;
    r.code = RunKevraFind(args, r.out, r.err);
    return r;
}

std::u16string Fixture(const char* name) {
    return FromUtf8(std::string(KEVRA_FIXTURES) + "/reader/" + name);
}

}  // namespace

// The same drawing in three encodings must give one report; only the encoding line, put in front
// per case, differs.
TEST(KevraFind, InfoReport) {
    // The counts from lines to solidsG add up to the 25 entities; the indicated points are not
    // part of that sum.
    const char* expected =
        "entities: 25\n"
        "lines: 7\n"
        "circles: 1\n"
        "arcs: 1\n"
        "texts: 3\n"
        "points: 1\n"
        "marks: 1\n"
        "dimensions: 1\n"
        "blocks: 1\n"
        "solids2: 2\n"
        "solids3: 2\n"
        "solids4: 1\n"
        "solidsC: 1\n"
        "solidsE: 1\n"
        "solidsO: 1\n"
        "solidsG: 1\n"
        "indicated-points: 3\n"
        "zusun: 0\n"
        "scales: 100 200 1 1 1 1 1 1 1 1 1 1 1 1 1 50\n"
        "extent: -50 -5 100 100\n";
    struct Case {
        const char* file;
        const char* encoding;
    } cases[] = {
        {"all-rules.cp932.txt", "cp932"},
        {"all-rules.utf8.txt", "utf-8"},
        {"all-rules.utf16le.txt", "utf-16le"},
    };
    for (const Case& c : cases) {
        const FindRun r = Find({u"--info", Fixture(c.file)});
        EXPECT_EQ(r.code, 0) << c.file;
        EXPECT_EQ(r.out, std::string("encoding: ") + c.encoding + "\n" + expected) << c.file;
        EXPECT_EQ(r.err, "") << c.file;
    }
}

TEST(KevraFind, InfoOfAnEmptyFile) {
    const std::string path = ::testing::TempDir() + "kevra_find_empty.txt";
    // Opening for writing and closing at once leaves a file of zero bytes, also over a leftover of
    // an earlier run.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const FindRun r = Find({u"--info", FromUtf8(path)});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("entities: 0\n"), std::string::npos);
    // With no entities to measure, the extent falls back to this fixed square. The leading newline
    // ties the match to the start of a line.
    EXPECT_NE(r.out.find("\nextent: -100 -100 100 100\n"), std::string::npos);
    std::remove(path.c_str());
}

TEST(KevraFind, ArgumentsAndExitCodes) {
    const FindRun help = Find({u"--help"});
    EXPECT_EQ(help.code, 0);
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(help.out.rfind("usage: kevra-find", 0), 0u);
    EXPECT_EQ(help.err, "");

    // Wrong usage gives code 2 and the usage text on the error side, unlike code 1 for a file that
    // cannot be read. Even --help is refused when combined with --info.
    const std::vector<std::vector<std::u16string>> wrong = {
        {},
        {u"--info"},
        {u"--info", u"a", u"b"},
        {u"--bogus", u"a"},
        {u"--info", u"--help", u"a"},
        {u"a"},
    };
    for (const auto& args : wrong) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("usage: kevra-find", 0), 0u);
    }

    const std::u16string missing = Fixture("no such file.txt");
    const FindRun r = Find({u"--info", missing});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The system's reason after the path (its words differ from system to system).
    const std::string said = "error: cannot read " + kevra::platform::ToUtf8(missing) + ": ";
    EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    // More than the prefix and one newline: some reason must be given. The next check makes that
    // newline the only one, at the very end.
    EXPECT_GT(r.err.size(), said.size() + 1) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;

    // "--" ends the options, so a file may begin with a dash.
    EXPECT_EQ(Find({u"--info", u"--", u"-no-such"}).code, 1);
}

// Whole numbers stay in plain digits at 1e8 but take an exponent at 1e16, and negative zero loses
// its sign. 9007199254740993 is 2^53 + 1, which a double cannot hold: the literal is already
// ...992 before the call.
TEST(KevraFind, FormatReal) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {100, "100"},       {-5.5, "-5.5"},       {7.0710678118654755, "7.0710678118654755"},
        {1e8, "100000000"}, {-1e8, "-100000000"}, {0.1, "0.1"},
        {1e-7, "1e-07"},    {-0.0, "0"},          {9007199254740993.0, "9007199254740992"},
        {1e16, "1e+16"},    {1e300, "1e+300"},    {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << c.text;
}
