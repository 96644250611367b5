// The drawing extent in view units: start point, margin, per-entity scales, arcs, pictures, limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <random>
#include <string>

#include "model/jgdata.h"
#include "platform/platform.h"
#include "reader_test_util.h"

using kevra::testing::ReadLines;

namespace {

struct Box {
    double x1, y1, x2, y2;
};

Box ExtentOf(std::u16string_view lines) {
    const kevra::TExtent e = ReadLines(lines)->GetMinMaxZahyo();
    return {e.ExtMinX, e.ExtMinY, e.ExtMaxX, e.ExtMaxY};
}

constexpr double kTol = 1e-9;
const double kR = 10 * std::sqrt(0.5);  // 7.0711: cos 45° on a radius of 10

}  // namespace

TEST(Extent, Cases) {
    struct Case {
        const char* name;
        std::u16string lines;
        Box expected;
    } cases[] = {
        {"empty model", u"", {-100, -100, 100, 100}},
        {"one entity gets a margin", u" 0 0 1000 0", {-100, -100, 1000, 100}},
        {"two lines, no margin", u" 0 0 10 0\n 0 0 0 20", {0, 0, 10, 20}},
        {"circle and point", u"ci 0 0 5\npt 100 100", {-5, -5, 100, 100}},
        {"arc 0 to 90", u"ci 0 0 10 0 90 1 0\npt 0 0", {0, 0, 10, 10}},
        {"arc 45 to 135", u"ci 0 0 10 45 135 1 0\npt 0 0", {-kR, 0, kR, 10}},
        {"arc 350 to 10 passes 0",
         u"ci 0 0 10 350 10 1 0\npt 0 0",
         {0, -10 * std::sin(std::numbers::pi / 18), 10, 10 * std::sin(std::numbers::pi / 18)}},
        {"arc 10 to 350 passes 90, 180 and 270",
         u"ci 0 0 10 10 350 1 0\npt 0 0",
         {-10, -10, 10 * std::cos(std::numbers::pi / 18), 10}},
        {"angles by whole turns", u"ci 0 0 10 -315 -225 1 0\npt 0 0", {-kR, 0, kR, 10}},
        {"angles far beyond a turn", u"ci 0 0 10 36000 36090 1 0\npt 0 0", {0, 0, 10, 10}},
        {"tilted flat full ellipse", u"ci 0 0 10 0 360 0.5 90\npt 0 0", {-5, -10, 5, 10}},
        {"circular solid, quarter",
         u"sc 0 0 10 1 0 0 1.5707963267948966 0\npt 0 0",
         {0, 0, 10, 10}},
        {"circular solid, negative sweep",
         u"so 0 0 10 1 0 1.5707963267948966 -1.5707963267948966 2\npt 0 0",
         {0, 0, 10, 10}},
        {"ring solid tilted by radians",
         u"sg 0 0 10 0.5 1.5707963267948966 0 0 2\nse 0 0 1 1 0 0 0 0",
         {-5, -10, 5, 10}},
        {"solids by their corners",
         u"sl 0 0 1 5\nsl 0 0 -3 1 2 2\nsl 0 0 1 0 1 1 0 -7",
         {-3, -7, 2, 5}},
        {"texts by their start point only", u"ch 5 5 100 0 long text\nch 6 7 0 0 x", {5, 5, 6, 7}},
        {"scale of each layer group",
         u"hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 0 0 5000 0\n 0 0 0 2000",
         {0, 0, 50, 20}},
        {"paper units ignore the scales",
         u"hs 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nbz\n 0 0 5000 0\n 0 0 0 2000",
         {0, 0, 5000, 2000}},
        {"each entity its own group",
         u"hs 100 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 0 0 5000 0\nlg1\n 0 0 0 2000",
         {0, 0, 50, 200}},
        {"dimension by its line ends and text start",
         u"hs 1 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nmsg\n 0 0 100 0\nlg1\ncs 50 -30 1 0 v\npt 0 0",
         {0, -3, 10, 0}},
        {"limit", u"pt 5e8 0\npt -5e8 -1e300", {-1e8, -1e8, 1e8, 0}},
        {"limit of a single far point", u"pt 5e8 3e8", {1e8 - 100, 1e8 - 100, 1e8, 1e8}},
    };
    for (const Case& c : cases) {
        const Box b = ExtentOf(c.lines);
        EXPECT_NEAR(b.x1, c.expected.x1, kTol) << c.name;
        EXPECT_NEAR(b.y1, c.expected.y1, kTol) << c.name;
        EXPECT_NEAR(b.x2, c.expected.x2, kTol) << c.name;
        EXPECT_NEAR(b.y2, c.expected.y2, kTol) << c.name;
    }
}

// Blocks give no start point: the extent stays at the origin, and with a single entity gets its
// margin there. Asked again, it is the same (it never grows from what an earlier call gave).
TEST(Extent, OnlyBlocksLeaveTheExtentAtTheOrigin) {
    const Box b = ExtentOf(u"BL 1000 1000 a\nBL -5 -5 b");
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.y1, 0);
    EXPECT_EQ(b.x2, 0);
    EXPECT_EQ(b.y2, 0);
    const auto d = ReadLines(u"BL 1000 1000 a");
    for (int i = 0; i < 2; ++i) {
        const kevra::TExtent one = d->GetMinMaxZahyo();
        EXPECT_EQ(one.ExtMinX, -100);
        EXPECT_EQ(one.ExtMaxY, 100);
    }
}

// A picture frame reaches from the text's start point, divided by the scale, to that point plus
// the picture's size, which is not divided.
TEST(Extent, PictureCorner) {
    const std::u16string scale100 = u"hs 100 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    struct Case {
        const char* name;
        std::u16string lines;
        Box expected;
    } cases[] = {
        {"scale 100",
         scale100 + u"ch 1000 2000 1 0 \"^@BMplan.bmp,100,50\npt 1000 2000",
         {10, 20, 110, 70}},
        {"scale 1", u"ch 10 20 1 0 \"^@BMplan.bmp,100,50\npt 10 20", {10, 20, 110, 70}},
        {"paper units",
         scale100 + u"bz\nch 10 20 1 0 \"^@BMplan.bmp,100,50\npt 10 20",
         {10, 20, 110, 70}},
        {"square",
         scale100 + u"ch 1000 2000 1 0 \"^@BMplan.bmp,100\npt 1000 2000",
         {10, 20, 110, 120}},
        {"no comma", scale100 + u"ch 1000 2000 1 0 \"^@BMplan.bmp\npt 1000 2000", {10, 20, 10, 20}},
        {"lower case",
         scale100 + u"ch 1000 2000 1 0 \"^@bmplan.bmp,100,50\npt 1000 2000",
         {10, 20, 10, 20}},
        {"negative size", u"ch 10 20 1 0 \"^@BMp,-30,-40\npt 10 20", {-20, -20, 10, 20}},
    };
    for (const Case& c : cases) {
        const Box b = ExtentOf(c.lines);
        EXPECT_NEAR(b.x1, c.expected.x1, kTol) << c.name;
        EXPECT_NEAR(b.y1, c.expected.y1, kTol) << c.name;
        EXPECT_NEAR(b.x2, c.expected.x2, kTol) << c.name;
        EXPECT_NEAR(b.y2, c.expected.y2, kTol) << c.name;
    }
}

// A layer-group scale of 0 gives infinite and undefined (0 / 0) coordinates; the extent stays
// finite and within its limit.
TEST(Extent, ScaleZeroStaysFinite) {
    const char16_t* inputs[] = {
        u"hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n 0 0 10 -5\n 3 3 4 4",
        u"hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nci 0 0 0 0 90 0 0\nch 0 0 1 0 \"^@BMp,5,5\nsc 0 0 1 1 0 0 1 0",
        u"hs 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\npt 0 0",
    };
    for (const char16_t* in : inputs) {
        const Box b = ExtentOf(in);
        for (double v : {b.x1, b.y1, b.x2, b.y2}) {
            EXPECT_TRUE(std::isfinite(v)) << kevra::platform::ToUtf8(in);
            EXPECT_LE(std::fabs(v), 1e8) << kevra::platform::ToUtf8(in);
        }
        EXPECT_LE(b.x1, b.x2);
        EXPECT_LE(b.y1, b.y2);
    }
    // The well-defined entity still counts: 0 / 0 does not pin the extent.
    const Box b = ExtentOf(u"hs 1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg1\n 0 0 0 0\nlg0\n 5 6 7 8");
    EXPECT_EQ(b.x2, 7);
    EXPECT_EQ(b.y2, 8);
}

// Lines in every layer group, with scales of every sort (ordinary, tiny, huge, 0, negative, NaN,
// infinite) and coordinates of every sort (NaN and infinities among them): the extent is the one
// each end divided by its own group's scale gives, compared bit for bit.
TEST(Extent, LinesOfManyGroupsAndScalesGiveWhatEveryEndGives) {
    const double inf = HUGE_VAL, nan = std::nan("");
    const double scales[] = {100, 1, 0.3, 1e-300, 1e300, 0, -50, nan, inf, -inf};
    const double values[] = {0, -0.0, 1, -7.25, 1e5, -3e7, 1e-310, 5e307, -5e307, inf, -inf, nan};
    std::mt19937 random(7);
    auto pick = [&](const auto& table) { return table[random() % std::size(table)]; };
    for (int round = 0; round < 400; ++round) {
        kevra::TJGdata d;
        d.Zusun = round % 10 == 0;
        for (double& s : d.LGrpScale) s = pick(scales);
        const int n = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k) {
            kevra::TJwwEntLine e;
            e.att.LGrp = static_cast<int>(random() % 18) - 1;  // -1 and 16 count at scale 1
            e.x1 = pick(values), e.y1 = pick(values), e.x2 = pick(values), e.y2 = pick(values);
            d.SetEntNo(kevra::kEntLine, d.EntLineN());
            d.EntLine.push_back(e);
        }
        // Every end on its own: the first starts the extent, each one widens it, then the limit.
        const auto& first = d.EntLine.front();
        const double s0 = d.GetLGrpScale(first.att.LGrp);
        double minX = first.x1 / s0, maxX = minX, minY = first.y1 / s0, maxY = minY;
        auto limit = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1e8, 1e8); };
        minX = maxX = limit(minX), minY = maxY = limit(minY);
        if (n == 1) minX -= 100, minY -= 100, maxX += 100, maxY += 100;
        minX = limit(minX), minY = limit(minY), maxX = limit(maxX), maxY = limit(maxY);
        for (const auto& e : d.EntLine) {
            const double s = d.GetLGrpScale(e.att.LGrp);
            for (const double x : {e.x1 / s, e.x2 / s}) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
            }
            for (const double y : {e.y1 / s, e.y2 / s}) {
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
        }
        const kevra::TExtent got = d.GetMinMaxZahyo();
        SCOPED_TRACE(round);
        auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        EXPECT_TRUE(same(got.ExtMinX, limit(minX))) << got.ExtMinX << " " << limit(minX);
        EXPECT_TRUE(same(got.ExtMinY, limit(minY))) << got.ExtMinY << " " << limit(minY);
        EXPECT_TRUE(same(got.ExtMaxX, limit(maxX))) << got.ExtMaxX << " " << limit(maxX);
        EXPECT_TRUE(same(got.ExtMaxY, limit(maxY))) << got.ExtMaxY << " " << limit(maxY);
    }
}
