// The cleared view, frame, grid and origin marks under the drawing.
#include "app/viewbackground.h"

#include <cmath>

#include "common/gval.h"
#include "graphics/unitgra.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// Lines of one direction: from the grid line at or just before `from` (counted from the origin
// with the quotient cut toward zero) while below `to`. With at most kMaxGridIntervals intervals at
// most two more lines than that are needed; the cap only guards against spacings so small
// against the coordinates that adding them no longer moves on.
template <class DrawAt>
void GridLines(double from, double to, double origin, double d, DrawAt drawAt) {
    constexpr int kMaxLines = static_cast<int>(kMaxGridIntervals) + 3;
    double v = d * std::trunc((from - origin) / d) + origin;
    for (int n = 0; v < to && n < kMaxLines; ++n) {
        drawAt(v);
        v += d;
    }
}

}  // namespace

void DrawViewBackground(Canvas& c, int width, int height, const TViewGrid& grid) {
    ClearCanvas(c, width, height);
    SetPlainPen(c, clAqua, 0, 0);
    PixRect(c, 0, 0, width - 1, height - 1);

    if (grid.grd == 1) {
        SetPlainPen(c, clSilver, 0, 0);
        const double d = grid.grdn;
        const bool tooDense =
            (ViewX2 - ViewX1) / d > kMaxGridIntervals || (ViewY2 - ViewY1) / d > kMaxGridIntervals;
        if (d > 0 && !tooDense) {
            GridLines(ViewX1, ViewX2, grid.grdx, d,
                      [&](double x) { WorldLine(c, x, ViewY1, x, ViewY2); });
            GridLines(ViewY1, ViewY2, grid.grdy, d,
                      [&](double y) { WorldLine(c, ViewX1, y, ViewX2, y); });
        }
        if (!SamePoint(grid.grdx, grid.grdy, 0, 0)) {
            const double m = 5 / ViewScale;
            SetPlainPen(c, clBlue, 0, 2);
            WorldLine(c, grid.grdx - m, grid.grdy, grid.grdx + m, grid.grdy);
            WorldLine(c, grid.grdx, grid.grdy + m, grid.grdx, grid.grdy - m);
        }
    }

    const double m = 5 / ViewScale;
    SetPlainPen(c, clRed, 0, 2);
    WorldLine(c, -m, -m, m, m);
    WorldLine(c, -m, m, m, -m);
}

}  // namespace kevra
