// The attribute tables after the start-up configuration: pen colours, widths, point radii, layers.
#include <gtest/gtest.h>

#include "attributes/graattr.h"

namespace kevra {
namespace {

TEST(GraAttr, PenIndexRule) {
    struct Case {
        int pen, index;
    } cases[] = {{1, 0},   {9, 8},     {101, 9},  {116, 24}, {356, 264}, {0, -1},
                 {10, -1}, {100, -1},  {357, -1}, {-1, -1},  {-101, -1}, {1000000, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TgraAttribute::ColNoToIndex(c.pen), c.index) << "pen " << c.pen;
}

TEST(GraAttr, StartUpTableOfEveryPen) {
    auto a = TgraAttribute::CreateConfigured();
    struct Pen {
        int pen;
        int32_t color;
        double width, ten;
    } pens[] = {
        {1, 0xC0C000, 0.1, 0.2},    {2, 0x000000, 0.15, 0.3},   {3, 0x00C000, 0.2, 0.4},
        {4, 0x00C0C0, 0.25, 0.5},   {5, 0xC000C0, 0.3, 0.5},    {6, 0xFF0000, 0.35, 0.5},
        {7, 0x808000, 0.4, 0.5},    {8, 0x8000FF, 0.5, 0.5},    {9, 0xFF80FF, 0.01, 0.2},
        {101, 0x000000, 0.18, 0.2}, {102, 0x0000FF, 0.18, 0.2}, {103, 0x00FF00, 0.18, 0.2},
        {104, 0xFF0000, 0.18, 0.2}, {105, 0x00FFFF, 0.18, 0.2}, {106, 0xFF00FF, 0.18, 0.2},
        {107, 0xFFFF00, 0.18, 0.2}, {108, 0x000000, 0.18, 0.2}, {109, 0x8000C0, 0.18, 0.2},
        {110, 0x4080C0, 0.18, 0.2}, {111, 0x0080FF, 0.18, 0.2}, {112, 0x80C080, 0.18, 0.2},
        {113, 0xFF8000, 0.18, 0.2}, {114, 0xFF4080, 0.18, 0.2}, {115, 0xC0C0C0, 0.18, 0.2},
        {116, 0x808080, 0.18, 0.2}, {117, 0x000000, 0.18, 0.2}, {150, 0x000000, 0.18, 0.2},
        {356, 0x000000, 0.18, 0.2},
        // No entry: background colour, width 0, point radius 0.1.
        {0, 0xFFFFFF, 0.0, 0.1},    {10, 0xFFFFFF, 0.0, 0.1},   {100, 0xFFFFFF, 0.0, 0.1},
        {357, 0xFFFFFF, 0.0, 0.1},  {-1, 0xFFFFFF, 0.0, 0.1},
    };
    for (const Pen& p : pens) {
        EXPECT_EQ(a->GetAttrColcol(p.pen), p.color) << "pen " << p.pen;
        EXPECT_DOUBLE_EQ(a->GetAttrColwid(p.pen), p.width) << "pen " << p.pen;
        EXPECT_DOUBLE_EQ(a->GetAttrColten(p.pen), p.ten) << "pen " << p.pen;
    }
    // Every extended pen beyond the SXF sixteen takes the foreground colour.
    for (int pen = 117; pen <= 356; ++pen) ASSERT_EQ(a->GetAttrColcol(pen), 0) << pen;
}

TEST(GraAttr, StartUpSwitchesAndLayers) {
    auto a = TgraAttribute::CreateConfigured();
    EXPECT_EQ(a->GetDispHojo(), 1);
    EXPECT_EQ(a->GetBackColorNo(), 0);
    EXPECT_EQ(a->GetBackColor(), 0xFFFFFF);
    EXPECT_EQ(a->GetGrayColor(), 0x808080);
    EXPECT_FALSE(a->GetDisplayMode());
    EXPECT_FALSE(a->PrintMode);
    EXPECT_FALSE(a->DispKijun);
    EXPECT_TRUE(a->DisplayHatch);
    EXPECT_TRUE(a->DisplayHasen);
    EXPECT_EQ(a->jwvLayN, 256);
    EXPECT_EQ(a->jwvColN, 265);
    for (int n = -1; n <= 256; ++n) ASSERT_EQ(a->GetAttrLayerState(n), 1) << n;
    EXPECT_EQ(a->GetAttrLayerState(-1000000), 1);
    EXPECT_EQ(a->jwvLay[0x2F].gna, u"[2] ");
    EXPECT_EQ(a->jwvLay[0x2F].nam, u"(F) ");
    EXPECT_EQ(a->jwvLay[0xFA].gna, u"[F] ");
    EXPECT_EQ(a->jwvLay[0xFA].nam, u"(A) ");
}

TEST(GraAttr, FreshInstanceHasAuxiliaryOffUntilConfigured) {
    TgraAttribute a;
    EXPECT_EQ(a.GetDispHojo(), 0);
    a.SetDispHojo(5);
    EXPECT_EQ(a.GetDispHojo(), 1);
    // The palette is already written by the constructor's DataInit.
    EXPECT_EQ(a.GetAttrColcol(1), 0xC0C000);
}

TEST(GraAttr, DefaultColorRewritesEveryEntryFromForeColor) {
    TgraAttribute a;
    a.jwvCol[200].color = 0x123456;
    a.jwvCol[0].color = 0x123456;
    a.ForeColor = 0x010203;
    a.SetDefaultColor();
    EXPECT_EQ(a.jwvCol[200].color, 0x010203);
    EXPECT_EQ(a.GetAttrColcol(1), 0xC0C000);
    // With another background number only the fore colour is written.
    a.BkColor = 1;
    a.SetDefaultColor();
    EXPECT_EQ(a.GetAttrColcol(1), 0x010203);
    // SetBackColor(0) restores white background and black fore colour.
    a.SetBackColor(0);
    a.SetDefaultColor();
    EXPECT_EQ(a.GetAttrColcol(1), 0xC0C000);
    EXPECT_EQ(a.GetAttrColcol(200), 0x000000);
}

}  // namespace
}  // namespace kevra
