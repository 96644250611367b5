// kevra-find over a folder on four threads at once: each file read into a drawing of its own and
// searched while others are, with the same lines as on one thread. Under ThreadSanitizer any
// state the per-file work shares is a reported race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../unit/tools/drawing_folder.h"
#include "../unit/tools/folder_tree.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/platform.h"

namespace kevra {
namespace {

TEST(ManyFiles, FourThreadsWriteWhatOneThreadWrites) {
    TFolderTree tree("many_files_threads");
    testing::WriteMixedFolder(tree);
    // Files of every kind and of different sizes, so that they finish out of order; some with
    // wildcard hits (洋室 and a digit), texts and dimensions.
    for (int i = 0; i < 24; ++i) {
        std::vector<std::string> texts(static_cast<std::size_t>(1 + i * 7 % 40), "居間");
        for (int k = 0; k < i % 4; ++k) texts.push_back("洋室" + std::to_string(k));
        const std::string n = std::to_string(i);
        if (i % 3 == 0) {
            std::vector<std::u16string> wide;
            for (const std::string& t : texts) wide.push_back(platform::FromUtf8(t));
            tree.Write("jww/" + n + ".jww", testing::JwwFileOf(wide, i % 2 == 0));
        } else {
            tree.Write("ex/" + n + ".txt", testing::ExchangeFileOf(texts));
        }
    }
    const std::u16string root = platform::FromUtf8(tools::DisplayPath(tree.root()));
    for (const char16_t* keyword : {u"洋室#", u"12000"}) {
        std::string out1, err1, out4, err4;
        const int code1 = tools::RunKevraFind(
            {u"--wildcard", u"--hits", u"--jobs", u"1", root, keyword}, out1, err1);
        const int code4 = tools::RunKevraFind(
            {u"--wildcard", u"--hits", u"--jobs", u"4", root, keyword}, out4, err4);
        EXPECT_EQ(code1, 2) << err1;  // hits, and the file cut short: as grep
        EXPECT_EQ(code4, code1);
        EXPECT_EQ(out4, out1);
        EXPECT_EQ(err4, err1);
        EXPECT_NE(out1.find("with hits "), std::string::npos) << out1;
    }
}

}  // namespace
}  // namespace kevra
