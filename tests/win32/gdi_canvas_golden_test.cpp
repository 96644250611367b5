// Golden pictures of the GDI canvas: lines and pens, hatches, polygons, exclusive-or, Japanese
// text.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "golden.h"
#include "shell/win32/gdi_canvas.h"

namespace kevra {
namespace {

using testing::GoldenTolerance;
using testing::MatchesGolden;

constexpr TColor kYellow = 0x80FFFF;
constexpr TColor kGreen = 0x00A000;
constexpr TColor kOrange = 0x0080FF;
constexpr TColor kPurple = 0x800080;

// Glyph edges are shaded by the font rasteriser; a different build of it may shade a few
// pixels differently without anything being wrong.
constexpr GoldenTolerance kTextTolerance{48, 300};

void Band(GdiBitmapCanvas& c, int x1, int y1, int x2, int y2, TColor color) {
    c.SetPenMode(PenMode::Copy);
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(1);
    c.SetPenColor(color);
    c.SetBrushColor(color);
    c.SetBrushStyle(BrushStyle::Solid);
    c.Rectangle(x1, y1, x2, y2);
}

TEST(GdiCanvasGolden, LinesAndPens) {
    GdiBitmapCanvas c(240, 160);
    c.Fill(clWhite);

    // Pen styles across a yellow band: under a clear brush the gaps stay yellow, under a solid
    // aqua brush they turn aqua. The last row: a clear pen, which draws nothing.
    Band(c, 0, 0, 240, 70, kYellow);
    const PenStyle styles[] = {PenStyle::Solid,   PenStyle::Dash,       PenStyle::Dot,
                               PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Clear};
    for (int i = 0; i < 6; ++i) {
        c.SetPenColor(clBlack);
        c.SetPenStyle(styles[i]);
        c.SetBrushColor(clAqua);
        for (int half = 0; half < 2; ++half) {
            c.SetBrushStyle(half ? BrushStyle::Solid : BrushStyle::Clear);
            c.MoveTo(6 + half * 118, 6 + i * 10);
            c.LineTo(114 + half * 118, 6 + i * 10);
        }
    }
    // Wide pens: solid whatever the style.
    c.SetPenColor(clBlue);
    c.SetPenWidth(3);
    c.SetPenStyle(PenStyle::Dot);
    c.MoveTo(10, 80);
    c.LineTo(110, 80);
    c.SetPenWidth(5);
    c.SetPenStyle(PenStyle::Solid);
    c.MoveTo(10, 92);
    c.LineTo(110, 104);

    // Lines from far beyond every edge, clipped to the surface: a star through (175, 115).
    c.SetPenWidth(1);
    c.SetBrushStyle(BrushStyle::Clear);
    const TColor colors[] = {clRed, kGreen, clBlue, kOrange, kPurple, clBlack};
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 6 + 0.1;
        const double r = 1.5e9;
        c.SetPenColor(colors[k]);
        c.SetPenStyle(k % 2 ? PenStyle::Dot : PenStyle::Solid);
        c.MoveTo(int32_t(175 - r * std::cos(a)), int32_t(115 - r * std::sin(a)));
        c.LineTo(int32_t(175 + r * std::cos(a)), int32_t(115 + r * std::sin(a)));
    }
    // Lines that run off the surface at the bottom left.
    c.SetPenColor(clBlack);
    c.SetPenStyle(PenStyle::Solid);
    c.MoveTo(20, 120);
    c.LineTo(-30, 170);
    c.MoveTo(60, 120);
    c.LineTo(40, 400);

    EXPECT_TRUE(MatchesGolden(c.Surface(), "canvas_lines_and_pens"));
}

TEST(GdiCanvasGolden, HatchedRectanglesAndPolygons) {
    GdiBitmapCanvas c(240, 160);
    c.Fill(clWhite);
    // Two background bands show that the gaps of a hatch keep whatever lies beneath.
    Band(c, 0, 0, 240, 40, kYellow);
    Band(c, 0, 80, 240, 120, kYellow);
    const BrushStyle hatches[] = {BrushStyle::Horizontal, BrushStyle::Vertical,
                                  BrushStyle::FDiagonal,  BrushStyle::BDiagonal,
                                  BrushStyle::Cross,      BrushStyle::DiagCross};
    const TColor colors[] = {clRed, kGreen, clBlue, kOrange, kPurple, clBlack};
    for (int i = 0; i < 6; ++i) {
        c.SetPenColor(clBlack);
        c.SetPenStyle(PenStyle::Solid);
        c.SetBrushColor(colors[i]);
        c.SetBrushStyle(hatches[i]);
        const int x = 6 + i * 39;
        c.Rectangle(x, 10, x + 34, 70);
        // The same hatch in a polygon, outlined with a dotted pen.
        c.SetPenStyle(PenStyle::Dot);
        c.SetPenColor(colors[i]);
        const TPixPoint shape[5] = {
            {x + 17, 88}, {x + 34, 110}, {x + 28, 152}, {x + 4, 148}, {x, 104}};
        c.Polygon(shape, 5);
    }
    EXPECT_TRUE(MatchesGolden(c.Surface(), "canvas_hatches"));
}

TEST(GdiCanvasGolden, FilledPolygons) {
    GdiBitmapCanvas c(240, 160);
    c.Fill(clWhite);
    c.SetPenColor(clBlack);
    c.SetBrushStyle(BrushStyle::Solid);

    // A five-pointed star in one stroke: even-odd leaves its centre open.
    std::vector<TPixPoint> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({int32_t(std::lround(55 + 50 * std::cos(a))),
                        int32_t(std::lround(60 + 50 * std::sin(a)))});
    }
    c.SetBrushColor(clRed);
    c.Polygon(star.data(), 5);

    // A concave outline with a dotted pen over a solid brush: the pen gaps take the brush colour.
    c.SetBrushColor(kYellow);
    c.SetPenStyle(PenStyle::Dot);
    c.SetPenColor(clBlue);
    const TPixPoint comb[8] = {{120, 10}, {230, 10}, {230, 70}, {200, 70},
                               {200, 30}, {170, 30}, {170, 70}, {120, 70}};
    c.Polygon(comb, 8);

    // A bow tie crossing itself, and a triangle with two corners far out: a wedge at the edge.
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenColor(clBlack);
    c.SetBrushColor(kGreen);
    const TPixPoint bow[4] = {{120, 90}, {170, 150}, {170, 90}, {120, 150}};
    c.Polygon(bow, 4);
    c.SetBrushColor(kPurple);
    const TPixPoint spike[3] = {{185, 150}, {2000000000, 150}, {2000000000, -1999999850}};
    c.Polygon(spike, 3);
    // Two points: one edge, drawn as a closed outline; one point: nothing.
    const TPixPoint edge[2] = {{10, 130}, {100, 150}};
    c.Polygon(edge, 2);
    c.Polygon(edge, 1);

    EXPECT_TRUE(MatchesGolden(c.Surface(), "canvas_polygons"));
}

TEST(GdiCanvasGolden, ExclusiveOrRectangleDrawnTwice) {
    GdiBitmapCanvas c(160, 100);
    c.Fill(clWhite);
    const TColor colors[] = {clRed, kGreen, clBlue, kYellow, clBlack, clSilver, kOrange, clAqua};
    for (int i = 0; i < 8; ++i) Band(c, i * 20, 0, i * 20 + 20, 100, colors[i]);
    c.SetPenColor(clBlack);
    c.SetBrushColor(clBlack);
    c.SetBrushStyle(BrushStyle::DiagCross);
    c.Rectangle(0, 60, 160, 100);
    std::vector<uint32_t> before(c.Pixels(), c.Pixels() + 160 * 100);

    auto drawXor = [&] {
        c.SetPenMode(PenMode::Xor);
        c.SetPenColor(clWhite);
        c.SetBrushColor(0x00FFFF);
        c.SetBrushStyle(BrushStyle::Solid);
        c.Rectangle(15, 15, 145, 85);
        c.SetPenColor(clRed);
        c.SetPenStyle(PenStyle::Dash);
        c.SetBrushStyle(BrushStyle::Clear);
        c.Rectangle(5, 5, 155, 95);
        c.SetPenStyle(PenStyle::Solid);
        c.SetPenMode(PenMode::Copy);
    };
    drawXor();
    EXPECT_TRUE(MatchesGolden(c.Surface(), "canvas_xor_once"));
    drawXor();
    const std::vector<uint32_t> after(c.Pixels(), c.Pixels() + 160 * 100);
    EXPECT_TRUE(after == before) << "the second exclusive-or did not restore the picture";
}

FontDesc Face(const char16_t* face, int32_t height) {
    FontDesc f;
    f.face = face;
    f.height = height;
    f.charSet = 128;
    return f;
}

TEST(GdiCanvasGolden, JapaneseText) {
    GdiBitmapCanvas c(360, 240);
    c.Fill(clWhite);
    c.SetBrushStyle(BrushStyle::Clear);
    // Anchors are marked with a red pixel: each cell hangs from its anchor.
    auto text = [&](int32_t x, int32_t y, const FontDesc& f, TColor color, std::u16string_view s) {
        c.SetFont(f);
        c.SetFontColor(color);
        c.PutText(x, y, s);
        c.SetPixel(x, y, clRed);
    };
    const char16_t* gothic = u"ＭＳ ゴシック";
    text(10, 8, Face(gothic, 24), clBlack, u"漢字かなカナ ABC 123");
    FontDesc bold = Face(gothic, 24);
    bold.weight = 700;
    text(10, 36, bold, clBlue, u"太字の見出し");
    FontDesc italic = Face(gothic, 24);
    italic.italic = true;
    text(10, 64, italic, kGreen, u"斜体テキスト");
    FontDesc lines = Face(u"ＭＳ 明朝", 24);
    lines.underline = true;
    lines.strikeOut = true;
    text(10, 92, lines, kPurple, u"下線と取消線");
    // Narrow cells: an average width of a quarter of the height.
    FontDesc narrow = Face(gothic, 24);
    narrow.width = 6;
    text(10, 120, narrow, clBlack, u"幅の狭い文字");

    // Turned by 30 degrees about its anchor, counter-clockwise.
    FontDesc turned = Face(gothic, 22);
    turned.escapement = 300;
    text(10, 225, turned, clBlack, u"回転した文字列");
    // On an opaque cell, turned the same way.
    c.SetBrushColor(kYellow);
    c.SetBrushStyle(BrushStyle::Solid);
    text(160, 225, turned, clBlue, u"背景つき");
    c.SetBrushStyle(BrushStyle::Clear);

    // The vertical form of a face, written downwards: the string runs at 270 degrees and the
    // full-width characters stand upright; the long-vowel mark and brackets turn with the line.
    FontDesc vertical = Face(u"@ＭＳ 明朝", 26);
    vertical.escapement = 2700;
    text(300, 8, vertical, clBlack, u"縦書き「テスト」ー。");
    text(330, 8, vertical, clBlue, u"ABC漢字");

    EXPECT_TRUE(MatchesGolden(c.Surface(), "canvas_text_japanese", kTextTolerance));
}

}  // namespace
}  // namespace kevra
