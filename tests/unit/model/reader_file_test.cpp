// Reading whole exchange files: the same drawing in CP932, UTF-8 and UTF-16, and missing files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "model/jgdata.h"
#include "model_dump.h"
#include "platform/platform.h"

using kevra::TJGdata;
using kevra::platform::FromUtf8;
using kevra::testing::DumpEntities;

namespace {

std::u16string Fixture(const char* name) {
    return FromUtf8(std::string(KEVRA_FIXTURES) + "/reader/" + name);
}

// Every line kind once, in the order the file gives them.
const char* const kAllRulesEntities =
    "L a=0/1/10/3/2/5/0 0 0,0,20000,0\n"
    "L a=3/1/10/3/2/5/9 0 0,0,0,20000\n"
    "L a=0/1/10/3/2/5/0 1 0,0,1000,0\n"
    "L a=0/1/10/3/2/5/0 1 1000,0,1000,1000\n"
    "L a=0/1/10/3/2/5/0 1 1000,1000,0,1000\n"
    "C a=0/1/10/3/2/5/0 0,0,500\n"
    "A a=0/1/10/3/2/5/0 0,0,1000,0,90,0.5,30\n"
    "T a=0/1/10/3/2/5/0 0 4 0 4,5,0.5 0,0,1000,0 <ＭＳ 明朝>|見出し  A B\n"
    "T a=0/1/10/3/2/5/0 1 4 0 4,5,0.5 0,0,0,1000 <ＭＳ 明朝>|縦書き\n"
    "T a=0/1/10/1/2/5/0 6 4 2 2.5,2.5,0 500,500,1000,0 <ＭＳ 明朝>|ﾊﾝｶｸ text\n"
    "D a=0/1/10/3/2/5/0 [L a=0/1/10/3/2/5/0 0 0,0,10000,0] "
    "[T a=0/1/10/1/2/5/0 2 4 2 2.5,2.5,0 5000,100,1000,0 <ＭＳ 明朝>|10000]\n"
    "P a=0/1/10/6/2/5/0 500,600\n"
    "M a=0/1/10/6/2/5/0 500,600,2,45 3\n"
    "B a=0/1/10/3/2/5/0 100,200 部品Ａ表\n"
    "S2 a=0/1/10/10/2/5/0 16711680 0,0,1000,1000\n"
    "S2 a=0/1/10/10/2/5/0 16711680 0,0,500,500\n"
    "S3 a=0/1/10/10/2/5/0 16711680 0,0,1000,0,1000,1000\n"
    "S4 a=0/1/10/10/2/5/0 16711680 0,0,1000,0,1000,1000,0,1000\n"
    "S3 a=0/1/10/10/2/5/0 16711680 0,0,1000,0,1000,1000\n"
    "SC a=0/1/10/10/2/5/0 16711680 0,0,1000,1,0,0,3.141592653589793 1\n"
    "SE a=0/1/10/10/2/5/0 16711680 0,0,1000,0.5,0,0,-1.5 0\n"
    "SO a=0/1/10/10/2/5/0 16711680 0,0,1000,1,0,0,6.283185307179586 400\n"
    "SG a=0/1/10/10/2/5/0 16711680 0,0,1000,1,0,0,1 400\n"
    "L a=0/0/10/10/2/5/0 0 0,1,2,3\n"
    "L a=0/0/10/10/2/5/0 0 -5000,0,5000,0";

void ExpectAllRulesHeader(const TJGdata& d) {
    EXPECT_EQ(d.ZumenFile, u"C:\\図面\\一階 平面.jww");
    EXPECT_EQ(d.LGrpScale[0], 100);
    EXPECT_EQ(d.LGrpScale[1], 200);
    EXPECT_EQ(d.LGrpScale[15], 50);
    EXPECT_EQ(d.ZumenXsize, 420);
    EXPECT_EQ(d.Mojisyu[10].w, 10);
    EXPECT_EQ(d.Mojisyu[3].d, 0.5);
    EXPECT_EQ(d.Mojisyu[9].c, 5);
    EXPECT_EQ(d.AreaY1, -2989.07);
    EXPECT_EQ(d.RGB[3], 16711680);
    EXPECT_EQ(d.LGrpName[0], u" 基本 図");
    EXPECT_EQ(d.LayName[16], u" 壁 芯");
    EXPECT_EQ(d.LGrpStat[1], 2);
    EXPECT_EQ(d.LayStat[16 + 10], 3);
    EXPECT_EQ(d.CurLGrp, 1);
    EXPECT_EQ(d.CurLay, 10);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsH, 5);
    EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
    EXPECT_EQ(d.IPointN, 3);
    EXPECT_EQ(d.IPoints[3].x, 50);
    EXPECT_EQ(d.IPoints[3].sta, 2);
    EXPECT_FALSE(d.Zusun);
    EXPECT_EQ(d.EntN(), 25);
    EXPECT_EQ(d.EntLineN(), 7);
    EXPECT_EQ(d.EntSld3N(), 2);
}

}  // namespace

TEST(ReaderFile, SameDrawingInEveryEncoding) {
    struct Case {
        const char* file;
        bool mojiCode;
    } cases[] = {
        {"all-rules.cp932.txt", false},
        {"all-rules.utf8.txt", true},
        {"all-rules.utf16le.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(Fixture(c.file)));
        EXPECT_EQ(d.MojiCode, c.mojiCode);
        EXPECT_EQ(DumpEntities(d), kAllRulesEntities);
        ExpectAllRulesHeader(d);
    }
}

TEST(ReaderFile, Utf8WithoutMarkIsReadAsCp932) {
    std::ifstream in(std::string(KEVRA_FIXTURES) + "/reader/all-rules.utf8.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 3u);
    const std::string path = ::testing::TempDir() + "kevra_reader_nomark.txt";
    std::ofstream(path, std::ios::binary)
        .write(bytes.data() + 3, static_cast<std::streamsize>(bytes.size() - 3));
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(FromUtf8(path)));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntN(), 25);  // the ASCII structure survives
    ASSERT_EQ(d.EntTextN(), 3);
    EXPECT_NE(d.EntText[0].st, u"見出し  A B");
    std::remove(path.c_str());
}

TEST(ReaderFile, MissingFileLeavesTheModelEmpty) {
    for (const std::u16string& path :
         {Fixture("no-such-file.txt"), FromUtf8(std::string(KEVRA_FIXTURES)), std::u16string()}) {
        TJGdata d;
        d.MojiCode = true;
        EXPECT_FALSE(d.OpenTempFile(path));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntN(), 0);
        EXPECT_EQ(d.LGrpScale[0], 1.0);
    }
}
