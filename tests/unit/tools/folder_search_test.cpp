// Searching many files: the kind of a file from its first bytes, the walk of a real folder tree,
// and the ordered pool with 1 and 4 threads, its window, cancelling and exit statuses. The work
// per file is a plain count of a byte pattern, so that walk, pool and order are what is tested.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "folder_tree.h"
#include "kevra-find/folder_search.h"
#include "platform/platform.h"

using namespace kevra::tools;
namespace fs = std::filesystem;

namespace {

TEST(SniffFileKind, FirstBytes) {
    using std::string_literals::operator""s;
    struct Case {
        std::string head;
        TFileKind kind;
    } cases[] = {
        {"JwwData.\x08\x00"s, TFileKind::Drawing},
        {"JwsData.", TFileKind::Part},
        {"JwwData", TFileKind::Drawing},  // cut within the magic: read, and refused as damaged
        {"jwwdata.", TFileKind::Other},
        {"hq\r\nfile=", TFileKind::Exchange},
        {"hs 100 5", TFileKind::Exchange},
        {"\xEF\xBB\xBFhq\r\n", TFileKind::Exchange},
        {"\xFF\xFEh\0q\0"s, TFileKind::Exchange},
        {"\xFE\xFF\0h\0q"s, TFileKind::Exchange},
        {"\xFF\xFEh\0\0q"s, TFileKind::Other},  // not UTF-16 LE after all
        {"\xFF\xFEh"s, TFileKind::Other},
        {"h", TFileKind::Other},
        {"hQ", TFileKind::Other},
        {"h1 2 3", TFileKind::Other},
        {" hq", TFileKind::Other},
        {"lg0\r\n", TFileKind::Other},  // no header line: skipped in folders
        {"", TFileKind::Other},
        {"\x89PNG\r\n\x1a\n", TFileKind::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(SniffFileKind(c.head), c.kind) << c.head;

    // A file too short for the magic is a drawing or part file cut within it by its name or by
    // the start of a magic it holds, whatever else its bytes say; the name alone makes no drawing
    // of a file long enough for the magic.
    const struct {
        const char16_t* name;
        std::string head;
        TFileKind kind;
    } named[] = {
        {u"a.jww", "", TFileKind::Drawing},       {u"b.JWS", "JwsData", TFileKind::Part},
        {u"c.dat", "JwwD", TFileKind::Drawing},   {u"d/e.JwW", "hq\r\n", TFileKind::Drawing},
        {u"f.jws", "JwwDat", TFileKind::Part},    {u"g.jww", "JwsData.", TFileKind::Part},
        {u"h.jww", "xxxxxxxx", TFileKind::Other}, {u"i.txt", "abc", TFileKind::Other},
        {u"j.txt", "hq\r", TFileKind::Exchange},  {u"k.txt", "", TFileKind::Other},
        {u"l.jw", "J", TFileKind::Drawing},       {u"jww", "", TFileKind::Other},
        {u"m.jwwx", "", TFileKind::Other},
    };
    for (const auto& c : named)
        EXPECT_EQ(SniffFileKind(c.head, c.name), c.kind) << kevra::platform::ToUtf8(c.name);

    // The project's exchange files in each encoding are recognised from their first bytes.
    for (const char* name :
         {"sample.JWC_TEMP.TXT", "search/plan.utf8.txt", "reader/all-rules.cp932.txt",
          "reader/all-rules.utf8.txt", "reader/all-rules.utf16le.txt"}) {
        std::ifstream in(fs::path(KEVRA_FIXTURES) / name, std::ios::binary);
        std::string head(kSniffBytes, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(SniffFileKind(head), TFileKind::Exchange) << name;
    }
}

// The per-file function of the tests: how often "KEY" occurs in the file's bytes, as one line
// "path<TAB>kind<TAB>count" for a file with at least one.
TFileReport CountKey(const TFoundFile& file, TFileKind kind, const std::atomic<bool>&) {
    std::ifstream in(file.path, std::ios::binary);
    TFileReport r;
    if (!in) {
        r.outcome = TFileReport::Outcome::Unreadable;
        r.err = "warning: cannot read " + DisplayPath(file.path) + "\n";
        return r;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    int count = 0;
    for (std::size_t at = bytes.find("KEY"); at != std::string::npos;
         at = bytes.find("KEY", at + 1))
        ++count;
    r.outcome = TFileReport::Outcome::Searched;
    r.hit = count > 0;
    if (r.hit) {
        r.out = DisplayPath(file.path) + "\t" + std::to_string(static_cast<int>(kind)) + "\t" +
                std::to_string(count) + "\n";
    }
    return r;
}

struct SearchRun {
    std::string out, err;
    TSearchSummary summary;
};

SearchRun Search(const std::vector<fs::path>& paths, int jobs, const TPerFile& perFile = CountKey,
                 const std::atomic<bool>* cancel = nullptr, std::size_t window = 0) {
    SearchRun run;
    TPoolOptions options;
    options.jobs = jobs;
    options.window = window;
    options.cancel = cancel;
    run.summary = SearchPaths(
        paths, perFile,
        [&](std::string_view out, std::string_view err) {
            run.out += out;
            run.err += err;
        },
        options);
    return run;
}

class FolderSearch : public ::testing::Test {
  protected:
    TFolderTree tree_{"folder_search"};
    const fs::path& root() const { return tree_.root(); }
    // The path below the root with the platform's separators, as the walk makes it.
    fs::path Under(const char* relative) const {
        return root() / fs::path(relative).make_preferred();
    }
    std::string Path(const char* relative) const { return DisplayPath(Under(relative)); }
};

TEST_F(FolderSearch, SortedOutputWhateverTheThreads) {
    tree_.Write("b.txt", "hq\r\nKEY\r\n");
    tree_.Write("a/x.jww", std::string("JwwData.KEY KEY", 15));
    tree_.Write("a/y.jws", "JwsData. nothing");
    tree_.Write("a/notes.txt", "notes about KEY");  // no header line: not searched
    tree_.Write("a-c/z.TXT", "\xEF\xBB\xBFhs 1 KEY");
    tree_.Write("deep/1/2/3/4/f.txt", "hq\nKEY");
    // Many files of very different sizes, so that they finish out of order on four threads.
    std::mt19937 rng(14);
    for (int i = 0; i < 60; ++i) {
        std::string body = "hq\n" + std::string(rng() % 3 == 0 ? 400000 : rng() % 2000, 'x');
        for (int k = i % 4; k > 0; --k) body += "KEY";
        tree_.Write("many/" + std::to_string(i) + ".txt", body);
    }

    const SearchRun one = Search({root()}, 1);
    const SearchRun four = Search({root()}, 4);
    EXPECT_EQ(one.out, four.out);
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(four.err, "");
    // Element by element: a/ before a-c/, and 10.txt before 2.txt.
    EXPECT_EQ(one.out.substr(0, one.out.find(Path("many"))),
              Path("a/x.jww") + "\t1\t2\n" + Path("a-c/z.TXT") + "\t0\t1\n" + Path("b.txt") +
                  "\t0\t1\n" + Path("deep/1/2/3/4/f.txt") + "\t0\t1\n");
    EXPECT_LT(one.out.find(Path("many/10.txt")), one.out.find(Path("many/2.txt")));
    for (const SearchRun* r : {&one, &four}) {
        EXPECT_EQ(r->summary.searched, 4u + 1u + 60u);  // x.jww, y.jws, z.TXT, b, f; the 60
        EXPECT_EQ(r->summary.withHits, 4u + 45u);
        EXPECT_EQ(r->summary.unreadable, 0u);
        EXPECT_EQ(r->summary.ExitStatus(), 0);
        EXPECT_EQ(r->summary.Line(), "files: searched 65, with hits 49, unreadable 0\n");
    }
}

TEST_F(FolderSearch, NamedPaths) {
    tree_.Write("a/notes.txt", "notes about KEY");
    tree_.Write("a/b/d.txt", "hq KEY");
    // A file named on its own is searched whatever its first bytes; a folder given inside another
    // given adds nothing twice; a missing path is a warning and an error.
    const fs::path missing = root() / "no such file";
    const SearchRun r = Search({Under("a/b"), Under("a/notes.txt"), root(), missing}, 2);
    EXPECT_EQ(r.out, Path("a/b/d.txt") + "\t0\t1\n" + Path("a/notes.txt") + "\t3\t1\n");
    EXPECT_EQ(r.err,
              "warning: cannot read " + DisplayPath(missing) + ": No such file or directory\n");
    EXPECT_EQ(r.summary.searched, 2u);
    EXPECT_EQ(r.summary.unreadable, 1u);
    EXPECT_EQ(r.summary.ExitStatus(), 2);      // an error, though something matched (as grep)
    EXPECT_EQ(r.summary.ExitStatus(true), 0);  // unless errors are to be left out

    const SearchRun none = Search({missing}, 2);
    EXPECT_EQ(none.summary.ExitStatus(), 2);
    EXPECT_EQ(none.summary.Line(), "files: searched 0, with hits 0, unreadable 1\n");
    const SearchRun empty =
        Search({Under("a/b")}, 2, [](const TFoundFile& f, TFileKind k, auto& c) {
            TFileReport r = CountKey(f, k, c);
            r.hit = false;
            r.out.clear();
            return r;
        });
    EXPECT_EQ(empty.summary.ExitStatus(), 1);
}

// File 0 holds on until three later files have finished: the reports must still come out in
// order, and with a window of four no file beyond the window may start meanwhile.
TEST_F(FolderSearch, ReordersAndKeepsToTheWindow) {
    for (int i = 0; i < 20; ++i) tree_.Write("f" + std::to_string(100 + i) + ".txt", "hq KEY");
    const TWalkResult walk = WalkPaths({root()}, std::atomic<bool>{false});
    ASSERT_EQ(walk.files.size(), 20u);
    std::map<fs::path, int> index;
    for (std::size_t i = 0; i < walk.files.size(); ++i)
        index[walk.files[i].path] = static_cast<int>(i);

    std::mutex m;
    std::vector<int> started, finishedOrder;
    int highestStartedWhileHeld = -1;
    std::atomic<int> finishedCount{0};
    auto perFile = [&](const TFoundFile& f, TFileKind k, const std::atomic<bool>& c) {
        const int i = index.at(f.path);
        {
            std::lock_guard lock(m);
            started.push_back(i);
        }
        if (i == 0) {
            for (int wait = 0; wait < 1000 && finishedCount.load() < 3; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard lock(m);
            for (int s : started) highestStartedWhileHeld = std::max(highestStartedWhileHeld, s);
        }
        TFileReport r = CountKey(f, k, c);
        std::lock_guard lock(m);
        finishedOrder.push_back(i);
        ++finishedCount;
        return r;
    };
    std::string out;
    TPoolOptions options;
    options.jobs = 4;
    options.window = 4;
    const TSearchSummary s = RunFilePool(
        walk.files, perFile, [&](std::string_view o, std::string_view) { out += o; }, options);

    EXPECT_EQ(highestStartedWhileHeld, 3);
    ASSERT_EQ(finishedOrder.size(), 20u);
    EXPECT_NE(finishedOrder[0], 0);  // file 0 finished after others...
    std::string expected;
    for (const TFoundFile& f : walk.files) expected += DisplayPath(f.path) + "\t0\t1\n";
    EXPECT_EQ(out, expected);  // ...and was written first all the same
    EXPECT_EQ(s.withHits, 20u);
}

TEST_F(FolderSearch, CancelStopsTakingFiles) {
    for (int i = 0; i < 200; ++i) tree_.Write("f" + std::to_string(1000 + i) + ".txt", "hq KEY");
    std::atomic<bool> cancel{false};
    std::atomic<int> calls{0};
    auto perFile = [&](const TFoundFile& f, TFileKind k, const std::atomic<bool>& c) {
        if (++calls == 5) cancel = true;
        return CountKey(f, k, c);
    };
    const SearchRun r = Search({root()}, 4, perFile, &cancel, 8);
    EXPECT_TRUE(r.summary.cancelled);
    EXPECT_EQ(r.summary.ExitStatus(), 130);
    EXPECT_LE(calls.load(), 5 + 8);
    // What was written is the start of the whole output, in order.
    const SearchRun all = Search({root()}, 1);
    EXPECT_EQ(all.out.compare(0, r.out.size(), r.out), 0);
    EXPECT_LT(r.out.size(), all.out.size());

    // Cancelled before the walk: nothing is read.
    calls = 0;
    const SearchRun before = Search({root()}, 4, perFile, &cancel);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(before.summary.cancelled);
    EXPECT_EQ(before.out, "");
}

TEST_F(FolderSearch, FailingFileFunctionIsAWarning) {
    tree_.Write("a.txt", "hq KEY");
    tree_.Write("b.txt", "hq KEY");
    auto perFile = [&](const TFoundFile& f, TFileKind k, const std::atomic<bool>& c) {
        if (f.path.filename() == "a.txt") throw std::runtime_error("too big");
        return CountKey(f, k, c);
    };
    const SearchRun r = Search({root()}, 2, perFile);
    EXPECT_EQ(r.out, Path("b.txt") + "\t0\t1\n");
    EXPECT_EQ(r.err, "warning: cannot search " + Path("a.txt") + ": too big\n");
    EXPECT_EQ(r.summary.Line(), "files: searched 1, with hits 1, unreadable 1\n");
}

// A link back to a folder above: not followed natively; under Wine, which shows a POSIX link as
// the folder it points to (as Windows does a junction), the walk sees it is one of the folders
// above. Either way the walk ends with the file found once.
TEST_F(FolderSearch, LoopThroughALinkEnds) {
    tree_.Write("a/f.txt", "hq KEY");
    std::error_code ec;
    fs::create_directory_symlink(root(), Under("a/up"), ec);
    if (ec) GTEST_SKIP() << "no directory links here: " << ec.message();
    const TWalkResult walk = WalkPaths({root()}, std::atomic<bool>{false});
    ASSERT_EQ(walk.files.size(), 1u) << walk.warnings;
    EXPECT_EQ(walk.files[0].path, Under("a/f.txt"));
    EXPECT_FALSE(walk.error);
}

TEST(SearchSummary, ExitStatus) {
    struct Case {
        std::size_t withHits;
        bool error, cancelled;
        int status, ignoringErrors;  // ExitStatus(), ExitStatus(true) (-s)
    } cases[] = {
        {1, false, false, 0, 0}, {0, false, false, 1, 1},    {0, true, false, 2, 1},
        {3, true, false, 2, 0},  {1, false, true, 130, 130}, {0, true, true, 130, 130},
    };
    for (const Case& c : cases) {
        TSearchSummary s;
        s.withHits = c.withHits;
        s.error = c.error;
        s.cancelled = c.cancelled;
        EXPECT_EQ(s.ExitStatus(), c.status) << c.withHits << c.error << c.cancelled;
        EXPECT_EQ(s.ExitStatus(true), c.ignoringErrors) << c.withHits << c.error << c.cancelled;
    }
}

TEST(ProgressLine, FilesAndRate) {
    const std::string line = ProgressLine({3, 10, 5'000'000, 2.0});
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "\rfiles: 3 / 10, 2.5 MB/s");
    EXPECT_EQ(line.size(), ClearProgressLine().size() - 1);
    EXPECT_EQ(ProgressLine({0, 0, 0, 0}).substr(0, 22), "\rfiles: 0 / 0, 0.0 MB/");
}

}  // namespace
