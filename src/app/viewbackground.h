// What lies under the drawing in every redraw: the cleared view, its frame, the optional grid with
// the mark of its origin, and the red cross at the view origin.
#pragma once

#include "graphics/canvas.h"

namespace kevra {

// The grid settings of the window.
struct TViewGrid {
    int grd = 0;         // 1 draws the grid; any other value does not
    double grdn = 10.0;  // spacing, view units
    double grdx = 0;     // origin, view units
    double grdy = 0;
};

// At most this many grid intervals across the view in either direction; beyond, no grid lines.
inline constexpr double kMaxGridIntervals = 100;

// Clears the width × height view to the background colour, frames it in aqua, draws the grid in
// silver (no lines when the spacing is not positive or the view spans more than
// kMaxGridIntervals of it) with a blue cross at its origin unless that is (0, 0), and a red
// diagonal cross of 10 pixels at the view origin (0, 0). Uses the current view state.
void DrawViewBackground(Canvas& c, const TView& v, int width, int height, const TViewGrid& grid);

}  // namespace kevra
