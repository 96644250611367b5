// The hits of a search one by one: collecting them, their texts in the list, going to one, the
// ring.
#include "app/hits.h"

#include <algorithm>
#include <cmath>

#include "app/viewnav.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"
#include "text/text_draw.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

THit HitOf(THitKind kind, int index, const TJwwEntText& t, double s) {
    THit h;
    h.kind = kind;
    h.index = index;
    h.st = t.st;
    h.x = t.x1 / s;
    h.y = t.y1 / s;
    // The text engine swaps width and height for vertical writing (no 1).
    const bool vertical = t.no == 1;
    h.h = vertical ? t.mw : t.mh;
    h.w = vertical ? t.mh : t.mw;
    return h;
}

// A real for the list: three decimals are finer than anyone places a text.
std::u16string PointCoordinate(double v) {
    if (std::isfinite(v) && std::fabs(v) < 1e12) v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    return RealToText(v);
}

}  // namespace

std::vector<THit> CollectHits(TJGdata& d, int maxTexts, int maxDims) {
    const TSearchHits found = d.FindHits(d.b_keyw, d.b_chC, true, d.b_wild ? &*d.b_wild : nullptr);
    std::vector<THit> hits;
    const std::size_t nText = std::min<std::size_t>(found.textIndex.size(), std::max(maxTexts, 0));
    const std::size_t nDim = std::min<std::size_t>(found.dimIndex.size(), std::max(maxDims, 0));
    hits.reserve(nText + nDim);
    for (std::size_t k = 0; k < nText; ++k) {
        const int i = found.textIndex[k];
        const TJwwEntText& t = d.EntText[static_cast<std::size_t>(i)];
        hits.push_back(HitOf(THitKind::Text, i, t, d.GetLGrpScale(t.att.LGrp)));
    }
    for (std::size_t k = 0; k < nDim; ++k) {
        const int i = found.dimIndex[k];
        const TJwwEntText& t = d.EntDim[static_cast<std::size_t>(i)].txt;
        hits.push_back(HitOf(THitKind::Dimension, i, t, d.GetLGrpScale(t.att.LGrp)));
    }
    return hits;
}

std::u16string_view HitKindText(THitKind kind) {
    return kind == THitKind::Text ? u"文字" : u"寸法";
}

std::u16string HitPointText(const THit& hit) {
    return PointCoordinate(hit.x) + u", " + PointCoordinate(hit.y);
}

std::u16string HitTitleText(int current, int count) {
    const std::u16string n = current >= 0 && current < count ? IntToText(current + 1) : u"-";
    return n + u" / " + IntToText(std::max(count, 0));
}

double HitViewScale(const THit& hit, double scale) {
    const double a = std::fabs(hit.h);
    if (!std::isfinite(a) || a < 1e-12) return scale;
    const bool small = a * scale < kHitMinPixels;
    const bool asLine = !SizeFits(hit.h, scale) || !SizeFits(hit.w, scale);
    if (!small && !asLine) return scale;
    const double zoomed = kHitReadablePixels / a;
    return std::isfinite(zoomed) && zoomed > 0 ? zoomed : scale;
}

bool CentreViewOnHit(TView& v, const THit& hit, int width, int height) {
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;
    v.ViewWidth = width;
    v.ViewHeight = height;
    v.ViewScale = HitViewScale(hit, v.ViewScale);
    v.CentreViewAt(hit.x, hit.y);
    return true;
}

void DrawHitRing(Canvas& c, const TView& v, const THit& hit) {
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return;
    c.SetPenColor(clBlue);
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(kHitRingPenWidth);
    WorldEllipse(c, v, hit.x, hit.y, kHitRingRadius / v.ViewScale, 1.0, 0.0);
}

}  // namespace kevra
