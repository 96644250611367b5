// Layout and drawing of text entities and runs: base points, vertical text, negative sizes, fonts,
// proportional spacing, the size guard and the visibility test, on a recording canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "attributes/graattr.h"
#include "platform/platform.h"
#include "text/text_draw.h"
#include "text/text_entity.h"
#include "text_test_support.h"

namespace kevra {
namespace {

using testing::Glyph;
using testing::Glyphs;
using testing::Joined;

class TextDraw : public testing::TextView {
  protected:
    // A horizontal text at (10, 10) running along x, sizes 4 × 4 without gap, face "F".
    static TTextEntityFields Text(std::u16string_view st) {
        TTextEntityFields e;
        e.Col = 1;
        e.mw = 4;
        e.mh = 4;
        e.x1 = 10;
        e.y1 = 10;
        e.x2 = 40;
        e.fo = u"F";
        e.st = st;
        return e;
    }
    std::vector<Glyph> Draw(const TTextEntityFields& e, double s = 1, int dcol = -1) {
        canvas.ClearCalls();
        DrawTextEntity(canvas, V, Vars, s, dcol, e);
        return Glyphs(canvas);
    }
    std::vector<int> Xs(const std::vector<Glyph>& g) {
        std::vector<int> xs;
        for (const Glyph& one : g) xs.push_back(one.X);
        return xs;
    }
};

TEST_F(TextDraw, FixedPitchWithGap) {
    auto e = Text(u"ABC");
    e.md = 1;
    auto g = Draw(e);
    ASSERT_EQ(Joined(g), u"ABC");
    EXPECT_EQ(Xs(g), (std::vector<int>{100, 125, 150}));
    for (const Glyph& one : g) {
        EXPECT_EQ(one.Y, 1000 - 140);  // the cell's top is h above the base line
        EXPECT_EQ(one.font.height, 40);
        EXPECT_EQ(one.font.width, 20);
        EXPECT_EQ(one.font.escapement, 0);
        EXPECT_EQ(one.font.weight, 400);
        EXPECT_EQ(one.font.face, u"F");
        EXPECT_EQ(one.font.charSet, 1);
        EXPECT_EQ(one.colour, static_cast<TColor>(GraAttr().GetAttrColcol(1)));
    }
    // Full-width characters take the whole pitch and the character set 77.
    e = Text(u"あAB");
    g = Draw(e);
    EXPECT_EQ(Xs(g), (std::vector<int>{100, 140, 160}));
    EXPECT_EQ(g[0].font.charSet, 77);
    EXPECT_EQ(g[0].font.width, 20);  // the average width is w/2 whatever the character
    // A pair outside the BMP is one full-width character.
    g =
        Draw(Text(u"\xD842\xDFB7"
                  u"A"));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].text, u"\xD842\xDFB7");
    EXPECT_EQ(g[1].X, 140);
}

TEST_F(TextDraw, BasePoints) {
    // ABC with w 4 and gap 1 is L = 7.5 long and H = 4 high.
    struct Case {
        int cc;
        int X;       // pixel of the first character
        double top;  // top of its cell
    };
    const Case cases[] = {
        {0, 100, 14}, {1, 62, 14}, {2, 25, 14},  // 62.5 pixels round to the even 62
        {3, 100, 12}, {4, 62, 12}, {5, 25, 12},  {6, 100, 10},
        {7, 62, 10},  {8, 25, 10}, {9, 100, 14}, {-1, 100, 14},
    };
    for (const Case& c : cases) {
        auto e = Text(u"ABC");
        e.md = 1;
        e.cc = c.cc;
        auto g = Draw(e);
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0].X, c.X) << c.cc;
        EXPECT_DOUBLE_EQ(g[0].top(), c.top) << c.cc;
    }
    // The offset turns with the run: upwards, bottom right puts the start 7.5 lower.
    auto e = Text(u"ABC");
    e.md = 1;
    e.cc = 2;
    e.x2 = 0;
    e.y2 = 40;
    auto g = Draw(e);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].font.escapement, 900);
    EXPECT_EQ(g[0].X, 100 - 40);  // the cell's top lies to the left of an upward run
    EXPECT_EQ(g[0].Y, 1000 - 25);
}

TEST_F(TextDraw, PaperUnitsOfAScaledLayerGroup) {
    auto e = Text(u"A");
    e.x1 = 500;
    e.y1 = 300;
    e.mh = 5;
    auto g = Draw(e, 100);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].X, 50);
    EXPECT_DOUBLE_EQ(g[0].top(), 8);
    EXPECT_EQ(g[0].font.height, 50);
}

TEST_F(TextDraw, FaceMarks) {
    struct Case {
        std::u16string fo, face;
        int flags;
    };
    const Case cases[] = {
        {u"ＭＳ 明朝!/", u"ＭＳ 明朝", 3},
        {u"ＭＳ 明朝/!", u"ＭＳ 明朝", 3},
        {u"ＭＳ 明朝/", u"ＭＳ 明朝", 2},
        {u"ＭＳ 明朝!", u"ＭＳ 明朝", 1},
        {u"<ＭＳ 明朝>", u"ＭＳ 明朝", 0},
        {u"<F>!/", u"F", 3},
        {u"F!/!", u"F!", 3},
        {u"F!!", u"F!", 1},
        {u"!", u"", 1},
        {u"<", u"", 0},
        {u"", u"", 0},
        {u"F/>", u"F/", 0},
    };
    for (const Case& c : cases) {
        int flags = -1;
        EXPECT_EQ(FaceOfMarks(c.fo, flags), c.face) << platform::ToUtf8(c.fo);
        EXPECT_EQ(flags, c.flags) << platform::ToUtf8(c.fo);
    }
    auto e = Text(u"A");
    e.fo = u"ＭＳ 明朝!/";
    auto g = Draw(e);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].font.face, u"ＭＳ 明朝");
    EXPECT_EQ(g[0].font.weight, 700);
    EXPECT_TRUE(g[0].font.italic);
    EXPECT_FALSE(g[0].font.underline);
}

TEST_F(TextDraw, VerticalText) {
    // Vertical: h = mw across the run, w = mh along it, face "@" + name, running downwards.
    auto e = Text(u"AB");
    e.no = 1;
    e.mw = 4;
    e.mh = 6;
    e.x1 = 10;
    e.y1 = 50;
    e.x2 = 0;
    e.y2 = -40;
    e.fo = u"ＭＳ 明朝";
    auto g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].font.face, u"@ＭＳ 明朝");
    EXPECT_EQ(g[0].font.escapement, 2700);
    EXPECT_EQ(g[0].font.height, 40);
    EXPECT_EQ(g[0].font.width, 30);
    EXPECT_EQ(g[0].X, 140);  // the cell's top is h to the right of a downward run
    EXPECT_DOUBLE_EQ(g[0].top(), 50);
    EXPECT_DOUBLE_EQ(g[1].top(), 47);  // half-width: half of w = 6
    // "@F" becomes "@@F": the face F, every character turned by 180 degrees in its cell, whose
    // opposite corner is now the anchor.
    e.fo = u"@F";
    g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].font.face, u"F");
    EXPECT_EQ(g[0].font.escapement, 900);
    EXPECT_EQ(g[0].X, 100);
    EXPECT_DOUBLE_EQ(g[0].top(), 44);
    // With cc = 8 the box is L = mh = 6 along the run and H = TextSpan = 4 across it.
    e.fo = u"F";
    e.cc = 8;
    g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].X, 140 - 40);
    EXPECT_DOUBLE_EQ(g[0].top(), 50 + 6);
}

TEST_F(TextDraw, NegativeSizes) {
    // A negative width runs the text from the end point backwards, each character turned by 180
    // degrees about its top left corner.
    auto e = Text(u"AB");
    e.mw = -4;
    e.x2 = 8;
    auto g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].X, 180);
    EXPECT_EQ(g[1].X, 160);
    EXPECT_DOUBLE_EQ(g[0].top(), 6);
    EXPECT_EQ(g[0].font.escapement, 1800);
    EXPECT_EQ(g[0].font.width, 20);
    // Backwards along a run that already points left: 180 + 180 degrees is 0.
    e.x2 = -8;
    g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].font.escapement, 0);
    EXPECT_EQ(g[0].X, 20);
    // A negative height hangs the characters below the base line.
    e = Text(u"AB");
    e.mh = -4;
    g = Draw(e);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[0].top(), 10);
    EXPECT_EQ(g[0].font.height, 40);
    EXPECT_EQ(g[1].X, 120);
}

TEST_F(TextDraw, SizeGuardDrawsAThickLine) {
    ViewScale = 1;
    ViewX2 = 2000;
    ViewY2 = 1000;
    auto e = Text(u"AB");
    e.mw = 6;
    e.mh = 5;
    auto g = Draw(e);
    EXPECT_TRUE(g.empty());
    auto lines = canvas.CallsOf(CanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].state.penWidth, 3);
    EXPECT_EQ(lines[0].state.pos.X, 10);  // from the start point ...
    EXPECT_EQ(lines[0].a[0], 50);         // ... to the end point (10 + 40)
    EXPECT_EQ(lines[0].a[1], 990);

    e.mh = 6;
    g = Draw(e);
    EXPECT_EQ(g.size(), 2u);
    EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 0u);

    // Zero, tiny, huge and NaN sizes, either way round, never reach the font.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, 1e-13, 5.9, 1000.1, -1000.1, 1e308, inf, -inf, nan}) {
        for (int which = 0; which < 2; ++which) {
            e = Text(u"AB");
            e.mw = which ? bad : 10;
            e.mh = which ? 10 : bad;
            g = Draw(e);
            EXPECT_TRUE(g.empty()) << bad << " " << which;
            EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 1u) << bad << " " << which;
        }
    }
    e = Text(u"AB");
    e.mw = e.mh = 1000;
    EXPECT_EQ(Draw(e).size(), 2u);  // 1000 pixels is still text
    e.mw = e.mh = -6;
    EXPECT_EQ(Draw(e).size(), 2u);
}

TEST_F(TextDraw, PicturesAndEmptyTextsDrawNothing) {
    auto g = Draw(Text(u"^@BMpic.bmp,10,20"));
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_TRUE(Draw(Text(u"")).empty());
    EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 0u);
    // Without a comma it is an ordinary text (with an unknown escape drawn as written).
    EXPECT_EQ(Joined(Draw(Text(u"^@BM"))), u"^@BM");
}

TEST_F(TextDraw, OverrideColour) {
    auto g = Draw(Text(u"A"), 1, 0xABCDEF);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].colour, 0xABCDEFu);
}

TEST_F(TextDraw, OnlyCharactersWithACornerInsideTheViewAreDrawn) {
    ViewX2 = 10;
    ViewY2 = 10;
    auto count = [this](std::u16string_view ch, double x, double y, double size) {
        canvas.ClearCalls();
        DrawTextChar(canvas, V, 0, 0, ch, u"F", x, y, size, size, 0);
        return canvas.Count(CanvasOp::PutText);
    };
    // A character cell [−5, 15] × [−5, 15] covers the window [0, 10]², every corner outside.
    EXPECT_EQ(count(u"\xD842\xDFB7", -5, -5, 20), 0u);
    EXPECT_EQ(count(u"\xD842\xDFB7", 5, -15, 20), 1u);  // top left corner (5, 5) inside
    // A corner on an edge counts as outside.
    EXPECT_EQ(count(u"A", -2, 2, 4), 0u);  // right corners on x = 0
    EXPECT_EQ(count(u"A", -1.9, 2, 4), 1u);
    EXPECT_EQ(count(u"A", 2, 10, 4), 0u);  // bottom corners on y = 10
    EXPECT_EQ(count(u"A", 2, 9.9, 4), 1u);
    EXPECT_EQ(count(u"", 2, 2, 4), 0u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(count(u"A", nan, 2, 4), 0u);
    EXPECT_EQ(count(u"A", 2, 1e308, 4), 0u);
}

TEST_F(TextDraw, FontRoundingHalvesToEven) {
    ViewScale = 1;
    ViewX2 = 2000;
    ViewY2 = 1000;
    auto draw = [this](double x, double h, double w) {
        canvas.ClearCalls();
        DrawTextChar(canvas, V, 0, 0, u"A", u"F", x, 100, h, w, 0);
        return Glyphs(canvas).at(0);
    };
    EXPECT_EQ(draw(10.5, 6.5, 13).X, 10);
    EXPECT_EQ(draw(11.5, 6.5, 13).X, 12);
    EXPECT_EQ(draw(10, 6.5, 13).font.height, 6);
    EXPECT_EQ(draw(10, 7.5, 15).font.height, 8);
    EXPECT_EQ(draw(10, 6.5, 13).font.width, 6);  // 6.5
    EXPECT_EQ(draw(10, 7.5, 15).font.width, 8);  // 7.5
    EXPECT_EQ(draw(10, 7.5, 15).Y, 1000 - 108);  // 107.5 to the even 108

    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.49999999999999994, 0},
        {1e300, std::numeric_limits<int32_t>::max()},
        {-1e300, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST_F(TextDraw, EscapementsAndFaceNames) {
    auto draw = [this](double a, std::u16string_view face) {
        canvas.ClearCalls();
        DrawTextChar(canvas, V, 0, 0, u"A", face, 100, 50, 4, 4, a);
        return Glyphs(canvas).at(0).font;
    };
    const double pi = std::acos(-1.0);
    EXPECT_EQ(draw(pi / 2, u"F").escapement, 900);
    EXPECT_EQ(draw(pi / 4, u"F").escapement, 450);
    EXPECT_EQ(draw(pi / 4, u"@@F").escapement, 2250);
    EXPECT_EQ(draw(3 * pi / 2, u"@@F").escapement, 900);
    EXPECT_EQ(draw(2 * pi - 1e-9, u"F").escapement, 0);  // 3600 is 0
    EXPECT_EQ(draw(pi + pi / 2, u"F").escapement, 2700);
    EXPECT_EQ(draw(1.5 * pi + pi, u"F").escapement, 900);  // 4500: less 360 degrees
    const std::u16string longFace(40, u'x');
    EXPECT_EQ(draw(0, longFace).face, std::u16string(31, u'x'));
    // A cut never leaves half of a surrogate pair.
    const std::u16string pairs = std::u16string(30, u'x') + u"\xD842\xDFB7" + u"yz";
    EXPECT_EQ(draw(0, pairs).face, std::u16string(30, u'x'));
    EXPECT_EQ(draw(0, u"@@" + std::u16string(32, u'y')).face, std::u16string(31, u'y'));
}

TEST_F(TextDraw, ProportionalSpacing) {
    // A narrow i (a quarter of its height wide) and a wide W (as wide as high) in face F.
    canvas.measure = [](const FontDesc& f, std::u16string_view s) {
        EXPECT_EQ(f.height, 400);
        EXPECT_EQ(f.face, u"F");
        return TextExtent{s == u"i" ? 100 : 400, 400};
    };
    auto e = Text(u"iWi^u");
    e.md = 0.005;
    auto g = Draw(e);
    ASSERT_EQ(Joined(g), u"iWi^u");  // escapes are not read
    EXPECT_EQ(Xs(g), (std::vector<int>{100, 110, 150, 160, 200}));
    EXPECT_EQ(g[0].font.width, 5);  // the font is as narrow as the advance
    EXPECT_EQ(g[1].font.width, 20);
    EXPECT_EQ(canvas.Count(CanvasOp::MeasureText), 5u);
    // "@@" is taken off for measuring only.
    e.fo = u"@F";
    e.no = 1;
    e.x2 = 0;
    e.y2 = -40;
    g = Draw(e);
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0].font.face, u"F");
    EXPECT_EQ(g[0].font.escapement, 900);
    // Just outside the proportional band the pitch is fixed again.
    for (double md : {0.0009, 0.011}) {
        e = Text(u"iW");
        e.md = md;
        g = Draw(e);
        EXPECT_EQ(canvas.Count(CanvasOp::MeasureText), 0u) << md;
        EXPECT_EQ(g.size(), 2u);
    }
    for (double md : {0.001, 0.01}) {
        e = Text(u"iW");
        e.md = md;
        Draw(e);
        EXPECT_EQ(canvas.Count(CanvasOp::MeasureText), 2u) << md;
    }
    // A face that cannot be measured falls back to the fixed pitch.
    canvas.measure = [](const FontDesc&, std::u16string_view) { return TextExtent{0, 0}; };
    e = Text(u"あA");
    e.md = 0.005;
    EXPECT_EQ(Xs(Draw(e)), (std::vector<int>{100, 140}));
}

TEST_F(TextDraw, RunsPassThroughMarkersAndSpecialTexts) {
    platform::DateTime today;
    today.year = 2024;
    today.month = 1;
    today.day = 5;
    platform::SetNowForTesting(today);
    platform::LocaleFormat loc;
    platform::SetLocaleForTesting(loc);

    EXPECT_EQ(Xs(Draw(Text(u"ABC･"))), (std::vector<int>{100, 130, 160}));
    EXPECT_EQ(Joined(Draw(Text(u"$j"))), u"2024/ 1/ 5");
    EXPECT_EQ(Joined(Draw(Text(u"$y･"))), u"24");
    EXPECT_EQ(Joined(Draw(Text(u"$y "))), u"$y ");
    // Codes and user variables are drawn without escapes.
    EXPECT_EQ(Joined(Draw(Text(u"%%^uA"))), u"%%^uA");
    EXPECT_EQ(Joined(Draw(Text(u"&fs^u"))), u"&fs^u");
    // An ordinary text with a caret is read for escapes.
    auto g = Draw(Text(u"x^u2"));
    ASSERT_EQ(Joined(g), u"x2");
    EXPECT_EQ(g[1].font.height, 20);
    // A spread date: three half-width cells over the nine gaps of 2024/ 1/ 5.
    g = Draw(Text(u"$j3"));
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[9].X - g[0].X, 9 * 20 + 3 * 20);

    platform::SetNowForTesting(std::nullopt);
    platform::SetLocaleForTesting(std::nullopt);
}

TEST_F(TextDraw, HostileRunsStaySafeAndLinear) {
    // A million characters: only those in view reach the canvas.
    std::u16string big(1000000, u'A');
    auto g = Draw(Text(big));
    EXPECT_EQ(g.size(), 95u);  // x from 10 to 200 at 2 units each
    std::u16string dots(1000000, u'・');
    EXPECT_TRUE(Draw(Text(dots)).empty());
    std::u16string mixed;
    for (int i = 0; i < 200000; ++i) mixed += u"a^!^u";
    g = Draw(Text(mixed));
    EXPECT_LE(g.size(), 200u);
    // Untrusted numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf, 1e308, -1e308}) {
        auto e = Text(u"AB^u1");
        e.x1 = bad;
        Draw(e);
        e = Text(u"AB");
        e.x2 = bad;
        e.y2 = bad;
        Draw(e);
        e = Text(u"AB");
        e.md = bad;
        Draw(e);
        Draw(Text(u"AB"), bad);
        Draw(Text(u"AB"), 0);
    }
}

}  // namespace
}  // namespace kevra
