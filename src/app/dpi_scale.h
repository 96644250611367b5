// Sizes at the screen's resolution: the window is designed in pixels of a 96-DPI screen and every
// size of it is that number times DPI/96, rounded as Windows' MulDiv rounds.
#pragma once

#include <cstdint>

namespace kevra {

// The resolution the window's pixel sizes are written for (100 % text size).
inline constexpr int32_t kDesignDpi = 96;

// value × dpi / 96 rounded half away from zero (MulDiv), saturated to the 32-bit range. A dpi
// of 0 or less (a failed query) counts as 96.
int32_t ScaleForDpi(int32_t value, int32_t dpi);
// The inverse for a size measured on the screen (a splitter dragged there): value × 96 / dpi,
// rounded the same way.
int32_t UnscaleForDpi(int32_t value, int32_t dpi);
// A pen width in device pixels for a width in 96-DPI pixels. Widths 0 and 1 (a one-pixel line)
// become round(dpi / 96) pixels, at least one, so that a drawing keeps its weight on a sharper
// screen; wider pens scale like any size.
int32_t PenWidthForDpi(int32_t width, int32_t dpi);

}  // namespace kevra
