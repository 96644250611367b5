// Keeping a restored window on a monitor.
#pragma once

#include <vector>

#include "app/host.h"

namespace kevra {

// The window bounds to use for stored bounds `window`. When the window shares at least one pixel
// with some work area it stays as stored. Otherwise (it lies off every monitor) it moves onto the
// nearest work area: its size kept where it fits and cut to the work area where it does not, its
// position moved the least distance that brings it inside. No work areas: unchanged.
THostRect PlaceOnMonitor(const THostRect& window, const std::vector<THostRect>& workAreas);

}  // namespace kevra
