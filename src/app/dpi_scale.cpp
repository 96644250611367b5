// Sizes at the screen's resolution: MulDiv's rounding on plain integers.
#include "app/dpi_scale.h"

#include <algorithm>
#include <cstdint>

namespace kevra {

namespace {

// a × b / c rounded half away from zero, saturated; c > 0.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
    const int64_t p = int64_t{a} * b;
    const int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

int32_t ValidDpi(int32_t dpi) {
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int32_t ScaleForDpi(int32_t value, int32_t dpi) {
    return MulDivRound(value, ValidDpi(dpi), kDesignDpi);
}

int32_t UnscaleForDpi(int32_t value, int32_t dpi) {
    return MulDivRound(value, kDesignDpi, ValidDpi(dpi));
}

int32_t PenWidthForDpi(int32_t width, int32_t dpi) {
    if (width <= 1) return std::max(1, ScaleForDpi(1, dpi));
    return ScaleForDpi(width, dpi);
}

}  // namespace kevra
