// Drawing of text runs character by character: the size guard and dispatch of a run, fixed-pitch
// and proportional layout, and the single character, the only place where text meets the canvas.
// Lengths and coordinates are paper (view) units, angles radians counter-clockwise.
#pragma once

#include <string>
#include <string_view>

#include "common/textvars.h"
#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// Style flag bits of a text run.
inline constexpr int kTextBold = 1;
inline constexpr int kTextItalic = 2;
inline constexpr int kTextUnderline = 4;
inline constexpr int kTextStrikeOut = 8;

// The size guard: whether a character size (view units) is drawn as characters at scale (pixels
// per view unit), that is 6 to 1000 pixels on screen; not for 0, NaN or infinities.
bool SizeFits(double size, double scale);

// Draws one run from (xs, ys) towards (xe, ye): h is the character extent across the run, w the
// advance of a full-width character (half of it for a half-width one), sp the gap after each
// character. Characters under 6 or over 1000 pixels on screen (or of size 0) are drawn as a
// three-pixel line from start to end instead. A negative w runs the text backwards from the end
// point. Trailing spacing markers and special-text codes are applied; a gap between 0.001 and 0.01
// selects proportional spacing; otherwise the run is drawn at fixed pitch, with caret escapes when
// it holds a "^" and was no special-text code.
void DrawSpecialText(Canvas& c, const TView& v, const TTextVars& vars, int flags,
                     std::u16string_view face, double xs, double ys, double xe, double ye, double h,
                     double w, double sp, std::u16string_view s);

// Fixed pitch: each character advances w + sp along angle, a half-width one half of that.
// The string a text shows, as DrawSpecialText lays it out: the spacing markers taken off its end
// (ApplyTextMarkers) and a special-text code replaced by its value (ExpandSpecialText). Escapes
// such as "^u" stay as written: they change how characters are drawn, not which.
std::u16string ShownText(const TTextVars& vars, std::u16string_view s);

void DrawTextRun(Canvas& c, const TView& v, int flags, std::u16string_view face, double x, double y,
                 double angle, double h, double w, double sp, std::u16string_view s);

// Proportional: each character advances by its own width-to-height ratio in the face (measured at
// 400 pixels) times w, and its font is made that wide. No gap is added.
void DrawTextRunProp(Canvas& c, const TView& v, int flags, std::u16string_view face, double x,
                     double y, double angle, double h, double w, std::u16string_view s);

// Draws one character ch (one code unit or one surrogate pair) with its own font. k is the
// base-point code of the reference point (x, y) in the character cell (0 bottom left .. 8 top
// right). A negative h hangs the character below the reference line. A face beginning with "@@"
// is drawn in the face without them, turned by 180 degrees inside its cell. Nothing is drawn when
// no corner of the cell lies strictly inside the view window.
void DrawTextChar(Canvas& c, const TView& v, int k, int flags, std::u16string_view ch,
                  std::u16string_view face, double x, double y, double h, double w, double a);

// Nearest integer with halves to the even neighbour, saturating to the 32-bit range (NaN gives 0):
// the rounding of character fonts and positions.
int32_t RoundHalfEven(double x);

}  // namespace kevra
