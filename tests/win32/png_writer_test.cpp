// PNG files through WIC, and the golden-image comparison built on them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "golden.h"
#include "platform/platform.h"
#include "shell/win32/gdi_canvas.h"
#include "shell/win32/png_writer.h"

namespace kevra {
namespace {

using platform::FromUtf8;

std::u16string TempPath(const char* name) {
    return FromUtf8(::testing::TempDir() + name);
}

TEST(Png, WritesAndReadsBackEveryPixel) {
    // An odd width (rows padded on the way), a stride wider than the picture, and a fourth byte
    // that is not an alpha and must not leak into the file.
    const int32_t w = 37, h = 23, stride = 40;
    std::vector<uint32_t> pixels(stride * h, 0xDEADBEEF);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[y * stride + x] = (uint32_t(x * 7) << 24) | (uint32_t(x * 6) << 16) |
                                     (uint32_t(y * 11) << 8) | uint32_t((x * y) & 0xFF);
        }
    }
    const std::u16string path = TempPath("kevra_roundtrip.png");
    ASSERT_TRUE(WritePng(path, w, h, pixels.data(), stride));
    PngImage img;
    ASSERT_TRUE(ReadPng(path, img));
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(img.pixels[y * w + x], pixels[y * stride + x] & 0xFFFFFF) << x << "," << y;
        }
    }
    // Writing again replaces the file.
    const uint32_t one = 0x00123456;
    ASSERT_TRUE(WritePng(path, 1, 1, &one, 1));
    ASSERT_TRUE(ReadPng(path, img));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.pixels.at(0), one);
    platform::DeleteFileAt(path);
}

TEST(Png, RefusesWhatItCannotDo) {
    const uint32_t px[4] = {};
    EXPECT_FALSE(WritePng(TempPath("kevra_bad.png"), 0, 1, px, 1));
    EXPECT_FALSE(WritePng(TempPath("kevra_bad.png"), 2, 2, px, 1));  // stride below width
    EXPECT_FALSE(WritePng(TempPath("kevra_bad.png"), 1, 1, nullptr, 1));
    EXPECT_FALSE(WritePng(TempPath("kevra_no_such_folder\\x.png"), 1, 1, px, 1));
    EXPECT_FALSE(WritePng(u"", 1, 1, px, 1));

    PngImage img;
    img.width = 5;
    EXPECT_FALSE(ReadPng(TempPath("kevra_missing.png"), img));
    EXPECT_EQ(img.width, 0);
    const std::string notPng = ::testing::TempDir() + "kevra_not_a.png";
    std::ofstream(notPng) << "not a picture\n";
    EXPECT_FALSE(ReadPng(FromUtf8(notPng), img));
    EXPECT_TRUE(img.pixels.empty());
    platform::DeleteFileAt(FromUtf8(notPng));
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        _putenv_s(name, value.c_str());
    }
    ~ScopedEnv() { _putenv_s(name_, old_.c_str()); }

  private:
    const char* name_;
    std::string old_;
};

TEST(Golden, ReportsDifferencesAndWritesActualAndDiff) {
    const std::string out = ::testing::TempDir() + "kevra_golden_out";
    ScopedEnv env("KEVRA_GOLDEN_OUT", out);
    GdiBitmapCanvas c(20, 10);
    c.Fill(clWhite);
    c.SetPixel(3, 4, clBlue);
    const std::u16string golden = TempPath("kevra_golden_ref.png");
    ASSERT_TRUE(WritePng(golden, c.Width(), c.Height(), c.Pixels(), c.Width()));
    EXPECT_TRUE(testing::MatchesPng(c.Surface(), golden, "probe", {}));

    // One pixel off: a failure that names the count, and the two pictures to look at.
    c.SetPixel(7, 2, clRed);
    const auto r = testing::MatchesPng(c.Surface(), golden, "probe", {});
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("1 pixels differ"), std::string::npos) << r.message();
    EXPECT_NE(std::string(r.message()).find("probe.diff.png"), std::string::npos);
    PngImage actual, diff;
    ASSERT_TRUE(ReadPng(FromUtf8(out + "\\probe.actual.png"), actual));
    ASSERT_TRUE(ReadPng(FromUtf8(out + "\\probe.diff.png"), diff));
    EXPECT_EQ(actual.pixels[2 * 20 + 7], 0xFF0000u);  // DIB order: red
    EXPECT_EQ(diff.pixels[2 * 20 + 7], 0xFF0000u);    // marked red
    EXPECT_NE(diff.pixels[4 * 20 + 3], 0xFF0000u);    // the matching blue pixel is not marked
    EXPECT_TRUE(testing::MatchesPng(c.Surface(), golden, "probe", {0, 1}));

    // Small shading differences pass within the channel tolerance only.
    c.SetPixel(7, 2, 0xFFFFFF - 3);
    EXPECT_TRUE(testing::MatchesPng(c.Surface(), golden, "probe", {3, 0}));
    EXPECT_FALSE(testing::MatchesPng(c.Surface(), golden, "probe", {2, 0}));

    // Another size or no golden at all fail with a hint.
    GdiBitmapCanvas other(21, 10);
    EXPECT_FALSE(testing::MatchesPng(other.Surface(), golden, "probe", {255, 1000}));
    const auto missing =
        testing::MatchesPng(c.Surface(), TempPath("kevra_no_golden.png"), "probe", {});
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("KEVRA_UPDATE_GOLDEN=1"), std::string::npos);
    platform::DeleteFileAt(golden);
}

}  // namespace
}  // namespace kevra
