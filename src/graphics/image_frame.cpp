// The hatched rectangle that stands for a referenced picture.
#include "graphics/image_frame.h"

#include <string>

#include "graphics/image_text.h"
#include "graphics/unitgra.h"

namespace kevra {

// Parses the size out of st, selects pen and brush, then draws: with f = 100, x1 = 500 and a width
// of 40, the sides lie at 5 and 45.
void GLDrawImage(Canvas& c, const TView& v, std::u16string_view st, double x1, double y1, int pen, double f) {
    if (!IsImageText(st)) return;
    std::u16string name;
    double width = 0, height = 0;
    ParseImageText(st, name, width, height);
    const double ax = x1 / f, ay = y1 / f;
    SetEntityPen(c, pen, 1);
    SetEntityBrush(c, pen, 5);
    WorldRect(c, v, ax, ay, ax + width, ay + height);
}

}  // namespace kevra
