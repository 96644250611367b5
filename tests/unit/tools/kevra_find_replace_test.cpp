// kevra-find --replace, --replace-table and --undo: the rule table's forms and refusals, the
// preview's lines in the order of the paths, the exit statuses, and files on disk: replaced,
// restored to their exact bytes, and refused when changed since they were read, read-only, an
// exchange file or one of Jw_cad's backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/replace_files.h"
#include "drawing_folder.h"
#include "find_run.h"
#include "folder_tree.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "kevra-find/replace_table.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {
namespace {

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

TEST(KevraFindReplaceTable, GoodAndBrokenTables) {
    using Rules = std::vector<std::pair<std::u16string, std::u16string>>;
    struct Case {
        std::string bytes;
        Rules rules;
        std::string error;  // a part of the error; empty: the table is read
    };
    const Case cases[] = {
        {"洋室,客室\n", {{u"洋室", u"客室"}}, ""},
        {"\xEF\xBB\xBFkeyword,replacement\r\n洋室,客室\r\n和室,畳\r\n",
         {{u"洋室", u"客室"}, {u"和室", u"畳"}},
         ""},
        {"検索,置換\n洋室,客室", {{u"洋室", u"客室"}}, ""},
        {" Search , REPLACE \n洋室,客室\n", {{u"洋室", u"客室"}}, ""},
        // CP932 without a byte-order mark, header and rule.
        {"\x8C\x9F\x8D\xF5,\x92\x75\x8A\xB7\r\n\x97\x6D\x8E\xBA,\x8B\x71\x8E\xBA\r\n",
         {{u"洋室", u"客室"}},
         ""},
        // Tabs: commas and quotes are text.
        {"洋室\t客室\nW,800\t\"W\"\n", {{u"洋室", u"客室"}, {u"W,800", u"\"W\""}}, ""},
        {"\"W,800\",\"W \"\"9\"\"\"\n\"a\",\n", {{u"W,800", u"W \"9\""}, {u"a", u""}}, ""},
        {"\n洋室,客室\n\n  \n", {{u"洋室", u"客室"}}, ""},
        // A header only where it is first.
        {"洋室,客室\nkeyword,replacement\n",
         {{u"洋室", u"客室"}, {u"keyword", u"replacement"}},
         ""},
        {std::string("\xFF\xFE") + std::string("a\0,\0b\0", 6), {{u"a", u"b"}}, ""},
        {"a,b,c\n", {}, "line 1: 2 columns (keyword and replacement) expected, 3 found"},
        {"a,b\nonly\n", {}, "line 2: 2 columns"},
        {"a\tb\nc\td\te\n", {}, "line 2: 2 columns (keyword and replacement) expected, 3 found"},
        {"a,b\n,x\n", {}, "line 2: the keyword is empty"},
        {"\"a,b\n", {}, "line 1: a quoted field is not closed"},
        {"\"a\"x,b\n", {}, "line 1: a quoted field"},
        {"", {}, "no rule"},
        {"keyword,replacement\r\n", {}, "no rule"},
    };
    for (const Case& c : cases) {
        const tools::TReplaceTable t = tools::ParseReplaceTable(c.bytes);
        if (!c.error.empty()) {
            EXPECT_NE(t.error.find(c.error), std::string::npos) << c.bytes << " -> " << t.error;
            continue;
        }
        EXPECT_EQ(t.error, "") << c.bytes;
        Rules got;
        for (const TReplaceRule& r : t.rules) got.emplace_back(r.keyword, r.replacement);
        EXPECT_EQ(got, c.rules) << c.bytes;
    }
}

// A folder of every kind for the keyword 洋室:
//   a/b.jww   drawing, 2 texts to change   m.jws   part file, 1
//   z.jww     drawing, 1 (and one without)  plan.txt  exchange file with hits: refused
//   z.BAK     Jw_cad's backup of z.jww      notes.txt  no drawing
class KevraFindReplace : public ::testing::Test {
  protected:
    TFolderTree tree_{"kevra_find_replace"};
    std::u16string root_ = Arg(tree_.root());
    std::u16string backup_ = Arg(tree_.root() / "runs");

    void SetUp() override {
        tree_.Write("a/b.jww", JwwFileOf({u"洋室", u"居間", u"洋室洋室"}));
        tree_.Write("m.jws", JwwFileOf({u"洋室"}, true));
        tree_.Write("z.jww", JwwFileOf({u"洋室A\t1", u"和室"}));
        tree_.Write("z.BAK", JwwFileOf({u"洋室"}));
        tree_.Write("plan.txt", ExchangeFileOf({"洋室"}));
        tree_.Write("notes.txt", "洋室\n");
    }
    std::string Shown(const std::string& name) const {
        // "a/b.jww" names a file below the root with the system's own separator, as the walk
        // reports it.
        return tools::DisplayPath((tree_.root() / fs::path(name)).make_preferred());
    }
    // Every file's SHA-256 below the root, outside the backups.
    std::map<std::string, std::string> Hashes() const {
        std::map<std::string, std::string> h;
        for (const auto& e : fs::recursive_directory_iterator(tree_.root())) {
            const std::string rel = e.path().lexically_relative(tree_.root()).generic_string();
            if (e.is_regular_file() && !rel.starts_with("runs"))
                h[rel] = Sha256Hex(Bytes(e.path()));
        }
        return h;
    }
    // The run folder named by the "replace: backup in" line of an --apply's output.
    static std::u16string RunOf(const std::string& out) {
        const std::string head = "replace: backup in ";
        const std::size_t at = out.find(head);
        if (at == std::string::npos) return {};
        const std::size_t end = out.find('\n', at);
        return platform::FromUtf8(out.substr(at + head.size(), end - at - head.size()));
    }
};

TEST_F(KevraFindReplace, PreviewListsEachTextInPathOrderAndWritesNothing) {
    const auto before = Hashes();
    const std::string expected = Shown("a/b.jww") + "\tmain\t0\t洋室\t客室\t1\n" +
                                 Shown("a/b.jww") + "\tmain\t2\t洋室洋室\t客室客室\t1\n" +
                                 Shown("m.jws") + "\tmain\t0\t洋室\t客室\t1\n" + Shown("z.jww") +
                                 "\tmain\t0\t洋室A\\t1\t客室A\\t1\t1\n" +
                                 "replace: files 3, texts 4, skipped 0, refused 1\n";
    for (const char16_t* jobs : {u"1", u"4"}) {
        const FindRun r = Find({u"--replace", u"客室", u"--jobs", jobs, root_, u"洋室"});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "kevra-find: " + Shown("plan.txt") +
                             ": an exchange file (Jw_cad writes its selection back itself), 1 "
                             "matching texts left as they are\n");
    }
    EXPECT_EQ(Hashes(), before);
    EXPECT_FALSE(fs::exists(tree_.root() / "runs"));

    // A table: rules in order, each on the result of those before, and a count per rule.
    tree_.Write("rules.csv", "keyword,replacement\n洋室,客室\n客室客室,広間\n無い,何か\n");
    const FindRun t = Find({u"--replace-table", Arg(tree_.root() / "rules.csv"),
                            Arg(tree_.root() / "a"), Arg(tree_.root() / "z.jww")});
    EXPECT_EQ(t.code, 0) << t.err;
    EXPECT_EQ(t.out, Shown("a/b.jww") + "\tmain\t0\t洋室\t客室\t1\n" + Shown("a/b.jww") +
                         "\tmain\t2\t洋室洋室\t広間\t1,2\n" + Shown("z.jww") +
                         "\tmain\t0\t洋室A\\t1\t客室A\\t1\t1\n" +
                         "replace: rule 1, texts 3\t洋室\t客室\n"
                         "replace: rule 2, texts 1\t客室客室\t広間\n"
                         "replace: rule 3, texts 0\t無い\t何か\n"
                         "replace: files 2, texts 3, skipped 0, refused 0\n");
}

TEST_F(KevraFindReplace, ExitStatuses) {
    tree_.Write("broken.csv", "洋室,客室\n和室,,畳\n");
    tree_.Write("kept/old.jww", JwwFileOf({u"洋室"}));
    const std::u16string missing = Arg(tree_.root() / "missing");
    struct Case {
        std::vector<std::u16string> args;
        int code;
        std::string err;  // a part of standard error
    };
    const std::vector<Case> cases = {
        {{u"--replace", u"x", root_, u"無い"}, 1, ""},
        {{u"--replace", u"x", Arg(tree_.root() / "a"), missing, u"洋室"}, 0, "cannot read"},
        {{u"--replace", u"x", missing, u"洋室"}, 2, "cannot read"},
        {{u"--replace", u"x", Arg(tree_.root() / "plan.txt"), u"無い"}, 2, "an exchange file"},
        {{u"--replace", u"x", Arg(tree_.root() / "notes.txt"), u"洋室"}, 2, "not a drawing"},
        {{u"--replace", u"x", Arg(tree_.root() / "z.BAK"), u"洋室"}, 2, "a backup"},
        {{u"--replace", u"x", u"--apply", u"--backup-dir", Arg(tree_.root() / "kept"),
          Arg(tree_.root() / "kept" / "old.jww"), u"洋室"},
         2,
         "a backup"},
        {{u"--replace", u"x", root_}, 2, "usage"},
        {{u"--replace", u"x", root_, u""}, 2, "the keyword is empty"},
        {{u"--replace", root_, u"洋室"}, 2, "usage"},
        {{u"--apply", root_, u"洋室"}, 2, "usage"},
        {{u"--replace", u"x", u"--backup-dir", backup_, root_, u"洋室"}, 2, "usage"},
        {{u"--replace", u"x", u"--hits", root_, u"洋室"}, 2, "usage"},
        {{u"--replace", u"x", u"--replace-table", Arg(tree_.root() / "broken.csv"), root_},
         2,
         "usage"},
        {{u"--replace-table", Arg(tree_.root() / "broken.csv"), u"--apply", root_},
         2,
         "broken.csv: line 2: 2 columns"},
        {{u"--replace-table", missing, root_}, 2, "cannot read the table"},
        {{u"--replace-table", Arg(tree_.root() / "broken.csv")}, 2, "usage"},
        {{u"--undo", missing}, 2, "missing"},
        {{u"--undo"}, 2, "usage"},
    };
    const auto before = Hashes();
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += platform::ToUtf8(a) + " ";
        const FindRun r = Find(c.args);
        EXPECT_EQ(r.code, c.code) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << shown << "\n" << r.err;
    }
    EXPECT_EQ(Hashes(), before);
    EXPECT_FALSE(fs::exists(tree_.root() / "runs"));
}

TEST_F(KevraFindReplace, ApplyThenUndoRestoresTheExactBytes) {
    const auto before = Hashes();
    const FindRun r =
        Find({u"--replace", u"客室", u"--apply", u"--backup-dir", backup_, root_, u"洋室"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::u16string run = RunOf(r.out);
    ASSERT_FALSE(run.empty()) << r.out;
    EXPECT_TRUE(fs::is_directory(platform::ToFsPath(run)));
    // The preview's lines after the run's folder, the same summary.
    EXPECT_NE(r.out.find(Shown("a/b.jww") + "\tmain\t2\t洋室洋室\t客室客室\t1\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("replace: files 3, texts 4, skipped 0, refused 1\n"), std::string::npos);

    const auto after = Hashes();
    for (const char* changed : {"a/b.jww", "m.jws", "z.jww"})
        EXPECT_NE(after.at(changed), before.at(changed)) << changed;
    for (const char* kept : {"z.BAK", "plan.txt", "notes.txt"})
        EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    // The drawings now hold the replacement and read as drawings; the backups below the root
    // hold 洋室 still but are not searched for replacing.
    const FindRun found = Find({Arg(tree_.root() / "a"), Arg(tree_.root() / "z.jww"), u"客室"});
    EXPECT_NE(found.out.find(Shown("a/b.jww") + "\t2\t0\n"), std::string::npos) << found.out;
    const FindRun again = Find({u"--replace", u"客室", root_, u"洋室"});
    EXPECT_EQ(again.code, 2) << again.out;  // only the exchange file, refused
    EXPECT_EQ(again.out, "replace: files 0, texts 0, skipped 0, refused 1\n");

    const FindRun undo = Find({u"--undo", run});
    EXPECT_EQ(undo.code, 0) << undo.err;
    EXPECT_EQ(undo.err, "");
    EXPECT_NE(undo.out.find("restored\t" + Shown("m.jws") + "\n"), std::string::npos) << undo.out;
    EXPECT_NE(undo.out.find("undo: restored 3, as before 0, refused 0\n"), std::string::npos)
        << undo.out;
    EXPECT_EQ(Hashes(), before);
    // Undone again: nothing to do.
    const FindRun twice = Find({u"--undo", run});
    EXPECT_EQ(twice.code, 1) << twice.err;
    EXPECT_NE(twice.out.find("as before\t" + Shown("m.jws") + "\n"), std::string::npos);
    EXPECT_NE(twice.out.find("undo: restored 0, as before 3, refused 0\n"), std::string::npos)
        << twice.out;
    EXPECT_EQ(Hashes(), before);
}

TEST_F(KevraFindReplace, AFileChangedSinceItWasReadIsRefusedTheOthersGoOn) {
    const fs::path b = tree_.root() / "a" / "b.jww";
    const std::string edited = JwwFileOf({u"洋室", u"Jw_cad の編集"});
    std::string out, err;
    tools::TFindIo io;
    // The run's folder is named just before the first file (a/b.jww) is written: the user
    // saves that drawing in Jw_cad then.
    io.write = [&](std::string_view o, std::string_view e) {
        if (o.starts_with("replace: backup in ")) std::ofstream(b, std::ios::binary) << edited;
        out += o;
        err += e;
    };
    const int code = tools::RunKevraFind(
        {u"--replace", u"客室", u"--apply", u"--backup-dir", backup_, root_, u"洋室"}, out, err,
        io);
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(err.find("kevra-find: " + Shown("a/b.jww") + ": "), std::string::npos) << err;
    EXPECT_EQ(Bytes(b), edited);
    EXPECT_EQ(out.find(Shown("a/b.jww")), std::string::npos) << out;
    EXPECT_NE(out.find("replace: files 2, texts 2, skipped 0, refused 2\n"), std::string::npos)
        << out;
    EXPECT_NE(Bytes(tree_.root() / "z.jww"), JwwFileOf({u"洋室A\t1", u"和室"}));

    // Undone, the file Jw_cad saved stays as it is.
    const FindRun undo = Find({u"--undo", RunOf(out)});
    EXPECT_EQ(undo.code, 0) << undo.err;
    EXPECT_EQ(Bytes(b), edited);
    EXPECT_EQ(Bytes(tree_.root() / "z.jww"), JwwFileOf({u"洋室A\t1", u"和室"}));
}

TEST_F(KevraFindReplace, ReadOnlyFileAndFolderAreRefused) {
    const fs::path z = tree_.root() / "z.jww";
    const std::string original = Bytes(z);
    fs::permissions(z, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const FindRun r =
        Find({u"--replace", u"客室", u"--apply", u"--backup-dir", backup_, root_, u"洋室"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("kevra-find: " + Shown("z.jww") + ": "), std::string::npos) << r.err;
    EXPECT_EQ(Bytes(z), original);
    EXPECT_NE(r.out.find("replace: files 2, texts 3, skipped 0, refused 2\n"), std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace kevra
