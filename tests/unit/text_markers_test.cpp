// Spacing markers at the end of a text, and the caret escapes drawn onto a recording canvas.
#include <gtest/gtest.h>

#include <string>

#include "attributes/graattr.h"
#include "platform/platform.h"
#include "text/escaped_text.h"
#include "text/text_draw.h"
#include "text/text_markers.h"
#include "text/text_units.h"
#include "text_test_support.h"

namespace kevra {
namespace {

using testing::Glyph;
using testing::Glyphs;
using testing::Joined;

TEST(ApplyTextMarkers, DotsDigitsAndTheirOrder) {
    struct Case {
        std::u16string in;
        double w, sp;
        std::u16string out;
        double wOut, spOut;
    };
    const Case cases[] = {
        // "･" hands its half cell to the two gaps of ABC: sp = (2 + 0) / 2 × 2.
        {u"ABC･", 4, 0, u"ABC", 4, 2},
        // Each "・" hands a full cell: sp = (2 × 4 + 0) / 2 × 2.
        {u"ABC・・", 4, 0, u"ABC", 4, 8},
        // Own gaps count too: those after A, B and C (1/2 each) and the dot's 2, over 2 units.
        {u"ABC･", 4, 1, u"ABC", 4, 3.5},
        {u"ABCD^2", 4, 1, u"ABCD", 4.0 * 4 / 6, 1.0 * 4 / 6},
        {u"A^5", 4, 1, u"A", 4, 1},  // U − digit < 2: the sizes stay
        {u"A^1", 4, 1, u"A", 4.0 * 2 / 3, 1.0 * 2 / 3},
        {u"AB^1", 4, 1, u"AB", 4.0 * 3 / 4, 1.0 * 3 / 4},
        // All three in order: the dot first, then the full dot, then the digit.
        {u"AB^3・･", 4, 0, u"AB", 4.0 * 4 / 7, 4.0 * 4 / 7},
        // No markers, or markers that are not at the end.
        {u"ABC", 4, 1, u"ABC", 4, 1},
        {u"A･B", 4, 0, u"A･B", 4, 0},
        {u"A・B", 4, 0, u"A・B", 4, 0},
        {u"A^0", 4, 0, u"A^0", 4, 0},
        {u"A^12", 4, 0, u"A^12", 4, 0},
        {u"A^", 4, 0, u"A^", 4, 0},
        {u"A3", 4, 0, u"A3", 4, 0},
        // Nothing left to spread over.
        {u"･", 4, 1, u"", 4, 1},
        {u"・・", 4, 1, u"", 4, 1},
        {u"A･", 4, 1, u"A", 4, 1},
        {u"^2", 4, 1, u"", 4, 1},
        {u"", 4, 1, u"", 4, 1},
        // A pair outside the BMP is one full-width character.
        {u"\xD842\xDFB7"
         u"A・",
         4, 0,
         u"\xD842\xDFB7"
         u"A",
         4, 4},
    };
    for (const Case& c : cases) {
        std::u16string s = c.in;
        double w = c.w, sp = c.sp;
        ApplyTextMarkers(s, TextWidthUnits(c.in), w, sp);
        EXPECT_EQ(s, c.out) << platform::ToUtf8(c.in);
        EXPECT_DOUBLE_EQ(w, c.wOut) << platform::ToUtf8(c.in);
        EXPECT_DOUBLE_EQ(sp, c.spOut) << platform::ToUtf8(c.in);
    }
}

TEST(ApplyTextMarkers, OutOfOrderMarksRemoveUnitsByCountWithinTheText) {
    // A caret pair after a full dot: one unit for the dot and two for the digit come off the end.
    std::u16string s = u"A・^2";
    double w = 4, sp = 0;
    ApplyTextMarkers(s, TextWidthUnits(s), w, sp);
    EXPECT_EQ(s, u"A");
    // Long runs of dots stay linear and never remove more than the text holds.
    s = std::u16string(200000, u'・');
    ApplyTextMarkers(s, TextWidthUnits(s), w, sp);
    EXPECT_EQ(s, u"");
}

class EscapedText : public testing::TextView {
  protected:
    // Draws s from (10, 10) along x with h = w = 4 and no gap.
    std::vector<Glyph> Draw(std::u16string_view s, double sp = 0, int flags = 0) {
        canvas.ClearCalls();
        DrawEscapedText(canvas, V, flags, u"F", 10, 10, 0, 4, 4, sp, s);
        return Glyphs(canvas);
    }
};

TEST_F(EscapedText, SuperscriptSubscriptAndRaised) {
    auto g = Draw(u"x^u2y");
    ASSERT_EQ(Joined(g), u"x2y");
    EXPECT_EQ(g[0].X, 100);
    EXPECT_EQ(g[0].top(), 14);
    EXPECT_EQ(g[0].font.height, 40);
    // The superscript: half height, raised by h/2, in the half-width cell after x.
    EXPECT_EQ(g[1].X, 120);
    EXPECT_EQ(g[1].top(), 14);
    EXPECT_EQ(g[1].font.height, 20);
    EXPECT_EQ(g[1].font.width, 20);
    EXPECT_EQ(g[2].X, 140);

    g = Draw(u"a^dq^cr");
    ASSERT_EQ(Joined(g), u"aqr");
    EXPECT_EQ(g[1].X, 120);
    EXPECT_EQ(g[1].top(), 12);  // on the base line, half height
    EXPECT_EQ(g[2].X, 140);
    EXPECT_EQ(g[2].top(), 13);  // raised by h/4

    // A full-width superscript is narrowed to a half-width cell.
    g = Draw(u"あ^uいう");
    ASSERT_EQ(Joined(g), u"あいう");
    EXPECT_EQ(g[1].X, 140);
    EXPECT_EQ(g[1].font.width, 10);
    EXPECT_EQ(g[2].X, 160);
}

TEST_F(EscapedText, OverlaysOnTheCharacterBefore) {
    // ○ occupies 10..14, its middle at 12.
    struct Case {
        std::u16string s;
        int X;       // left edge of the overlay, pixels
        double top;  // top of its cell
        int height, width;
    };
    const Case cases[] = {
        {u"○^oA", 115, 13, 20, 10},  // half size in the centre
        {u"○^nA", 110, 14, 40, 20},  // full size centred
        {u"○^bA", 115, 14, 40, 20},  // a quarter of the width right of centre
        {u"○^BA", 114, 14, 40, 20},
        {u"○^nい", 100, 14, 40, 20},
        {u"○^oい", 110, 13, 20, 10},
        {u"○^bい", 110, 14, 40, 20},
        {u"○^Bい", 108, 14, 40, 20},
        {u"a^nb", 100, 14, 40, 20},  // over a half-width character: D = w/4
    };
    for (const Case& c : cases) {
        auto g = Draw(c.s + u"Z");
        ASSERT_EQ(g.size(), 3u) << platform::ToUtf8(c.s);
        EXPECT_EQ(g[1].X, c.X) << platform::ToUtf8(c.s);
        EXPECT_DOUBLE_EQ(g[1].top(), c.top) << platform::ToUtf8(c.s);
        EXPECT_EQ(g[1].font.height, c.height) << platform::ToUtf8(c.s);
        EXPECT_EQ(g[1].font.width, c.width) << platform::ToUtf8(c.s);
        // Overlays leave the cursor where it was.
        EXPECT_EQ(g[2].X, c.s[0] == u'a' ? 120 : 140) << platform::ToUtf8(c.s);
    }
}

TEST_F(EscapedText, SmallPairOverTheCharacterBefore) {
    auto g = Draw(u"○^w12Z");
    ASSERT_EQ(Joined(g), u"○12Z");
    EXPECT_EQ(g[1].X, 110);  // two quarter-width cells centred on 12: 11 and 12
    EXPECT_EQ(g[2].X, 120);
    EXPECT_DOUBLE_EQ(g[1].top(), 13);
    EXPECT_EQ(g[1].font.height, 20);
    EXPECT_EQ(g[3].X, 140);
    g = Draw(u"○^w1あ");
    ASSERT_EQ(Joined(g), u"○1あ");
    EXPECT_EQ(g[1].X, 115);
    EXPECT_EQ(g[2].X, 140);
    // A full-width character after ^w is drawn as written.
    EXPECT_EQ(Joined(Draw(u"○^wあ")), u"○^wあ");
}

TEST_F(EscapedText, StylesFromTheNextCharacterOn) {
    auto g = Draw(u"a^!b^/c^#d^_e^-f", 0, kTextItalic);
    ASSERT_EQ(Joined(g), u"abcdef");
    EXPECT_EQ(g[0].font.weight, 400);
    EXPECT_TRUE(g[0].font.italic);
    EXPECT_EQ(g[1].font.weight, 700);
    EXPECT_EQ(g[2].font.weight, 700);
    EXPECT_TRUE(g[2].font.italic);
    EXPECT_EQ(g[3].font.weight, 400);  // back to the run's flags: italic only
    EXPECT_TRUE(g[3].font.italic);
    EXPECT_TRUE(g[4].font.underline);
    EXPECT_FALSE(g[4].font.strikeOut);
    EXPECT_TRUE(g[5].font.underline);
    EXPECT_TRUE(g[5].font.strikeOut);
    // Escapes take no room: the characters follow each other at the half-width pitch.
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i].X, 100 + 20 * int(i));
}

TEST_F(EscapedText, PenColoursAndTheRunsOwnColour) {
    const TColor pen2 = static_cast<TColor>(GraAttr().GetAttrColcol(2));
    const TColor own = 0x123456;
    ASSERT_NE(pen2, own);
    canvas.SetPenColor(own);
    auto g = Draw(u"Re^!^$2xt^%y");
    ASSERT_EQ(Joined(g), u"Rexty");
    EXPECT_EQ(g[1].colour, own);
    EXPECT_EQ(g[2].colour, pen2);
    EXPECT_EQ(g[2].font.weight, 700);
    EXPECT_EQ(g[3].colour, pen2);
    EXPECT_EQ(g[4].colour, own);
    EXPECT_EQ(g[4].font.weight, 400);
    EXPECT_EQ(canvas.State().brushColor, own);
    // A colour escape at the very end changes the pen that stays on the canvas.
    Draw(u"a^$3");
    EXPECT_EQ(canvas.PenColor(), static_cast<TColor>(GraAttr().GetAttrColcol(3)));
    Draw(u"a^$4b");  // without the attribute object the colour stays
}

TEST_F(EscapedText, FaceSwitches) {
    auto g = Draw(u"a^\\\"b^&c^\\xd");
    ASSERT_EQ(Joined(g), u"abcd");
    EXPECT_EQ(g[0].font.face, u"F");
    EXPECT_EQ(g[1].font.face, u"ＭＳ ゴシック");
    EXPECT_EQ(g[2].font.face, u"F");
    EXPECT_EQ(g[3].font.face, u"F");  // ^\ with anything but a quotation mark drops it
}

TEST_F(EscapedText, LiteralCaretsUntilTheDoubleCaret) {
    auto g = Draw(u"^*a^ub^$2^^^uc");
    ASSERT_EQ(Joined(g), u"a^ub^$2c");
    EXPECT_EQ(g.back().font.height, 20);  // escapes are on again after ^^
    EXPECT_EQ(g.back().X, 100 + 20 * 7);
}

TEST_F(EscapedText, IncompleteEscapesAreDrawnAsWritten) {
    struct Case {
        std::u16string in, drawn;
    };
    const Case cases[] = {
        {u"ab^", u"ab^"},
        {u"ab^u", u"ab^u"},
        {u"a^u^b", u"a^u^b"},
        {u"a^$", u"a^$"},
        {u"a^$x", u"a^$x"},
        {u"a^$0", u"a^$0"},
        {u"a^^b", u"a^^b"},
        {u"a^zb", u"a^zb"},
        {u"a^!", u"a"},
        {u"a^\\", u"a"},
        {u"a^*", u"a"},
        {u"a^*^", u"a^"},
        {u"^", u"^"},
        {u"^^", u"^^"},
        {u"^w", u"^w"},
        {u"a^wb^", u"ab^"},
        {u"^\xD842\xDFB7", u"^\xD842\xDFB7"},  // an escape letter outside the BMP
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(Draw(c.in)), c.drawn) << platform::ToUtf8(c.in);
    // Literal characters take their places in the run.
    auto g = Draw(u"ab^u");
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[3].X, 160);
}

TEST_F(EscapedText, HostileStringsStayLinear) {
    // Every escape letter at the end of a string, and just before a caret at the end.
    for (char16_t e : std::u16string(u"!/_-$#\\&%*udonbBcwz^\"1 あ")) {
        for (std::u16string s : {std::u16string(u"ab^") + e, std::u16string(u"^") + e + u"^",
                                 std::u16string(u"^*^") + e, std::u16string(u"^$") + e})
            Draw(s);
    }
    // With sp = −w every character stays on the spot, so all of them are in view and drawn.
    std::u16string carets(10000, u'^');
    EXPECT_EQ(Joined(Draw(carets, -4)).size(), 10000u);
    std::u16string switches;
    for (int i = 0; i < 100000; ++i) switches += u"^!^%^$1^\\\"^&^#";
    EXPECT_TRUE(Draw(switches).empty());
    std::u16string overlays;
    for (int i = 0; i < 50000; ++i) overlays += u"○^n×^w12";
    EXPECT_EQ(Draw(overlays, -4).size(), 200000u);
}

}  // namespace
}  // namespace kevra
