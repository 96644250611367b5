// kevra-find --replace --apply killed at random moments (SIGKILL: no handler, no unwinding): every
// drawing must be either its original bytes or the fully replaced ones, never cut or mixed; the
// next run must finish, and clear a killed run's temporary once it is taken for a leftover.
// KEVRA_KILL_FILES and KEVRA_KILL_ROUNDS make the loop longer (scripts/fuzz replace-kill).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../unit/tools/drawing_folder.h"
#include "../unit/tools/folder_tree.h"
#include "app/replace_files.h"
#include "model/jww_replace.h"
#include "model/replace_names.h"
#include "platform/names.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int EnvOr(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : otherwise;
}

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts kevra-find with the arguments, its outputs to /dev/null.
pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KEVRA_FIND_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(KEVRA_FIND_EXE, argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(KevraFindReplaceKill, EveryFileIsOriginalOrReplacedWhereverTheRunDies) {
    const int files = EnvOr("KEVRA_KILL_FILES", 40);
    const int rounds = EnvOr("KEVRA_KILL_ROUNDS", 12);
    TFolderTree tree("replace_kill");
    const fs::path folder = tree.root() / "drawings";
    const fs::path backups = tree.root() / "backups";
    // Drawings of a few texts each, most with the keyword, some in a folder below.
    std::vector<std::string> names, originals, replaced;
    TReplaceOptions options;
    options.rules.push_back({u"洋室", u"客室"});
    for (int i = 0; i < files; ++i) {
        names.push_back((i % 5 == 0 ? "sub/" : "") + std::to_string(i) + ".jww");
        std::vector<std::u16string> texts = {u"居間",
                                             u"和室 " + platform::FromUtf8(std::to_string(i))};
        for (int k = 0; k < i % 4; ++k)
            texts.push_back(u"洋室 " + platform::FromUtf8(std::to_string(k)));
        originals.push_back(testing::JwwFileOf(texts));
        const TReplacePlan plan = PlanJwwReplace(originals.back(), options);
        ASSERT_FALSE(plan.refused) << plan.reason;
        replaced.push_back(plan.bytes.empty() ? originals.back() : plan.bytes);
    }
    const auto writeAll = [&] {
        for (int i = 0; i < files; ++i) tree.Write("drawings/" + names[i], originals[i]);
    };
    // Each file's bytes must be one of its two; true when all are replaced.
    const auto check = [&](const std::string& when) {
        bool all = true;
        for (int i = 0; i < files; ++i) {
            const std::string now = Bytes(folder / names[i]);
            const std::string h = Sha256Hex(now);
            EXPECT_TRUE(h == Sha256Hex(originals[i]) || h == Sha256Hex(replaced[i]))
                << when << ": " << names[i] << " is neither its original nor its replacement ("
                << now.size() << " bytes)";
            all = all && now == replaced[i];
        }
        return all;
    };
    const std::vector<std::string> args = {
        "--replace", "客室", "--apply",       "--backup-dir", backups.string(),
        "--jobs",    "2",    folder.string(), "洋室"};

    // A whole run first, for how long one takes.
    writeAll();
    const auto t0 = Clock::now();
    ASSERT_EQ(Wait(Start(args)), 0);
    const auto whole = Clock::now() - t0;
    EXPECT_TRUE(check("after a whole run"));

    std::mt19937 random(std::random_device{}());
    const unsigned seed = random();
    random.seed(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < rounds; ++round) {
        writeAll();  // the originals again; what the last kill left beside them stays
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                           std::uniform_real_distribution<double>(0.0, 1.1)(random);
        const pid_t pid = Start(args);
        std::this_thread::sleep_for(delay);
        kill(pid, SIGKILL);
        Wait(pid);
        check("killed after " + std::to_string(delay.count()) + " us");
        // The next run cleans up and finishes what is left.
        if (round % 4 == 3) {
            const int code = Wait(Start(args));
            EXPECT_TRUE(code == 0 || code == 1) << code;
            EXPECT_TRUE(check("the run after a kill"));
        }
    }
    // What the kills left beside the drawings is only temporaries, which no walk reads. One as a
    // run killed long ago leaves it (its process gone, its name an hour old) is cleared by the
    // next run in that folder, which then finishes.
    std::size_t left = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::u16string name = platform::FromFsPath(e.path().filename());
        if (e.is_regular_file() && !name.ends_with(u".jww")) {
            EXPECT_TRUE(IsReplaceTempName(name)) << e.path() << " left behind";
            ++left;
        }
    }
    RecordProperty("temporaries_left_by_kills", static_cast<int>(left));
    const pid_t gone = Start({"--help"});
    Wait(gone);
    TReplaceTempName old;
    old.original = u"0.jww";
    old.pid = static_cast<std::uint32_t>(gone);
    old.seconds = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count() -
                  3600;
    const fs::path stale = folder / platform::ToFsPath(MakeReplaceTempName(old));
    std::ofstream(stale, std::ios::binary) << originals[0].substr(0, 100);
    writeAll();
    ASSERT_EQ(Wait(Start(args)), 0);
    EXPECT_TRUE(check("the last run"));
    EXPECT_FALSE(fs::exists(stale)) << stale << " left behind";
}

}  // namespace
}  // namespace kevra
