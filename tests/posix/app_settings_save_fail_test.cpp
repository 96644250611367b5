// A save of the settings that fails for real leaves the previous file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/datfile.h"
#include "platform/platform.h"

namespace kevra {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DatFileSave, AFailedWriteKeepsThePreviousSettingsAndHistory) {
    // A name of 255 bytes is the longest a folder entry may have: the file itself can exist, but
    // the temporary file written beside it cannot be created, so the write fails.
    const std::string name = std::string(251, 'k') + ".dat";
    const std::string path = ::testing::TempDir() + name;
    const std::string previous = "\xEF\xBB\xBF" "10\r\n20\r\n640\r\n500\r\n200\r\n1\r\n5\r\n0\r\nold\r\nold\r\nolder\r\n";
    {
        std::ofstream out(path, std::ios::binary);
        ASSERT_TRUE(out.good()) << "cannot make " << path;
        out << previous;
    }
    TDatSettings s;
    s.keyw = u"new";
    EXPECT_FALSE(SaveDatSettings(platform::FromUtf8(path), s));
    EXPECT_EQ(Slurp(path), previous);
    const auto loaded = LoadDatSettings(platform::FromUtf8(path));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->history, (std::vector<std::u16string>{u"old", u"older"}));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kevra
