// Golden pictures of the drawing library on the GDI canvas: clipped world lines, pens and curves
// with the exclusive-or band, curved solids with picture frames, the mark symbols, and Japanese
// text through the text engine.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "attributes/graattr.h"
#include "common/textvars.h"
#include "common/view.h"
#include "golden.h"
#include "graphics/image_frame.h"
#include "graphics/point_mark.h"
#include "graphics/round_solid.h"
#include "graphics/unitgra.h"
#include "shell/win32/gdi_canvas.h"
#include "text/text_entity.h"
#include "util/myfunc.h"

namespace kevra {
namespace {

using testing::GoldenTolerance;
using testing::MatchesGolden;

constexpr double kDeg = std::numbers::pi / 180;

// Glyph edges are shaded by the font rasteriser; a different build of it may shade a few pixels
// differently without anything being wrong.
constexpr GoldenTolerance kTextTolerance{48, 300};

// Draws through a view chosen by each test; the fixture is that view (V), with the text-variable
// context of a drawing with no file (Vars).
class LibraryGolden : public ::testing::Test, public TView {
  protected:
    void SetView(double x1, double y1, double x2, double y2, double scale, int w, int h) {
        ViewX1 = x1, ViewY1 = y1, ViewX2 = x2, ViewY2 = y2;
        ViewScale = scale, ViewWidth = w, ViewHeight = h;
    }
    TView& V = *this;
    TTextVars Vars;
};

std::vector<uint32_t> Snapshot(const GdiBitmapCanvas& c) {
    return std::vector<uint32_t>(c.Pixels(), c.Pixels() + c.Width() * c.Height());
}

// Number of pixels in [x1, x2) × [y1, y2) that are not white.
int InkIn(const GdiBitmapCanvas& c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += c.PixelColor(x, y) != clWhite;
    return n;
}

// Number of pixels in [x1, x2) × [y1, y2) of the colour.
int CountColour(const GdiBitmapCanvas& c, int x1, int y1, int x2, int y2, TColor colour) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) n += c.PixelColor(x, y) == colour;
    return n;
}

// World points drawn as a polyline.
void Polyline(Canvas& c, const TView& V, std::initializer_list<TGraph_Point> pts) {
    WorldPolyline(c, V, std::vector<TGraph_Point>(pts));
}

// Lines, dotted pens and curves against the view edge, and the rubber band of a zoom drag laid
// over them with the exclusive-or pen, once; drawn a second time it must take itself away.
//
// The view window [0, 150] × [0, 100] at 2 pixels per unit covers pixels 0..300 × 20..220 of a
// 320 × 240 surface, so what the world routines clip away at the right, top and bottom edges would
// show in the margins; a silver frame just outside the window marks its edge.
TEST_F(LibraryGolden, ClippedLinesPensAndCurves) {
    SetView(0, 0, 150, 100, 2, 320, 220);
    GdiBitmapCanvas c(320, 240);
    ClearCanvas(c, 320, 240);
    SetPlainPen(c, clSilver, 0, 1);
    PixRect(c, -1, 19, 302, 222);

    // A star of long lines through (100, 50), ends far outside: pens 1 to 8 with line types
    // solid (1, 31) and the others, which are all drawn dotted.
    const int lineTypes[8] = {1, 2, 3, 31, 4, 5, 6, 9};
    for (int k = 0; k < 8; ++k) {
        const double a = (10 + 22.5 * k) * kDeg;
        SetEntityPen(c, k + 1, lineTypes[k]);
        WorldLine(c, V, 100 - 1e4 * std::cos(a), 50 - 1e4 * std::sin(a), 100 + 1e4 * std::cos(a),
                  50 + 1e4 * std::sin(a));
    }
    // On the top edge: outside, not drawn; half a unit below it: drawn on row 21.
    SetEntityPen(c, 2, 1);
    WorldLine(c, V, 10, 100, 60, 100);
    WorldLine(c, V, 10, 99.5, 60, 99.5);
    // A zigzag dipping below the bottom edge three times: four separate runs inside.
    SetEntityPen(c, 6, 1);
    Polyline(c, V, {{5, 12}, {20, -15}, {35, 8}, {50, -10}, {65, 14}, {80, -12}, {95, 6}});

    // Curves as 72 chords: a tilted ellipse, an arc counter-clockwise inside it and a flattened
    // arc running clockwise; a dotted circle over the right edge; a circle of radius 330 whose
    // top crosses the view, almost flat.
    SetEntityPen(c, 6, 1);
    WorldEllipse(c, V, 40, 62, 28, 0.5, 30 * kDeg);
    SetEntityPen(c, 5, 1);
    WorldEllipseArc(c, V, 40, 62, 12, 1, 0, 30 * kDeg, 240 * kDeg);
    SetEntityPen(c, 8, 1);
    WorldEllipseArc(c, V, 55, 40, 16, 0.6, 20 * kDeg, 0, -270 * kDeg);
    SetEntityPen(c, 3, 2);
    WorldEllipse(c, V, 140, 55, 22, 1, 0);
    SetEntityPen(c, 7, 1);
    WorldEllipse(c, V, 75, -300, 330, 1, 0);

    const std::vector<uint32_t> before = Snapshot(c);
    // The rubber band exactly as the view draws it during a zoom drag.
    auto rubberBand = [&] {
        SetXorPen(c);
        SetPlainPen(c, clAqua, 0, 3);
        SetPlainBrush(c, clBlack, 0);
        PixRect(c, 150, 60, 280, 190);
    };
    rubberBand();
    EXPECT_TRUE(MatchesGolden(c.Surface(), "library_lines_curves"));

    // Independent of the golden. White under aqua in exclusive-or turns red.
    EXPECT_EQ(c.PixelColor(200, 60), clRed);
    // Nothing clipped away shows in the margins; the line on the edge is not drawn.
    EXPECT_EQ(InkIn(c, 0, 0, 320, 19), 0);
    EXPECT_EQ(InkIn(c, 0, 222, 320, 240), 0);
    EXPECT_EQ(InkIn(c, 302, 0, 320, 240), 0);
    EXPECT_EQ(InkIn(c, 20, 20, 50, 21), 0);
    EXPECT_EQ(c.PixelColor(30, 21), clBlack);
    // Clipped lines reach the window edge: the star's end pixels on column 300.
    EXPECT_GT(InkIn(c, 300, 21, 301, 220), 0);

    rubberBand();
    EXPECT_TRUE(Snapshot(c) == before) << "the second exclusive-or did not restore the picture";
}

// The curved solids of every kind in their own colours, and picture frames of texts "^@BM..."
// hatched in their pens' colours.
//
// View [0, 200] × [0, 120] at 2.5 pixels per unit, 500 × 300 pixels.
TEST_F(LibraryGolden, SolidsAndPictureFrames) {
    SetView(0, 0, 200, 120, 2.5, 500, 300);
    GdiBitmapCanvas c(500, 300);
    ClearCanvas(c, 500, 300);
    // A solid in its own colour: solid pen and brush of that colour, as for pen number 10.
    // Angles here in degrees.
    auto solid = [&](TColor colour, int kind, double cx, double cy, double r, double he, double ka,
                     double sa, double da, double extra) {
        SetPlainPen(c, colour, 0, 0);
        SetPlainBrush(c, colour, 1);
        DrawRoundSolid(c, V, kind, cx, cy, r, he, ka * kDeg, sa * kDeg, da * kDeg, extra);
    };
    constexpr TColor kOrange = 0x0080FF, kGreen = 0x00A000, kPurple = 0x800080, kTeal = 0x808000,
                     kBrown = 0x004080, kViolet = 0xC00080, kSky = 0xC08000;

    // Kind C: whole tilted ellipse (fl 100, the range ignored); sector; segment; tangent corner
    // of a quarter (the square corner outside the arc); tangent corner of a half turn, whose end
    // lines are parallel: the half disc.
    solid(clRed, kSolidKindC, 20, 100, 15, 0.6, 30, 0, 90, 100);
    solid(kOrange, kSolidKindC, 50, 93, 16, 1, 0, 30, 120, 0);
    solid(kGreen, kSolidKindC, 85, 100, 14, 1, 0, -30, 240, 5);
    solid(kPurple, kSolidKindC, 110, 92, 14, 1, 0, 0, 90, 1);
    solid(kTeal, kSolidKindC, 155, 95, 14, 1, 0, 0, 180, 1);
    // Kind E, outline only: a closed tilted ellipse and an open arc of 270 degrees.
    solid(clBlue, kSolidKindE, 20, 62, 15, 0.5, -20, 0, 0, 100);
    solid(kBrown, kSolidKindE, 55, 60, 12, 1, 0, 0, 270, 0);
    // Ring sectors of the same outer ellipse and inner radius: kind O (inner edge the outer
    // ellipse scaled), kind G (equally wide along both axes), kind G with inner radius 0 (the
    // sector).
    solid(kViolet, kSolidKindO, 90, 58, 15, 0.6, 0, 20, 200, 8);
    solid(kSky, kSolidKindG, 125, 58, 15, 0.6, 0, 20, 200, 8);
    solid(kOrange, kSolidKindG, 160, 58, 15, 0.6, 0, 20, 200, 0);
    // Whole rings: a round one, then kinds O and G of one tilted ellipse.
    const double turn = 360;
    solid(clBlue, kSolidKindO, 20, 22, 14, 1, 0, 0, turn, 8);
    solid(kViolet, kSolidKindO, 60, 22, 17, 0.6, 15, 0, turn, 10);
    solid(kSky, kSolidKindG, 105, 22, 17, 0.6, 15, 0, turn, 10);

    // Picture frames. The same reference at layer-group scales 1 and 100: the start point is
    // divided, the size is not, so both frames are 30 × 18. A frame over the red ellipse keeps
    // the red between its hatch lines; a reference without height is square; one running over
    // the right edge.
    const std::u16string roof = u"^@BMroof.bmp,30,18";
    GLDrawImage(c, V, roof, 130, 8, 6, 1);
    GLDrawImage(c, V, roof, 16500, 800, 5, 100);
    GLDrawImage(c, V, u"^@BMover.bmp,24,10", 8, 95, 2, 1);
    GLDrawImage(c, V, u"^@BMsquare.bmp,12", 128, 82, 3, 1);
    GLDrawImage(c, V, u"^@BMwide.bmp,40,25", 180, 90, 8, 1);

    // The text renderer leaves picture references alone.
    const std::vector<uint32_t> before = Snapshot(c);
    TTextEntityFields text;
    text.Col = 2;
    text.mw = text.mh = 6;
    text.x1 = 130, text.y1 = 8, text.x2 = 30;
    text.fo = u"ＭＳ ゴシック";
    text.st = roof;
    DrawTextEntity(c, V, Vars, 1, -1, text);
    EXPECT_TRUE(Snapshot(c) == before) << "a picture reference was drawn as text";

    EXPECT_TRUE(MatchesGolden(c.Surface(), "library_solids_frames"));

    // Independent of the golden: fills, holes and frames where they must be.
    const auto at = [&](double x, double y) {
        return c.PixelColor(V.WorldToPixX(x), V.WorldToPixY(y));
    };
    // The ellipse under the hatched frame: red between black hatch lines.
    const TPixPoint under = V.WorldToPix(20, 100);
    EXPECT_GT(CountColour(c, under.X - 6, under.Y - 6, under.X + 6, under.Y + 6, clRed), 20);
    EXPECT_GT(CountColour(c, under.X - 6, under.Y - 6, under.X + 6, under.Y + 6, clBlack), 6);
    EXPECT_EQ(at(121, 103), kPurple);     // the tangent corner beyond the quarter arc
    EXPECT_EQ(at(155, 88), clWhite);      // below the half disc's diameter
    EXPECT_EQ(at(20, 60), clWhite);       // kind E is not filled
    EXPECT_EQ(at(90, 58), clWhite);       // the centre of a ring sector is left out
    EXPECT_EQ(at(156.5, 61.6), kOrange);  // kind G with no inner radius is filled to the centre
    EXPECT_EQ(at(20, 22), clWhite);       // the hole of the round ring
    EXPECT_EQ(at(20, 33), clBlue);        // its band
    EXPECT_EQ(at(105, 26.5), kSky);       // kind G: the band 7 wide on the short axis too
    EXPECT_EQ(at(60, 26.5), clWhite);     // kind O: there, the hole
    // The lower left corners of the frames of one reference at scales 1 and 100 (the bottom row
    // of a rectangle is the one above its lower edge).
    EXPECT_EQ(c.PixelColor(V.WorldToPixX(130), V.WorldToPixY(8) - 1), clBlue);
    EXPECT_EQ(c.PixelColor(V.WorldToPixX(165), V.WorldToPixY(8) - 1), 0xC000C0u);
}

// Every mark symbol, codes −7 to 11 and the circle of any other code, in a grid of 80 × 56 pixel
// cells, then a row of symbols turned by 30 degrees. A silver line runs through each row at the
// symbols' positions: the background-filled arrowhead and square hide it, the outlines show it.
//
// View [0, 50] × [0, 35] at 8 pixels per unit, 400 × 280 pixels; symbols at scale 1 (circles of
// radius 1.25 units = 10 pixels, arrowheads 7.5 units = 60 pixels long).
TEST_F(LibraryGolden, MarkSymbols) {
    SetView(0, 0, 50, 35, 8, 400, 280);
    GdiBitmapCanvas c(400, 280);
    ClearCanvas(c, 400, 280);
    const int grid[4][5] = {
        {-7, -6, -5, -4, -3},
        {-2, -1, 0, 1, 2},
        {3, 4, 5, 6, 7},
        {8, 9, 10, 11, 12},
    };
    auto isArrow = [](int code) { return code == 1 || code == 6 || code == 9 || code == 11; };
    auto draw = [&](int row, int col, int code, double angle) {
        const double cx = (col + 0.5) * 10, cy = 35 - (row + 0.5) * 7;
        // An arrowhead has its tip at the position and lies behind it: shift it to the cell's
        // middle.
        const double tip = isArrow(code) ? 3.75 : 0;
        // Pen 8, the widest, so that the point (code 0) and the width circle (−3) are big enough
        // to see; black for the others.
        const int pen = code == 0 || code == -3 ? 8 : 2;
        DrawPointMark(c, V, code, cx + tip * std::cos(angle), cy + tip * std::sin(angle), angle, 1,
                      pen, 0);
    };
    for (int row = 0; row < 5; ++row) {
        SetPlainPen(c, clSilver, 0, 1);
        const double y = 35 - (row + 0.5) * 7;
        WorldLine(c, V, 0.5, y, 49.5, y);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) draw(row, col, grid[row][col], 0);
    const int turned[5] = {1, 6, 9, 8, -6};
    for (int col = 0; col < 5; ++col) draw(4, col, turned[col], 30 * kDeg);

    EXPECT_TRUE(MatchesGolden(c.Surface(), "library_marks"));

    // Independent of the golden: the background-filled square (code 2) hides the guide line at its
    // middle, the square outline (−5) does not; the filled square (5) is black inside.
    EXPECT_EQ(c.PixelColor(360, 84), clWhite);
    EXPECT_EQ(c.PixelColor(200, 28), clSilver);
    EXPECT_EQ(c.PixelColor(205, 144), clBlack);
}

// Japanese text through the text engine: a plain run, bold and italic from marks on the face name,
// style and colour switched by escapes in mid-run, a superscript and a subscript, a run turned by
// 20 degrees, and two columns of vertical writing. A red cross marks each base point.
//
// View [0, 100] × [0, 75] at 4 pixels per unit, 400 × 300 pixels; characters 6 units = 24 pixels.
TEST_F(LibraryGolden, JapaneseText) {
    SetView(0, 0, 100, 75, 4, 400, 300);
    GdiBitmapCanvas c(400, 300);
    ClearCanvas(c, 400, 300);
    auto text = [&](double x, double y, double angle, int pen, std::u16string_view face,
                    std::u16string_view st, bool vertical = false) {
        TTextEntityFields e;
        e.Col = pen;
        e.no = vertical ? 1 : 0;
        e.mw = e.mh = 6;
        e.md = 0.5;
        e.x1 = x, e.y1 = y;
        const double length = TextSpan(st, e.mw, e.md);
        e.x2 = length * std::cos(angle), e.y2 = length * std::sin(angle);
        e.fo = face;
        e.st = st;
        DrawTextEntity(c, V, Vars, 1, -1, e);
        SetPlainPen(c, clRed, 0, 1);
        const TPixPoint p = V.WorldToPix(x, y);
        PixLine(c, p.X - 2, p.Y, p.X + 2, p.Y);
        PixLine(c, p.X, p.Y - 2, p.X, p.Y + 2);
    };
    const std::u16string_view gothic = u"<ＭＳ ゴシック>", mincho = u"ＭＳ 明朝";
    text(4, 66, 0, 2, gothic, u"漢字かなカナ ABC");
    text(4, 56, 0, 6, u"ＭＳ ゴシック!", u"太字の見出し");
    text(4, 46, 0, 3, u"ＭＳ 明朝/", u"斜体テキスト");
    text(4, 34, 0, 2, mincho, u"面積12m^u2、H^d2O");
    text(4, 24, 0, 2, gothic, u"標準^!太字^#と^/斜体^#と^$6青色");
    text(4, 4, 20 * kDeg, 5, gothic, u"回転した文字列");
    // Vertical writing runs downwards from its base point, the characters upright; brackets,
    // comma and full stop take their vertical forms.
    text(80, 70, -90 * kDeg, 2, mincho, u"「縦書き」の漢字。", true);
    text(90, 70, -90 * kDeg, 6, u"ＭＳ ゴシック!", u"太字の縦", true);

    EXPECT_TRUE(MatchesGolden(c.Surface(), "library_text", kTextTolerance));

    // Independent of the golden: the superscript "2" after "面積12m" (cursor at 4 + 2 × 6.5 +
    // 3 × 3.25 = 26.75, half-width cell 3.25 wide) has its ink in the upper half of the line
    // (y 37..40) and none in the lower half; the subscript after "、H" the other way round.
    const int supX1 = V.WorldToPixX(26.75), supX2 = V.WorldToPixX(30);
    EXPECT_GT(InkIn(c, supX1, V.WorldToPixY(40), supX2, V.WorldToPixY(37)), 10);
    EXPECT_EQ(InkIn(c, supX1, V.WorldToPixY(37) + 1, supX2, V.WorldToPixY(34)), 0);
    const double subX = 30 + 6.5 + 3.25;
    const int subX1 = V.WorldToPixX(subX), subX2 = V.WorldToPixX(subX + 3.25);
    EXPECT_EQ(InkIn(c, subX1, V.WorldToPixY(40), subX2, V.WorldToPixY(37) - 1), 0);
    EXPECT_GT(InkIn(c, subX1, V.WorldToPixY(37), subX2, V.WorldToPixY(34)), 10);
    // The vertical columns stay in their 6-unit-wide bands, from the base point downwards.
    EXPECT_EQ(InkIn(c, V.WorldToPixX(74), 0, V.WorldToPixX(79.5), 300), 0);
    EXPECT_GT(InkIn(c, V.WorldToPixX(80), V.WorldToPixY(45), V.WorldToPixX(86), V.WorldToPixY(40)), 20);
}

}  // namespace
}  // namespace kevra
