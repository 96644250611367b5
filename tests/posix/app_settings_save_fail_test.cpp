// A save of the settings that fails for real leaves the previous file as it was, both through the
// settings-file routine and through the window's closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../unit/fakes/fake_form_host.h"
#include "app/datfile.h"
#include "app/form1.h"
#include "attributes/graattr.h"
#include "platform/platform.h"

namespace kevra {
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A name of 255 bytes is the longest a folder entry may have: the file itself can exist, but the
// temporary file written beside it cannot be created, so every write of it fails.
const std::string kLongStem(251, 'k');

const std::string kPrevious =
    "\xEF\xBB\xBF"
    "10\r\n20\r\n640\r\n500\r\n200\r\n1\r\n5\r\n0\r\nold\r\nold\r\nolder\r\n";

class DatFileSaveFails : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / "kevra_save_fails";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = dir_ / (kLongStem + ".dat");
        std::ofstream out(path_, std::ios::binary);
        ASSERT_TRUE(out.good()) << "cannot make " << path_;
        out << kPrevious;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_, path_;
};

TEST_F(DatFileSaveFails, TheRoutineReportsItAndKeepsTheFile) {
    TDatSettings s;
    s.keyw = u"new";
    EXPECT_FALSE(SaveDatSettings(path_.u16string(), s));
    EXPECT_EQ(Slurp(path_), kPrevious);
    const auto loaded = LoadDatSettings(path_.u16string());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->history, (std::vector<std::u16string>{u"old", u"older"}));
}

TEST_F(DatFileSaveFails, ClosingTheWindowKeepsThePreviousSettingsAndHistory) {
    testing::FakeFormHost host;
    {
        TForm1 form(host);
        host.form = &form;
        form.ProgramFile = (dir_ / (kLongStem + ".exe")).u16string();
        form.FormCreate();
        form.FormShow();
        EXPECT_EQ(host.history, (std::vector<std::u16string>{u"old", u"older"}));
        host.keywordText = u"new";
        host.history = {u"new"};
        form.Button1Click();
        EXPECT_EQ(host.closeCount, 1);
    }
    EXPECT_EQ(Slurp(path_), kPrevious);
}

}  // namespace
}  // namespace kevra
