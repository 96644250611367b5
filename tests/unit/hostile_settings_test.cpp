// Hostile settings files: binary junk, extreme numbers and a flood of history lines, read by the
// window at start-up next to a hostile exchange file. The window must come up on the monitor with a
// sensible view, redraw, search and navigate, and write back a settings file it can read again.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/datfile.h"
#include "app/form1.h"
#include "attributes/graattr.h"
#include "fakes/fake_form_host.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra {
namespace {

using testing::FakeFormHost;

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xFF);
    return out;
}

class HostileSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / "kevra_hostile_settings";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The window's whole life on the files in dir_: start, first paint, keys, wheel, a search,
    // closing with a save. Checks the placement and the view on the way.
    void RunWindow() {
        FakeFormHost host;
        auto form = std::make_unique<TForm1>(host);
        host.form = form.get();
        form->ProgramFile = (dir_ / "kevra.exe").u16string();
        form->FormCreate();
        form->FormShow();
        form->PaintBox1Paint();

        // Placed on the monitor, whatever the file said.
        const THostRect& w = host.window;
        const THostRect& m = host.monitors[0];
        EXPECT_GT(w.Width, 0);
        EXPECT_GT(w.Height, 0);
        EXPECT_LT(int64_t{w.Left}, int64_t{m.Left} + m.Width);
        EXPECT_GT(int64_t{w.Left} + w.Width, m.Left);
        EXPECT_LT(int64_t{w.Top}, int64_t{m.Top} + m.Height);
        EXPECT_GT(int64_t{w.Top} + w.Height, m.Top);
        ExpectSensibleView(form->View);

        host.CursorOverView(50, 50);
        for (int key : {vkPrior, vkPrior, vkNext, vkLeft, vkUp, vkEnd, vkHome}) {
            form->FormKeyDown(key, 0);
            ExpectSensibleView(form->View);
        }
        form->FormMouseWheelUp(0, host.ViewToScreen(10, 10));
        form->FormMouseWheelDown(0, host.ViewToScreen(10, 10));
        form->PaintBox1MouseDown(TMouseButton::mbLeft, ssLeft, 20, 20);
        form->PaintBox1MouseUp(TMouseButton::mbLeft, 0, 20, 20);
        host.keywordText = u"ｱ";
        host.markHits = true;
        form->Button3Click();
        EXPECT_EQ(host.reportLines.size(), 3u);
        ExpectSensibleView(form->View);
        form->Button1Click();  // closes and saves
        EXPECT_EQ(host.closeCount, 1);
    }

    static void ExpectSensibleView(const TView& v) {
        EXPECT_TRUE(std::isfinite(v.ViewScale) && v.ViewScale > 0) << v.ViewScale;
        for (double x : {v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2}) EXPECT_TRUE(std::isfinite(x)) << x;
        EXPECT_LT(v.ViewX1, v.ViewX2);
        EXPECT_LT(v.ViewY1, v.ViewY2);
    }

    std::filesystem::path dir_;
};

TEST_F(HostileSettings, BinaryJunkAndExtremeValues) {
    std::string floods = "\xEF\xBB\xBF";
    floods += "2147483647\r\n-2147483648\r\n2147483647\r\n2147483647\r\n-2147483648\r\n1\r\n";
    floods += "4.9e-324\r\n\xFF\xFE\r\n";
    floods += std::string(100000, 'k') + "\r\n";  // a keyword of 100 000 characters
    for (int i = 0; i < 100000; ++i) floods += "h" + std::to_string(i % 7) + "\r\n";
    const std::string contents[] = {
        RandomBytes(65536, 1),
        "\xFF\xFE" + RandomBytes(65537, 2),
        "\xFE\xFF" + RandomBytes(4095, 3),
        "\xEF\xBB\xBF" + RandomBytes(65536, 4),
        std::string(70000, '\0'),
        std::string(70000, '\xFF'),
        floods,
        "-1\r\n-1\r\n0\r\n0\r\n-99999\r\n1\r\n1e308\r\n1\r\nx\r\n",
        "1e9\r\n1e9\r\n1e9\r\n1e9\r\n1e9\r\n1\r\n-5\r\n",
    };
    // An exchange file whose indicated points switch the grid on with its origin far away.
    Write("JWC_TEMP.TXT",
          "hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhp1 1e308 -1e308\r\nhp2 4.9e-324 0\r\n"
          " 0 0 10 10\r\nlg1\r\nch 1 1 1 0 ｱｲｳ\r\nci 5 5 1e300\r\n");
    int run = 0;
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(run++);
        Write("kevra.dat", bytes);
        // The file's fields: whatever the junk, sizes are at least the minimum.
        const std::optional<TDatSettings> s = LoadDatSettings((dir_ / "kevra.dat").u16string());
        ASSERT_TRUE(s.has_value());
        EXPECT_GE(s->Fmw, kDatMinSize);
        EXPECT_GE(s->Fmh, kDatMinSize);
        RunWindow();
        // What the window wrote reads back, with at most 50 history entries.
        const std::optional<TDatSettings> back = LoadDatSettings((dir_ / "kevra.dat").u16string());
        ASSERT_TRUE(back.has_value());
        EXPECT_LE(back->history.size(), static_cast<std::size_t>(kDatMaxHistory));
        EXPECT_GE(back->Fmw, kDatMinSize);
    }
}

}  // namespace
}  // namespace kevra
