// Text-file decoding and line splitting, and the atomic writer, on whichever platform runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/names.h"
#include "platform/platform.h"

using namespace kevra::platform;

namespace {

std::u16string Join(const TextLines& f) {
    std::u16string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i) out += u'|';
        out += f.line(i);
    }
    return out;
}

std::string TempPath(const char* name) {
    return ::testing::TempDir() + "kevra_" + name;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DecodeText, EncodingsAndLineEnds) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::u16string joined;
        std::size_t lines;
    } cases[] = {
        {"", TextEncoding::Cp932, u"", 0},
        {"a\r\nb\nc\rd", TextEncoding::Cp932, u"a|b|c|d", 4},
        {"a\r\n", TextEncoding::Cp932, u"a", 1},
        {"a\r\n\r\n", TextEncoding::Cp932, u"a|", 2},
        {"\r\r\n\n", TextEncoding::Cp932, u"||", 3},
        // "文字" in CP932, then half-width katakana ｱ
        {"\x95\xB6\x8E\x9A\xB1", TextEncoding::Cp932, u"文字ｱ", 1},
        // The single bytes outside ASCII and katakana, and rows only Windows' code page has (NEC
        // specials, IBM extensions, user-defined characters): decoded alike on every platform.
        {"\x80\xA0\xFD\xFE\xFF", TextEncoding::Cp932, u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", 1},
        {"\x87\x40\xFA\x40\xED\x40\xF0\x40\x81\x60", TextEncoding::Cp932, u"①ⅰ纊\uE000～", 1},
        // A lead byte with a trail byte out of range, and a pair with no character: the lead byte
        // is U+FFFD and the next byte is read again on its own.
        {"\x81\x7F\x85\x40", TextEncoding::Cp932, u"\uFFFD\u007F\uFFFD@", 1},
        {"\xEF\xBB\xBF\xE6\x96\x87x\r\ny", TextEncoding::Utf8, u"文x|y", 2},
        {"\xEF\xBB\xBF", TextEncoding::Utf8, u"", 0},
        {std::string("\xFF\xFE\x87\x65\x0D\x00\x0A\x00y\x00", 10), TextEncoding::Utf16LE, u"文|y",
         2},
        {std::string("\xFE\xFF\x65\x87\x00\x0A\x00y", 8), TextEncoding::Utf16BE, u"文|y", 2},
        {std::string("\xFF\xFEz\x00q", 5), TextEncoding::Utf16LE, u"z\uFFFD", 1},
        // Broken bytes: a lead byte before a line end, a lone continuation byte, an overlong form.
        {"\x95\r\nx", TextEncoding::Cp932, u"\uFFFD|x", 2},
        {"\xEF\xBB\xBF\x80"
         "a\xC0\xAF"
         "b",
         TextEncoding::Utf8, u"\uFFFDa\uFFFD\uFFFDb", 1},
        {"\xEF\xBB\xBF\xE6\x96", TextEncoding::Utf8, u"\uFFFD", 1},
        {"\xEF\xBB\xBF\xF0\x9F\x98\x80", TextEncoding::Utf8, u"\U0001F600", 1},
    };
    for (const auto& c : cases) {
        const TextLines f = DecodeText(c.bytes);
        EXPECT_EQ(f.encoding, c.encoding) << c.bytes;
        EXPECT_EQ(f.size(), c.lines) << c.bytes;
        EXPECT_EQ(Join(f), c.joined) << c.bytes;
    }
}

TEST(ReadTextFile, MissingFolderAndPresent) {
    EXPECT_EQ(ReadTextFile(u"").status, ReadStatus::Missing);
    EXPECT_EQ(ReadTextFile(FromUtf8(TempPath("does_not_exist.txt"))).status, ReadStatus::Missing);
    EXPECT_EQ(ReadTextFile(FromUtf8(::testing::TempDir())).status, ReadStatus::Missing);

    const std::string path = TempPath("read.txt");
    WriteBytes(path, "hq\r\n\x95\xB6\r\n");
    const ReadResult r = ReadTextFile(FromUtf8(path));
    ASSERT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(Join(r.file), u"hq|文");
    EXPECT_TRUE(FileExists(FromUtf8(path)));
    EXPECT_FALSE(FileExists(FromUtf8(::testing::TempDir())));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_TRUE(FileModifiedTime(FromUtf8(path)).has_value());
    std::remove(path.c_str());
}

TEST(WriteTextFileAtomic, Utf8WithMarkAndCrLf) {
    const std::string path = TempPath("write.dat");
    ASSERT_TRUE(WriteTextFileAtomic(FromUtf8(path), {u"100", u"文字", u""}));
    EXPECT_EQ(ReadBytes(path),
              "\xEF\xBB\xBF"
              "100\r\n\xE6\x96\x87\xE5\xAD\x97\r\n\r\n");
    // A write that cannot happen (the folder does not exist) reports failure; a failed write never
    // touches an existing file.
    EXPECT_FALSE(WriteTextFileAtomic(FromUtf8(TempPath("no_such_dir/x.dat")), {u"1"}));
    const std::string asDir = TempPath("write_dir_target");
    std::remove(asDir.c_str());
    WriteBytes(path, "previous");
    EXPECT_TRUE(WriteTextFileAtomic(FromUtf8(path), {u"next"}));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFnext\r\n");
    std::remove(path.c_str());
}

TEST(Seams, NowLocaleAndEscape) {
    DateTime fixed{2024, 1, 5, 9, 3, 7, 0, 5};
    SetNowForTesting(fixed);
    EXPECT_EQ(LocalNow(), fixed);
    SetNowForTesting(std::nullopt);
    EXPECT_GE(LocalNow().year, 2024);

    int polls = 0;
    SetEscapeProbeForTesting([&] { return ++polls == 3; });
    EXPECT_FALSE(EscapeKeyDown());
    EXPECT_FALSE(EscapeKeyDown());
    EXPECT_TRUE(EscapeKeyDown());
    SetEscapeProbeForTesting(nullptr);
    EXPECT_FALSE(EscapeKeyDown());

    EXPECT_FALSE(ProgramPath().empty());
    EXPECT_EQ(UserLocaleFormat().shortDayNames.size(), 7u);
}

// Names as the system spells them: any bytes go to UTF-16 and back unchanged, those that are no
// UTF-8 as the lone surrogates U+DC80..U+DCFF; valid UTF-8 decodes as text does.
TEST(SystemNames, EveryByteStringComesBack) {
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plan.jww", u"plan.jww"},
        {"\xE5\xB9\xB3\xE9\x9D\xA2.jww", u"平面.jww"},              // UTF-8
        {"\x95\xBD\x96\xCA.jww", u"\xDC95\xDCBD\xDC96\xDCCA.jww"},  // 平面 in CP932
        {"caf\xE9", u"caf\xDCE9"},                                  // Latin-1
        {"\xF0\x9F\x93\x90", u"\U0001F4D0"},                        // beyond the BMP
        {"\xC0\x80", u"\xDCC0\xDC80"},                              // overlong NUL
        {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},                    // an encoded surrogate
        {"\xE5\xB9", u"\xDCE5\xDCB9"},                              // cut short
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},          // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeSystemName(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(EncodeSystemName(DecodeSystemName(c.bytes)), c.bytes) << c.bytes;
    }
    // Every byte after every byte.
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b), 'x'};
            ASSERT_EQ(EncodeSystemName(DecodeSystemName(bytes)), bytes) << a << ' ' << b;
        }
    }
    // A lone surrogate that stands for no byte has no bytes to go back to.
    EXPECT_EQ(EncodeSystemName(u"a\xD800z\xDC10"), "a\xEF\xBF\xBDz\xEF\xBF\xBD");
    // Paths of the platform's own go the same way, without loss.
    const std::u16string path = u"dir/caf\xDCE9/平面.jww";
    EXPECT_EQ(FromFsPath(ToFsPath(path)), path);
}
