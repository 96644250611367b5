// kevra-find against what only POSIX makes easy to set up: a pipe and a device named as files,
// file names that are no UTF-8 or hold line breaks, an output that cannot be written, folders
// deeper than a path may be long, and a process that may not make threads. Runs that could hang
// or take all memory before these were handled run in a child process with a time limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../unit/tools/drawing_folder.h"
#include "../unit/tools/find_run.h"
#include "../unit/tools/folder_tree.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;
using testing::ExchangeFileOf;
using tools::DisplayPath;

struct ChildRun {
    bool ended = false;  // false: still running at the time limit (then killed)
    int code = -1;       // its exit status when it ended by exiting
    std::string err;     // what it wrote to standard error
};

// Runs body in a child process with standard error captured (and standard output sent to `out`,
// a path, when given); body's result is the child's exit status. Killed after `seconds`.
ChildRun InChild(const std::function<int()>& body, int seconds, const char* out = "/dev/null") {
    int errPipe[2];
    if (pipe(errPipe) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(errPipe[0]);
        dup2(errPipe[1], 2);
        const int o = open(out, O_WRONLY);
        if (o >= 0) dup2(o, 1);
        std::_Exit(body());
    }
    close(errPipe[1]);
    fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    ChildRun r;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    char buf[4096];
    for (;;) {
        for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) r.err.append(buf, n);
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) r.err.append(buf, n);
    close(errPipe[0]);
    if (r.ended && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    return r;
}

std::u16string Arg(const fs::path& p) {
    return platform::FromFsPath(p);
}

using testing::Find;
using testing::FindRun;

// A pipe and a link to /dev/zero named as drawings: refused unopened with the reason, in each
// mode, while the good file beside them is searched. Before, the pipe waited for a writer for ever
// and /dev/zero was read without end.
TEST(KevraFindPosix, PipesAndDevicesAreRefused) {
    TFolderTree tree("find_devices");
    const fs::path root = tree.root();
    tree.Write("good.txt", ExchangeFileOf({"洋室"}));
    ASSERT_EQ(mkfifo((root / "x.jww").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", root / "z.jww");
    for (const char* name : {"x.jww", "z.jww"}) {
        SCOPED_TRACE(name);
        const fs::path bad = root / name;
        const std::string warning =
            "warning: cannot read " + DisplayPath(bad) + ": not a regular file\n";
        const ChildRun many = InChild(
            [&] {
                const FindRun r = Find({Arg(bad), Arg(root / "good.txt"), u"洋室"});
                const bool ok =
                    r.err == warning &&
                    r.out == DisplayPath(root / "good.txt") +
                                 "\t1\t0\nfiles: searched 1, with hits 1, unreadable 1\n";
                return ok ? r.code : 100;
            },
            20);
        EXPECT_TRUE(many.ended);
        EXPECT_EQ(many.code, 2);
        for (const std::vector<std::u16string>& args :
             {std::vector<std::u16string>{Arg(bad), u"洋室"}, {u"--info", Arg(bad)}}) {
            const ChildRun one = InChild(
                [&] {
                    const FindRun r = Find(args);
                    const bool ok = r.err == "error: cannot read " + DisplayPath(bad) +
                                                 ": not a regular file\n";
                    return ok ? r.code : 100;
                },
                20);
            EXPECT_TRUE(one.ended);
            EXPECT_EQ(one.code, 1);
        }
    }
}

// File names in CP932 bytes (as an archive leaves them) and in Latin-1 are read in every mode,
// and shown with their bytes escaped; names with a line break or a tab stay on their line.
TEST(KevraFindPosix, EveryFileName) {
    TFolderTree tree("find_names");
    const fs::path root = tree.root();
    struct Case {
        std::string name;   // bytes
        std::string shown;  // as the lines show it
    } cases[] = {
        {"\x95\xBD\x96\xCA.txt", "\\x95\\xBD\\x96\\xCA.txt"},  // 平面 in CP932
        {"caf\xE9.txt", "caf\\xE9.txt"},                       // Latin-1
        {"a\nb\tc\\d.txt", "a\\nb\\tc\\\\d.txt"},
        {"\x1B[31mred.txt", "\\x1B[31mred.txt"},
    };
    std::string expected;
    for (const Case& c : cases) {
        std::ofstream(root / c.name, std::ios::binary) << ExchangeFileOf({"洋室"});
    }
    std::sort(std::begin(cases), std::end(cases),
              [](const Case& a, const Case& b) { return a.name < b.name; });
    const std::string prefix = DisplayPath(root) + "/";
    for (const Case& c : cases) expected += prefix + c.shown + "\t1\t0\n";
    const FindRun folder = Find({Arg(root), u"洋室"});
    EXPECT_EQ(folder.out, expected + "files: searched 4, with hits 4, unreadable 0\n");
    EXPECT_EQ(folder.err, "");
    EXPECT_EQ(folder.code, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const fs::path p = root / c.name;
        EXPECT_EQ(DisplayPath(p), prefix + c.shown);
        const FindRun one = Find({Arg(p), u"洋室"});
        EXPECT_EQ(one.code, 0) << one.err;
        EXPECT_EQ(one.out, "Report:\n該当文字要素数　　：1\n該当寸法図形要素数：0\n");
        const FindRun info = Find({u"--info", Arg(p)});
        EXPECT_EQ(info.code, 0) << info.err;
        const FindRun two = Find({Arg(p), Arg(p), u"洋室"});
        EXPECT_EQ(two.out,
                  prefix + c.shown + "\t1\t0\nfiles: searched 1, with hits 1, unreadable 0\n");
        // A missing file so named is named in its warning as the lines name it.
        const FindRun gone = Find({Arg(root / ("no-" + c.name)), Arg(p), u"洋室"});
        EXPECT_EQ(gone.err, "warning: cannot read " + prefix + "no-" + c.shown +
                                ": No such file or directory\n");
    }
}

// Output to a full disk: "write error" and status 2, as grep, in every mode that writes.
TEST(KevraFindPosix, WriteErrorIsAnError) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TFolderTree tree("find_full");
    tree.Write("a.txt", ExchangeFileOf({"洋室"}));
    tree.Write("b.txt", ExchangeFileOf({"洋室"}));
    const std::u16string a = Arg(tree.root() / "a.txt"), b = Arg(tree.root() / "b.txt");
    for (const std::vector<std::u16string>& args :
         {std::vector<std::u16string>{a, b, u"洋室"}, {a, u"洋室"}, {u"--info", a}, {u"--help"}}) {
        const ChildRun r =
            InChild([&] { return tools::RunKevraFindOnConsole(args); }, 20, "/dev/full");
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "kevra-find: write error: No space left on device\n");
    }
    // The same with somewhere to write: no error.
    const ChildRun fine = InChild(
        [&] {
            return tools::RunKevraFindOnConsole({a, b, u"洋室"});
        },
        20);
    EXPECT_EQ(fine.code, 0);
    EXPECT_EQ(fine.err, "");
}

// -s: no warnings, and files that cannot be read leave the status be.
TEST(KevraFindPosix, NoMessages) {
    TFolderTree tree("find_quiet");
    tree.Write("hit.txt", ExchangeFileOf({"洋室"}));
    tree.Write("miss.txt", ExchangeFileOf({"居間"}));
    const std::u16string hit = Arg(tree.root() / "hit.txt"), miss = Arg(tree.root() / "miss.txt"),
                         gone = Arg(tree.root() / "gone.txt");
    struct Case {
        std::vector<std::u16string> args;
        int code;
        bool warned;
    } cases[] = {
        {{gone, hit, u"洋室"}, 2, true},
        {{u"-s", gone, hit, u"洋室"}, 0, false},
        {{u"--no-messages", gone, miss, u"洋室"}, 1, false},
        {{gone, miss, u"洋室"}, 2, true},
        {{u"-s", gone, u"洋室"}, 1, false},  // one file: the search command's status
    };
    for (const Case& c : cases) {
        const FindRun r = Find(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(!r.err.empty(), c.warned) << r.err;
    }
}

// Folders nested past the longest path the system takes: the files above are found, the folder
// that cannot be named is a warning with the system's reason, and the walk ends as an error.
TEST(KevraFindPosix, FoldersDeeperThanAPathMayBeLong) {
    TFolderTree tree("find_deep");
    tree.Write("top.txt", "hq");
    const std::string name(200, 'd');
    int dir = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    constexpr int kDepth = 30;  // 30 * 201 bytes: beyond PATH_MAX (4096)
    for (int i = 0; i < kDepth; ++i) {
        ASSERT_EQ(mkdirat(dir, name.c_str(), 0755), 0);
        const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(dir);
        ASSERT_GE(next, 0);
        dir = next;
    }
    const int f = openat(dir, "deep.txt", O_WRONLY | O_CREAT, 0644);
    close(f);
    close(dir);

    const TWalkResult walk = WalkPaths({tree.root()}, std::atomic<bool>{false});
    ASSERT_EQ(walk.files.size(), 1u);
    EXPECT_EQ(walk.files[0].path, tree.root() / "top.txt");
    EXPECT_TRUE(walk.error);
    EXPECT_EQ(walk.warnings.rfind("warning: cannot read folder ", 0), 0u) << walk.warnings;
    EXPECT_NE(walk.warnings.find(": File name too long\n"), std::string::npos) << walk.warnings;
    EXPECT_EQ(std::count(walk.warnings.begin(), walk.warnings.end(), '\n'), 1);

    // TFolderTree cannot remove what it cannot name either: removed from the inside out.
    std::string cmd = "rm -rf '" + tree.root().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TFileReport Found(const TFoundFile& file, TFileKind, const std::atomic<bool>&) {
    TFileReport r;
    r.outcome = TFileReport::Outcome::Searched;
    r.hit = true;
    r.out = DisplayPath(file.path.filename()) + "\n";
    return r;
}

// Cancelled while a worker waits in a read that does not end (here a pipe nobody writes to; in
// life a server gone away): with a bound on the wait, the pool returns without the worker, which
// finishes later on its own with everything it uses still there.
TEST(KevraFindPosix, CancelLeavesAWorkerStuckInTheSystem) {
    TFolderTree tree("find_stuck");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) tree.Write(name, "hq");
    const TWalkResult walk = WalkPaths({tree.root()}, std::atomic<bool>{false});
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Shared {
        int fd = -1;
        std::atomic<int> entered{0}, left{0};
    };
    const auto shared = std::make_shared<Shared>();
    shared->fd = fds[0];
    static std::atomic<bool> cancel{false};  // lives as long as a worker left behind
    TPoolOptions options;
    options.jobs = 2;
    options.cancel = &cancel;
    options.cancelWait = std::chrono::milliseconds(100);
    auto perFile = [shared](const TFoundFile& f, TFileKind k, const std::atomic<bool>& c) {
        ++shared->entered;
        char byte;
        (void)!read(shared->fd, &byte, 1);
        TFileReport r = Found(f, k, c);
        ++shared->left;
        return r;
    };
    std::thread canceller([&] {
        while (shared->entered == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancel = true;
    });
    std::string out;
    const TSearchSummary s = RunFilePool(
        walk.files, perFile, [&](std::string_view o, std::string_view) { out += o; }, options);
    canceller.join();
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.ExitStatus(), 130);
    EXPECT_EQ(out, "");
    EXPECT_EQ(shared->left, 0);  // returned while the worker still waited
    // Let it go, and see it end.
    ASSERT_EQ(write(fds[1], "xxxxxxxx", 8), 8);
    for (int i = 0; i < 5000 && shared->left < shared->entered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(shared->left, shared->entered);
    close(fds[1]);
    if (shared->left == shared->entered) close(fds[0]);
}

// The virtual memory in use now, bytes.
std::uint64_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// A process that may map too little memory for a thread's stack gets fewer threads, or none: the
// files are searched all the same, in order, never an abort.
TEST(KevraFindPosix, ThreadsThatCannotBeMadeAreDoneWithout) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers map memory beyond any limit a test could set";
#endif
    TFolderTree tree("find_threads");
    std::string expected;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "f" + std::to_string(100 + i) + ".txt";
        tree.Write(name, "hq");
        expected += name + "\n";
    }
    const TWalkResult walk = WalkPaths({tree.root()}, std::atomic<bool>{false});
    // Room for no thread's stack (8 MB), then for about one.
    for (std::uint64_t room : {std::uint64_t{2} << 20, std::uint64_t{12} << 20}) {
        SCOPED_TRACE(room);
        const ChildRun r = InChild(
            [&] {
                std::string out;
                TPoolOptions options;
                options.jobs = 8;
                // Asked in the child, whose memory is the parent's as it was at the fork.
                const rlimit limit{MappedBytes() + room, RLIM_INFINITY};
                if (setrlimit(RLIMIT_AS, &limit) != 0) return 101;
                const TSearchSummary s = RunFilePool(
                    walk.files, Found, [&](std::string_view o, std::string_view) { out += o; },
                    options);
                return out == expected && s.withHits == 30 ? 0 : 100;
            },
            60);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

}  // namespace
}  // namespace kevra
