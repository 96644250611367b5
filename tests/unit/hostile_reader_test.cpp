// Hostile exchange files: broken encodings, a line of tens of megabytes, a line of 100 000 tokens,
// extreme numbers and layer-group scales. Each is read, measured, drawn, searched and picked
// without a crash or undefined behaviour, and leaves a sensible view. The inputs are large enough
// that any work worse than linear in them would run for minutes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "hostile_support.h"
#include "view_fixture.h"

namespace kevra {
namespace {

using testing::CountingCanvas;
using testing::DrawSearchAndPick;
using testing::ExpectModelInStep;
using testing::ExpectSensibleExtent;
using testing::ReadBytes;

std::string Utf16(std::string_view ascii, bool bigEndian) {
    std::string out;
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

class HostileReader : public testing::ViewFixture {};

TEST_F(HostileReader, BrokenEncodingsReadWhatTheyCan) {
    const std::string line = " 0 0 10 10\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int lines;  // line entities expected
    } cases[] = {
        {"empty file", "", 0},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", 0},
        {"UTF-16 LE mark alone", "\xFF\xFE", 0},
        {"UTF-16 BE mark alone", "\xFE\xFF", 0},
        {"a lone byte after the mark",
         "\xFF\xFE"
         "A",
         0},
        // An odd number of bytes: the last one alone becomes U+FFFD, ending the last line.
        {"UTF-16 LE, odd", "\xFF\xFE" + Utf16(line + " 1 1 2 2", false) + "7", 2},
        {"UTF-16 BE, odd", "\xFE\xFF" + Utf16(line + " 1 1 2 2", true) + "7", 2},
        // Ill-formed UTF-8 inside tokens: the token reads as 0, the line still counts.
        {"invalid UTF-8",
         "\xEF\xBB\xBF 0 0 1\xC0\x80 1\r\n \xED\xA0\x80 0 1 1\r\n 0 \xF4\x90\x80\x80 1 1\xE6\x96",
         3},
        // CP932: a lead byte before a line end, undefined single bytes, a lead byte with a bad
        // trail, a lead byte as the last byte of the file.
        {"invalid CP932",
         "\x81\r\n 0 0 1\x80 1\r\n \xA0\xFD\xFE\xFF 0 1 1\r\n 0 \x81\x7F 1 1\r\n 0 0 1 \x9F", 4},
        {"NUL bytes", std::string(" 0 0\0 1 1\r\n\0\0\0\r\n", 16), 1},
        {"only line ends", "\r\n\r\r\n\n\n\r", 0},
    };
    const std::string path = ::testing::TempDir() + "kevra_hostile_encoding.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata fromMemory;
        ReadBytes(fromMemory, c.bytes);
        EXPECT_EQ(fromMemory.EntLineN(), c.lines);
        ExpectModelInStep(fromMemory);
        DrawSearchAndPick(fromMemory, u"A");

        std::ofstream(path, std::ios::binary)
            .write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        TJGdata fromFile;
        ASSERT_TRUE(fromFile.OpenTempFile(platform::FromUtf8(path)));
        EXPECT_EQ(fromFile.EntN(), fromMemory.EntN());
    }
    std::remove(path.c_str());
}

TEST_F(HostileReader, LinesOfTensOfMegabytes) {
    constexpr std::size_t kBig = 50u << 20;  // 50 MB per line
    std::string bytes;
    bytes.reserve(3 * kBig + 1000);
    // A text of 50 million characters (CP932 "ｱ", one byte each).
    bytes += "ch 10 10 1 0 ";
    bytes.append(kBig, '\xB1');
    bytes += "\r\n";
    // One number of 50 million digits (beyond any double: reads as 0).
    bytes += "ci 1";
    bytes.append(kBig, '0');
    bytes += " 0 5\r\n";
    // 50 MB of blanks before a line's four numbers.
    bytes.append(kBig, ' ');
    bytes += "0 0 100 100";

    TJGdata d;
    ReadBytes(d, bytes);
    ExpectModelInStep(d);
    ASSERT_EQ(d.EntTextN(), 1);
    EXPECT_EQ(d.EntText[0].st.size(), kBig);
    ASSERT_EQ(d.EntCircN(), 1);
    EXPECT_EQ(d.EntCirc[0].cx, 0.0);
    EXPECT_EQ(d.EntCirc[0].cr, 5.0);
    ASSERT_EQ(d.EntLineN(), 1);
    EXPECT_EQ(d.EntLine[0].x2, 100.0);
    // The text is searched whole; only the characters in view reach the canvas.
    const CountingCanvas c = DrawSearchAndPick(d, u"ｱｱｱ", /*zoom=*/false);
    EXPECT_EQ(d.b_out1, 1);
    EXPECT_LT(c.texts, 100000);
}

TEST_F(HostileReader, LinesOfAHundredThousandTokens) {
    std::string bytes = "hrgb";
    for (int k = 0; k < 100000; ++k) bytes += " 7";
    bytes += "\r\nhs";
    for (int k = 0; k < 100000; ++k) bytes += " 4";
    bytes += "\r\n";
    for (int k = 0; k < 100000; ++k) bytes += " 1";  // no line: only four tokens make one
    bytes += "\r\nlgn";
    for (int k = 0; k < 100000; ++k) bytes += " w";
    bytes += "\r\n 0 0 8 8\r\n 0 0 4 4\r\n";

    TJGdata d;
    ReadBytes(d, bytes);
    ExpectModelInStep(d);
    EXPECT_EQ(d.RGB[1], 7);
    EXPECT_EQ(d.RGB[356], 7);  // entries beyond 356 are dropped
    EXPECT_EQ(d.LGrpScale[15], 4);
    EXPECT_EQ(d.LGrpName[0].size(), 2u * 399);  // 399 words after the keyword token
    EXPECT_EQ(d.EntN(), 2);
    DrawSearchAndPick(d, u"W");
    EXPECT_EQ(d.GetMinMaxZahyo().ExtMaxX, 2.0);  // 8 / 4
}

// Every kind of entity with the largest, smallest and unreadable numbers a file can hold. "nan",
// "inf" and 1e309 read as 0; 1e308 and denormals stay.
TEST_F(HostileReader, ExtremeNumbersInEveryKind) {
    const char* const values[] = {
        "nan",   "-inf", "1e308", "-1e308", "1e309", "4.9e-324", "-2.2250738585072014e-308",
        "1e300", "0"};
    std::string bytes = "hk 1e308\r\nhcw 1e308 0 -1e308 1e-320 1 1 1 1 1 1\r\n";
    bytes += "hch 1e308 0 -1e308 1e-320 1 1 1 1 1 1\r\nhcd 1e308 1 1 1 1 1 1 1 1 1\r\n";
    bytes += "hp1 1e308 -1e308\r\nhp2ln 4.9e-324 0\r\n";
    for (const char* a : values) {
        for (const char* b : values) {
            const std::string v = std::string(" ") + a + " " + b;
            bytes += v + v + "\r\n";                                         // line
            bytes += "pl\r\n" + v + v + "\r\n" + v + " 1 1\r\n#\r\n";        // polyline
            bytes += "ci" + v + " 1e300\r\n";                                // circle
            bytes += "ci" + v + " 1e300" + v + v + " 1e308\r\n";             // arc
            bytes += "ci 0 0" + v + " 1 1 1 1\r\n";                          // arc: radius, angles
            bytes += "pt" + v + "\r\n";                                      // point
            bytes += "pt" + v + v + " 7\r\n";                                // mark
            bytes += "cn0 " + std::string(a) + " " + b + " 1 2\r\n";         // own text sizes
            bytes += "ch" + v + v + " ｱ^uB\r\n";                             // text
            bytes += "cz" + v + v + " ^@BMpic.bmp," + a + "," + b + "\r\n";  // picture
            bytes += "msg\r\n" + v + v + "\r\nch" + v + " 1 0 10\r\n";       // dimension
            bytes += "sl" + v + v + v + " 1 1\r\n";                          // solids
            bytes += "sl" + v + " 1 1 1 1\r\n";
            bytes += "sc" + v + " 1e300" + v + v + " 1\r\n";
            bytes += "se" + v + " 1e300" + v + v + " 100\r\n";
            bytes += "so" + v + " 1e300" + v + v + " 1e300\r\n";
            bytes += "sg" + v + " 1" + v + v + " 1e308\r\n";
            bytes += "cn1\r\n";
        }
    }
    TJGdata d;
    ReadBytes(d, bytes);
    ExpectModelInStep(d);
    EXPECT_GT(d.EntN(), 1000);
    DrawSearchAndPick(d, u"B");
    d.LGrpScale.fill(1e-320);  // every coordinate divided into the millions of light years
    DrawSearchAndPick(d, u"ｱ");
}

// Layer-group scales of 0, negative, unreadable, denormal and huge from the file, and not a
// number or infinite set directly: every entity divided by each of them.
TEST_F(HostileReader, LayerGroupScales) {
    std::string bytes = "hs 0 -100 nan inf 4.9e-324 1e308 -0 1 1 1 1 1 1 1 1 1\r\n";
    for (int g = 0; g < 8; ++g) {
        bytes += "lg" + std::to_string(g) + "\r\n";
        bytes += " -5 -5 5 5\r\nci 1 1 3\r\nci 1 1 3 0 90 0.5 30\r\npt 2 2\r\npt 2 2 2 45 3\r\n";
        bytes += "ch 1 1 1 0 abc\r\nmsg\r\n 0 0 4 0\r\nch 0 1 1 0 400\r\nsl 0 0 1 0 1 1 0 1\r\n";
        bytes +=
            "sc 0 0 2 1 0 0 3 0\r\nso 0 0 2 1 0 0 3 1\r\nhp" + std::to_string(g + 1) + " 3 3\r\n";
    }
    TJGdata d;
    ReadBytes(d, bytes);
    ExpectModelInStep(d);
    EXPECT_EQ(d.LGrpScale[0], 0.0);
    EXPECT_EQ(d.LGrpScale[1], -100.0);
    EXPECT_EQ(d.LGrpScale[2], 0.0);  // "nan" reads as 0
    EXPECT_EQ(d.EntLineN(), 8);
    DrawSearchAndPick(d, u"ABC");
    EXPECT_EQ(d.b_out1, 8);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    d.LGrpScale[2] = nan;
    d.LGrpScale[3] = inf;
    d.LGrpScale[7] = -inf;
    DrawSearchAndPick(d, u"ABC");
    // All groups at once.
    for (double s : {0.0, nan, inf, -1e308}) {
        d.LGrpScale.fill(s);
        DrawSearchAndPick(d, u"ABC");
    }
}

// Records holding what no file can give (not a number, infinities) in every field that the
// extent, the renderers and picking read.
TEST_F(HostileReader, NotANumberInTheRecords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TJGdata d;
    ReadBytes(d,
              " 0 0 10 10\r\nci 1 1 3\r\nci 1 1 3 0 90 0.5 30\r\npt 2 2\r\npt 2 2 2 45 3\r\n"
              "ch 1 1 1 0 abc\r\nmsg\r\n 0 0 4 0\r\nch 0 1 1 0 400\r\nsl 0 0 1 0 1 1 0 1\r\n"
              "sl 0 0 1 0 1 1\r\nsl 0 0 1 0\r\nsc 0 0 2 1 0 0 3 0\r\nse 0 0 2 1 0 0 3 0\r\n"
              "so 0 0 2 1 0 0 3 1\r\nsg 0 0 2 1 0 0 3 1\r\ncz 0 0 1 0 ^@BMa.bmp,2,2\r\n");
    for (double bad : {nan, inf, -inf}) {
        for (auto& e : d.EntLine) e.x2 = bad;
        for (auto& e : d.EntCirc) e.cr = bad;
        for (auto& e : d.EntArc) e.ea = e.he = bad;
        for (auto& e : d.EntPnt) e.py = bad;
        for (auto& e : d.EntMark) e.bai = e.ang = bad;
        for (auto& e : d.EntText) e.mw = e.y2 = bad;
        for (auto& e : d.EntDim) e.lin.y1 = e.txt.mh = bad;
        for (auto& e : d.EntSld4) e.x3 = bad;
        for (auto& e : d.EntSld3) e.y2 = bad;
        for (auto& e : d.EntSld2) e.x1 = bad;
        for (auto& e : d.EntSldC) e.cr = e.da = bad;
        for (auto& e : d.EntSldE) e.he = e.sa = bad;
        for (auto& e : d.EntSldO) e.ri = e.ka = bad;
        for (auto& e : d.EntSldG) e.cx = bad;
        DrawSearchAndPick(d, u"ABC");
    }
}

}  // namespace
}  // namespace kevra
