// The hits of a search one by one: the list of matching texts and dimension texts, going to a hit
// (pan, and zoom when its characters are too small to read) and the blue ring round the current
// hit's text.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"
#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

class TJGdata;
struct TJwwEntText;

// What a hit is.
enum class THitKind : uint8_t {
    Text,       // a text entity (EntText)
    Dimension,  // the text of a dimension (EntDim[].txt)
};

// One hit: where it is in its list, its string as read from the file, its base point, the
// character size that drawing it uses, and the box of its drawn run.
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
    // The base point as Jw_cad shows it: real size, the view units times the layer group's scale
    // (the file's own numbers unless the file is in paper units, "bz").
    double rx = 0, ry = 0;
    // The box of the run as the text engine lays it out (fixed pitch, the string as written), view
    // units: from its start corner, at (x + ox, y + oy), len along the direction ang (radians,
    // counter-clockwise) and from lo to hi across it (lo < 0 for characters hanging below the
    // line). All 0: a box of no size at the base point.
    double ox = 0, oy = 0;
    double ang = 0, len = 0, lo = 0, hi = 0;
    bool operator==(const THit&) const = default;
};

// The hits of the keyword held by the drawing (b_keyw, b_chC): the matching texts in list order,
// then the matching dimension texts in list order. At most maxTexts texts and maxDims dimensions
// are taken: a search pass cut short by Escape counted the first b_out1 and b_out2 of them, and
// those are the ones it found. Costs one comparison of stored normalised forms per entity.
std::vector<THit> CollectHits(TJGdata& d, int maxTexts = INT_MAX, int maxDims = INT_MAX);

// The hit on text t (a text entity's, or a dimension's txt) at index in its list, placed by the
// drawing's layer-group scales as CollectHits places it.
THit HitOfText(const TJGdata& d, THitKind kind, int index, const TJwwEntText& t);

// --- The list's texts ----------------------------------------------------------------------------

// "文字" or "寸法".
std::u16string_view HitKindText(THitKind kind);
// The base point for the list, in real size as Jw_cad shows it: "x, y" rounded to three decimals.
std::u16string HitPointText(const THit& hit);
// The title line: "n / m" with n counted from 1, "- / m" when there is no current hit; followed by
// kSearchStoppedText when the search's pass was stopped.
std::u16string HitTitleText(int current, int count, bool stopped = false);

// --- Going to a hit ------------------------------------------------------------------------------

// Characters smaller than kHitMinPixels on screen (or drawn as a line) are zoomed to
// kHitReadablePixels, or less for a long text whose box would not fit the view then, but never
// under kHitMinPixels.
inline constexpr double kHitMinPixels = 16;
inline constexpr double kHitReadablePixels = 24;
// Room kept between a hit's box and the edges of the view when it is fitted or placed, pixels.
inline constexpr double kHitViewMargin = 16;
// The blue ring round the current hit's box: its distance from the box in pixels, its pen width.
inline constexpr double kHitRingMargin = 4;
inline constexpr int32_t kHitRingPenWidth = 3;

// Whether the hit's base point and box are numbers that can be shown.
bool HitPlaceIsFinite(const THit& hit);

// The scale (pixels per view unit) at which to show a hit from a view at `scale` in a width ×
// height view: the same, unless its characters would be under kHitMinPixels high or drawn as a
// line by the text size guard; then the scale that makes them kHitReadablePixels high, or, when
// the run's box would not fit the view at that scale, the largest at which it fits, down to
// kHitMinPixels. A hit without a usable size (0, NaN, infinite) keeps the scale.
double HitViewScale(const THit& hit, double scale, int width, int height);

// The view point to centre a width × height view at `scale` on for a hit: the centre of its box;
// for a box longer than the view, the point that puts the start of the run kHitViewMargin pixels
// inside the view's edge.
TGraph_Point HitViewCentre(const THit& hit, double scale, int width, int height);

// Sets the view for a width × height pixel view to show the hit's run (HitViewCentre) at
// HitViewScale. The caller saves the previous view first. A hit whose place is not finite leaves
// the view as it is; false then.
bool CentreViewOnHit(TView& v, const THit& hit, int width, int height);
// The same with the hit shown in the part `shown` of the view (view pixels, from its top-left):
// the scale and the run's centre are those of a view of that part's size, and the part's centre
// shows them. A part with no width or height stands for the whole view.
bool CentreViewOnHit(TView& v, const THit& hit, int width, int height, const THostRect& shown);

// The blue ring round the hit's box (turned with the text), kHitRingMargin pixels out, at the
// view's scale.
void DrawHitRing(Canvas& c, const TView& v, const THit& hit);

}  // namespace kevra
