// Caret escapes inside a text: style, colour and face switches in mid-run, and single characters
// placed as superscripts, subscripts or overlays on the character before them.
#pragma once

#include <string_view>

#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// Draws s from (x, y) along angle with the sizes of DrawTextRun, reading its escapes:
//   ^! ^/ ^_ ^-  add bold, italic, underline, strike-out;  ^#  back to the run's style;
//   ^$1 .. ^$9   colour of that pen number;  ^%  the run's style and colour;
//   ^\"  the face "ＭＳ ゴシック";  ^&  the run's face;  ^*  carets literal until "^^";
//   ^u ^d ^c     the next character as superscript, subscript, raised half-height character;
//   ^o ^n ^b ^B  the next character over the one before (half size, centred, right of centre);
//   ^w           one or two half-width characters at half size over the one before.
// Switches take effect from the characters after them. An escape that cannot be completed is
// drawn as written. The pen colour set by an escape stays on the canvas after the run.
void DrawEscapedText(Canvas& c, const TView& v, int flags, std::u16string_view face, double x,
                     double y, double angle, double h, double w, double sp, std::u16string_view s);

}  // namespace kevra
