// kevra-find --index killed at random moments: the index still opens, SQLite finds it whole, and a
// refresh then answers as an index built afresh. A few kills here; scripts/fuzz runs many
// (KEVRA_INDEX_KILLS).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../unit/tools/drawing_folder.h"
#include "../unit/tools/find_run.h"
#include "../unit/tools/folder_tree.h"
#include "app/text_index.h"
#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using testing::Find;
using testing::FindRun;

std::u16string Arg(const fs::path& p) {
    return platform::FromUtf8(tools::DisplayPath(p));
}

// Runs kevra-find --index DB ROOT as a child process; its id.
pid_t StartIndex(const fs::path& db, const fs::path& root) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string d = db.string(), r = root.string();
        freopen("/dev/null", "w", stdout);
        execl(KEVRA_FIND_EXE, KEVRA_FIND_EXE, "-s", "--index", d.c_str(), r.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

std::string IntegrityCheck(const fs::path& db) {
    sqlite3* h = nullptr;
    std::string result;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    } else {
        result = sqlite3_errmsg(h);
    }
    sqlite3_close(h);
    return result;
}

TEST(IndexKill, KilledAtRandomTheIndexStaysWhole) {
    if (!TextIndexBuiltIn()) GTEST_SKIP() << "built without the text index";
    TFolderTree tree("index_kill");
    TFolderTree dbs("index_kill_db");
    // Enough files that a build takes a while: a kill lands in the middle of a batch.
    auto writeFile = [&](int i, int version) {
        std::vector<std::string> texts;
        for (int t = 0; t < 40; ++t)
            texts.push_back("室" + std::to_string(i) + "-" + std::to_string(t) + "v" +
                            std::to_string(version));
        texts.push_back(i % 7 == 0 ? "洋室" : "和室");
        tree.Write("d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".txt",
                   testing::ExchangeFileOf(texts));
    };
    constexpr int kFiles = 800;
    for (int i = 0; i < kFiles; ++i) writeFile(i, 0);

    // A whole build, timed, as the range of the moments to kill at.
    const fs::path fresh = dbs.root() / "fresh.db";
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(StartIndex(fresh, tree.root()), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto whole = std::chrono::steady_clock::now() - start;

    const char* rounds = std::getenv("KEVRA_INDEX_KILLS");
    const int kills = rounds ? std::atoi(rounds) : 4;
    std::mt19937 random(std::random_device{}());
    const fs::path db = dbs.root() / "killed.db";
    for (int k = 0; k < kills; ++k) {
        // Some files change between the runs, so that a refresh has rows to replace.
        for (int i = k; i < kFiles; i += 97) writeFile(i, k + 1);
        const pid_t pid = StartIndex(db, tree.root());
        std::uniform_int_distribution<long long> at(
            0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        if (!fs::exists(db)) continue;  // killed before it made the file
        EXPECT_EQ(IntegrityCheck(db), "ok") << "kill " << k;
        const FindRun opened = Find({u"--db", Arg(db), u"洋室"});
        EXPECT_NE(opened.code, 2) << "kill " << k << ": " << opened.err;
    }

    // Brought up to date, it answers as an index made afresh, and as the files.
    const FindRun refreshed = Find({u"--db", Arg(db), u"--refresh", u"--hits", u"洋室"});
    ASSERT_EQ(Find({u"--index", Arg(fresh), Arg(tree.root())}).code, 0);
    const FindRun rebuilt = Find({u"--db", Arg(fresh), u"--hits", u"洋室"});
    EXPECT_EQ(refreshed.out, rebuilt.out);
    EXPECT_EQ(refreshed.code, 0) << refreshed.err;
    EXPECT_EQ(refreshed.out, Find({u"--hits", Arg(tree.root()), u"洋室"}).out);
    EXPECT_EQ(Find({u"--db", Arg(db), u"v1"}).out, Find({Arg(tree.root()), u"v1"}).out);
}

}  // namespace
}  // namespace kevra
