// The cleared view, frame, grid and origin marks under the drawing.
#include "app/viewbackground.h"

#include <cmath>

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

void DrawViewBackground(Canvas& c, const TView& v, int width, int height, const TViewGrid& grid) {
    ClearCanvas(c, width, height);
    SetPlainPen(c, clAqua, 0, 0);
    PixRect(c, 0, 0, width - 1, height - 1);

    if (grid.grd == 1) {
        SetPlainPen(c, clSilver, 0, 0);
        const double d = grid.grdn;
        const bool tooDense =
            (v.ViewX2 - v.ViewX1) / d > kMaxGridIntervals || (v.ViewY2 - v.ViewY1) / d > kMaxGridIntervals;
        if (d > 0 && !tooDense) {
            GridLines(v.ViewX1, v.ViewX2, grid.grdx, d,
                      [&](double x) { WorldLine(c, v, x, v.ViewY1, x, v.ViewY2); });
            GridLines(v.ViewY1, v.ViewY2, grid.grdy, d,
                      [&](double y) { WorldLine(c, v, v.ViewX1, y, v.ViewX2, y); });
        }
        if (!SamePoint(grid.grdx, grid.grdy, 0, 0)) {
            const double m = 5 / v.ViewScale;
            SetPlainPen(c, clBlue, 0, 2);
            WorldLine(c, v, grid.grdx - m, grid.grdy, grid.grdx + m, grid.grdy);
            WorldLine(c, v, grid.grdx, grid.grdy + m, grid.grdx, grid.grdy - m);
        }
    }

    const double m = 5 / v.ViewScale;
    SetPlainPen(c, clRed, 0, 2);
    WorldLine(c, v, -m, -m, m, m);
    WorldLine(c, v, -m, m, m, -m);
}

}  // namespace kevra
