// Replaced drawings on disk: SHA-256 against published and independently computed digests, the
// names of temporaries and run folders, where backups go, every outcome of a replacement on real
// files (with faults planted at the check and at the swap), the journal after a kill, undo, the
// clean-up of killed runs' temporaries and the folder walk leaving all of it out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replace_files.h"
#include "model/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "tools/folder_tree.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::u16string U(const fs::path& p) {
    return platform::FromFsPath(p);
}

// ---- SHA-256 ----

TEST(Sha256, PublishedVectors) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths at each padding boundary (55/56 bytes: the length still fits the last block or not)
// and each block boundary ±1; byte i is (7i + 3) mod 256. Digests computed with sha256sum.
TEST(Sha256, LengthsAroundTheBlockBoundaries) {
    const struct {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {1, "084fed08b978af4d7d196a7446a86b58009e636b611db16211b65a9aadff29c5"},
        {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {57, "35df609437dcfea3279283ab79fd554e2bf78f8f7ae2de532d8ee300b09e8f73"},
        {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {65, "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {111, "67d9492e628fd376e0b2efec8ca2b99b123e202cf620deb270728df979b2f73e"},
        {112, "96b928cff8528dbb99602c709a65b846cb6467acb8b722f0d758e4dc27bfc508"},
        {119, "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
        {120, "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
        {121, "1189a98a00c71bc1848ea8bdc9700b442bee0be7c3f45172303f1ab0b6f1617e"},
        {127, "a8d23e75d936f303d248888d9b165ee543f4cbafcad3c9dd2a79bd84faa11d07"},
        {128, "d2742f1f4ac6bb7ca2b239ee18402ba8b3f9f8e652d2a72973c2b9ba11c08cf6"},
        {129, "307f8fc2c1622b92762e818d39a185d4d667ad49a4b07ceae1f4afa008a93ec4"},
        {191, "52be17f8f5d0b166f3b1917d2b6bb862083001967fd0aa39d2da9947eeba437d"},
        {192, "ec6732214091fa8455ee2251fb756475b04ec62610fbceaa64218a11faf571cd"},
        {193, "c2e8235fc1c184c4f889cc8e481540dd11356b65b7c3bf4a0443f6be2851dcd5"},
    };
    for (const auto& c : cases) {
        std::string bytes(c.length, '\0');
        for (std::size_t i = 0; i < c.length; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 255);
        EXPECT_EQ(Sha256Hex(bytes), c.digest) << c.length;
        // The same bytes in pieces of every length that cuts a block unevenly.
        for (std::size_t piece : {1, 3, 63, 65}) {
            TSha256 hash;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                hash.Update(std::string_view(bytes).substr(at, piece));
            std::string hex;
            for (const std::uint8_t b : hash.Final()) {
                hex += "0123456789abcdef"[b >> 4];
                hex += "0123456789abcdef"[b & 15];
            }
            EXPECT_EQ(hex, c.digest) << c.length << " in pieces of " << piece;
        }
    }
}

// ---- Names ----

TEST(ReplaceNames, TemporaryFiles) {
    const TReplaceTempName parts{u"図面 1.jww", 4242, 1797311112, 3};
    const std::u16string name = MakeReplaceTempName(parts);
    EXPECT_EQ(name, u"図面 1.jww.kevra-4242-1797311112-3.tmp");
    const auto back = ParseReplaceTempName(name);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->original, parts.original);
    EXPECT_EQ(back->pid, parts.pid);
    EXPECT_EQ(back->seconds, parts.seconds);
    EXPECT_EQ(back->n, parts.n);
    EXPECT_TRUE(IsReplaceWorkName(name));
    for (const char16_t* other :
         {u"a.jww", u"a.jww.tmp", u"a.jww.kevra-1-2.tmp", u".kevra-1-2-3.tmp", u"a.kevra-x-2-3.tmp",
          u"a.kevra-1-2-3.TMP", u"a.kevra-1-2-0.tmp", u"a.kevra-1-2-3.tmp.jww",
          u"a.kevra--1-2-3.tmp", u"a.kevra-99999999999-2-3.tmp", u"a.jww.tmp1234",
          u"kevra-run.journal"}) {
        EXPECT_FALSE(IsReplaceWorkName(other)) << platform::ToUtf8(other);
    }
}

TEST(ReplaceNames, RunFoldersAndJwcadBackups) {
    for (const char16_t* name : {u"20261215-064512", u"20261215-064512-2", u"20261215-064512-17"})
        EXPECT_TRUE(IsReplaceRunFolderName(name)) << platform::ToUtf8(name);
    for (const char16_t* name :
         {u"20261215064512", u"2026121-064512", u"20261215-064512-", u"20261215-064512-02",
          u"20261215-064512x", u"x0261215-064512", u"backup", u""}) {
        EXPECT_FALSE(IsReplaceRunFolderName(name)) << platform::ToUtf8(name);
    }
    for (const char16_t* name : {u"a.BAK", u"a.bak", u"図面.Bak", u".bak"})
        EXPECT_TRUE(IsJwcadBackupName(name)) << platform::ToUtf8(name);
    for (const char16_t* name : {u"a.jww", u"bak", u"a.bakx", u"a_bak", u"a.BAK.jww"})
        EXPECT_FALSE(IsJwcadBackupName(name)) << platform::ToUtf8(name);
}

TEST(ReplaceNames, BackupPathKeepsTheFilesPath) {
    const struct {
        const char16_t* path;
        bool windows;
        const char16_t* relative;
    } cases[] = {
        {u"/home/u/図面/a.jww", false, u"files/home/u/図面/a.jww"},
        {u"/a.jww", false, u"files/a.jww"},
        {u"//a/./b/../c.jww", false, u"files/a/b/c.jww"},  // never above "files"
        {u"/a\\b.jww", false, u"files/a\\b.jww"},          // a backslash is a name's character
        {u"C:\\a\\b.jww", true, u"files\\C\\a\\b.jww"},
        {u"d:/x/y.jww", true, u"files\\d\\x\\y.jww"},
        {u"\\\\server\\share\\x.jww", true, u"files\\UNC\\server\\share\\x.jww"},
        {u"\\\\?\\C:\\long\\x.jww", true, u"files\\C\\long\\x.jww"},
        {u"\\\\?\\UNC\\server\\share\\x.jww", true, u"files\\UNC\\server\\share\\x.jww"},
        {u"C:\\..\\..\\x.jww", true, u"files\\C\\x.jww"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceBackupRelativePath(c.path, c.windows), c.relative)
            << platform::ToUtf8(c.path);
    }
}

// ---- Runs on real files ----

class ReplaceRun : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetNowForTesting(std::nullopt); }

    fs::path Drawings() const { return tree_.root() / "drawings"; }
    fs::path BackupRoot() const { return tree_.root() / "state" / "backup"; }

    TReplaceRun Begin() {
        std::string error;
        auto run = TReplaceRun::Begin(U(BackupRoot()), error);
        EXPECT_TRUE(run) << error;
        return run ? std::move(*run) : TReplaceRun();
    }

    // A drawing file with the bytes, and what reading it gave.
    struct TRead {
        fs::path path;
        std::string bytes;
        TFileStamp stamp;
    };
    TRead Make(const std::string& name, const std::string& bytes) {
        tree_.Write("drawings/" + name, bytes);
        TRead r{Drawings() / fs::path(name).make_preferred(), bytes, {}};
        const auto stamp = StampOf(U(r.path));
        EXPECT_TRUE(stamp);
        if (stamp) r.stamp = *stamp;
        return r;
    }

    // The files in the drawing's folder other than drawings: temporaries a run left.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(Drawings(), ec))
            if (IsReplaceWorkName(U(e.path().filename()))) found.push_back(e.path().string());
        return found;
    }

    static std::string Journal(const TReplaceRun& run) {
        return Slurp(platform::ToFsPath(run.Folder()) / "kevra-run.journal");
    }

    TFolderTree tree_{"replace_run"};
};

const std::string kOld = "JwwData.\x08 old text, one";
const std::string kNew = "JwwData.\x08 new text, one, longer";

TEST_F(ReplaceRun, ReplacedWithBackupJournalAndPermissions) {
    TRead f = Make("sub/zumen.jww", kOld);
    fs::permissions(f.path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::perms before = fs::status(f.path).permissions();
    TReplaceRun run = Begin();
    std::string checked;
    const TReplaceFileResult r = run.ReplaceFile(U(f.path), f.bytes, f.stamp, kNew,
                                                 [&](std::string_view back) {
                                                     checked = back;
                                                     return std::string();
                                                 },
                                                 {"old text -> new text", "改行\tと\"引用\""});
    EXPECT_EQ(r.outcome, TReplaceOutcome::Replaced) << r.reason;
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(checked, kNew);
    EXPECT_EQ(Slurp(f.path), kNew);
    EXPECT_EQ(fs::status(f.path).permissions(), before);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    const fs::path backup = platform::ToFsPath(run.Folder()) /
                            platform::ToFsPath(ReplaceBackupRelativePath(
                                U(fs::absolute(f.path)), fs::path::preferred_separator == '\\'));
    EXPECT_EQ(Slurp(backup), kOld);

    const std::string journal = Journal(run);
    EXPECT_TRUE(journal.starts_with("{\"kevra\":\"replace-run\",\"version\":1,\"began\":\""));
    EXPECT_NE(journal.find("\"state\":\"planned\""), std::string::npos);
    EXPECT_NE(journal.find("\"original\":\"" + Sha256Hex(kOld) + "\""), std::string::npos);
    EXPECT_NE(journal.find("\"new\":\"" + Sha256Hex(kNew) + "\""), std::string::npos);
    EXPECT_NE(journal.find("\"changes\":[\"old text -> new text\",\"改行\\u0009と\\\"引用\\\"\"]"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("\"state\":\"replaced\""), std::string::npos);
    EXPECT_TRUE(journal.ends_with("}\n"));
}

// Every way a replacement is refused leaves the file as it was and no temporary beside it.
TEST_F(ReplaceRun, RefusedOutcomes) {
    TReplaceRun run = Begin();
    const auto pass = [](std::string_view) { return std::string(); };
    struct Case {
        const char* name;
        TReplaceOutcome outcome;
        std::string reasonHas;
        // Done between the read and the replacement; the bytes the file then holds.
        std::function<std::string(TRead&)> meddle;
        std::function<std::string(std::string_view)> check;
        const char* fileName = "a.jww";
    };
    const std::vector<Case> cases = {
        {"changed by size", TReplaceOutcome::Changed, "size",
         [&](TRead& f) {
             std::ofstream(f.path, std::ios::binary) << kOld << "!";
             return kOld + "!";
         },
         pass},
        {"changed by time", TReplaceOutcome::Changed, "modification time",
         [&](TRead& f) {
             fs::last_write_time(f.path, fs::last_write_time(f.path) - std::chrono::hours(1));
             return kOld;
         },
         pass},
        {"changed by bytes, same size and time", TReplaceOutcome::Changed, "bytes",
         [&](TRead& f) {
             // Read at a time in whole seconds, which every system sets exactly; then changed
             // and given that time again.
             const auto time =
                 std::chrono::floor<std::chrono::seconds>(fs::last_write_time(f.path));
             fs::last_write_time(f.path, time);
             f.stamp = *StampOf(U(f.path));
             std::string other = kOld;
             other.back() = 'X';
             std::ofstream(f.path, std::ios::binary) << other;
             fs::last_write_time(f.path, time);
             EXPECT_EQ(StampOf(U(f.path))->modified, f.stamp.modified);
             return other;
         },
         pass},
        {"read-only file", TReplaceOutcome::ReadOnly, "read-only",
         [&](TRead& f) {
             fs::permissions(
                 f.path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
             return kOld;
         },
         pass},
        {"check failed", TReplaceOutcome::CheckFailed, "planted fault", nullptr,
         [](std::string_view back) {
             return back == kNew ? std::string("planted fault") : std::string("wrong bytes");
         }},
        {"Jw_cad's backup", TReplaceOutcome::ReadOnly, ".BAK", nullptr, pass, "a.BAK"},
        {"a run's temporary", TReplaceOutcome::ReadOnly, "temporary", nullptr, pass,
         "a.jww.kevra-1-2-3.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRead f = Make(c.fileName, kOld);
        const std::string expected = c.meddle ? c.meddle(f) : kOld;
        const TReplaceFileResult r =
            run.ReplaceFile(U(f.path), f.bytes, f.stamp, kNew, c.check, {});
        EXPECT_EQ(r.outcome, c.outcome) << r.reason;
        EXPECT_NE(r.reason.find(c.reasonHas), std::string::npos) << r.reason;
        EXPECT_EQ(Slurp(f.path), expected);
        fs::permissions(f.path, fs::perms::owner_write, fs::perm_options::add);
        fs::remove(f.path);
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }
    // Nothing was planned, so nothing is in the journal but its first line.
    EXPECT_EQ(Journal(run).find("\"planned\""), std::string::npos);
}

TEST_F(ReplaceRun, ReadOnlyFolder) {
    const TRead f = Make("locked/a.jww", kOld);
    const fs::path folder = f.path.parent_path();
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root (and Windows, where these bits mean nothing for folders) writes there all the same.
    if (std::ofstream(folder / "probe").good()) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP() << "this user can write a folder without write permission";
    }
    TReplaceRun run = Begin();
    const TReplaceFileResult r = run.ReplaceFile(U(f.path), f.bytes, f.stamp, kNew, nullptr, {});
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(r.outcome, TReplaceOutcome::ReadOnly) << r.reason;
    EXPECT_EQ(Slurp(f.path), kOld);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// Faults at the last moment, after the backup and the journal's "planned" line: the swap fails
// (its temporary gone), or the user saves the file meanwhile.
TEST_F(ReplaceRun, FaultsAtTheSwap) {
    TReplaceRun run = Begin();
    const TRead gone = Make("gone.jww", kOld);
    run.SetBeforeSwapForTesting([](std::u16string_view temp) { platform::DeleteFileAt(temp); });
    TReplaceFileResult r = run.ReplaceFile(U(gone.path), gone.bytes, gone.stamp, kNew, nullptr, {});
    EXPECT_EQ(r.outcome, TReplaceOutcome::WriteFailed) << r.reason;
    EXPECT_EQ(Slurp(gone.path), kOld);

    const TRead saved = Make("saved.jww", kOld);
    run.SetBeforeSwapForTesting([&](std::u16string_view) {
        std::ofstream(saved.path, std::ios::binary | std::ios::app) << " saved by the user";
    });
    r = run.ReplaceFile(U(saved.path), saved.bytes, saved.stamp, kNew, nullptr, {});
    EXPECT_EQ(r.outcome, TReplaceOutcome::Changed) << r.reason;
    EXPECT_EQ(Slurp(saved.path), kOld + " saved by the user");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    const std::string journal = Journal(run);
    std::size_t kept = 0;
    for (std::size_t at = journal.find("\"state\":\"kept\""); at != std::string::npos;
         at = journal.find("\"state\":\"kept\"", at + 1))
        ++kept;
    EXPECT_EQ(kept, 2u);
    EXPECT_EQ(journal.find("\"state\":\"replaced\""), std::string::npos);
    // Undo finds both as they were before the run (the user's save is no work of the run).
    const TUndoResult undo = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(undo.ok) << undo.error;
    ASSERT_EQ(undo.files.size(), 2u);
    EXPECT_EQ(undo.files[0].reason, "changed since the run");
    EXPECT_TRUE(undo.files[1].asBefore);
    EXPECT_EQ(Slurp(saved.path), kOld + " saved by the user");
}

TEST_F(ReplaceRun, FileInsideABackupFolderIsNeverReplaced) {
    TReplaceRun run = Begin();
    const TRead f = Make("a.jww", kOld);
    ASSERT_EQ(run.ReplaceFile(U(f.path), f.bytes, f.stamp, kNew, nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    // The backup just made, as a folder search of the backups would find it.
    const fs::path backup = platform::ToFsPath(run.Folder()) /
                            platform::ToFsPath(ReplaceBackupRelativePath(
                                U(fs::absolute(f.path)), fs::path::preferred_separator == '\\'));
    const auto stamp = StampOf(U(backup));
    ASSERT_TRUE(stamp);
    TReplaceRun second = Begin();
    const TReplaceFileResult r = second.ReplaceFile(U(backup), kOld, *stamp, kNew, nullptr, {});
    EXPECT_EQ(r.outcome, TReplaceOutcome::ReadOnly);
    EXPECT_NE(r.reason.find("backup folder"), std::string::npos) << r.reason;
    EXPECT_EQ(Slurp(backup), kOld);
}

TEST_F(ReplaceRun, RunFoldersAreNamedAfterTheLocalTime) {
    platform::DateTime now;
    now.year = 2026, now.month = 12, now.day = 5, now.hour = 6, now.minute = 4, now.second = 9;
    platform::SetNowForTesting(now);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(platform::ToFsPath(Begin().Folder()).filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"20261205-060409", "20261205-060409-2",
                                               "20261205-060409-3"}));
    EXPECT_TRUE(IsReplaceBackupFolder(U(BackupRoot() / "20261205-060409-2")));
    EXPECT_TRUE(IsReplaceBackupFolder(U(BackupRoot() / "20261205-060409-2" / "")));
    EXPECT_FALSE(IsReplaceBackupFolder(U(BackupRoot())));
    // A file in the way of the root: no run, and why.
    tree_.Write("blocked", "x");
    std::string error;
    EXPECT_FALSE(TReplaceRun::Begin(U(tree_.root() / "blocked" / "backup"), error));
    EXPECT_NE(error, "");
}

TEST(ReplaceRunDefaults, BackupRootUnderTheUsersState) {
    const std::u16string root = DefaultBackupRoot();
    ASSERT_FALSE(root.empty());
    const fs::path p = platform::ToFsPath(root);
    EXPECT_TRUE(p.is_absolute()) << p;
    EXPECT_EQ(p.filename(), "backup");
    EXPECT_TRUE(p.parent_path().filename() == "kevra" || p.parent_path().filename() == "Kevra")
        << p;
}

// ---- Undo ----

TEST_F(ReplaceRun, UndoRestoresWhatTheRunMadeAndNothingElse) {
    TReplaceRun run = Begin();
    std::vector<TRead> files;
    for (const char* name : {"kept.jww", "edited.jww", "deleted.jww", "damaged.jww", "twice.jww"})
        files.push_back(Make(name, kOld + name));
    for (TRead& f : files) {
        const std::string replaced = kNew + f.path.filename().string();
        ASSERT_EQ(run.ReplaceFile(U(f.path), f.bytes, f.stamp, replaced, nullptr, {}).outcome,
                  TReplaceOutcome::Replaced);
        f.bytes = replaced;
        f.stamp = *StampOf(U(f.path));
    }
    // "twice.jww" once more in the same run: undo takes it back to the very first bytes.
    TRead& twice = files[4];
    ASSERT_EQ(
        run.ReplaceFile(U(twice.path), twice.bytes, twice.stamp, "third", nullptr, {}).outcome,
        TReplaceOutcome::Replaced);
    fs::permissions(files[0].path, fs::perms::group_write, fs::perm_options::add);
    const fs::perms keptPerms = fs::status(files[0].path).permissions();

    std::ofstream(files[1].path, std::ios::binary | std::ios::app) << " edited";
    fs::remove(files[2].path);
    // The backup of "damaged.jww": the run's journal line for it names it.
    for (const auto& e : fs::recursive_directory_iterator(platform::ToFsPath(run.Folder())))
        if (e.path().filename() == "damaged.jww")
            std::ofstream(e.path(), std::ios::binary) << "junk";

    const TUndoResult undo = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(undo.ok) << undo.error;
    EXPECT_EQ(undo.damagedLines, 0u);
    std::vector<std::string> got;
    for (const TUndoFile& f : undo.files)
        got.push_back(platform::ToFsPath(f.path).filename().string() + ": " +
                      (f.restored ? "restored" : f.reason));
    EXPECT_EQ(got, (std::vector<std::string>{
                       "twice.jww: restored", "twice.jww: restored",
                       "damaged.jww: backup missing or damaged", "deleted.jww: missing",
                       "edited.jww: changed since the run", "kept.jww: restored"}));
    EXPECT_EQ(Slurp(files[0].path), kOld + "kept.jww");
    EXPECT_EQ(fs::status(files[0].path).permissions(), keptPerms);
    EXPECT_EQ(Slurp(files[1].path), kNew + "edited.jww edited");
    EXPECT_EQ(Slurp(files[3].path), kNew + "damaged.jww");
    EXPECT_EQ(Slurp(files[4].path), kOld + "twice.jww");
    EXPECT_FALSE(fs::exists(files[2].path));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    // Again: what was put back is as before, no fault; the rest as it was.
    const TUndoResult again = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(again.ok);
    got.clear();
    for (const TUndoFile& f : again.files) {
        EXPECT_FALSE(f.restored);
        got.push_back(platform::ToFsPath(f.path).filename().string() + ": " + f.reason);
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "twice.jww: already as before", "twice.jww: already as before",
                       "damaged.jww: backup missing or damaged", "deleted.jww: missing",
                       "edited.jww: changed since the run", "kept.jww: already as before"}));
    EXPECT_EQ(Slurp(files[4].path), kOld + "twice.jww");
}

// A kill in the middle of an append leaves a last line without its end: the lines before it still
// undo. A line damaged in the middle is counted and passed over.
TEST_F(ReplaceRun, JournalCutByAKill) {
    TReplaceRun run = Begin();
    TRead a = Make("a.jww", kOld), b = Make("b.jww", kOld + "b");
    ASSERT_EQ(run.ReplaceFile(U(a.path), a.bytes, a.stamp, kNew, nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    const fs::path journal = platform::ToFsPath(run.Folder()) / "kevra-run.journal";
    const std::string afterA = Slurp(journal);
    ASSERT_EQ(run.ReplaceFile(U(b.path), b.bytes, b.stamp, kNew + "b", nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    const std::string full = Slurp(journal);
    // Cut within b's "planned" line: as if the run was killed while appending it (before the
    // swap, which then never happened: the file is put back as it was).
    std::ofstream(b.path, std::ios::binary) << kOld + "b";
    std::ofstream(journal, std::ios::binary) << full.substr(0, afterA.size() + 40);
    TUndoResult undo = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(undo.ok) << undo.error;
    EXPECT_EQ(undo.damagedLines, 0u);
    ASSERT_EQ(undo.files.size(), 1u);
    EXPECT_TRUE(undo.files[0].restored) << undo.files[0].reason;
    EXPECT_EQ(Slurp(a.path), kOld);

    // A line broken in the middle of the journal, and the run's header lost: refused whole.
    std::string broken = full;
    broken.insert(afterA.size() + 5, "\n");
    std::ofstream(journal, std::ios::binary) << broken;
    undo = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(undo.ok) << undo.error;
    EXPECT_EQ(undo.damagedLines, 2u);
    std::ofstream(journal, std::ios::binary) << full.substr(full.find('\n') + 1);
    EXPECT_FALSE(UndoReplaceRun(run.Folder()).ok);
    EXPECT_FALSE(UndoReplaceRun(U(tree_.root() / "nowhere")).ok);
}

// A path with a byte that is no UTF-8 and characters JSON escapes goes into the journal and back
// exactly.
TEST_F(ReplaceRun, OddPathsRoundTripThroughTheJournal) {
    // Quotes, backslashes and control characters are in POSIX names only.
    const std::u16string name =
        fs::path::preferred_separator == '/' ? u"q\"b\\s\xDC81\x0001\n𠀋.jww" : u"q'b s𠀋.jww";
    const fs::path path = Drawings() / platform::ToFsPath(name);
    fs::create_directories(Drawings());
    std::ofstream(path, std::ios::binary) << kOld;
    TReplaceRun run = Begin();
    ASSERT_EQ(run.ReplaceFile(U(path), kOld, *StampOf(U(path)), kNew, nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    const TUndoResult undo = UndoReplaceRun(run.Folder());
    ASSERT_TRUE(undo.ok);
    ASSERT_EQ(undo.files.size(), 1u);
    EXPECT_EQ(platform::ToFsPath(undo.files[0].path).filename(), path.filename());
    EXPECT_TRUE(undo.files[0].restored) << undo.files[0].reason;
    EXPECT_EQ(Slurp(path), kOld);
}

// ---- Leftovers and the walk ----

TEST_F(ReplaceRun, LeftoversOfKilledRunsAreCleaned) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    const std::uint32_t self = platform::CurrentProcessId();
    const std::uint32_t gone = 999999999;  // above every system's largest process id
    ASSERT_FALSE(platform::ProcessRunning(gone));
    ASSERT_TRUE(platform::ProcessRunning(self));
    const struct {
        std::uint32_t pid;
        std::int64_t age;
        bool removed;
    } cases[] = {
        {self, 0, false},        // this run's, being written
        {self, 5 * 60, false},   // a live run's, slow
        {self, 20 * 60, true},   // too old for any run
        {gone, 10, false},       // perhaps another machine's, on a shared folder
        {gone, 2 * 60, true},    // a killed run's
        {gone, -20 * 60, true},  // a clock far off
    };
    fs::create_directories(Drawings());
    std::vector<fs::path> paths;
    for (const auto& c : cases) {
        paths.push_back(Drawings() / platform::ToFsPath(MakeReplaceTempName(
                                         {u"a.jww", c.pid, now - c.age, int(paths.size()) + 1})));
        std::ofstream(paths.back(), std::ios::binary) << "temp";
    }
    tree_.Write("drawings/a.jww", kOld);
    // A folder of a temporary's name is no temporary.
    const fs::path folder =
        Drawings() / platform::ToFsPath(MakeReplaceTempName({u"b.jww", gone, now - 3600, 1}));
    fs::create_directories(folder);
    EXPECT_EQ(CleanReplaceLeftovers(U(Drawings())), 3u);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(fs::exists(paths[i]), !cases[i].removed) << i;
    EXPECT_TRUE(fs::exists(Drawings() / "a.jww"));
    EXPECT_TRUE(fs::is_directory(folder));

    // A run clears a folder of a killed run's temporaries before it writes there.
    const fs::path killed =
        Drawings() / platform::ToFsPath(MakeReplaceTempName({u"a.jww", gone, now - 3600, 1}));
    std::ofstream(killed, std::ios::binary) << "half a drawing";
    TReplaceRun run = Begin();
    const TRead f = Make("a.jww", kOld);
    ASSERT_EQ(run.ReplaceFile(U(f.path), f.bytes, f.stamp, kNew, nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(paths[0]));  // this process's, still young
}

TEST_F(ReplaceRun, TheWalkSkipsBackupsAndTemporaries) {
    tree_.Write("drawings/a.jww", kOld);
    tree_.Write("drawings/a.BAK", kOld);  // Jw_cad's backup: searched, never replaced
    tree_.Write("drawings/20261205-060409/photo.jww", kOld);  // named like a run, no journal
    std::string error;
    auto run = TReplaceRun::Begin(U(Drawings() / "backup"), error);
    ASSERT_TRUE(run) << error;
    const TRead f = Make("b.jww", kOld);
    ASSERT_EQ(run->ReplaceFile(U(f.path), f.bytes, f.stamp, kNew, nullptr, {}).outcome,
              TReplaceOutcome::Replaced);
    // After the run, which cleans its folders of leftovers first.
    tree_.Write("drawings/a.jww.kevra-1-1797311112-1.tmp", kOld);
    const std::atomic<bool> cancel{false};
    const TWalkResult walk = WalkPaths({Drawings()}, cancel);
    std::vector<std::string> names;
    for (const TFoundFile& found : walk.files)
        names.push_back(found.path.lexically_relative(Drawings()).generic_string());
    EXPECT_EQ(names,
              (std::vector<std::string>{"20261205-060409/photo.jww", "a.BAK", "a.jww", "b.jww"}));
    EXPECT_EQ(walk.warnings, "");
}

}  // namespace
}  // namespace kevra
