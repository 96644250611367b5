// Drawing of text runs character by character.
#include "text/text_draw.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "graphics/clipping.h"
#include "graphics/unitgra.h"
#include "text/escaped_text.h"
#include "text/special_text.h"
#include "text/text_markers.h"
#include "text/text_units.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// Turns a string and its two end points into single characters placed on the canvas.
// DrawSpecialText checks the sizes, takes off spacing markers and expands codes, in that order,
// then passes the resulting string to proportional, fixed-pitch or escaped layout. The two layouts
// here walk the string character by character and move a reference point along the angle.
// DrawTextChar finds each cell's top left corner, drops cells out of view and sets the canvas
// font, font colour and brush style afresh, without restoring them.
constexpr double kPi = std::numbers::pi;

// Fonts take face names of at most 31 code units; a cut never splits a surrogate pair.
std::u16string FaceName(std::u16string_view face) {
    constexpr std::size_t kMax = 31;
    if (face.size() <= kMax) return std::u16string(face);
    std::size_t n = kMax;
    // When the unit at index 30 leads a pair, its other half would fall beyond the cut, so 30
    // units are kept.
    if (IsLeadSurrogate(face[n - 1])) --n;
    return std::u16string(face.substr(0, n));
}

int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// A NaN or infinite coordinate counts as outside and never reaches the clip test.
bool Visible(const TView& v, double x, double y) {
    return std::isfinite(x) && std::isfinite(y) &&
           PointClipCode(x, y, v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2) == 0;
}

bool IsHalfWidth(std::u16string_view ch) {
    return ch.size() == 1 && IsHalfWidthUnit(ch[0]);
}

}  // namespace

// Written so that NaN fails.
bool SizeFits(double size, double scale) {
    // The sign is dropped because negative sizes are meaningful to the callers: -5 at scale 2
    // gives 10 pixels and fits. Both pixel limits are inclusive.
    const double a = std::fabs(size);
    return a >= 1e-12 && a * scale >= 6 && a * scale <= 1000;
}

// The range tests come before the cast, which is undefined for values an int32_t cannot hold. A
// tie goes up only from an odd floor: 2.5 stays at 2, 3.5 becomes 4, and -2.5 has floor -3 and
// becomes -2.
int32_t RoundHalfEven(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    const double f = std::floor(x);
    const double diff = x - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r = f + 1;
    return static_cast<int32_t>(r);
}

void DrawTextChar(Canvas& c, const TView& v, int k, int flags, std::u16string_view ch,
                  std::u16string_view face, double x, double y, double h, double w, double a) {
    if (ch.empty()) return;
    if (h < 0) {
        // The reference point moves to the top of the cell: the character hangs below it.
        h = -h;
        if (k <= 2)
            k += 6;
        else if (k >= 6)
            k -= 6;
    }
    const double cw = ch.size() == 1 ? std::fabs(w) / 2 : std::fabs(w);
    double dx = 0;
    double dy = h;
    // k % 3 picks the column and k / 3 the row of the reference point; (dx, dy) leads from there
    // to the cell's top left corner before rotation. With cw 10 and h 20, k = 4 gives (-5, 10) and
    // k = 8 gives (-10, 0). Any other k acts like 0.
    if (k >= 0 && k <= 8) {
        dx = k % 3 == 0 ? 0 : k % 3 == 1 ? -cw / 2 : -cw;
        dy = k / 3 == 0 ? h : k / 3 == 1 ? h / 2 : 0;
    }
    double tx = x + RotateX(dx, dy, 0, 0, a);
    double ty = y + RotateY(dx, dy, 0, 0, a);

    // Characters outside the view are skipped before any font is made. A character covering the
    // whole view with every corner outside it is skipped too.
    const double ca = std::cos(a), sa = std::sin(a);
    // (da, db) is the unit vector down the cell, a quarter turn clockwise from the run: (0, -1) at
    // angle 0.
    const double da = std::cos(a - kPi / 2), db = std::sin(a - kPi / 2);
    const double rx = tx + cw * ca, ry = ty + cw * sa;
    if (!Visible(v, tx, ty) && !Visible(v, rx, ry) && !Visible(v, tx + h * da, ty + h * db) &&
        !Visible(v, rx + h * da, ry + h * db))
        return;

    FontDesc font;
    font.height = RoundHalfEven(std::fabs(h) * v.ViewScale);
    font.width = RoundHalfEven(std::fabs(w) * v.ViewScale / 2);
    if (font.height < 1) return;  // no font of that size: the platform would pick its own
    // Escapement counts tenths of a degree, so a quarter turn is 900.
    int64_t e = RoundHalfEven(a / kPi * 1800);
    if (face.size() >= 2 && face[0] == u'@' && face[1] == u'@') {
        face.remove_prefix(2);
        // Turning the character about its top left corner alone would throw it out of its cell, so
        // the anchor also moves |w| along the run and |h| down. The view test above has already
        // used the unshifted corner.
        e += 1800;
        tx += std::fabs(w) * ca + std::fabs(h) * da;
        ty += std::fabs(w) * sa + std::fabs(h) * db;
    }
    // A run turned back by a negative width reaches 3600 and beyond: the same direction less 360
    // degrees, which is the form fonts take.
    font.escapement = static_cast<int32_t>(((e % 3600) + 3600) % 3600);
    font.weight = flags & kTextBold ? 700 : 400;
    font.italic = (flags & kTextItalic) != 0;
    font.underline = (flags & kTextUnderline) != 0;
    font.strikeOut = (flags & kTextStrikeOut) != 0;
    font.charSet = IsHalfWidth(ch) ? 1 : 77;
    font.face = FaceName(face);

    const int32_t X = RoundHalfEven((tx - v.ViewX1) * v.ViewScale);
    // View y grows upwards and canvas y downwards, hence the subtraction from the height: 600
    // high, 100 units up at scale 2 gives 400. It is done in 64 bits because the rounded value may
    // already sit at a 32-bit limit.
    const int32_t Y =
        Saturate(int64_t{v.ViewHeight} - RoundHalfEven((ty - v.ViewY1) * v.ViewScale));

    c.SetFont(font);
    // Text takes the pen colour at each character, which is how a colour switch inside a run
    // reaches the characters after it.
    c.SetFontColor(c.PenColor());
    c.SetBrushStyle(BrushStyle::Clear);
    c.PutText(X, Y, ch);
}

void DrawTextRun(Canvas& c, const TView& v, int flags, std::u16string_view face, double x, double y,
                 double angle, double h, double w, double sp, std::u16string_view s) {
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (std::size_t i = 0; i < s.size();) {
        const std::u16string_view ch = s.substr(i, CharUnitsAt(s, i));
        DrawTextChar(c, v, 0, flags, ch, face, x, y, h, w, angle);
        // The gap is halved together with the width: w 10 and sp 2 advance 12 for a full-width
        // character and 6 for a half-width one.
        const double adv = IsHalfWidth(ch) ? (w + sp) / 2 : w + sp;
        x += ca * adv;
        y += sa * adv;
        i += ch.size();
    }
}

void DrawTextRunProp(Canvas& c, const TView& v, int flags, std::u16string_view face, double x,
                     double y, double angle, double h, double w, std::u16string_view s) {
    std::u16string_view face0 = face;
    // The "@@" prefix is removed for measuring only; DrawTextChar still gets the full name, since
    // it needs the prefix to turn the character.
    if (face0.size() >= 2 && face0[0] == u'@' && face0[1] == u'@') face0.remove_prefix(2);
    FontDesc measure;
    measure.face = FaceName(face0);
    measure.height = 400;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (std::size_t i = 0; i < s.size();) {
        const std::u16string_view ch = s.substr(i, CharUnitsAt(s, i));
        measure.charSet = IsHalfWidth(ch) ? 1 : 77;
        const TextExtent ext = c.MeasureText(measure, ch);
        double adv;
        // The ratio is scaled by w, since h cancels out: an extent of 200 by 400 with w 10
        // advances 5. h must not be 0, or the product becomes NaN.
        if (ext.cy > 0 && ext.cx >= 0)
            adv = static_cast<double>(ext.cx) / ext.cy * (h * (w / h));
        else  // a face the platform cannot measure: fall back to the fixed pitch
            adv = IsHalfWidth(ch) ? w / 2 : w;
        DrawTextChar(c, v, 0, flags, ch, face, x, y, h, adv, angle);
        x += ca * adv;
        y += sa * adv;
        i += ch.size();
    }
}

void DrawSpecialText(Canvas& c, const TView& v, const TTextVars& vars, int flags,
                     std::u16string_view face, double xs, double ys, double xe, double ye, double h,
                     double w, double sp, std::u16string_view s) {
    // Measured on the string as given, before markers are removed, and handed to ApplyTextMarkers
    // below.
    const int U = TextWidthUnits(s);
    if (U == 0) return;
    if (!SizeFits(h, v.ViewScale) || !SizeFits(w, v.ViewScale)) {
        c.SetPenWidth(3);
        WorldLine(c, v, xs, ys, xe, ye);
        return;
    }
    double angle = AngleOf(xe - xs, ye - ys);
    // Both signs flip together, so w -10 with sp -2 still advances 12 per full-width character.
    // Swapping the ends makes the former end point the start, and the added half turn points the
    // run back to the old start.
    if (w < 0) {
        w = -w;
        sp = -sp;
        angle += kPi;
        ExchangeReal(xs, xe);
        ExchangeReal(ys, ye);
    }
    std::u16string text(s);
    ApplyTextMarkers(text, U, w, sp);
    const bool code = ExpandSpecialText(vars, text, w, sp);
    // Tested only now because both calls above can change sp. The limits lie slightly outside
    // 0.001 and 0.01, so a gap that is off by a rounding error still counts. This branch comes
    // first, so carets are drawn literally in proportional text.
    if (sp >= 0.0009999999 && sp <= 0.0100000001)
        DrawTextRunProp(c, v, flags, face, xs, ys, angle, h, w, text);
    else if (code || text.find(u'^') == std::u16string::npos)
        DrawTextRun(c, v, flags, face, xs, ys, angle, h, w, sp, text);
    else
        DrawEscapedText(c, v, flags, face, xs, ys, angle, h, w, sp, text);
}

std::u16string ShownText(const TTextVars& vars, std::u16string_view s) {
    // The sizes only move characters apart; any will do for the string.
    double w = 1, sp = 0;
    std::u16string text(s);
    ApplyTextMarkers(text, TextWidthUnits(s), w, sp);
    // The result can be ignored: a string that is no code is left unchanged.
    ExpandSpecialText(vars, text, w, sp);
    return text;
}

}  // namespace kevra
