// Keeping a restored window on a monitor, placing a tool window beside it. Arithmetic in 64 bits:
// the stored values are any 32-bit integers from the settings file.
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

THostRect PlaceBeside(const THostRect& owner, int32_t width, int32_t height,
                      const std::vector<THostRect>& workAreas) {
    const Span64 ox = XSpan(owner), oy = YSpan(owner);
    const int64_t w = std::max(width, 0), h = std::max(height, 0);
    // The owner's work area: the largest overlap, else the nearest.
    const THostRect* home = nullptr;
    int64_t bestShared = 0;
    double bestGap = 0;
    for (const THostRect& area : workAreas) {
        const Span64 ax = XSpan(area), ay = YSpan(area);
        if (ax.lo == ax.hi || ay.lo == ay.hi) continue;
        const int64_t sx = std::max<int64_t>(0, std::min(ox.hi, ax.hi) - std::max(ox.lo, ax.lo));
        const int64_t sy = std::max<int64_t>(0, std::min(oy.hi, ay.hi) - std::max(oy.lo, ay.lo));
        const int64_t shared = sx * sy;
        const double gx = static_cast<double>(Gap(ox, ax));
        const double gy = static_cast<double>(Gap(oy, ay));
        const double gap = gx * gx + gy * gy;
        if (!home || shared > bestShared || (bestShared == 0 && shared == 0 && gap < bestGap)) {
            home = &area;
            bestShared = shared;
            bestGap = gap;
        }
    }
    const auto narrow = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    if (!home) return {narrow(ox.hi), owner.Top, narrow(w), narrow(h)};
    const Span64 ax = XSpan(*home), ay = YSpan(*home);
    THostRect placed;
    placed.Width = narrow(std::min<int64_t>(w, ax.hi - ax.lo));
    placed.Height = narrow(std::min<int64_t>(h, ay.hi - ay.lo));
    int64_t left;
    if (ox.hi >= ax.lo && ox.hi + placed.Width <= ax.hi)
        left = ox.hi;
    else if (ox.lo - placed.Width >= ax.lo && ox.lo <= ax.hi)
        left = ox.lo - placed.Width;
    else
        left = ox.hi;  // as near to the right as the area allows
    placed.Left = Clamp(left, placed.Width, ax);
    placed.Top = Clamp(owner.Top, placed.Height, ay);
    return placed;
}

THostRect UncoveredPart(const THostRect& view, const std::vector<THostRect>& covers) {
    // Every cover splits each part it overlaps into the (up to four) strips around it: left and
    // right at the part's full height, above and below at its full width. The strips overlap;
    // each is a rectangle free of the covers met so far.
    std::vector<THostRect> parts{view};
    for (const THostRect& cover : covers) {
        const Span64 cx = XSpan(cover), cy = YSpan(cover);
        std::vector<THostRect> next;
        for (const THostRect& p : parts) {
            const Span64 px = XSpan(p), py = YSpan(p);
            if (!Overlap(px, cx) || !Overlap(py, cy)) {
                next.push_back(p);
                continue;
            }
            // Each strip lies inside p, so its numbers fit in 32 bits.
            const auto rect = [](int64_t l, int64_t t, int64_t r, int64_t b) {
                return THostRect{static_cast<int32_t>(l), static_cast<int32_t>(t),
                                 static_cast<int32_t>(r - l), static_cast<int32_t>(b - t)};
            };
            if (cx.lo > px.lo) next.push_back(rect(px.lo, py.lo, cx.lo, py.hi));
            if (cx.hi < px.hi) next.push_back(rect(cx.hi, py.lo, px.hi, py.hi));
            if (cy.lo > py.lo) next.push_back(rect(px.lo, py.lo, px.hi, cy.lo));
            if (cy.hi < py.hi) next.push_back(rect(px.lo, cy.hi, px.hi, py.hi));
        }
        parts = std::move(next);
    }
    const THostRect* best = nullptr;
    int64_t bestArea = -1;
    for (const THostRect& p : parts) {
        if (p.Width < kMinUncovered || p.Height < kMinUncovered) continue;
        const int64_t area = int64_t{p.Width} * p.Height;
        if (area > bestArea) {
            best = &p;
            bestArea = area;
        }
    }
    return best ? *best : view;
}

}  // namespace kevra
