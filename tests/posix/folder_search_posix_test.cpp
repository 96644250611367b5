// The folder walk against what only POSIX makes easy to set up: symbolic-link loops, links to
// files and to nothing, a pipe, and a folder and a file that cannot be read (made unreadable to
// the test by their permissions; a test running as root takes another user's identity for it).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include "../unit/tools/folder_tree.h"
#include "kevra-find/folder_search.h"

using namespace kevra::tools;
namespace fs = std::filesystem;

namespace {

std::string Names(const TWalkResult& walk, const fs::path& root) {
    std::string names;
    for (const TFoundFile& f : walk.files) names += f.path.lexically_relative(root).string() + " ";
    return names;
}

TFileReport CountKey(const TFoundFile& file, TFileKind, const std::atomic<bool>&) {
    std::ifstream in(file.path, std::ios::binary);
    TFileReport r;
    r.outcome = TFileReport::Outcome::Searched;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    r.hit = bytes.find("KEY") != std::string::npos;
    if (r.hit) r.out = DisplayPath(file.path) + "\n";
    return r;
}

// Permission checks apply for the scope of the object: as root, the effective user becomes
// nobody (65534) and back again afterwards. ok() is false when that cannot be done.
class Unprivileged {
  public:
    Unprivileged() : was_(geteuid()) {
        if (was_ == 0) ok_ = seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (was_ == 0 && ok_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    bool ok() const { return ok_; }

  private:
    uid_t was_;
    bool ok_ = true;
};

TEST(FolderSearchPosix, LinksAndPipes) {
    TFolderTree tree("folder_links");
    const fs::path& root = tree.root();
    tree.Write("a/f.txt", "hq KEY");
    fs::create_directory_symlink("..", root / "a/up");        // a loop back to the root
    fs::create_directory_symlink(".", root / "a/self");       // and to itself
    fs::create_directory_symlink(root / "a", root / "b");     // a second way into a
    fs::create_symlink(root / "a/f.txt", root / "link.txt");  // a link to a file is a file
    fs::create_symlink(root / "nowhere", root / "dead");
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);

    const TWalkResult walk = WalkPaths({root}, std::atomic<bool>{false});
    EXPECT_EQ(Names(walk, root), "a/f.txt dead link.txt ");
    EXPECT_EQ(walk.warnings, "");
    EXPECT_FALSE(walk.error);

    // A link given by name is followed; the dangling one is a file that cannot be read.
    std::string out, err;
    TPoolOptions options;
    options.jobs = 3;
    const TSearchSummary s = SearchPaths(
        {root, root / "b"}, CountKey,
        [&](std::string_view o, std::string_view e) {
            out += o;
            err += e;
        },
        options);
    EXPECT_EQ(out, DisplayPath(root / "a/f.txt") + "\n" + DisplayPath(root / "b/f.txt") + "\n" +
                       DisplayPath(root / "link.txt") + "\n");
    EXPECT_EQ(err, "warning: cannot read " + DisplayPath(root / "dead") +
                       ": No such file or directory\n");
    EXPECT_EQ(s.Line(), "files: searched 3, with hits 3, unreadable 1\n");
    EXPECT_EQ(s.ExitStatus(), 2);
}

TEST(FolderSearchPosix, UnreadableFolderAndFile) {
    TFolderTree tree("folder_unreadable");
    const fs::path& root = tree.root();
    tree.Write("locked/inside.txt", "hq KEY");
    tree.Write("secret.txt", "hq KEY");
    tree.Write("z.txt", "hq nothing");
    ASSERT_EQ(chmod((root / "locked").c_str(), 0), 0);
    ASSERT_EQ(chmod((root / "secret.txt").c_str(), 0), 0);

    const Unprivileged as;
    if (!as.ok()) GTEST_SKIP() << "cannot drop root's privileges";
    std::string out, err;
    TPoolOptions options;
    options.jobs = 2;
    const TSearchSummary s = SearchPaths(
        {root}, CountKey,
        [&](std::string_view o, std::string_view e) {
            out += o;
            err += e;
        },
        options);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "warning: cannot read folder " + DisplayPath(root / "locked") +
                       ": Permission denied\nwarning: cannot read " +
                       DisplayPath(root / "secret.txt") + ": Permission denied\n");
    EXPECT_EQ(s.Line(), "files: searched 1, with hits 0, unreadable 1\n");
    EXPECT_TRUE(s.error);
    EXPECT_EQ(s.ExitStatus(), 2);  // an error, and nothing matched
}

}  // namespace
