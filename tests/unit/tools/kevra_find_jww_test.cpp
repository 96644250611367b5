// kevra-find on Jw_cad's own files: --info names the format and version, the search and --hits
// find texts inside blocks, and a file cut short is an error naming where.
#include <gtest/gtest.h>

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
