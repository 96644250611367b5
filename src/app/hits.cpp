// The hits of a search one by one: collecting them, their texts in the list, going to one, the
// ring.
#include "app/hits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/search.h"
#include "app/viewnav.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"
#include "text/text_draw.h"
#include "text/text_entity.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// A hit on text t of the drawing: s divides its file coordinates into view units, real multiplies
// them into real size.
THit HitOf(THitKind kind, int index, const TJwwEntText& t, double s, double real) {
    THit h;
    h.kind = kind;
    h.index = index;
    h.st = t.st;
    h.x = t.x1 / s;
    h.y = t.y1 / s;
    h.rx = t.x1 * real;
    h.ry = t.y1 * real;
    // The text engine swaps width and height for vertical writing (no 1).
    const bool vertical = t.no == 1;
    h.h = vertical ? t.mw : t.mh;
    h.w = vertical ? t.mh : t.mw;

    // The run's box as the text engine places it: from the start of the run (the base point
    // moved by the base-point code) along the direction, TextSpan long, the character extent
    // across it; a negative advance runs back from the end point.
    double xs, ys, xe, ye;
    RunEnds(TextEntityFieldsOf(t), s, xs, ys, xe, ye);
    xs -= h.x, ys -= h.y, xe -= h.x, ye -= h.y;  // from the base point
    double advance = h.w, gap = t.md;
    h.ang = AngleOf(xe - xs, ye - ys);
    if (advance < 0) {
        advance = -advance;
        gap = -gap;
        h.ang += std::numbers::pi;
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    h.ox = xs;
    h.oy = ys;
    h.len = TextSpan(t.st, advance, gap);
    h.lo = std::min(0.0, h.h);
    h.hi = std::max(0.0, h.h);
    return h;
}

// The scale of layer group g as the file gives it (1 outside 0..15, as the divisor takes it).
double GroupScale(const TJGdata& d, int g) {
    return g >= 0 && g <= 15 ? d.LGrpScale[g] : 1.0;
}

// A real for the list: three decimals are finer than anyone places a text.
std::u16string PointCoordinate(double v) {
    if (std::isfinite(v) && std::fabs(v) < 1e12) v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    return RealToText(v);
}

// A point of the hit's box: `along` the run from its start corner, `across` it.
TGraph_Point BoxPoint(const THit& hit, double along, double across) {
    const double c = std::cos(hit.ang), s = std::sin(hit.ang);
    return {hit.x + hit.ox + along * c - across * s, hit.y + hit.oy + along * s + across * c};
}

// The largest scale at which the hit's box fits a width × height view with kHitViewMargin on each
// side; infinite for a box of no size.
double BoxFitScale(const THit& hit, int width, int height) {
    const double c = std::fabs(std::cos(hit.ang)), s = std::fabs(std::sin(hit.ang));
    const double len = std::fabs(hit.len), across = hit.hi - hit.lo;
    const double ex = len * c + across * s, ey = len * s + across * c;
    double fit = std::numeric_limits<double>::infinity();
    if (ex > 1e-12) fit = std::min(fit, (width - 2 * kHitViewMargin) / ex);
    if (ey > 1e-12) fit = std::min(fit, (height - 2 * kHitViewMargin) / ey);
    return fit;
}

}  // namespace

THit HitOfText(const TJGdata& d, THitKind kind, int index, const TJwwEntText& t) {
    // View units are the file's over the group's scale, except in a paper-units file; real size is
    // the view units times the group's scale.
    return HitOf(kind, index, t, d.GetLGrpScale(t.att.LGrp),
                 d.Zusun ? GroupScale(d, t.att.LGrp) : 1.0);
}

std::vector<THit> CollectHits(TJGdata& d, int maxTexts, int maxDims) {
    const TSearchHits found = d.FindHits(d.b_keyw, d.b_chC, true, d.b_wild ? &*d.b_wild : nullptr);
    std::vector<THit> hits;
    auto hitOf = [&d](THitKind kind, int index, const TJwwEntText& t) {
        return HitOfText(d, kind, index, t);
    };
    const std::size_t nText = std::min<std::size_t>(found.textIndex.size(), std::max(maxTexts, 0));
    const std::size_t nDim = std::min<std::size_t>(found.dimIndex.size(), std::max(maxDims, 0));
    hits.reserve(nText + nDim);
    for (std::size_t k = 0; k < nText; ++k) {
        const int i = found.textIndex[k];
        hits.push_back(hitOf(THitKind::Text, i, d.EntText[static_cast<std::size_t>(i)]));
    }
    for (std::size_t k = 0; k < nDim; ++k) {
        const int i = found.dimIndex[k];
        hits.push_back(hitOf(THitKind::Dimension, i, d.EntDim[static_cast<std::size_t>(i)].txt));
    }
    return hits;
}

std::u16string_view HitKindText(THitKind kind) {
    return kind == THitKind::Text ? u"文字" : u"寸法";
}

std::u16string HitPointText(const THit& hit) {
    return PointCoordinate(hit.rx) + u", " + PointCoordinate(hit.ry);
}

std::u16string HitTitleText(int current, int count, bool stopped) {
    const std::u16string n = current >= 0 && current < count ? IntToText(current + 1) : u"-";
    std::u16string title = n + u" / " + IntToText(std::max(count, 0));
    if (stopped) title += kSearchStoppedText;
    return title;
}

bool HitPlaceIsFinite(const THit& hit) {
    for (double v : {hit.x, hit.y, hit.ox, hit.oy, hit.ang, hit.len, hit.lo, hit.hi})
        if (!std::isfinite(v)) return false;
    return std::isfinite(hit.x + hit.ox) && std::isfinite(hit.y + hit.oy);
}

double HitViewScale(const THit& hit, double scale, int width, int height) {
    const double a = std::fabs(hit.h);
    if (!std::isfinite(a) || a < 1e-12) return scale;
    const bool small = a * scale < kHitMinPixels;
    const bool asLine = !SizeFits(hit.h, scale) || !SizeFits(hit.w, scale);
    if (!small && !asLine) return scale;
    double zoomed = kHitReadablePixels / a;
    // A long text: as large as its whole box fits, but readable first.
    const double fit = HitPlaceIsFinite(hit) ? BoxFitScale(hit, width, height) : zoomed;
    if (fit < zoomed) zoomed = std::max(fit, kHitMinPixels / a);
    return std::isfinite(zoomed) && zoomed > 0 ? zoomed : scale;
}

TGraph_Point HitViewCentre(const THit& hit, double scale, int width, int height) {
    if (!HitPlaceIsFinite(hit)) return {hit.x, hit.y};
    const double mid = (hit.lo + hit.hi) / 2;
    const TGraph_Point start = BoxPoint(hit, 0, mid);             // where reading begins
    const TGraph_Point centre = BoxPoint(hit, hit.len / 2, mid);  // the box's centre
    // From the start towards the centre, as far as keeps the start kHitViewMargin inside the view.
    double t = 1;
    const double px = std::fabs(centre.x - start.x) * scale,
                 py = std::fabs(centre.y - start.y) * scale;
    const double roomX = std::max(width / 2.0 - kHitViewMargin, 0.0);
    const double roomY = std::max(height / 2.0 - kHitViewMargin, 0.0);
    if (px > roomX) t = std::min(t, roomX / px);
    if (py > roomY) t = std::min(t, roomY / py);
    if (!std::isfinite(t)) t = 0;
    return {start.x + t * (centre.x - start.x), start.y + t * (centre.y - start.y)};
}

bool CentreViewOnHit(TView& v, const THit& hit, int width, int height) {
    return CentreViewOnHit(v, hit, width, height, THostRect{0, 0, width, height});
}

bool CentreViewOnHit(TView& v, const THit& hit, int width, int height, const THostRect& shown) {
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y)) return false;
    const bool part = shown.Width > 0 && shown.Height > 0;
    const int w = part ? shown.Width : width, h = part ? shown.Height : height;
    v.ViewWidth = width;
    v.ViewHeight = height;
    v.ViewScale = HitViewScale(hit, v.ViewScale, w, h);
    const TGraph_Point c = HitViewCentre(hit, v.ViewScale, w, h);
    // The view's centre lies off the part's centre by (dx, dy) pixels; view y grows upwards.
    const double dx = part ? width / 2.0 - (shown.Left + shown.Width / 2.0) : 0;
    const double dy = part ? height / 2.0 - (shown.Top + shown.Height / 2.0) : 0;
    v.CentreViewAt(c.x + dx / v.ViewScale, c.y - dy / v.ViewScale);
    return true;
}

void DrawHitRing(Canvas& c, const TView& v, const THit& placed) {
    // A box that is no number shrinks to the base point; a base point that is none draws nothing.
    THit hit = placed;
    if (!HitPlaceIsFinite(hit)) hit.ox = hit.oy = hit.ang = hit.len = hit.lo = hit.hi = 0;
    if (!HitPlaceIsFinite(hit) || !(v.ViewScale > 0)) return;
    const double m = kHitRingMargin / v.ViewScale;
    const double a1 = std::min(0.0, hit.len) - m, a2 = std::max(0.0, hit.len) + m;
    const double b1 = hit.lo - m, b2 = hit.hi + m;
    const TGraph_Point p[4] = {BoxPoint(hit, a1, b1), BoxPoint(hit, a2, b1), BoxPoint(hit, a2, b2),
                               BoxPoint(hit, a1, b2)};
    c.SetPenColor(clBlue);
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(kHitRingPenWidth);
    for (int i = 0; i < 4; ++i) {
        const TGraph_Point& q = p[(i + 1) % 4];
        WorldLine(c, v, p[i].x, p[i].y, q.x, q.y);
    }
}

}  // namespace kevra
