// The hits of a search one by one: the list of matching texts and dimension texts, going to a hit
// (pan, and zoom when its characters are too small to read) and the blue ring on the current hit.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"

namespace kevra {

class TJGdata;

// What a hit is.
enum class THitKind : uint8_t {
    Text,       // a text entity (EntText)
    Dimension,  // the text of a dimension (EntDim[].txt)
};

// One hit: where it is in its list, its string as read from the file, its base point and the
// character size that drawing it uses.
struct THit {
    THitKind kind = THitKind::Text;
    int index = 0;      // index in EntText or EntDim
    std::u16string st;  // the string as written in the file
    // Base point, view units (the file's coordinates over the layer group's scale).
    double x = 0, y = 0;
    // Character extent across the run, view units: the height of a horizontal text, the width of
    // a vertical one (what the text engine's size guard sees).
    double h = 0;
    double w = 0;  // advance of a full-width character, view units
    bool operator==(const THit&) const = default;
};

// The hits of the keyword held by the drawing (b_keyw, b_chC): the matching texts in list order,
// then the matching dimension texts in list order. At most maxTexts texts and maxDims dimensions
// are taken: a search pass cut short by Escape counted the first b_out1 and b_out2 of them, and
// those are the ones it found. Costs one comparison of stored normalised forms per entity.
std::vector<THit> CollectHits(TJGdata& d, int maxTexts = INT_MAX, int maxDims = INT_MAX);

// --- The list's texts ----------------------------------------------------------------------------

// "文字" or "寸法".
std::u16string_view HitKindText(THitKind kind);
// The base point for the list: "x, y" rounded to three decimals.
std::u16string HitPointText(const THit& hit);
// The title line: "n / m" with n counted from 1, "- / m" when there is no current hit.
std::u16string HitTitleText(int current, int count);

// --- Going to a hit ------------------------------------------------------------------------------

// Characters smaller than this on screen are zoomed to kHitReadablePixels.
inline constexpr double kHitMinPixels = 8;
inline constexpr double kHitReadablePixels = 24;
// The blue ring on the current hit: radius in pixels and pen width.
inline constexpr double kHitRingRadius = 14;
inline constexpr int32_t kHitRingPenWidth = 3;

// The scale (pixels per view unit) at which to show a hit from a view at `scale`: the same,
// unless its characters would be under kHitMinPixels high or drawn as a line by the text size
// guard, then the scale that makes them kHitReadablePixels high. A hit without a usable size
// (0, NaN, infinite) keeps the scale.
double HitViewScale(const THit& hit, double scale);

// Sets the view for a width × height pixel view so that the hit's base point is its centre, at
// HitViewScale. The caller saves the previous view first. A base point that is not finite leaves
// the view as it is; false then.
bool CentreViewOnHit(TView& v, const THit& hit, int width, int height);

// The blue ring about the hit's base point at the current view scale.
void DrawHitRing(Canvas& c, const TView& v, const THit& hit);

}  // namespace kevra
