// Keeping a restored window on a monitor; placing a tool window beside the main window; the part of
// the view that the tool windows leave uncovered.
#pragma once

#include <vector>

#include "app/host.h"

namespace kevra {

// The window bounds to use for stored bounds `window`. When the window shares at least one pixel
// with some work area it stays as stored. Otherwise (it lies off every monitor) it moves onto the
// nearest work area: its size kept where it fits and cut to the work area where it does not, its
// position moved the least distance that brings it inside. No work areas: unchanged.
THostRect PlaceOnMonitor(const THostRect& window, const std::vector<THostRect>& workAreas);

// A width × height window beside `owner` (outer bounds, screen pixels), tops aligned: to its right
// when that fits in the owner's work area (the one it shares most with, else the nearest), else
// to its left, else as near to its right as the area allows; always inside the area. Its size is
// cut to the area. No work areas: to the right of the owner.
THostRect PlaceBeside(const THostRect& owner, int32_t width, int32_t height,
                      const std::vector<THostRect>& workAreas);

// The largest rectangle of `view` that none of `covers` overlaps (all in the same pixels): the
// view itself when nothing covers it; of several parts of the same area, the first found (left of
// a cover before right, above, below). When the covers leave no part at least kMinUncovered
// pixels wide and high, the whole view (the best place then is the middle, covered or not).
inline constexpr int32_t kMinUncovered = 48;
THostRect UncoveredPart(const THostRect& view, const std::vector<THostRect>& covers);

}  // namespace kevra
