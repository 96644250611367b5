// Keeping a restored window on a monitor. Arithmetic in 64 bits: the stored values are any 32-bit
// integers from the settings file.
#include "app/placement.h"

#include <algorithm>
#include <cstdint>

namespace kevra {

namespace {

struct Span64 {
    int64_t lo, hi;  // [lo, hi)
};

Span64 XSpan(const THostRect& r) {
    return {r.Left, int64_t{r.Left} + std::max(0, r.Width)};
}
Span64 YSpan(const THostRect& r) {
    return {r.Top, int64_t{r.Top} + std::max(0, r.Height)};
}

bool Overlap(Span64 a, Span64 b) {
    return a.lo < b.hi && b.lo < a.hi;
}

// Distance between two spans along one axis; 0 when they overlap or touch.
int64_t Gap(Span64 a, Span64 b) {
    if (a.hi <= b.lo) return b.lo - a.hi;
    if (b.hi <= a.lo) return a.lo - b.hi;
    return 0;
}

// Start of a span of `size` placed inside [area.lo, area.hi) as near to `start` as possible.
int32_t Clamp(int64_t start, int64_t size, Span64 area) {
    return static_cast<int32_t>(std::clamp(start, area.lo, std::max(area.lo, area.hi - size)));
}

}  // namespace

THostRect PlaceOnMonitor(const THostRect& window, const std::vector<THostRect>& workAreas) {
    const Span64 wx = XSpan(window), wy = YSpan(window);
    const THostRect* nearest = nullptr;
    double best = 0;
    for (const THostRect& area : workAreas) {
        const Span64 ax = XSpan(area), ay = YSpan(area);
        if (ax.lo == ax.hi || ay.lo == ay.hi) continue;
        if (Overlap(wx, ax) && Overlap(wy, ay)) return window;
        const double gx = static_cast<double>(Gap(wx, ax));
        const double gy = static_cast<double>(Gap(wy, ay));
        const double d = gx * gx + gy * gy;
        if (!nearest || d < best) {
            nearest = &area;
            best = d;
        }
    }
    if (!nearest) return window;
    const Span64 ax = XSpan(*nearest), ay = YSpan(*nearest);
    THostRect placed;
    placed.Width = std::min(window.Width, nearest->Width);
    placed.Height = std::min(window.Height, nearest->Height);
    placed.Left = Clamp(window.Left, placed.Width, ax);
    placed.Top = Clamp(window.Top, placed.Height, ay);
    return placed;
}

}  // namespace kevra
