// The GDI canvas read back pixel by pixel: line ends, rectangle footprint, pens and hatches,
// even-odd fill, exclusive-or, bitmaps, far coordinates, text placement, and the GDI objects it
// holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "shell/win32/gdi_canvas.h"

namespace kevra {
namespace {

constexpr TColor kGreen = 0x00FF00;

std::vector<TColor> Snapshot(const GdiBitmapCanvas& c) {
    std::vector<TColor> out;
    for (int32_t y = 0; y < c.Height(); ++y) {
        for (int32_t x = 0; x < c.Width(); ++x) out.push_back(c.PixelColor(x, y));
    }
    return out;
}

int CountColor(const GdiBitmapCanvas& c, TColor color) {
    const auto s = Snapshot(c);
    return static_cast<int>(std::count(s.begin(), s.end(), color));
}

// The bounding box of the pixels that are not `background`; empty (right < left) when none.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
};
Box InkBox(const GdiBitmapCanvas& c, TColor background) {
    Box b;
    for (int32_t y = 0; y < c.Height(); ++y) {
        for (int32_t x = 0; x < c.Width(); ++x) {
            if (c.PixelColor(x, y) == background) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

// A white canvas with a black one-pixel solid pen and a clear brush.
void Reset(GdiBitmapCanvas& c) {
    c.Fill(clWhite);
    c.SetPenMode(PenMode::Copy);
    c.SetPenColor(clBlack);
    c.SetPenWidth(1);
    c.SetPenStyle(PenStyle::Solid);
    c.SetBrushStyle(BrushStyle::Clear);
}

TEST(GdiCanvas, LineToLeavesOutTheEndPixelInEveryDirection) {
    struct Case {
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {10, 10, 40, 10}, {40, 20, 10, 20}, {5, 5, 5, 35},   {6, 35, 6, 5},    {10, 10, 40, 25},
        {40, 30, 10, 2},  {20, 5, 27, 38},  {27, 38, 20, 5}, {10, 10, 11, 11},
    };
    GdiBitmapCanvas c(50, 40);
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2);
        Reset(c);
        c.MoveTo(k.x1, k.y1);
        c.LineTo(k.x2, k.y2);
        EXPECT_EQ(c.PixelColor(k.x1, k.y1), clBlack);
        EXPECT_EQ(c.PixelColor(k.x2, k.y2), clWhite);
        // A one-pixel line sets one pixel per step along its major axis.
        EXPECT_EQ(CountColor(c, clBlack), std::max(std::abs(k.x2 - k.x1), std::abs(k.y2 - k.y1)));
    }

    // The end becomes the current position: a chain draws each corner once, by the next piece.
    Reset(c);
    c.MoveTo(5, 5);
    c.LineTo(5, 5);  // to the current position: nothing
    EXPECT_EQ(CountColor(c, clBlack), 0);
    c.LineTo(15, 5);
    c.LineTo(15, 15);
    EXPECT_EQ(c.PixelColor(15, 5), clBlack);
    EXPECT_EQ(c.PixelColor(15, 15), clWhite);
    EXPECT_EQ(CountColor(c, clBlack), 20);
}

TEST(GdiCanvas, PenWidthsAndStyles) {
    GdiBitmapCanvas c(60, 20);
    auto drawRow = [&](int32_t width, PenStyle style) {
        c.SetPenWidth(width);
        c.SetPenStyle(style);
        c.MoveTo(5, 10);
        c.LineTo(55, 10);
    };
    // Widths 0, 1 and any negative width are the same one-pixel pen.
    for (int32_t w : {0, 1, -7}) {
        Reset(c);
        drawRow(w, PenStyle::Solid);
        EXPECT_EQ(CountColor(c, clBlack), 50) << "width " << w;
    }
    // A wider pen is solid whatever its style.
    Reset(c);
    drawRow(3, PenStyle::Dot);
    for (int x = 6; x < 54; ++x) {
        for (int y = 9; y <= 11; ++y) EXPECT_EQ(c.PixelColor(x, y), clBlack) << x << "," << y;
    }
    EXPECT_EQ(c.PixelColor(30, 7), clWhite);
    // A clear pen draws nothing, wide or thin.
    for (int32_t w : {1, 3}) {
        Reset(c);
        drawRow(w, PenStyle::Clear);
        EXPECT_EQ(CountColor(c, clWhite), 60 * 20);
    }
    // The gaps of styled pens keep the background under a clear or hatched brush, and take the
    // brush colour under a solid one.
    for (PenStyle style :
         {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot}) {
        SCOPED_TRACE(static_cast<int>(style));
        for (BrushStyle brush : {BrushStyle::Clear, BrushStyle::Cross, BrushStyle::Solid}) {
            Reset(c);
            c.Fill(kGreen);
            c.SetBrushColor(clRed);
            c.SetBrushStyle(brush);
            drawRow(1, style);
            int black = 0, gaps = 0;
            for (int x = 5; x < 55; ++x) {
                const TColor p = c.PixelColor(x, 10);
                black += p == clBlack;
                gaps += p == (brush == BrushStyle::Solid ? clRed : kGreen);
            }
            EXPECT_GT(black, 5);
            EXPECT_GT(gaps, 5);
            EXPECT_EQ(black + gaps, 50);
            EXPECT_EQ(CountColor(c, kGreen),
                      brush == BrushStyle::Solid ? 60 * 20 - 50 : 60 * 20 - black);
        }
    }
}

TEST(GdiCanvas, RectangleFootprintWithCornersInAnyOrder) {
    const int corners[][4] = {{10, 5, 20, 15}, {20, 15, 10, 5}, {20, 5, 10, 15}, {10, 15, 20, 5}};
    GdiBitmapCanvas c(30, 25);
    for (bool filled : {true, false}) {
        for (const auto& r : corners) {
            SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1] << "," << r[2] << "," << r[3]
                                              << (filled ? " filled" : " clear"));
            Reset(c);
            c.SetBrushColor(clRed);
            c.SetBrushStyle(filled ? BrushStyle::Solid : BrushStyle::Clear);
            c.Rectangle(r[0], r[1], r[2], r[3]);
            int wrong = 0;
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 30; ++x) {
                    const bool inside = x >= 10 && x <= 19 && y >= 5 && y <= 14;
                    const bool edge = inside && (x == 10 || x == 19 || y == 5 || y == 14);
                    const TColor want = edge ? clBlack : (inside && filled ? clRed : clWhite);
                    if (c.PixelColor(x, y) != want && wrong++ < 5) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                      << c.PixelColor(x, y) << ", expected " << want;
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(GdiCanvas, HatchesPaintOnlyTheirLinesInTheirDirection) {
    // The blue pixels of each hatch over a green field, inside a rectangle outlined in blue.
    auto hatch = [](BrushStyle style) {
        GdiBitmapCanvas c(40, 40);
        Reset(c);
        c.Fill(kGreen);
        c.SetPenColor(clBlue);
        c.SetBrushColor(clBlue);
        c.SetBrushStyle(style);
        c.Rectangle(0, 0, 40, 40);
        std::set<std::pair<int, int>> blue;
        for (int y = 1; y < 39; ++y) {
            for (int x = 1; x < 39; ++x) {
                const TColor p = c.PixelColor(x, y);
                EXPECT_TRUE(p == clBlue || p == kGreen) << x << "," << y;
                if (p == clBlue) blue.insert({x, y});
            }
        }
        EXPECT_GT(blue.size(), 38u);
        EXPECT_LT(blue.size(), 38u * 38u / 2);
        return blue;
    };
    auto h = hatch(BrushStyle::Horizontal), v = hatch(BrushStyle::Vertical);
    auto f = hatch(BrushStyle::FDiagonal), b = hatch(BrushStyle::BDiagonal);
    auto cross = hatch(BrushStyle::Cross), diag = hatch(BrushStyle::DiagCross);
    for (auto [x, y] : h) {
        if (x < 38) {
            EXPECT_TRUE(h.count({x + 1, y})) << "horizontal at " << x << "," << y;
        }
    }
    for (auto [x, y] : v) {
        if (y < 38) {
            EXPECT_TRUE(v.count({x, y + 1})) << "vertical at " << x << "," << y;
        }
    }
    // Forward diagonal falls from the upper left to the lower right (y grows downwards).
    for (auto [x, y] : f) {
        if (x < 38 && y < 38) {
            EXPECT_TRUE(f.count({x + 1, y + 1})) << "fdiag at " << x << "," << y;
        }
    }
    for (auto [x, y] : b) {
        if (x < 38 && y > 1) {
            EXPECT_TRUE(b.count({x + 1, y - 1})) << "bdiag at " << x << "," << y;
        }
    }
    std::set<std::pair<int, int>> hv = h, fb = f;
    hv.insert(v.begin(), v.end());
    fb.insert(b.begin(), b.end());
    EXPECT_EQ(cross, hv);
    EXPECT_EQ(diag, fb);
}

TEST(GdiCanvas, SetPixelTakesTheColourEvenInXorMode) {
    GdiBitmapCanvas c(10, 10);
    for (PenMode mode : {PenMode::Copy, PenMode::Xor}) {
        Reset(c);
        c.Fill(kGreen);
        c.SetPenMode(mode);
        c.SetPixel(3, 4, 0x123456);
        EXPECT_EQ(c.PixelColor(3, 4), 0x123456u);
        EXPECT_EQ(c.Surface().Pixels()[4 * 10 + 3] & 0xFFFFFF, 0x563412u);  // DIB order
        EXPECT_EQ(CountColor(c, kGreen), 99);
        // Outside the surface, near and far: nothing happens.
        c.SetPixel(-1, 0, clRed);
        c.SetPixel(10, 3, clRed);
        c.SetPixel(INT_MAX, INT_MIN, clRed);
        EXPECT_EQ(CountColor(c, kGreen), 99);
    }
}

TEST(GdiCanvas, PolygonFillsBySelfCrossingEvenOdd) {
    GdiBitmapCanvas c(100, 100);
    Reset(c);
    c.SetBrushColor(clRed);
    c.SetBrushStyle(BrushStyle::Solid);
    // A five-pointed star drawn in one stroke: its centre pentagon is crossed twice (even).
    std::vector<TPixPoint> star;
    for (int k = 0; k < 5; ++k) {
        const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
        star.push_back({int32_t(std::lround(50 + 45 * std::cos(a))),
                        int32_t(std::lround(50 + 45 * std::sin(a)))});
    }
    c.Polygon(star.data(), 5);
    EXPECT_EQ(c.PixelColor(50, 50), clWhite);  // centre: outside by even-odd
    EXPECT_EQ(c.PixelColor(50, 15), clRed);    // inside the upper arm
    EXPECT_EQ(c.PixelColor(20, 42), clRed);    // inside the left arm
    EXPECT_EQ(c.PixelColor(50, 3), clWhite);   // beyond the tip
    EXPECT_EQ(c.PixelColor(50, 5), clBlack);   // the tip itself is outlined
    EXPECT_GT(CountColor(c, clBlack), 300);    // outline, the closing edge included

    // Two points make a closed outline of one edge; fewer draw nothing.
    Reset(c);
    const TPixPoint two[2] = {{10, 10}, {30, 10}};
    c.Polygon(two, 1);
    c.Polygon(nullptr, 3);
    EXPECT_EQ(CountColor(c, clWhite), 100 * 100);
    c.Polygon(two, 2);
    EXPECT_EQ(c.PixelColor(10, 10), clBlack);
    EXPECT_EQ(c.PixelColor(30, 10), clBlack);
}

TEST(GdiCanvas, XorDrawnTwiceRestoresThePicture) {
    GdiBitmapCanvas c(80, 60);
    Reset(c);
    // A picture with several colours, a hatch and text to go over.
    c.SetBrushStyle(BrushStyle::Solid);
    const TColor colors[] = {clRed, clBlue, kGreen, clSilver, clAqua, 0x7F3F1F};
    for (int i = 0; i < 6; ++i) {
        c.SetBrushColor(colors[i]);
        c.SetPenColor(colors[(i + 1) % 6]);
        c.Rectangle(i * 13, 0, i * 13 + 14, 60);
    }
    c.SetBrushStyle(BrushStyle::DiagCross);
    c.SetBrushColor(clBlack);
    c.Rectangle(5, 5, 75, 30);
    const auto before = Snapshot(c);

    auto drawXor = [&] {
        c.SetPenMode(PenMode::Xor);
        c.SetPenColor(0x00A0FF);
        c.SetBrushStyle(BrushStyle::Clear);
        c.Rectangle(10, 8, 70, 50);
        c.SetPenStyle(PenStyle::Dot);
        c.MoveTo(0, 55);
        c.LineTo(79, 2);
        c.SetPenStyle(PenStyle::Solid);
        c.SetBrushStyle(BrushStyle::Solid);
        c.SetBrushColor(0xFFFFFF);
        const TPixPoint tri[3] = {{20, 20}, {60, 25}, {30, 45}};
        c.Polygon(tri, 3);
        c.SetPenMode(PenMode::Copy);
    };
    drawXor();
    // The outline pixel holds the picture's colour exclusive-or the pen colour.
    EXPECT_EQ(c.PixelColor(40, 49), (before[49 * 80 + 40] ^ 0x00A0FFu));
    EXPECT_NE(Snapshot(c), before);
    drawXor();
    EXPECT_EQ(Snapshot(c), before);
}

TEST(GdiCanvas, CopyToBitmapAndDrawBitmapRoundTrip) {
    GdiBitmapCanvas c(64, 48);
    Reset(c);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) c.SetPixel(x, y, TColor(x * 4 | (y * 5) << 8 | (x ^ y) << 16));
    }
    const auto before = Snapshot(c);
    auto bmp = c.CopyToBitmap(40, 30);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->Width(), 40);
    EXPECT_EQ(bmp->Height(), 30);

    // Pen, brush and mode do not touch a bitmap copy.
    c.Fill(clWhite);
    c.SetPenMode(PenMode::Xor);
    c.SetPenColor(clRed);
    c.SetBrushStyle(BrushStyle::Cross);
    c.DrawBitmap(10, 5, *bmp);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool copied = x >= 10 && x < 50 && y >= 5 && y < 35;
            const TColor want = copied ? before[(y - 5) * 64 + (x - 10)] : clWhite;
            ASSERT_EQ(c.PixelColor(x, y), want) << x << "," << y;
        }
    }
    // Partly off the surface: the visible part lands.
    c.DrawBitmap(-20, -10, *bmp);
    EXPECT_EQ(c.PixelColor(0, 0), before[10 * 64 + 20]);

    EXPECT_EQ(c.CopyToBitmap(0, 10), nullptr);
    EXPECT_EQ(c.CopyToBitmap(10, -1), nullptr);
    EXPECT_EQ(c.CopyToBitmap(INT_MAX, INT_MAX), nullptr);
}

TEST(GdiCanvas, FarCoordinatesAreClippedNotWrapped) {
    GdiBitmapCanvas c(100, 100);
    Reset(c);
    c.MoveTo(INT_MIN, 50);
    c.LineTo(INT_MAX, 50);
    c.MoveTo(-2000000000, -2000000000);
    c.LineTo(2000000000, 2000000000);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(c.PixelColor(i, 50), clBlack) << i;
        EXPECT_EQ(c.PixelColor(i, i), clBlack) << i;
    }
    EXPECT_EQ(CountColor(c, clBlack), 199);

    // A polyline leaving far away and coming back is drawn as two visible runs.
    Reset(c);
    const TPixPoint away[3] = {{10, 10}, {10, 2000000000}, {30, 10}};
    c.Polyline(away, 3);
    for (int y = 10; y < 100; ++y) EXPECT_EQ(c.PixelColor(10, y), clBlack) << y;
    for (int y = 11; y < 100; ++y) EXPECT_EQ(c.PixelColor(30, y), clBlack) << y;
    EXPECT_EQ(c.PixelColor(30, 10), clWhite);  // the last pixel of a polyline stays out

    // Fills with far corners still cover what they cover.
    Reset(c);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(clRed);
    c.SetPenStyle(PenStyle::Clear);
    const TPixPoint huge[3] = {{-2000000000, -2000000000}, {INT_MAX, 0}, {0, INT_MAX}};
    c.Polygon(huge, 3);
    EXPECT_EQ(CountColor(c, clRed), 100 * 100);
    Reset(c);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(clBlue);
    c.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(CountColor(c, clBlue), 100 * 100);
    // Everything far to one side: nothing.
    Reset(c);
    const TPixPoint left[3] = {{INT_MIN, 0}, {-1000000000, 50}, {INT_MIN, 99}};
    c.Polygon(left, 3);
    c.Polyline(left, 3);
    c.PutText(INT_MIN, 10, u"A");
    EXPECT_EQ(CountColor(c, clWhite), 100 * 100);
}

FontDesc Gothic(int32_t height) {
    FontDesc f;
    f.face = u"ＭＳ ゴシック";
    f.height = height;
    f.charSet = 128;
    return f;
}

TEST(GdiCanvas, TextCellHangsFromTheAnchorAndMeasuresAsDrawn) {
    GdiBitmapCanvas c(200, 160);
    const FontDesc f = Gothic(40);
    const TextExtent ext = c.MeasureText(f, u"テスト");
    EXPECT_EQ(ext.cy, 40);  // the height of the description is the cell height
    EXPECT_GT(ext.cx, 90);
    EXPECT_EQ(c.MeasureText(f, u"テ").cx * 3, ext.cx);
    EXPECT_EQ(c.MeasureText(f, u"AAAA").cx, ext.cx * 2 / 3);  // half-width in a fixed-pitch face
    EXPECT_EQ(c.MeasureText(f, u"").cx, 0);

    // An opaque text fills exactly its measured cell, from the anchor down and to the right.
    Reset(c);
    c.SetFont(f);
    c.SetFontColor(clBlue);
    c.SetBrushColor(clRed);
    c.SetBrushStyle(BrushStyle::Solid);
    // Measuring another description does not change the current font. (The engine may round a
    // cell height by a pixel when it scales ascent and descent apart.)
    EXPECT_NEAR(c.MeasureText(Gothic(80), u"テスト").cy, 80, 1);
    c.PutText(20, 30, u"テスト");
    const Box box = InkBox(c, clWhite);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 20 + ext.cx - 1);
    EXPECT_EQ(box.bottom, 30 + ext.cy - 1);
    EXPECT_GT(CountColor(c, clRed), 1000);
    EXPECT_GT(CountColor(c, clBlue), 100);

    // With a clear brush only the glyphs are painted, inside the same cell.
    Reset(c);
    c.SetFontColor(clBlue);
    c.PutText(20, 30, u"テスト");
    const Box glyphs = InkBox(c, clWhite);
    EXPECT_EQ(CountColor(c, clRed), 0);
    EXPECT_GT(CountColor(c, clBlue), 100);
    EXPECT_GE(glyphs.left, 20);
    EXPECT_GE(glyphs.top, 30);
    EXPECT_LE(glyphs.right, box.right);
    EXPECT_LE(glyphs.bottom, box.bottom);

    // Escapement 900: the string turns counter-clockwise about the anchor and runs upwards;
    // the top of the cell now faces left.
    Reset(c);
    FontDesc up = f;
    up.escapement = 900;
    c.SetFont(up);
    c.SetBrushColor(clRed);
    c.SetBrushStyle(BrushStyle::Solid);
    c.PutText(50, 150, u"テスト");
    const Box turned = InkBox(c, clWhite);
    EXPECT_NEAR(turned.left, 50, 1);
    EXPECT_NEAR(turned.right, 50 + ext.cy - 1, 1);
    EXPECT_NEAR(turned.bottom, 150 - 1, 1);
    EXPECT_NEAR(turned.top, 150 - ext.cx, 1);
}

TEST(GdiCanvas, JapaneseFacesDrawRealGlyphs) {
    // Distinct characters give distinct pictures: the font has the glyphs, not one box for all.
    auto draw = [](const FontDesc& f, std::u16string_view s) {
        GdiBitmapCanvas c(60, 60);
        Reset(c);
        c.SetFont(f);
        c.SetFontColor(clBlack);
        c.PutText(5, 5, s);
        return Snapshot(c);
    };
    FontDesc mincho = Gothic(48);
    mincho.face = u"ＭＳ 明朝";
    // 128 is the Shift-JIS set; full-width characters of texts are asked for with 77.
    for (uint8_t charSet : {uint8_t(128), uint8_t(77)}) {
        for (FontDesc f : {Gothic(48), mincho}) {
            f.charSet = charSet;
            SCOPED_TRACE(int(charSet));
            const auto a = draw(f, u"あ"), kan = draw(f, u"漢"), missing = draw(f, u"\uE000");
            EXPECT_NE(a, kan);
            EXPECT_NE(a, missing);
            EXPECT_NE(kan, missing);
        }
    }
    EXPECT_NE(draw(Gothic(48), u"漢"), draw(mincho, u"漢"));
}

TEST(GdiCanvas, FontDescriptionBecomesTheLogicalFont) {
    FontDesc f;
    f.face = u"0123456789012345678901234567890123456789";
    f.height = 37;
    f.width = 11;
    f.escapement = 3650;
    f.weight = 700;
    f.italic = true;
    f.charSet = 77;
    const LOGFONTW lf = GdiCanvas::MakeLogFont(f);
    EXPECT_EQ(lf.lfHeight, 37);  // positive: the cell height, not the character height
    EXPECT_EQ(lf.lfWidth, 11);
    EXPECT_EQ(lf.lfEscapement, 50);  // the same direction, within one turn
    EXPECT_EQ(lf.lfOrientation, 50);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_FALSE(lf.lfUnderline);
    EXPECT_EQ(lf.lfCharSet, 77);
    EXPECT_EQ(std::wstring(lf.lfFaceName), std::wstring(L"0123456789012345678901234567890"));
    f.escapement = -900;
    f.height = 1000000;
    EXPECT_EQ(GdiCanvas::MakeLogFont(f).lfEscapement, 2700);
    EXPECT_EQ(GdiCanvas::MakeLogFont(f).lfHeight, 4096);
}

// --- GDI objects -----------------------------------------------------------------------------

TEST(GdiCanvas, HoldsOneObjectPerDescriptionAndDeletesEveryOne) {
    std::vector<HGDIOBJ> made;
    HGDIOBJ dib = nullptr;
    HDC dc = nullptr;
    {
        GdiBitmapCanvas c(300, 200);
        dib = c.Surface().Bitmap();
        dc = c.Dc();
        const std::u16string faces[] = {u"ＭＳ ゴシック", u"@ＭＳ 明朝", u"Arial"};
        std::set<std::tuple<int, int, int, int>> fonts;
        std::set<std::pair<TColor, int>> pens, brushes;
        for (int i = 0; i < 1000; ++i) {
            // Three faces, two styles, sixteen sizes: 96 descriptions, in a scattered order.
            FontDesc f;
            f.face = faces[i % 3];
            f.height = 8 + 3 * ((i * 7 / 6) % 16);
            f.weight = (i / 3) % 2 ? 700 : 400;
            f.charSet = (i / 3) % 2 ? 128 : 1;
            fonts.insert({i % 3, f.height, f.weight, f.charSet});
            c.SetFont(f);
            c.SetFontColor(TColor(i % 5) * 0x203040);
            c.PutText((i * 37) % 280, (i * 53) % 190, u"文字A");
            c.MeasureText(f, u"幅");
            // A few pens and brushes among the texts.
            const TColor color = i % 3 == 0 ? clRed : clBlue;
            c.SetPenColor(color);
            c.SetPenStyle(i % 2 ? PenStyle::Dot : PenStyle::Solid);
            c.SetBrushColor(color);
            c.SetBrushStyle(i % 2 ? BrushStyle::Cross : BrushStyle::Solid);
            c.Rectangle(i % 250, i % 150, i % 250 + 30, i % 150 + 20);
            pens.insert({color, i % 2});
            brushes.insert({color, i % 2});
            for (HGDIOBJ h : c.GdiObjects()) {
                if (std::find(made.begin(), made.end(), h) == made.end()) made.push_back(h);
            }
        }
        const std::size_t distinct = fonts.size() + pens.size() + brushes.size();
        ASSERT_LE(fonts.size(), GdiCanvas::kMaxFonts);  // the cache limit is not what is tested
        EXPECT_EQ(c.GdiObjectCount(), distinct);
        EXPECT_EQ(made.size(), distinct);  // nothing was made twice
        for (HGDIOBJ h : made) EXPECT_NE(GetObjectType(h), 0u);
    }
    for (HGDIOBJ h : made) EXPECT_EQ(GetObjectType(h), 0u) << h;
    EXPECT_EQ(GetObjectType(dib), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
}

TEST(GdiCanvas, FontCacheStaysBoundedAndDeletesWhatItDrops) {
    std::vector<HGDIOBJ> made;
    {
        GdiBitmapCanvas c(100, 100);
        for (int h = 6; h < 6 + 3 * int(GdiCanvas::kMaxFonts); ++h) {
            c.SetFont(Gothic(h));
            c.PutText(0, 0, u"字");
            for (HGDIOBJ o : c.GdiObjects()) {
                if (std::find(made.begin(), made.end(), o) == made.end()) made.push_back(o);
            }
            ASSERT_LE(c.GdiObjectCount(), GdiCanvas::kMaxFonts);
        }
        EXPECT_EQ(made.size(), 3 * GdiCanvas::kMaxFonts);
        int alive = 0;
        for (HGDIOBJ o : made) alive += GetObjectType(o) != 0;
        EXPECT_EQ(alive, int(GdiCanvas::kMaxFonts));
        // The font in use survives; drawing with it again needs no new one.
        c.PutText(0, 0, u"字");
        EXPECT_EQ(c.GdiObjectCount(), GdiCanvas::kMaxFonts);
    }
    for (HGDIOBJ o : made) EXPECT_EQ(GetObjectType(o), 0u);
}

TEST(GdiCanvas, GivesTheDcBackAsItFoundIt) {
    DibSection surface(50, 50);
    HDC dc = surface.Dc();
    const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH),
                  font = GetCurrentObject(dc, OBJ_FONT);
    const int rop = GetROP2(dc), bk = GetBkMode(dc);
    {
        GdiCanvas c(dc);
        c.SetPenMode(PenMode::Xor);
        c.SetPenColor(clRed);
        c.SetBrushStyle(BrushStyle::Cross);
        c.Rectangle(1, 1, 20, 20);
        c.SetFont(Gothic(20));
        c.PutText(0, 0, u"字");
        EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), pen);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(GetROP2(dc), rop);
    EXPECT_EQ(GetBkMode(dc), bk);
}

// Lines are gathered and drawn in batches; the pixels must be those of one GDI call per line and
// per pixel in the order drawn, whatever pens, modes, brushes and shapes come in between.
TEST(GdiCanvas, BatchedLinesDrawWhatOneCallEachDraws) {
    constexpr int32_t kW = 160, kH = 120;
    GdiBitmapCanvas c(kW, kH);
    DibSection ref(kW, kH);
    c.Fill(clWhite);
    ref.Fill(clWhite);
    HDC dc = ref.Dc();
    SetGraphicsMode(dc, GM_COMPATIBLE);
    std::vector<HGDIOBJ> made;
    const HGDIOBJ origPen = GetCurrentObject(dc, OBJ_PEN);
    const HGDIOBJ origBrush = GetCurrentObject(dc, OBJ_BRUSH);

    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const TColor colours[] = {clBlack, clRed, 0x00A000, clBlue};
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Solid, PenStyle::Dot, PenStyle::Dash,
                               PenStyle::Clear};
    const int gdiStyles[] = {PS_SOLID, PS_SOLID, PS_DOT, PS_DASH, PS_NULL};
    TColor penColour = clBlack, brushColour = clWhite;
    int32_t width = 1;
    int styleIndex = 0;
    bool xor_ = false, solidBrush = false;
    auto selectRefPen = [&] {
        HGDIOBJ pen;
        if (gdiStyles[styleIndex] == PS_NULL) {
            pen = GetStockObject(NULL_PEN);
        } else {
            const int style = width > 1 ? PS_SOLID : gdiStyles[styleIndex];
            pen = CreatePen(style, std::max(width, 1), penColour);
            made.push_back(pen);
        }
        SelectObject(dc, pen);
        SetROP2(dc, xor_ ? R2_XORPEN : R2_COPYPEN);
        SetBkMode(dc, solidBrush ? OPAQUE : TRANSPARENT);
        SetBkColor(dc, brushColour);
    };
    auto point = [&] {
        // Mostly on the surface, some beyond its edges.
        return TPixPoint{static_cast<int32_t>(next(kW + 40)) - 20,
                         static_cast<int32_t>(next(kH + 40)) - 20};
    };
    TPixPoint pos{0, 0};
    for (int step = 0; step < 6000; ++step) {
        const uint32_t op = next(100);
        if (op < 4) {
            penColour = colours[next(4)];
            c.SetPenColor(penColour);
        } else if (op < 6) {
            width = static_cast<int32_t>(next(4));
            c.SetPenWidth(width);
        } else if (op < 8) {
            styleIndex = static_cast<int>(next(5));
            c.SetPenStyle(styles[styleIndex]);
        } else if (op < 9) {
            xor_ = next(4) == 0;
            c.SetPenMode(xor_ ? PenMode::Xor : PenMode::Copy);
        } else if (op < 11) {
            solidBrush = next(2) == 0;
            brushColour = colours[next(4)];
            c.SetBrushColor(brushColour);
            c.SetBrushStyle(solidBrush ? BrushStyle::Solid : BrushStyle::Clear);
        } else if (op < 12) {
            // A shape in between: everything drawn before it lies under it.
            const TPixPoint a = point(), b = point();
            c.Rectangle(a.X, a.Y, b.X, b.Y);
            selectRefPen();
            HGDIOBJ brush = solidBrush ? CreateSolidBrush(brushColour) : GetStockObject(NULL_BRUSH);
            if (solidBrush) made.push_back(brush);
            SelectObject(dc, brush);
            ::Rectangle(dc, a.X, a.Y, b.X, b.Y);
        } else if (op < 30) {
            const TPixPoint p = point();
            const TColor colour = next(3) == 0 ? colours[next(4)] : penColour;
            c.SetPixel(p.X, p.Y, colour);
            // The DC's raster mode is the one of the last line or shape.
            SetPixelV(dc, p.X, p.Y, colour);
        } else if (op < 45) {
            pos = point();
            c.MoveTo(pos.X, pos.Y);
        } else {
            const TPixPoint to = point();
            c.LineTo(to.X, to.Y);
            if (!(to.X == pos.X && to.Y == pos.Y)) {
                selectRefPen();
                MoveToEx(dc, pos.X, pos.Y, nullptr);
                ::LineTo(dc, to.X, to.Y);
            }
            pos = to;
        }
        if (step % 1000 == 999) {
            // Compare along the way too: reading the pixels draws what is gathered.
            GdiFlush();
            ASSERT_TRUE(std::equal(c.Pixels(), c.Pixels() + kW * kH, ref.Pixels()))
                << "after step " << step;
        }
    }
    SelectObject(dc, origPen);
    SelectObject(dc, origBrush);
    for (HGDIOBJ o : made) DeleteObject(o);
}

// The canvas sets the pixels of a batch in the surface's memory when it may: rows either way up,
// and through GDI when the DC maps its coordinates (here a moved origin).
TEST(GdiCanvas, BatchedPixelsLandWhereGdiPutsThem) {
    for (const bool topDown : {true, false}) {
        for (const bool moved : {false, true}) {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
            bi.bmiHeader.biWidth = 7;
            bi.bmiHeader.biHeight = topDown ? -5 : 5;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 32;
            bi.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_TRUE(dc && bmp);
            HGDIOBJ old = SelectObject(dc, bmp);
            if (moved) SetViewportOrgEx(dc, 1, 2, nullptr);
            {
                GdiCanvas c(dc);
                c.SetPixel(0, 0, clRed);
                c.SetPixel(6, 1, clRed);
                c.SetPixel(2, 4, clRed);
                c.SetPixel(-1, 4, clRed);
                c.SetPixel(7, 0, clRed);
                c.SetPixel(3, 2, clBlue);  // another colour: another batch
                c.Flush();
            }
            SetViewportOrgEx(dc, 0, 0, nullptr);
            GdiFlush();
            const int dx = moved ? 1 : 0, dy = moved ? 2 : 0;
            std::set<std::pair<int, int>> red, blue;
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const COLORREF p = GetPixel(dc, x, y);
                    if (p == clRed) red.insert({x - dx, y - dy});
                    if (p == clBlue) blue.insert({x - dx, y - dy});
                }
            }
            std::set<std::pair<int, int>> wantRed{{0, 0}, {6, 1}, {2, 4}};
            std::set<std::pair<int, int>> wantBlue{{3, 2}};
            if (moved) {  // what the moved origin pushes off the surface is gone
                std::erase_if(wantRed,
                              [](auto p) { return p.first + 1 >= 7 || p.second + 2 >= 5; });
                std::erase_if(wantBlue,
                              [](auto p) { return p.first + 1 >= 7 || p.second + 2 >= 5; });
            }
            EXPECT_EQ(red, wantRed) << "top-down " << topDown << ", moved " << moved;
            EXPECT_EQ(blue, wantBlue) << "top-down " << topDown << ", moved " << moved;
            SelectObject(dc, old);
            DeleteObject(bmp);
            DeleteDC(dc);
        }
    }
}

// Characters on a clear background are gathered and drawn font by font; what lands on the surface
// is what drawing each one at once, in order, gives: texts of several colours and fonts over one
// another, characters on a filled background, and lines and pixels among them.
TEST(GdiCanvas, GatheredCharactersDrawWhatOneCallEachDraws) {
    constexpr int32_t kW = 200, kH = 140;
    GdiBitmapCanvas c(kW, kH);
    DibSection ref(kW, kH);
    c.Fill(clWhite);
    ref.Fill(clWhite);
    HDC dc = ref.Dc();
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    Reset(c);

    const FontDesc fonts[] = {
        FontDesc{u"ＭＳ ゴシック", 16, 8, 0, 400, false, false, false, 77},
        FontDesc{u"ＭＳ ゴシック", 16, 8, 0, 400, false, false, false, 1},
        FontDesc{u"ＭＳ 明朝", 22, 11, 0, 700, false, false, false, 77},
    };
    HFONT refFonts[3];
    for (int i = 0; i < 3; ++i) {
        const LOGFONTW lf = GdiCanvas::MakeLogFont(fonts[i]);
        refFonts[i] = CreateFontIndirectW(&lf);
    }
    const HGDIOBJ origFont = SelectObject(dc, refFonts[0]);
    const HGDIOBJ origPen = GetCurrentObject(dc, OBJ_PEN);
    const std::u16string chars = u"字平面図Ａ１あア-W=9ｶ";
    const TColor colours[] = {clBlack, clRed, clBlue};

    uint32_t seed = 777;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int font = 0;
    TColor colour = clBlack, pen = clBlack;
    bool solid = false;
    std::vector<HGDIOBJ> pens;
    for (int step = 0; step < 3000; ++step) {
        const uint32_t op = next(100);
        if (op < 10) {
            font = static_cast<int>(next(3));
            c.SetFont(fonts[font]);
        } else if (op < 16) {
            colour = colours[next(3)];
            c.SetFontColor(colour);
        } else if (op < 18) {
            solid = next(4) == 0;
            c.SetBrushColor(clAqua);
            c.SetBrushStyle(solid ? BrushStyle::Solid : BrushStyle::Clear);
        } else if (op < 80) {
            const auto x = static_cast<int32_t>(next(kW)) - 10;
            const auto y = static_cast<int32_t>(next(kH)) - 10;
            const std::u16string ch(1, chars[next(static_cast<uint32_t>(chars.size()))]);
            c.SetFont(fonts[font]);
            c.PutText(x, y, ch);
            SelectObject(dc, refFonts[font]);
            SetTextColor(dc, colour);
            SetBkMode(dc, solid ? OPAQUE : TRANSPARENT);
            SetBkColor(dc, clAqua);
            TextOutW(dc, x, y, reinterpret_cast<const wchar_t*>(ch.data()), 1);
        } else if (op < 90) {
            pen = colours[next(3)];
            const TPixPoint a{static_cast<int32_t>(next(kW)), static_cast<int32_t>(next(kH))};
            const TPixPoint b{static_cast<int32_t>(next(kW)), static_cast<int32_t>(next(kH))};
            c.SetPenColor(pen);
            c.MoveTo(a.X, a.Y);
            c.LineTo(b.X, b.Y);
            HGDIOBJ p = CreatePen(PS_SOLID, 1, pen);
            pens.push_back(p);
            SelectObject(dc, p);
            SetBkMode(dc, solid ? OPAQUE : TRANSPARENT);
            MoveToEx(dc, a.X, a.Y, nullptr);
            ::LineTo(dc, b.X, b.Y);
        } else {
            const auto x = static_cast<int32_t>(next(kW)), y = static_cast<int32_t>(next(kH));
            c.SetPixel(x, y, kGreen);
            SetPixelV(dc, x, y, kGreen);
        }
        if (step % 500 == 499) {
            GdiFlush();
            ASSERT_TRUE(std::equal(c.Pixels(), c.Pixels() + kW * kH, ref.Pixels()))
                << "after step " << step;
        }
    }
    SelectObject(dc, origFont);
    SelectObject(dc, origPen);
    for (HFONT f : refFonts) DeleteObject(f);
    for (HGDIOBJ p : pens) DeleteObject(p);
}

}  // namespace
}  // namespace kevra
