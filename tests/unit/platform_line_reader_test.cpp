// The streaming line reader: a file read block by block gives the very lines that decoding all its
// bytes at once gives, wherever a character or a line end falls on a block's edge.
// The whole-file read of binary files likewise gives the very bytes of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/names.h"
#include "platform/platform.h"

using namespace kevra::platform;

namespace {

constexpr std::size_t kBlock = TextLineReader::kBlockSize;

std::vector<std::u16string> Lines(const TextLines& f) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < f.size(); ++i) out.emplace_back(f.line(i));
    return out;
}

std::string Utf16(std::u16string_view s, bool bigEndian) {
    std::string out;
    for (char16_t u : s) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

struct Encoded {
    const char* name;
    std::string mark;     // byte-order mark
    std::string filler;   // one unit of filler text ("a")
    std::string payload;  // characters of several bytes and every line end
    std::string tail;     // an unfinished character at the end of the file
};

std::vector<Encoded> Encodings() {
    const std::u16string text = u"文\r\n字\rX\n\U0001F600\r\r\n\n";
    return {
        {"cp932", "", "a", "\x95\xB6\r\n\x8E\x9A\rX\n\x95\r\n\xB1\r\r\n\n", "\x95"},
        {"utf-8", "\xEF\xBB\xBF", "a", ToUtf8(text), "\xE6\x96"},
        {"utf-16le", "\xFF\xFE", Utf16(u"a", false), Utf16(text, false), "z"},
        {"utf-16be", "\xFE\xFF", Utf16(u"a", true), Utf16(text, true), "z"},
    };
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(TextLineReader, BlockEdgesChangeNothing) {
    const std::string path = ::testing::TempDir() + "kevra_line_reader_edges.txt";
    for (const Encoded& e : Encodings()) {
        // The payload starts a few bytes before the first block's end, so that each of its
        // characters and line ends in turn straddles the edge.
        for (std::size_t shift = 0; shift <= 9; ++shift) {
            SCOPED_TRACE(std::string(e.name) + " shift " + std::to_string(shift));
            std::string bytes = e.mark;
            while (bytes.size() + shift < kBlock) bytes += e.filler;
            bytes += e.payload;
            bytes += e.payload;
            bytes += e.tail;
            WriteBytes(path, bytes);
            const ReadResult r = ReadTextFile(kevra::platform::FromUtf8(path));
            ASSERT_EQ(r.status, ReadStatus::Ok);
            const TextLines whole = DecodeText(bytes);
            EXPECT_EQ(r.file.encoding, whole.encoding);
            ASSERT_EQ(Lines(r.file), Lines(whole));
        }
    }
    std::remove(path.c_str());
}

TEST(TextLineReader, LinesLongerThanABlockAndTheEnd) {
    const std::string path = ::testing::TempDir() + "kevra_line_reader_long.txt";
    std::string bytes(3 * kBlock + 5, 'x');
    bytes += "\r\nshort\r\n";
    bytes += std::string(kBlock, 'y');  // a last line without an end
    WriteBytes(path, bytes);
    TextLineReader in;
    ASSERT_EQ(in.Open(kevra::platform::FromUtf8(path)), ReadStatus::Ok);
    EXPECT_EQ(in.encoding(), TextEncoding::Cp932);
    std::u16string_view line;
    ASSERT_TRUE(in.NextLine(line));
    EXPECT_EQ(line, std::u16string(3 * kBlock + 5, u'x'));
    ASSERT_TRUE(in.NextLine(line));
    EXPECT_EQ(line, u"short");
    ASSERT_TRUE(in.NextLine(line));
    EXPECT_EQ(line, std::u16string(kBlock, u'y'));
    EXPECT_FALSE(in.NextLine(line));
    EXPECT_FALSE(in.NextLine(line));  // and stays at the end
    EXPECT_FALSE(in.failed());
    std::remove(path.c_str());

    TextLineReader missing;
    EXPECT_EQ(missing.Open(kevra::platform::FromUtf8(path)), ReadStatus::Missing);
    EXPECT_FALSE(missing.NextLine(line));
}

TEST(ReadFileBytes, TheVeryBytesWhereverTheEndFalls) {
    // The whole-file read fills its string a block at a time: the end of the file on either side
    // of a block's edge, and an empty file, give exactly the file's bytes.
    const std::string path = ::testing::TempDir() + "kevra_read_file_bytes.bin";
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 7}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            bytes[k] = static_cast<char>((k * 7 + k / 251) & 0xFF);
        WriteBytes(path, bytes);
        std::string read = "left over";
        ASSERT_EQ(ReadFileBytes(kevra::platform::FromUtf8(path), read), ReadStatus::Ok);
        ASSERT_EQ(read.size(), size);
        EXPECT_TRUE(read == bytes);
    }
    std::remove(path.c_str());
    std::string read = "left over";
    EXPECT_EQ(ReadFileBytes(kevra::platform::FromUtf8(path), read), ReadStatus::Missing);
    EXPECT_TRUE(read.empty());
}

// A line longer than any exchange file holds (an endless run of bytes without a line end, such as
// a file of zeros) fails the read instead of taking memory without bound; one just short of the
// limit is read.
TEST(TextLineReader, ALineBeyondTheLongestFails) {
    const std::string path = ::testing::TempDir() + "kevra_line_reader_longest.txt";
    for (const std::size_t length : {kLongestTextLine, kLongestTextLine + 1}) {
        SCOPED_TRACE(length);
        const bool fits = length <= kLongestTextLine;
        std::string bytes = "hq\r\n" + std::string(length, '\0') + "\r\nlast\r\n";
        WriteBytes(path, bytes);
        for (const bool fromFile : {true, false}) {
            TextLineReader in;
            if (fromFile) {
                ASSERT_EQ(in.Open(kevra::platform::FromUtf8(path)), ReadStatus::Ok);
            } else {
                in.OpenBytes(bytes);
            }
            std::u16string_view line;
            ASSERT_TRUE(in.NextLine(line));
            EXPECT_EQ(line, u"hq");
            EXPECT_EQ(in.NextLine(line), fits);
            if (fits) {
                EXPECT_EQ(line.size(), length);
            }
            EXPECT_EQ(in.NextLine(line), fits);
            EXPECT_EQ(in.failed(), !fits);
        }
    }
    std::remove(path.c_str());
}
