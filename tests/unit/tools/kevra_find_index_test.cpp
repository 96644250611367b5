// kevra-find --index and --db: the index answers as the search of the same files does (lines,
// warnings, exit statuses), follows files changed, added and removed, takes keywords that FTS5
// would read as its own syntax and the two-character keywords its trigrams cannot, and refuses an
// index file it cannot use without touching it.
#include <gtest/gtest.h>

#ifndef KEVRA_NO_TEXT_INDEX
#include <sqlite3.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../model/jww_test_util.h"
#include "app/text_index.h"
#include "drawing_folder.h"
#include "find_run.h"
#include "folder_tree.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

#ifndef KEVRA_NO_TEXT_INDEX

namespace fs = std::filesystem;
using testing::ExchangeFileOf;
using testing::Find;
using testing::FindRun;
using testing::JwwFileOf;

std::u16string Arg(const fs::path& p) {
    return platform::FromUtf8(tools::DisplayPath(p));
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Options of a search, and keywords for it, that the index must answer as the folder search does.
const std::vector<std::vector<std::u16string>> kFlagSets = {
    {}, {u"--hits"}, {u"--json", u"--hits"}, {u"--exact"}, {u"-s"}, {u"--wildcard", u"--hits"}};
const std::vector<std::u16string> kKeywords = {
    u"洋室", u"洋", u"室 (", u"洋　室 (2)", u"12000", u"居間", u"ようしつ", u"ＹＯＵ", u"none here",
    // FTS5 would read these as its own syntax if the phrase were not quoted.
    u"\"q\"", u"a OR b", u"NEAR(x y)", u"*", u"-x", u"col:val", u"",
    // Wildcards (as plain keywords without --wildcard).
    u"洋*", u"?室", u"#", u"[洋和]室"};

class KevraFindIndex : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TextIndexBuiltIn()) GTEST_SKIP() << "built without the text index";
    }
    TFolderTree tree_{"kevra_find_index"};
    TFolderTree dbs_{"kevra_find_index_db"};
    fs::path db_ = dbs_.root() / "texts.db";
    std::u16string Db() const { return Arg(db_); }

    // Every keyword with every set of options, from the index and from the files.
    void ExpectSameAnswers(const std::vector<std::u16string>& paths,
                           const std::vector<std::u16string>& keywords) {
        for (const auto& flags : kFlagSets) {
            for (const std::u16string& k : keywords) {
                std::vector<std::u16string> direct = flags, indexed = {u"--db", Db()};
                indexed.insert(indexed.end(), flags.begin(), flags.end());
                direct.insert(direct.end(), paths.begin(), paths.end());
                direct.push_back(k);
                indexed.push_back(k);
                const FindRun want = Find(direct), got = Find(indexed);
                const std::string what = platform::ToUtf8(k) + " " + std::to_string(flags.size());
                EXPECT_EQ(got.out, want.out) << what;
                EXPECT_EQ(got.err, want.err) << what;
                EXPECT_EQ(got.code, want.code) << what;
            }
        }
    }
};

TEST_F(KevraFindIndex, AnswersAsTheFolderSearch) {
    testing::WriteMixedFolder(tree_);
    tree_.Write("q/quotes.txt", ExchangeFileOf({"say \"q\" now", "a OR b", "NEAR(x y)", "*", "-x",
                                                "col:val", "ＹＯＵ ｙｏｕ", "12000"}));
    tree_.Write("q/many.jww", JwwFileOf({u"洋室", u"和室", u"洋室A", u"室 (", u"洋 室"}));
    const std::vector<std::u16string> paths = {Arg(tree_.root())};
    const FindRun made = Find({u"--index", Db(), Arg(tree_.root())});
    EXPECT_EQ(made.code, 2) << made.err;  // files that could not be read, as the search says
    EXPECT_EQ(made.out, "index: files 10, read 10, removed 0\n");
    EXPECT_NE(
        made.err.find("warning: cannot read " + tools::DisplayPath(tree_.root() / "a" / "cut.jww")),
        std::string::npos)
        << made.err;
    ExpectSameAnswers(paths, kKeywords);

    // A second run reads nothing: one stat per file tells them unchanged.
    const FindRun again = Find({u"--index", Db(), Arg(tree_.root())});
    EXPECT_EQ(again.out, "index: files 10, read 2, removed 0\n");  // the two unreadable ones
    ExpectSameAnswers(paths, {u"洋室", u"12000"});

    // Several paths, a file given on its own (read as an exchange file whatever its head).
    const std::vector<std::u16string> some = {Arg(tree_.root() / "q"),
                                              Arg(tree_.root() / "notes.txt")};
    std::vector<std::u16string> index = {u"--index", Db()};
    index.insert(index.end(), some.begin(), some.end());
    EXPECT_EQ(Find(index).out, "index: files 3, read 1, removed 7\n");
    ExpectSameAnswers(some, {u"洋室", u"メモ", u"12000"});
}

TEST_F(KevraFindIndex, TwoCharacterKeywordsBesideTheTrigrams) {
    // SQLite's trigram tables find nothing for one or two non-ASCII characters by LIKE or GLOB;
    // such keywords are matched by the search's own rule, three or more go through the trigrams.
    tree_.Write("toilet.txt", ExchangeFileOf({"便所", "男子便所", "便", "所便所便", "洋室"}));
    tree_.Write("plan.jww", JwwFileOf({u"女子便所", u"便 所", u"ベンジョ"}));
    ASSERT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).code, 0);
    const FindRun two = Find({u"--db", Db(), u"--hits", u"便所"});
    EXPECT_EQ(two.code, 0);
    EXPECT_NE(two.out.find("toilet.txt\t3\t0\n"), std::string::npos) << two.out;
    EXPECT_NE(two.out.find("plan.jww\t2\t0\n"), std::string::npos) << two.out;
    ExpectSameAnswers({Arg(tree_.root())},
                      {u"便所", u"便", u"所", u"子便所", u"男子便所", u"便所便", u"ａ", u"便*"});

    // The limit itself, so that the day SQLite lifts it is seen here.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE VIRTUAL TABLE t USING fts5(x, tokenize='trigram');"
                 "INSERT INTO t VALUES ('男子便所');",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE x LIKE '%便所%'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int likeRows = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (sqlite3_libversion_number() < 3043000) {
        EXPECT_EQ(likeRows, 0);
    }
}

TEST_F(KevraFindIndex, FollowsChangedAddedAndRemovedFiles) {
    tree_.Write("a.txt", ExchangeFileOf({"洋室"}));
    tree_.Write("b.jww", JwwFileOf({u"和室"}));
    tree_.Write("sub/c.txt", ExchangeFileOf({"洋室", "洋室"}));
    ASSERT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).code, 0);
    EXPECT_EQ(Find({u"--db", Db(), u"和室"}).code, 0);

    tree_.Write("b.jww", JwwFileOf({u"洋室 にした", u"納戸"}));  // changed: size and time
    tree_.Write("d.txt", ExchangeFileOf({"洋室"}));              // new
    fs::remove_all(tree_.root() / "sub");                        // gone
    // Before the refresh the index answers as the files were.
    EXPECT_EQ(Find({u"--db", Db(), u"納戸"}).code, 1);
    const FindRun refreshed = Find({u"--db", Db(), u"--refresh", u"洋室"});
    const FindRun direct = Find({Arg(tree_.root()), u"洋室"});
    EXPECT_EQ(refreshed.out, direct.out);
    EXPECT_EQ(refreshed.err, direct.err);
    EXPECT_EQ(refreshed.code, 0);
    EXPECT_EQ(Find({u"--db", Db(), u"和室"}).code, 1);
    EXPECT_EQ(Find({u"--db", Db(), u"納戸"}).code, 0);
    EXPECT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).out,
              "index: files 3, read 0, removed 0\n");

    // A file given back the same size and time as before but other texts is not seen (that is
    // the price of one stat per file); one of another time is.
    const auto when = fs::last_write_time(tree_.root() / "a.txt");
    tree_.Write("a.txt", ExchangeFileOf({"和室"}));
    fs::last_write_time(tree_.root() / "a.txt", when + std::chrono::seconds(2));
    EXPECT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).out,
              "index: files 3, read 1, removed 0\n");
    const FindRun after = Find({u"--db", Db(), u"和室"});
    EXPECT_EQ(after.out, Find({Arg(tree_.root()), u"和室"}).out);
}

// Ctrl+C during --index: exit status 130, and what was committed answers; the next run goes on.
TEST_F(KevraFindIndex, InterruptedKeepsWhatWasRead) {
    for (int i = 0; i < 400; ++i)
        tree_.Write("f" + std::to_string(i) + ".txt",
                    ExchangeFileOf({i % 3 ? "和室" : "洋室", "室" + std::to_string(i)}));
    for (const int after : {0, 1, 20}) {
        std::atomic<bool> stop{false};
        std::string out, err;
        tools::TFindIo io;
        io.write = [&](std::string_view o, std::string_view e) {
            out += o;
            err += e;
        };
        io.interrupt = [&]() -> const std::atomic<bool>* { return &stop; };
        if (after == 0) stop = true;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            stop = true;
        });
        const int code = tools::RunKevraFind({u"--index", Db(), u"--jobs", u"2", Arg(tree_.root())},
                                             out, err, io);
        stopper.join();
        if (code == 130) {
            EXPECT_EQ(err, "interrupted: the files read before it are in the index\n");
        } else {
            EXPECT_EQ(code, 0) << err;  // finished before the stop
        }
        const FindRun answer = Find({u"--db", Db(), u"洋室"});
        EXPECT_NE(answer.code, 2) << answer.err;
    }
    const FindRun refreshed = Find({u"--db", Db(), u"--refresh", u"--hits", u"洋室"});
    EXPECT_EQ(refreshed.out, Find({u"--hits", Arg(tree_.root()), u"洋室"}).out);
    EXPECT_EQ(refreshed.code, 0);
}

TEST_F(KevraFindIndex, AnIndexItCannotUseIsLeftAsItIs) {
    tree_.Write("a.txt", ExchangeFileOf({"洋室"}));
    ASSERT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).code, 0);
    const std::string good = Bytes(db_);
    ASSERT_GT(good.size(), 4096u);

    struct Case {
        const char* name;
        std::string bytes;  // the file's content; empty: as the case's setup leaves it
        const char* says;
    };
    const std::vector<Case> cases = {
        {"not SQLite", "hq\r\nthis is an exchange file, not an index\r\n", "not an index"},
        {"cut short", good.substr(0, good.size() / 2 + 100), "cut short"},
        {"cut in the header", good.substr(0, 60), "cut short"},
        {"other database", "", "not an index"},
        {"newer schema", "", "newer version"},
    };
    for (const Case& c : cases) {
        const fs::path path = dbs_.root() / (std::string(c.name) + ".db");
        if (!c.bytes.empty()) {
            std::ofstream(path, std::ios::binary) << c.bytes;
        } else {
            sqlite3* db = nullptr;
            fs::copy_file(db_, path, fs::copy_options::overwrite_existing);
            ASSERT_EQ(sqlite3_open(platform::ToUtf8(platform::FromFsPath(path)).c_str(), &db),
                      SQLITE_OK);
            const char* sql = std::string(c.name) == "newer schema"
                                  ? "UPDATE kevra_index SET version = 99"
                                  : "DROP TABLE kevra_index";
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const std::string before = Bytes(path);
        for (const std::vector<std::u16string>& args :
             {std::vector<std::u16string>{u"--db", Arg(path), u"洋室"},
              {u"--db", Arg(path), u"--refresh", u"洋室"},
              {u"--index", Arg(path), Arg(tree_.root())}}) {
            const FindRun r = Find(args);
            EXPECT_EQ(r.code, 2) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_EQ(r.err.rfind("error: index " + tools::DisplayPath(path) + ": ", 0), 0u)
                << c.name << ": " << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << r.err;
            EXPECT_EQ(Bytes(path), before) << c.name;
        }
    }

    // No index: --db makes none.
    const fs::path missing = dbs_.root() / "missing.db";
    const FindRun none = Find({u"--db", Arg(missing), u"洋室"});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("no such index"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(missing));

    // Marked read-only: answers, but is not written (even by a user the system would let).
    const fs::path ro = dbs_.root() / "ro.db";
    fs::copy_file(db_, ro);
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string roBefore = Bytes(ro);
    const FindRun roIndex = Find({u"--index", Arg(ro), Arg(tree_.root())});
    EXPECT_EQ(roIndex.code, 2);
    EXPECT_NE(roIndex.err.find("read-only"), std::string::npos) << roIndex.err;
    EXPECT_EQ(Find({u"--db", Arg(ro), u"--refresh", u"洋室"}).code, 2);
    const FindRun roAnswer = Find({u"--db", Arg(ro), u"洋室"});
    EXPECT_EQ(roAnswer.code, 0) << roAnswer.err;
    EXPECT_EQ(roAnswer.out, Find({Arg(tree_.root()), u"洋室"}).out);
    EXPECT_EQ(Bytes(ro), roBefore);
    fs::permissions(ro, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(KevraFindIndex, LockedByAWriterStillAnswers) {
    tree_.Write("a.txt", ExchangeFileOf({"洋室"}));
    ASSERT_EQ(Find({u"--index", Db(), Arg(tree_.root())}).code, 0);
    const FindRun before = Find({u"--db", Db(), u"洋室"});
    ASSERT_EQ(before.code, 0);

    // Another writer in the middle of its transaction (as a refresh between two commits).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(platform::ToUtf8(platform::FromFsPath(db_)).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM texts;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const FindRun reader = Find({u"--db", Db(), u"洋室"});
    EXPECT_EQ(reader.out, before.out);  // the committed state
    EXPECT_EQ(reader.code, 0);
    const FindRun writer = Find({u"--index", Db(), Arg(tree_.root())});
    EXPECT_EQ(writer.code, 2);
    EXPECT_EQ(writer.err, "error: index " + tools::DisplayPath(db_) +
                              ": the index is in use by another process (locked)\n");
    const FindRun refresh = Find({u"--db", Db(), u"--refresh", u"洋室"});
    EXPECT_EQ(refresh.code, 2);
    EXPECT_EQ(refresh.out, "");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Find({u"--db", Db(), u"--refresh", u"洋室"}).out, before.out);
}

TEST_F(KevraFindIndex, SamplesAnswerAsTheFolderSearch) {
    if (!testing::HaveJwwSamples()) GTEST_SKIP() << "no samples at " << KEVRA_JWW_SAMPLES;
    const std::u16string samples = platform::FromUtf8(KEVRA_JWW_SAMPLES);
    ASSERT_EQ(Find({u"--index", Db(), samples}).code, 0);
    ExpectSameAnswers({samples},
                      {u"5M", u"ライン", u"printer", u"断面図", u"1", u"ライ", u"*ライン", u"DK"});
}

// The rows of the texts table are the records of --list, field for field, in the same order.
TEST_F(KevraFindIndex, TextsHoldTheListRecords) {
    testing::WriteMixedFolder(tree_);
    tree_.Write("q/odd.txt", ExchangeFileOf({"tab\there", "ｶﾅ ＡＢＣ", "\xF0\x9F\x98\x80 絵文字"}));
    if (testing::HaveJwwSamples()) {
        for (const char* name : {"Test1.jww", "blocks-two.jww"})
            fs::copy_file(platform::ToFsPath(testing::JwwSample(name)), tree_.root() / name);
    }
    ASSERT_NE(Find({u"--index", Db(), Arg(tree_.root())}).code, 1);
    const FindRun list = Find({u"--list", Arg(tree_.root())});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(platform::ToUtf8(platform::FromFsPath(db_)).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT f.path, t.kind, t.blocks, t.grp, t.layer, t.rx, t.ry,"
                                 " t.height, t.width, t.angle, t.face, t.st, t.norm FROM texts t"
                                 " JOIN files f ON f.id = t.file ORDER BY f.ord, t.id",
                                 -1, &s, nullptr),
              SQLITE_OK);
    auto text = [&](int c) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, c));
        return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
    };
    std::string rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The path as the platform spells it: bytes on POSIX, UTF-16 units on Windows.
        const std::string bytes = text(0);
        fs::path::string_type path(bytes.size() / sizeof(fs::path::value_type), 0);
        std::memcpy(path.data(), bytes.data(), path.size() * sizeof(fs::path::value_type));
        std::string blocks = text(2);
        for (std::size_t at = 0; (at = blocks.find('\0', at)) != std::string::npos;)
            blocks.replace(at, 1, at + 1 == blocks.size() ? "" : " > ");
        rows += tools::DisplayPath(fs::path(path)) + "\t" +
                (sqlite3_column_int(s, 1) == 0 ? "text" : "dimension") + "\t" +
                (blocks.empty() ? "main" : tools::EscapeForLine(platform::FromUtf8(blocks))) +
                "\t" + std::to_string(sqlite3_column_int(s, 3)) + "\t" +
                std::to_string(sqlite3_column_int(s, 4));
        for (int c = 5; c <= 9; ++c) rows += "\t" + tools::FormatReal(sqlite3_column_double(s, c));
        for (int c = 10; c <= 12; ++c)
            rows += "\t" + tools::EscapeForLine(platform::FromUtf8(text(c)));
        rows += "\n";
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    // --list's last field, the text as shown, is made from the stored one when wanted.
    std::string listed;
    for (std::size_t at = 0; at < list.out.size();) {
        const std::size_t end = list.out.find('\n', at);
        const std::string line = list.out.substr(at, end - at);
        listed += line.substr(0, line.rfind('\t')) + "\n";
        at = end + 1;
    }
    EXPECT_EQ(rows, listed);
    EXPECT_GT(std::count(rows.begin(), rows.end(), '\n'), 8);
}

TEST_F(KevraFindIndex, UsageErrors) {
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{u"--index", Db()},
          {u"--db", Db()},
          {u"--db", Db(), u"a", u"b"},
          {u"--refresh", Arg(tree_.root()), u"洋室"},
          {u"--index", Db(), u"--hits", Arg(tree_.root())},
          {u"--index", Db(), u"--db", Db(), u"x"}}) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(db_));
}

#else  // a build without SQLite: the tool says so

TEST(KevraFindIndexNotBuiltIn, SaysSo) {
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{u"--index", u"x.db", u"."}, {u"--db", u"x.db", u"洋室"}}) {
        const testing::FindRun r = testing::Find(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "error: this kevra-find has no text index (built without SQLite)\n");
    }
}

#endif

}  // namespace
}  // namespace kevra
