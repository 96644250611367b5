// kevra-find on Jw_cad's own files: --info names the format and version, the search and --hits
// find texts inside blocks, and a file cut short is an error naming where.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../model/jww_test_util.h"
#include "kevra-find/find_cli.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace kevra {
namespace {

struct FindRun {
    int code;
    std::string out, err;
};

FindRun Find(std::vector<std::u16string> args) {
    FindRun r;
    r.code = tools::RunKevraFind(args, r.out, r.err);
    return r;
}

// A drawing whose only text lies in a block inserted twice, saved under a name that says nothing
// of its format.
std::string SaveBlockDrawing(std::size_t keep = std::string::npos) {
    auto body = std::make_shared<TJGdata>();
    TJwwEntText t;
    t.fo = u"<ＭＳ ゴシック>";
    t.st = u"洋室 F-2406";
    t.mw = t.mh = 3;
    t.x2 = 30;
    body->SetEntNo(kEntText, body->EntTextN());
    body->EntText.push_back(t);
    TJGdata top;
    top.LGrpScale[0] = 100;
    TJwwWriteOptions o;
    o.defs.push_back({1, u"room", body, {}});
    TJwwWriteInsert a, b;
    a.number = b.number = 1;
    a.px = 10;
    b.px = 50, b.py = 20;
    o.inserts = {a, b};
    const std::string bytes = WriteJwwBytes(top, o).substr(0, keep);
    const std::string path =
        ::testing::TempDir() + (keep == std::string::npos ? "kevra-plan.dat" : "kevra-cut.dat");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(KevraFindJww, InfoAndSearchOfADrawingFileTellTheFormatByItsBytes) {
    const std::u16string path = platform::FromUtf8(SaveBlockDrawing());
    const FindRun info = Find({u"--info", path});
    EXPECT_EQ(info.code, 0) << info.err;
    EXPECT_EQ(info.out.rfind("format: jww\nversion: 700\nentities: 4\n", 0), 0u) << info.out;
    EXPECT_NE(info.out.find("texts: 2\n"), std::string::npos);
    EXPECT_NE(info.out.find("blocks: 2\n"), std::string::npos);
    EXPECT_NE(info.out.find("block-entities: 2\n"), std::string::npos);
    EXPECT_NE(info.out.find("scales: 100 1 "), std::string::npos);

    const FindRun hits = Find({u"--hits", path, u"ｆ－2406"});
    EXPECT_EQ(hits.code, 0) << hits.err;
    EXPECT_EQ(hits.out,
              "Report:\n該当文字要素数　　：2\n該当寸法図形要素数：0\n"
              "text\t0\t10\t0\t洋室 F-2406\n"
              "text\t1\t50\t20\t洋室 F-2406\n");
}

TEST(KevraFindJww, AFileCutShortIsAnErrorNamingTheOffset) {
    const std::u16string path = platform::FromUtf8(SaveBlockDrawing(5000));
    for (const std::vector<std::u16string>& args : {std::vector<std::u16string>{u"--info", path},
                                                    {path, u"洋室"},
                                                    {u"--hits", path, u"洋室"}}) {
        const FindRun r = Find(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("error: cannot read "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(": offset "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("file cut short"), std::string::npos) << r.err;
    }
}

// A drawing or part file too short for its magic is unreadable, like one cut later, not an empty
// exchange file: by its name, or by the start of a magic it holds.
TEST(KevraFindJww, AFileTooShortForItsMagicIsUnreadable) {
    const std::string dir = ::testing::TempDir();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"kevra-short.jww", ""},
                 {"kevra-short.jww", "J"},
                 {"kevra-short.JWS", "JwsDat"},
                 {"kevra-short.jww", "hq\r\n"},
                 {"kevra-short.dat", "JwwData"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.bytes));
        const std::string path = dir + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        for (const std::vector<std::u16string>& args :
             {std::vector<std::u16string>{platform::FromUtf8(path), u"洋室"},
              {u"--info", platform::FromUtf8(path)}}) {
            const FindRun r = Find(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("error: cannot read " + path + ": offset 0: file cut short"),
                      std::string::npos)
                << r.err;
        }
        const std::string other = dir + "kevra-nothing.txt";
        std::ofstream(other, std::ios::binary) << "hq\r\n";
        const FindRun many = Find({platform::FromUtf8(path), platform::FromUtf8(other), u"洋室"});
        std::remove(other.c_str());
        EXPECT_EQ(many.code, 2);
        EXPECT_NE(many.err.find("warning: cannot read " + path + ": offset 0: file cut short"),
                  std::string::npos)
            << many.err;
        std::remove(path.c_str());
    }
}

// Insertions left out (a block inside itself, nested too deep) leave the rest searched, and a
// warning naming the file and the count, alone or among many files.
TEST(KevraFindJww, InsertionsLeftOutAreAWarning) {
    TJwwWriteOptions o = DoublingBlocks(1, LinesAndText(1, u"洋室"));
    TJwwWriteInsert back;
    back.number = 1;
    o.defs[0].inserts = {back};
    const std::string path = ::testing::TempDir() + "kevra-cycle.jww";
    std::ofstream(path, std::ios::binary) << WriteJwwBytes(TJGdata{}, o);
    const std::string warning =
        "warning: " + path + ": 1 block insertion left out (1 inside their own blocks)\n";
    const FindRun one = Find({platform::FromUtf8(path), u"洋室"});
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(one.out, "Report:\n該当文字要素数　　：1\n該当寸法図形要素数：0\n");
    EXPECT_EQ(one.err, warning);
    // Among many files: the same line, in the order of the paths.
    const std::string other = ::testing::TempDir() + "kevra-plain.txt";
    std::ofstream(other, std::ios::binary) << "hq\r\nch 0 0 10 0 \"洋室\r\n";
    const FindRun many = Find({platform::FromUtf8(other), platform::FromUtf8(path), u"洋室"});
    EXPECT_EQ(many.code, 0);
    EXPECT_EQ(many.err, warning);
    EXPECT_NE(many.out.find(path + "\t1\t0\n"), std::string::npos) << many.out;
    std::remove(path.c_str());
    std::remove(other.c_str());
}

// Real part files, named with full-width characters and spaces: texts inside their blocks are
// found like any other.
TEST(KevraFindJww, RealPartFilesAreSearchedInsideTheirBlocks) {
    if (!testing::HaveJwwSamples()) GTEST_SKIP();
    const FindRun info = Find({u"--info", testing::JwwSample("平面-注意書き.jws")});
    EXPECT_EQ(info.code, 0);
    EXPECT_EQ(info.out.rfind("format: jws\nversion: 700\n", 0), 0u) << info.out;
    const FindRun hits = Find({u"--hits", testing::JwwSample("平面-注意書き.jws"), u"手摺"});
    EXPECT_EQ(hits.code, 0);
    EXPECT_NE(hits.out.find("該当文字要素数　　：2\n"), std::string::npos) << hits.out;
    EXPECT_NE(hits.out.find("\tについては内側手摺、\n"), std::string::npos) << hits.out;
    const FindRun name = Find({testing::JwwSample("文字部品-図面　名称.jws"), u"断面図"});
    EXPECT_EQ(name.code, 0);
    EXPECT_NE(name.out.find("該当文字要素数　　：1\n"), std::string::npos) << name.out;
}

}  // namespace
}  // namespace kevra
