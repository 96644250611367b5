// A window's list as the user takes it away: the clipboard's tab-separated text and the CSV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/list_export.h"
#include "tools/folder_tree.h"

namespace kevra {
namespace {

const TListTable kTable{{u"種類", u"文字列", u"基準点"},
                        {{u"文字", u"洋室", u"1, 2"},
                         {u"寸法", u"a\tb\r\nc", u"-3.5, 0"},
                         {u"文字", u"\"引用\"", u""}}};

TEST(ListExport, TabSeparatedTextKeepsEachCellACell) {
    EXPECT_EQ(TabSeparatedText(kTable),
              u"種類\t文字列\t基準点\r\n"
              u"文字\t洋室\t1, 2\r\n"
              u"寸法\ta b  c\t-3.5, 0\r\n"
              u"文字\t\"引用\"\t\r\n");
    EXPECT_EQ(TabSeparatedText({{u"h"}, {}}), u"h\r\n");
}

TEST(ListExport, CsvFileHasTheMarkTheHeadingsAndQuotedCells) {
    TFolderTree dir("list_export_csv");
    const std::filesystem::path path = dir.root() / "hits.csv";
    ASSERT_TRUE(SaveCsvFile(path.u16string(), kTable));
    const auto slurp = [&] {
        // Closed before the next write: Windows replaces no file that is open.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(slurp(),
              "\xEF\xBB\xBF種類,文字列,基準点\r\n"
              "文字,洋室,\"1, 2\"\r\n"
              "寸法,\"a\tb\r\nc\",\"-3.5, 0\"\r\n"
              "文字,\"\"\"引用\"\"\",\r\n");
    // Over a file already there; nowhere to write: false, nothing made.
    ASSERT_TRUE(SaveCsvFile(path.u16string(), {{u"x"}, {}}));
    EXPECT_EQ(slurp(), "\xEF\xBB\xBFx\r\n");
    EXPECT_FALSE(SaveCsvFile((dir.root() / "none" / "x.csv").u16string(), kTable));
    EXPECT_FALSE(SaveCsvFile(u"", kTable));
}

}  // namespace
}  // namespace kevra
