// Reading whole exchange files: the same drawing in CP932, UTF-8 and UTF-16, and missing files.
#include <gtest/gtest.h>

#include <cstdint>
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

// The macro holds the fixture directory as UTF-8, and the model opens files by UTF-16 path, hence
// the conversion.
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

// Checks the values that DumpEntities leaves out. Index bases differ: scales, group names and
// group states start at 0, text types at 1, and the layer tables are flat, at group * 16 + layer.
void ExpectAllRulesHeader(const TJGdata& d) {
    EXPECT_EQ(d.ZumenFile, u"C:\\図面\\一階 平面.jww");
    EXPECT_EQ(d.LGrpScale[0], 100);
    EXPECT_EQ(d.LGrpScale[1], 200);
    EXPECT_EQ(d.LGrpScale[15], 50);
    EXPECT_EQ(d.ZumenXsize, 420);
    EXPECT_EQ(d.Mojisyu[10].w, 10);
    EXPECT_EQ(d.Mojisyu[3].d, 0.5);
    EXPECT_EQ(d.Mojisyu[9].c, 5);
    // Compared exactly, so the decimal in the file must parse to the same double as this literal.
    EXPECT_EQ(d.AreaY1, -2989.07);
    EXPECT_EQ(d.RGB[3], 16711680);
    EXPECT_EQ(d.LGrpName[0], u" 基本 図");
    // Slot 16 is group 1, layer 0, because 1 * 16 + 0 = 16.
    EXPECT_EQ(d.LayName[16], u" 壁 芯");
    EXPECT_EQ(d.LGrpStat[1], 2);
    // Group 1, layer 10, the same pair that the two current values below hold.
    EXPECT_EQ(d.LayStat[16 + 10], 3);
    EXPECT_EQ(d.CurLGrp, 1);
    EXPECT_EQ(d.CurLay, 10);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurMjs, 0);
    EXPECT_EQ(d.CurMjsH, 5);
    EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
    EXPECT_EQ(d.IPointN, 3);
    // The array is indexed by the point's own number, so slot 3 is point 3.
    EXPECT_EQ(d.IPoints[3].x, 50);
    EXPECT_EQ(d.IPoints[3].sta, 2);
    EXPECT_FALSE(d.Zusun);
    EXPECT_EQ(d.EntN(), 25);
    // Counts the standalone lines: five at the start and two at the end of the list above. The
    // line inside the dimension lives in the dimension and is not counted, though the dump prints
    // it.
    EXPECT_EQ(d.EntLineN(), 7);
    EXPECT_EQ(d.EntSld3N(), 2);
}

}  // namespace

// All three encodings are held against the same expected text and header, so a decoding difference
// in any string, such as the half-width kana or the font name, shows as a failure.
TEST(ReaderFile, SameDrawingInEveryEncoding) {
    struct Case {
        const char* file;
        // The flag expected after reading. It is set for the UTF-8 file alone; UTF-16 leaves it
        // false just as CP932 does.
        bool mojiCode;
    } cases[] = {
        {"all-rules.cp932.txt", false},
        {"all-rules.utf8.txt", true},
        {"all-rules.utf16le.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new model for each file, so nothing read from one encoding can satisfy the checks of
        // the next.
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(Fixture(c.file)));
        EXPECT_EQ(d.MojiCode, c.mojiCode);
        EXPECT_EQ(DumpEntities(d), kAllRulesEntities);
        ExpectAllRulesHeader(d);
    }
}

// Takes the UTF-8 fixture, drops the three bytes of its byte order mark and reads the rest. With
// no mark the reader does not detect UTF-8: keywords and numbers still parse, because ASCII bytes
// are the same in both encodings, but the Japanese strings come out different.
TEST(ReaderFile, Utf8WithoutMarkIsReadAsCp932) {
    // Binary mode keeps the bytes as they are, with no line-end translation on platforms that do
    // it.
    std::ifstream in(std::string(KEVRA_FIXTURES) + "/reader/all-rules.utf8.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Needed before the subtraction below: the size is unsigned, so a missing or tiny fixture
    // would wrap to a huge length.
    ASSERT_GT(bytes.size(), 3u);
    const std::string path = ::testing::TempDir() + "kevra_reader_nomark.txt";
    // The stream is a temporary that closes at the end of this statement, so the data is on disk
    // before the reader opens the path.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data() + 3, static_cast<std::streamsize>(bytes.size() - 3));
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(FromUtf8(path)));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.EntN(), 25);  // the ASCII structure survives
    // Stops the test if the count is wrong, since the next line indexes the first text.
    ASSERT_EQ(d.EntTextN(), 3);
    EXPECT_NE(d.EntText[0].st, u"見出し  A B");
    std::remove(path.c_str());
}

// Tries a name that does not exist, a directory and an empty path. Opening must fail for each of
// them and leave the model in its initial state.
TEST(ReaderFile, MissingFileLeavesTheModelEmpty) {
    for (const std::u16string& path :
         {Fixture("no-such-file.txt"), FromUtf8(std::string(KEVRA_FIXTURES)), std::u16string()}) {
        TJGdata d;
        // Set beforehand to show that a failed open resets the flag and does not merely leave it
        // alone.
        d.MojiCode = true;
        EXPECT_FALSE(d.OpenTempFile(path));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntN(), 0);
        // Scales start at 1 and not at 0.
        EXPECT_EQ(d.LGrpScale[0], 1.0);
    }
}

namespace {

// Lines of four plain numbers are read straight from the file's bytes; whatever a line holds, the
// drawing must be the one that decoding the whole text first and reading its lines gives. A
// mismatch names the first entity that differs.
void ExpectSameAsDecodedText(const std::string& bytes, const TJGdata& read) {
    // The reference model: the whole text is decoded first, then its lines are read by the general
    // rules.
    TJGdata decoded;
    decoded.ReadTempText(kevra::platform::DecodeText(bytes));
    // Must hold before the loop, which applies one model's index to both.
    ASSERT_EQ(read.EntN(), decoded.EntN());
    for (int i = 0; i < decoded.EntN(); ++i) {
        // Kind and slot come from the reference and are used for both models, so the loop compares
        // table contents entity by entity.
        const auto& e = decoded.EntNo[static_cast<std::size_t>(i)];
        ASSERT_EQ(kevra::testing::DumpEntity(read, e.yn, e.no),
                  kevra::testing::DumpEntity(decoded, e.yn, e.no))
            << "entity " << i;
    }
    // Also compares the index of the model under test, which the loop above never looked at.
    EXPECT_EQ(DumpEntities(read), DumpEntities(decoded));  // -0 and 0 print apart
    // This line is not part of the dump, so it gets a check of its own.
    EXPECT_EQ(read.EntSunLine.x1, decoded.EntSunLine.x1);
}

}  // namespace

TEST(ReaderFile, NumberLinesReadAsTheGeneralRulesReadThem) {
    // Forms next to the plain decimal, each as the first number of a line and as the last.
    const char* const kNumbers[] = {"0",
                                    "-0",
                                    "+0",
                                    "+1.5",
                                    "-.5",
                                    "5.",
                                    ".",
                                    "-",
                                    "+",
                                    "--1",
                                    "+-1",
                                    "1.2.3",
                                    "1-2",
                                    "1e5",
                                    "1E-5",
                                    "0x10",
                                    "inf",
                                    "nan",
                                    "12345678.12345678",
                                    "1234567890123456789",
                                    "12345678901234567890",
                                    "-9007199254740992",
                                    "9007199254740993",
                                    "0.1234567890123456789",
                                    "0.12345678901234567890",
                                    "00000000000000000001",
                                    "0000000000000000000.1",
                                    "99999999",
                                    "123456789",
                                    "1234567.1",
                                    "47100.2753586796",
                                    "-5564.07829442279",
                                    "1\x01",
                                    "\x01"
                                    "1",
                                    "\x82\x50",
                                    "1\x82\x50",
                                    "\"1",
                                    "1=",
                                    "1,5",
                                    "1_5"};
    // Line ends, separators and the spaces before and after.
    const char* const kEnds[] = {"\n", "\r\n", "\r"};
    // Separator and line end are picked with the same counter below, so they vary in fixed pairs:
    // a blank with LF, a tab with CR LF, and the mixed run with CR.
    const char* const kSeparators[] = {" ", "\t", "  \t "};
    std::string bytes;
    int k = 0;
    for (const char* n : kNumbers) {
        const char* end = kEnds[k % 3];
        const char* sep = kSeparators[k % 3];
        ++k;
        // Three lines for each form: it stands first, then last after a leading blank, then in all
        // four places after a tab. The other tokens are plain, so a wrong result points at the
        // form under test.
        bytes += std::string(n) + sep + "1" + sep + "2.5" + sep + "-3" + end;
        bytes += std::string(" 1 2.5 -3") + sep + n + end;
        bytes += std::string("\t") + n + " " + n + " " + n + " " + n + end;
    }
    // Three, five and a trailing blank (a fifth token); a dimension's line; a polyline.
    bytes +=
        "1 2 3\n1 2 3 4 5\n1 2 3 4 \nmsg\n 0 0 100 0\ncs 50 10 5 0 \"100\npl\n0 0 1 1\n1 1 2 "
        "2\n#\n";
    // Random plain decimals of every length, signs and points anywhere.
    std::uint64_t s = 12345;
    // A linear congruential generator with a fixed seed, so every run reads the same data. The
    // multiplication wraps at 64 bits as unsigned arithmetic does; the shift keeps the upper 31
    // bits, since the low bits of such a generator repeat quickly.
    auto next = [&s] { return (s = s * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
    for (int line = 0; line < 3000; ++line) {
        for (int t = 0; t < 4; ++t) {
            std::string token = next() % 4 == 0 ? "-" : "";
            // 1 to 21 digits, which goes past the 20 digits that the largest 64-bit integer has.
            const int digits = 1 + static_cast<int>(next() % 21);
            // Runs from 0 to digits + 1. With three digits, 0 puts the point in front, 1 and 2 put
            // it inside, and 3 and 4 are never reached by the loop, which leaves an integer.
            const int point = static_cast<int>(next() % (digits + 2));
            for (int d = 0; d < digits; ++d) {
                if (d == point) token += '.';
                token += static_cast<char>('0' + next() % 10);
            }
            // No blank after the fourth number, as it would add a fifth token and the line would
            // no longer be an entity.
            bytes += token + (t < 3 ? " " : "");
        }
        bytes += kEnds[line % 3];
    }
    bytes += "7 8 9 10";  // the last line, without a line end

    // First pass, from memory: the raw bytes go through the line reader without a file.
    kevra::platform::TextLineReader in;
    in.OpenBytes(bytes);
    TJGdata d;
    ASSERT_TRUE(d.ReadTempLines(in));
    // The random part alone has 3000 lines of four numbers, so this shows that they were taken as
    // entities; otherwise two nearly empty models could agree.
    EXPECT_GT(d.EntLineN(), 3000);
    ExpectSameAsDecodedText(bytes, d);

    // The same from a file, whose blocks end inside lines and between CR and LF.
    std::string big;
    while (big.size() < 3 * kevra::platform::TextLineReader::kBlockSize) big += bytes + "\r\n";
    const std::string path = ::testing::TempDir() + "kevra_reader_numbers.txt";
    for (std::size_t shift : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{37}}) {
        SCOPED_TRACE(shift);
        // The leading line feeds move all the content by that many bytes, so the block boundaries
        // fall on different characters in each pass. The CR LF added after each copy above closes
        // its unfinished last line, which would otherwise run into the first line of the next
        // copy.
        const std::string shifted = std::string(shift, '\n') + big;
        std::ofstream(path, std::ios::binary)
            .write(shifted.data(), static_cast<std::streamsize>(shifted.size()));
        TJGdata f;
        ASSERT_TRUE(f.OpenTempFile(FromUtf8(path)));
        // The reference is built from the shifted text too, so the added empty lines are handled
        // by both paths.
        ExpectSameAsDecodedText(shifted, f);
    }
    std::remove(path.c_str());
}
