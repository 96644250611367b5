// The view of a whole drawing drawn through the GDI canvas after fitting it, with hit marks: a
// golden picture, a few pixels that must hold whatever the golden says, and the PNG that
// kevra-find --render writes.
#include <gtest/gtest.h>

#include <string>

#include "common/view.h"
#include "golden.h"
#include "graphics/unitgra.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/find_view.h"
#include "platform/platform.h"
#include "shell/win32/gdi_canvas.h"

namespace kevra {
namespace {

using testing::GoldenTolerance;
using testing::MatchesGolden;
using testing::MatchesPng;

// Glyph edges are shaded by the font rasteriser.
constexpr GoldenTolerance kTextTolerance{48, 300};

std::u16string Plan() {
    return platform::FromUtf8(std::string(KEVRA_FIXTURES) + "/search/plan.utf8.txt");
}

class RenderGolden : public ::testing::Test {};

TEST_F(RenderGolden, PlanWithMarks) {
    const auto d = tools::LoadDrawing(Plan());
    ASSERT_TRUE(d);
    tools::SetSearch(*d, u"洋室", false, true);
    GdiBitmapCanvas c(480, 360);
    const TView v = tools::DrawFittedView(*d, c, 480, 360, true);
    EXPECT_EQ(d->b_out1, 2);
    EXPECT_EQ(d->b_out2, 0);
    EXPECT_TRUE(MatchesGolden(c.Surface(), "render_plan_marks", kTextTolerance));

    // Independent of the golden: each hit ring passes 10 pixels right of its text's base point;
    // the solids have their own colours; the background is white and the frame aqua.
    for (const TJwwEntText& t : {d->EntText[1], d->EntText[2]}) {
        const TPixPoint p = v.WorldToPix(t.x1 / 100, t.y1 / 100);
        EXPECT_EQ(c.PixelColor(p.X + 10, p.Y), clRed) << p.X << "," << p.Y;
    }
    const TPixPoint quad = v.WorldToPix(47.5, 10);  // middle of the red quadrilateral
    EXPECT_EQ(c.PixelColor(quad.X, quad.Y), clRed);
    const TPixPoint disc = v.WorldToPix(90, 41);  // inside the blue half disc
    EXPECT_EQ(c.PixelColor(disc.X, disc.Y), clBlue);
    const TPixPoint empty = v.WorldToPix(30, 30);
    EXPECT_EQ(c.PixelColor(empty.X, empty.Y), clWhite);
    EXPECT_EQ(c.PixelColor(0, 100), clAqua);
}

TEST_F(RenderGolden, KevraFindWritesTheSamePicture) {
    const std::u16string png = platform::FromUtf8(::testing::TempDir()) + u"render_plan.png";
    std::string out, err;
    ASSERT_EQ(tools::RunKevraFind(
                  {u"--render", png, u"--size", u"480x360", u"--mark", Plan(), u"洋室"}, out, err),
              0)
        << err;
    const auto d = tools::LoadDrawing(Plan());
    ASSERT_TRUE(d);
    tools::SetSearch(*d, u"洋室", false, true);
    GdiBitmapCanvas c(480, 360);
    tools::DrawFittedView(*d, c, 480, 360, true);
    EXPECT_TRUE(MatchesPng(c.Surface(), png, "render_plan_tool", {}));
    platform::DeleteFileAt(png);
}

}  // namespace
}  // namespace kevra
