// The settings file's lines: defaults, the minimum size, the history limit, round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/datfile.h"
#include "platform/platform.h"

namespace kevra {
namespace {

// The tests feed settings lines to ParseDatLines and compare the resulting fields, or go the other
// way and inspect what DatFileLines writes. Lines stands in for the disk: it joins the strings
// with CR LF, puts a UTF-8 mark in front and decodes the bytes, so the parser gets its usual
// TextLines input. Position alone identifies a value: eight numbers and flags, then the keyword,
// then the history. Two tests save real files in the temp folder and delete them again. The locale
// override in the comma test outlives each call and has to be reset.
platform::TextLines Lines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const auto& l : lines) text += l + u"\r\n";
    std::string utf8 = "\xEF\xBB\xBF" + platform::ToUtf8(text);
    return platform::DecodeText(utf8);
}

// The index stays visible in the text, so a test can tell which entries survived a cut. The text
// is never empty, so the rule that skips empty history lines does not touch it.
std::u16string Numbered(int i) {
    return u"kw" + platform::FromUtf8(std::to_string(i));
}

TEST(DatFile, AnEmptyFileGivesTheDefaults) {
    const TDatSettings s = ParseDatLines(Lines({}));
    // This comparison passes whatever the defaults are. The literals below pin them, so a changed
    // initialiser in TDatSettings is noticed.
    EXPECT_EQ(s, TDatSettings{});
    EXPECT_EQ(s.Fmx, 50);
    EXPECT_EQ(s.Fmy, 50);
    EXPECT_EQ(s.Fmw, 480);
    EXPECT_EQ(s.Fmh, 480);
    EXPECT_EQ(s.P4h, 300);
    EXPECT_EQ(s.grd, 0);
    EXPECT_EQ(s.grdn, 10.0);
    EXPECT_TRUE(s.chA);
    EXPECT_TRUE(s.keyw.empty());
    EXPECT_TRUE(s.history.empty());
}

TEST(DatFile, ThreeLinesSetPositionAndWidthOnly) {
    const TDatSettings s = ParseDatLines(Lines({u"10", u"-20", u"700"}));
    TDatSettings expected;
    expected.Fmx = 10;
    expected.Fmy = -20;
    expected.Fmw = 700;
    EXPECT_EQ(s, expected);
}

TEST(DatFile, WidthAndHeightAreRaisedTo320) {
    EXPECT_EQ(ParseDatLines(Lines({u"0", u"0", u"100", u"319"})).Fmw, 320);
    EXPECT_EQ(ParseDatLines(Lines({u"0", u"0", u"100", u"319"})).Fmh, 320);
    EXPECT_EQ(ParseDatLines(Lines({u"0", u"0", u"wide", u"-5000"})).Fmw, 320);  // reads as 0
    EXPECT_EQ(ParseDatLines(Lines({u"0", u"0", u"wide", u"-5000"})).Fmh, 320);
    // The minimum itself is allowed and 321 is left alone, so only smaller sizes are changed.
    EXPECT_EQ(ParseDatLines(Lines({u"0", u"0", u"320", u"321"})).Fmh, 321);
}

TEST(DatFile, AllNineValuesAndTheHistoryWithEmptyLinesSkipped) {
    // Each of the nine values differs from its default, so a line that was ignored or read into
    // the wrong field shows up.
    const TDatSettings s = ParseDatLines(Lines({u"1", u"2", u"640", u"500", u"222", u"1", u"2.5",
                                                u"0", u"壁 厚", u"alpha", u"", u"beta", u"  "}));
    EXPECT_EQ(s.Fmx, 1);
    EXPECT_EQ(s.Fmy, 2);
    EXPECT_EQ(s.Fmw, 640);
    EXPECT_EQ(s.Fmh, 500);
    EXPECT_EQ(s.P4h, 222);
    EXPECT_EQ(s.grd, 1);
    EXPECT_EQ(s.grdn, 2.5);
    EXPECT_FALSE(s.chA);
    EXPECT_EQ(s.keyw, u"壁 厚");
    // A line of blanks is not empty: it stays an entry.
    EXPECT_EQ(s.history, (std::vector<std::u16string>{u"alpha", u"beta", u"  "}));
}

TEST(DatFile, AnEmptyKeywordLineStaysEmptyAndCountsAsLineNine) {
    const TDatSettings s =
        ParseDatLines(Lines({u"1", u"2", u"640", u"500", u"222", u"0", u"10", u"1", u"", u"x"}));
    EXPECT_TRUE(s.keyw.empty());
    EXPECT_EQ(s.history, std::vector<std::u16string>{u"x"});
}

TEST(DatFile, ReadingHasNoHistoryLimit) {
    std::vector<std::u16string> lines = {u"1", u"2",  u"640", u"500", u"222",
                                         u"0", u"10", u"1",   u""};
    // Eighty is more than writing keeps. The limit belongs to DatFileLines, so a longer file loads
    // whole and is shortened when it is saved.
    for (int i = 0; i < 80; ++i) lines.push_back(Numbered(i));
    EXPECT_EQ(ParseDatLines(Lines(lines)).history.size(), 80u);
}

TEST(DatFile, WritesNineValuesAndAtMostFiftyHistoryLines) {
    TDatSettings s;
    s.Fmx = -7;
    s.grdn = 0.25;
    s.chA = false;
    s.keyw = u"key";
    for (int i = 0; i < 60; ++i) s.history.push_back(Numbered(i));
    const std::vector<std::u16string> lines = DatFileLines(s);
    ASSERT_EQ(lines.size(), 9u + 50u);
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 9),
              (std::vector<std::u16string>{u"-7", u"50", u"480", u"480", u"300", u"0", u"0.25",
                                           u"0", u"key"}));
    // The front of the list is kept: kw0 to kw49 are written, kw50 to kw59 are dropped.
    EXPECT_EQ(lines[9], u"kw0");
    EXPECT_EQ(lines.back(), u"kw49");

    // An empty entry among the first fifty is skipped, and no later entry takes its place.
    s.history[3].clear();
    const std::vector<std::u16string> fewer = DatFileLines(s);
    ASSERT_EQ(fewer.size(), 9u + 49u);
    EXPECT_EQ(fewer[12], u"kw4");
    EXPECT_EQ(fewer.back(), u"kw49");
}

TEST(DatFile, GridSpacingReadsBackUnderACommaLocale) {
    platform::LocaleFormat comma;
    comma.decimalSeparator = u',';
    // The override holds until the nullopt call at the end. The checks between are EXPECT, which
    // carry on after a failure; an ASSERT would return early and leave the comma to later tests.
    platform::SetLocaleForTesting(comma);
    TDatSettings s;
    s.grdn = 2.5;
    const std::vector<std::u16string> lines = DatFileLines(s);
    EXPECT_EQ(lines[6], u"2.5");
    EXPECT_EQ(ParseDatLines(Lines(lines)).grdn, 2.5);
    // A file that holds the locale's separator reads too.
    EXPECT_EQ(ParseDatLines(Lines({u"", u"", u"", u"", u"", u"", u"0,75"})).grdn, 0.75);
    platform::SetLocaleForTesting(std::nullopt);
}

TEST(DatFile, RoundTripThroughTheFile) {
    TDatSettings s;
    s.Fmx = 1920;
    s.Fmy = -3;
    s.Fmw = 1024;
    s.Fmh = 777;
    s.P4h = 180;
    s.grd = 1;
    s.grdn = 12.5;
    s.chA = false;
    // The last character lies outside the basic plane, so it is two units in UTF-16 and must be
    // converted as a pair.
    s.keyw = u"ＡＢＣ𠮷";
    s.history = {u"ＡＢＣ𠮷", u"寸法", u"x y"};
    const std::u16string path =
        platform::FromUtf8(::testing::TempDir()) + u"kevra_datfile_roundtrip.dat";
    ASSERT_TRUE(SaveDatSettings(path, s));
    const platform::ReadResult r = platform::ReadTextFile(path);
    ASSERT_EQ(r.status, platform::ReadStatus::Ok);
    EXPECT_EQ(r.file.encoding, platform::TextEncoding::Utf8);
    // Nine values and three history entries. The CR LF after the last entry does not count as a
    // further empty line.
    ASSERT_EQ(r.file.size(), 12u);
    EXPECT_EQ(LoadDatSettings(path), s);
    platform::DeleteFileAt(path);
    // No file (or a folder in its place): nothing, and the caller keeps the defaults.
    EXPECT_EQ(LoadDatSettings(path), std::nullopt);
    EXPECT_EQ(LoadDatSettings(platform::FromUtf8(::testing::TempDir())), std::nullopt);
}

TEST(DatFile, TheFileIsUtf8WithAMarkAndCrLfAfterEveryLine) {
    const std::u16string path =
        platform::FromUtf8(::testing::TempDir()) + u"kevra_datfile_bytes.dat";
    TDatSettings s;
    s.keyw = u"壁";
    ASSERT_TRUE(SaveDatSettings(path, s));
    // Text mode on Windows would turn CR LF into LF and hide the line ends being checked.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF"
              "50\r\n50\r\n480\r\n480\r\n300\r\n0\r\n10\r\n1\r\n\xE5\xA3\x81\r\n");
    platform::DeleteFileAt(path);
}

TEST(DatFile, PathBesideTheProgram) {
    EXPECT_EQ(DatFilePath(u"C:\\Tools\\kevra.exe"), u"C:\\Tools\\kevra.dat");
    // The dot in the folder name is no extension, so .dat is appended here instead of replacing
    // anything.
    EXPECT_EQ(DatFilePath(u"/opt/k.v/kevra"), u"/opt/k.v/kevra.dat");
    EXPECT_EQ(DatFilePath(u"C:\\a.b\\kevra.x.exe"), u"C:\\a.b\\kevra.x.dat");
}

}  // namespace
}  // namespace kevra
