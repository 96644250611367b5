// Picture frames: the place of a picture referenced by a text entity ("^@BM" name "," width
// ["," height ...]) shown as a rectangle hatched in the text's pen colour.
#pragma once

#include <string_view>

#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// Draws the frame of the picture that text st references, if it is an image reference; nothing
// otherwise. (x1, y1) is the text's start point in file units and f the divisor of its layer
// group (1 when the drawing is in paper units): the lower left corner is (x1 / f, y1 / f), while
// the width and height from the reference are view units already and are not divided. Pen: solid,
// one pixel, in the colour of pen number pen; brush: backward diagonal hatch in the same colour.
// TJGdata::GLDrawImage calls this with the entity's st, x1, y1, Col and its layer-group divisor.
void GLDrawImage(Canvas& c, const TView& v, std::u16string_view st, double x1, double y1, int pen,
                 double f);

}  // namespace kevra
