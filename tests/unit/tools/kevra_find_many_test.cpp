// kevra-find over several files and folders: the lines in path order whatever the threads, --hits
// as the single search gives them, warnings and grep's exit statuses, files and folders that
// cannot be read, link loops, and a file that grows while it is searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "drawing_folder.h"
#include "find_run.h"
#include "folder_tree.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using testing::ExchangeFileOf;
using testing::JwwFileOf;
using tools::DisplayPath;

using testing::Find;
using testing::FindRun;

std::u16string Arg(const fs::path& p) {
    return platform::FromUtf8(DisplayPath(p));
}

class KevraFindMany : public ::testing::Test {
  protected:
    TFolderTree tree_{"kevra_find_many"};
    fs::path Under(const char* relative) const {
        return tree_.root() / fs::path(relative).make_preferred();
    }
    std::string Path(const char* relative) const { return DisplayPath(Under(relative)); }
    std::u16string ArgOf(const char* relative) const { return Arg(Under(relative)); }
};

TEST_F(KevraFindMany, OneLinePerFileInPathOrderWhateverTheThreads) {
    testing::WriteMixedFolder(tree_);
    const std::u16string root = Arg(tree_.root());
    const FindRun one = Find({u"--jobs", u"1", root, u"洋室"});
    const FindRun four = Find({u"--jobs", u"4", root, u"洋室"});
    EXPECT_EQ(one.out, Path("a/house.jww") + "\t1\t0\n" + Path("plan.txt") + "\t2\t0\n" +
                           "files: searched 4, with hits 2, unreadable 2\n");
    EXPECT_EQ(one.err.rfind("warning: cannot read " + Path("a/cut.jww") + ": ", 0), 0u) << one.err;
    EXPECT_NE(one.err.find("\nwarning: cannot read " + Path("empty.jww") +
                           ": offset 0: file cut short in the magic (0 bytes, 8 needed)\n"),
              std::string::npos)
        << one.err;
    EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 2);
    EXPECT_EQ(one.code, 2);  // hits, and files that could not be read: as grep
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(four.err, one.err);
    EXPECT_EQ(four.code, 2);

    // --hits: each file's hit lines are those of its own search, after its path and a tab.
    const FindRun hits = Find({u"--hits", u"--jobs", u"4", root, u"洋室"});
    std::string expected;
    for (const auto& [name, counts] :
         {std::pair{"a/house.jww", "\t1\t0\n"}, {"plan.txt", "\t2\t0\n"}}) {
        const FindRun single = Find({u"--hits", ArgOf(name), u"洋室"});
        ASSERT_EQ(single.code, 0) << single.err;
        std::string rest = single.out;
        for (int line = 0; line < 3; ++line) rest.erase(0, rest.find('\n') + 1);  // the report
        ASSERT_FALSE(rest.empty());
        expected += Path(name) + counts;
        for (std::size_t at = 0; at < rest.size(); at = rest.find('\n', at) + 1)
            expected += Path(name) + "\t" + rest.substr(at, rest.find('\n', at) - at + 1);
    }
    EXPECT_EQ(hits.out, expected + "files: searched 4, with hits 2, unreadable 2\n");
    EXPECT_EQ(hits.code, 2);
}

TEST_F(KevraFindMany, WarningsAndExitStatuses) {
    tree_.Write("hit.txt", ExchangeFileOf({"洋室"}));
    tree_.Write("miss.txt", ExchangeFileOf({"居間"}));
    tree_.Write("cut.jww", JwwFileOf({u"洋室"}).substr(0, 100));
    tree_.Write("notes/readme.txt", "洋室\n");  // a folder of nothing to search
    struct Case {
        std::vector<const char*> paths;
        int code;
        const char* summary;
        std::vector<const char*> warned;  // paths named by the warnings, in order
    } cases[] = {
        {{"hit.txt", "miss.txt"}, 0, "searched 2, with hits 1, unreadable 0", {}},
        {{"miss.txt", "miss.txt"}, 1, "searched 1, with hits 0, unreadable 0", {}},
        {{"notes"}, 1, "searched 0, with hits 0, unreadable 0", {}},
        {{"cut.jww", "miss.txt"}, 2, "searched 1, with hits 0, unreadable 1", {"cut.jww"}},
        {{"missing.txt", "cut.jww"},
         2,
         "searched 0, with hits 0, unreadable 2",
         {"cut.jww", "missing.txt"}},
        {{"cut.jww", "hit.txt"}, 2, "searched 1, with hits 1, unreadable 1", {"cut.jww"}},
        {{"notes", "missing/"}, 2, "searched 0, with hits 0, unreadable 1", {"missing/"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> args;
        for (const char* p : c.paths) args.push_back(ArgOf(p));
        args.push_back(u"洋室");
        const FindRun r = Find(args);
        SCOPED_TRACE(c.paths[0]);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out.substr(r.out.find("files: ")), std::string("files: ") + c.summary + "\n");
        std::size_t at = 0;
        for (const char* w : c.warned) {
            const std::string line = "warning: cannot read " + Path(w);
            EXPECT_EQ(r.err.compare(at, line.size(), line), 0) << r.err;
            at = r.err.find('\n', at) + 1;
        }
        EXPECT_EQ(at, r.err.size()) << r.err;
    }
}

// A file in a folder too short for the magic is a damaged drawing, by its name (.jww, .jws in any
// case) or by the start of a magic it holds: a warning, counted unreadable, exit status 2; a short
// file of neither stays out of the search as before.
TEST_F(KevraFindMany, FilesTooShortForTheMagicInAFolderAreUnreadable) {
    const struct {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"a.jww", "", true},     {"b.JWS", "JwsData", true}, {"c.dat", "JwwD", true},
        {"d.txt", "abc", false}, {"e.dat", "", false},       {"f.jws", "hq\r\n", true},
        {"g.txt", "Jws", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree_.Write(std::string("d/") + c.name, c.bytes);
        tree_.Write("d/hit.txt", ExchangeFileOf({"洋室"}));
        const FindRun r = Find({ArgOf("d"), u"洋室"});
        const std::string searched = "files: searched 1, with hits 1, unreadable ";
        EXPECT_EQ(r.out, Path("d/hit.txt") + "\t1\t0\n" + searched + (c.damaged ? "1\n" : "0\n"));
        EXPECT_EQ(r.err, c.damaged ? "warning: cannot read " +
                                         Path((std::string("d/") + c.name).c_str()) +
                                         ": offset 0: file cut short in the magic (" +
                                         std::to_string(c.bytes.size()) + " bytes, 8 needed)\n"
                                   : "");
        EXPECT_EQ(r.code, c.damaged ? 2 : 0);
        fs::remove(Under((std::string("d/") + c.name).c_str()));
    }
}

// One file and no folder keeps the report of the search command, --jobs or not; a folder alone
// is a search of many.
TEST_F(KevraFindMany, OneFileKeepsTheReport) {
    tree_.Write("d/miss.txt", ExchangeFileOf({"居間"}));
    const std::string report = "Report:\n該当文字要素数　　：0\n該当寸法図形要素数：0\n";
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{ArgOf("d/miss.txt"), u"洋室"},
          {u"--jobs", u"3", ArgOf("d/miss.txt"), u"洋室"}}) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, report);
        EXPECT_EQ(r.err, "");
    }
    const FindRun folder = Find({ArgOf("d"), u"洋室"});
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.out, "files: searched 1, with hits 0, unreadable 0\n");
}

TEST(KevraFindJobs, BadJobsIsAUsageError) {
    const std::u16string file =
        platform::FromUtf8(std::string(KEVRA_FIXTURES) + "/sample.JWC_TEMP.TXT");
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{u"--jobs", u"0", file, u"室"},
          {u"--jobs", u"-2", file, u"室"},
          {u"--jobs", u"four", file, u"室"},
          {u"--jobs", u"1025", file, u"室"},
          {u"--jobs", u"2x", file, file, u"室"},
          {u"--jobs", u"２", file, u"室"}}) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("error: --jobs takes a number of files to search at once, from 1 "
                              "to 1024, not \"" +
                                  platform::ToUtf8(args[1]) + "\"\nusage: ",
                              0),
                  0u)
            << r.err;
    }
    // Without its value, twice, or with another mode: the usage text alone.
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{file, u"室", u"--jobs"},
          {u"--jobs", u"2", u"--jobs", u"2", file, u"室"},
          {u"--jobs", u"2", u"--info", file}}) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("usage: ", 0), 0u) << r.err;
    }
}

// A file and a folder that cannot be read are warnings; the search goes on. Skipped where
// permissions do not keep the owner out (as root).
TEST_F(KevraFindMany, UnreadableFileAndFolderAreWarnings) {
    tree_.Write("hit.txt", ExchangeFileOf({"洋室"}));
    tree_.Write("locked/in.txt", ExchangeFileOf({"洋室"}));
    tree_.Write("secret.txt", ExchangeFileOf({"洋室"}));
    fs::permissions(Under("secret.txt"), fs::perms::none);
    fs::permissions(Under("locked"), fs::perms::none);
    std::error_code ec;
    if (std::ifstream(Under("secret.txt")) || fs::exists(Under("locked/in.txt"), ec))
        GTEST_SKIP() << "permissions do not keep this user out (root?)";

    const FindRun r = Find({Arg(tree_.root()), u"洋室"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, Path("hit.txt") + "\t1\t0\nfiles: searched 1, with hits 1, unreadable 1\n");
    EXPECT_NE(r.err.find("warning: cannot read folder " + Path("locked")), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("warning: cannot read " + Path("secret.txt")), std::string::npos) << r.err;

    const FindRun none = Find({ArgOf("locked"), ArgOf("secret.txt"), u"洋室"});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.out, "files: searched 0, with hits 0, unreadable 1\n");
}

// A link to a folder above and links to one another: the walk ends, each file found once.
TEST_F(KevraFindMany, LinkLoopsEnd) {
    tree_.Write("a/plan.txt", ExchangeFileOf({"洋室"}));
    std::error_code ec;
    fs::create_directory_symlink(tree_.root(), Under("a/up"), ec);
    if (ec) GTEST_SKIP() << "no links here: " << ec.message();
    fs::create_symlink(Under("a/y.txt"), Under("a/x.txt"), ec);
    fs::create_symlink(Under("a/x.txt"), Under("a/y.txt"), ec);
    ASSERT_FALSE(ec) << ec.message();

    const FindRun r = Find({u"--jobs", u"2", Arg(tree_.root()), u"洋室"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, Path("a/plan.txt") + "\t1\t0\nfiles: searched 1, with hits 1, unreadable 2\n");
    // The pair of links that lead nowhere are files that cannot be read, one warning each.
    EXPECT_EQ(r.err.rfind("warning: cannot read " + Path("a/x.txt"), 0), 0u) << r.err;
    EXPECT_NE(r.err.find("warning: cannot read " + Path("a/y.txt")), std::string::npos) << r.err;
}

// An exchange file that another program appends to while it is searched: every search finishes
// and counts the hits of some whole-line prefix of the file; once the writing is done, all of them.
TEST_F(KevraFindMany, AFileGrowingWhileSearched) {
    constexpr int kFirst = 3, kAdded = 400;
    std::vector<std::string> texts(kFirst, "洋室");
    tree_.Write("grow.txt", ExchangeFileOf(texts));
    tree_.Write("other.jww", JwwFileOf({u"洋室"}));
    const std::u16string root = Arg(tree_.root());
    const std::string prefix = Path("grow.txt") + "\t";
    auto count = [&](const FindRun& r) {
        const std::size_t at = r.out.find(prefix);
        return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + prefix.size()));
    };

    std::atomic<bool> writing{true};
    std::thread writer([&] {
        std::ofstream out(Under("grow.txt"), std::ios::binary | std::ios::app);
        for (int i = 0; i < kAdded; ++i) {
            out << "ch 0 0 1000 0 \"洋室 " << i << "\r\n";
            out.flush();
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writing = false;
    });
    int searches = 0, last = kFirst;
    while (writing || searches == 0) {
        const FindRun r = Find({u"--jobs", u"2", root, u"洋室"});
        ++searches;
        ASSERT_EQ(r.code, 0) << r.err;
        const int n = count(r);
        EXPECT_GE(n, last) << r.out;  // the file only grows
        EXPECT_LE(n, kFirst + kAdded) << r.out;
        EXPECT_NE(r.out.find(Path("other.jww") + "\t1\t0\n"), std::string::npos) << r.out;
        last = std::max(n, last);
    }
    writer.join();
    EXPECT_EQ(count(Find({root, u"洋室"})), kFirst + kAdded);
}

}  // namespace
}  // namespace kevra

namespace kevra {
namespace {

// A text holding a line break, a tab, a backslash or a terminal's escape stays within its field of
// its one --hits line, in a single search and in a search of many.
TEST(KevraFindEscapes, TextsCannotForgeLines) {
    TFolderTree tree("kevra_find_escapes");
    tree.Write("a.jww", testing::JwwFileOf({u"洋室\nfake\t1\x1B[2J\\x\x85"}));
    const std::u16string file = platform::FromFsPath(tree.root() / "a.jww");
    const std::string text = "洋室\\nfake\\t1\\x1B[2J\\\\x\\xC2\\x85\n";
    FindRun one;
    one.code = tools::RunKevraFind({u"--hits", file, u"洋室"}, one.out, one.err);
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(one.out.substr(one.out.find("text\t")), "text\t0\t0.1\t0\t" + text);
    FindRun many;
    many.code = tools::RunKevraFind({u"--hits", file, file, u"洋室"}, many.out, many.err);
    const std::string path = DisplayPath(tree.root() / "a.jww");
    EXPECT_EQ(many.out, path + "\t1\t0\n" + path + "\ttext\t0\t0.1\t0\t" + text +
                            "files: searched 1, with hits 1, unreadable 0\n");
}

TEST(KevraFindEscapes, EscapeForLine) {
    struct Case {
        std::u16string text;
        std::string line;
    } cases[] = {
        {u"平面 plan", "平面 plan"},
        {u"a\nb\rc\td", "a\\nb\\rc\\td"},
        {u"C:\\dir", "C:\\\\dir"},
        {u"\x01\x1B\x7F", "\\x01\\x1B\\x7F"},
        {u"\x85\x9B", "\\xC2\\x85\\xC2\\x9B"},  // C1 controls, as their UTF-8 bytes
        {u"caf\xDCE9", "caf\\xE9"},             // a byte of a name that is no UTF-8
        {u"\xD800x", "\xEF\xBF\xBDx"},          // a lone surrogate
        {u"\U0001F4D0 \u00A0", "\xF0\x9F\x93\x90 \xC2\xA0"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeForLine(c.text), c.line) << c.line;
    EXPECT_EQ(EscapeForLine(u"C:\\dir\n", false), "C:\\dir\\n");
}

}  // namespace
}  // namespace kevra
