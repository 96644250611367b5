// The drawing pass: every entity list in its fixed order, drawn while the draw switch is on, with
// the texts and dimension texts counted against the keyword and Escape polled as it goes.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/abort.h"
#include "graphics/canvas.h"
#include "graphics/image_text.h"
#include "model/entity_kinds.h"
#include "model/jgdata.h"
#include "model/view_cull.h"
#include "model/view_index.h"

namespace kevra {

namespace {

// Brings a store of forms up to entry i of a list whose strings come from strOf.
template <class T, class F>
std::u16string_view FormAt(TSearchForms& forms, const std::vector<T>& list, int n, int i, F strOf) {
    // The list was rebuilt behind our back (shorter than what we hold): start over.
    if (forms.Size() > static_cast<std::size_t>(n)) forms.Clear();
    while (forms.Size() <= static_cast<std::size_t>(i)) forms.Append(strOf(list[forms.Size()]));
    return forms.At(static_cast<std::size_t>(i));
}

// Whether the view shows at most a sixteenth of the drawing extent: only then are the grids made
// and used (a view of most of the drawing walks every list, as a grid would not help).
bool SmallView(const TViewCull& view, const TExtent& e) {
    const TCullBox w = view.Window();
    const double extent = (e.ExtMaxX - e.ExtMinX) * (e.ExtMaxY - e.ExtMinY);
    if (!(extent > 0) || !std::isfinite(extent)) return true;
    return (w.x2 - w.x1) * (w.y2 - w.y1) * 16 <= extent;
}

// The entries of a list near the view, ascending, from its grid (made or brought up to date by
// indexOf); false when there is no grid or the view takes in too much of the list.
template <class IndexOf>
bool Near(const TViewCull& view, const TExtent& extent, IndexOf&& indexOf, std::vector<int>& out) {
    if (!view.Active() || !SmallView(view, extent)) return false;
    const TViewIndex* grid = indexOf();
    if (!grid) return false;
    const TCullBox w = view.Window();
    return grid->Candidates(w.x1, w.y1, w.x2, w.y2, out);
}

// The polls of a walk that visits only some entries of a list: those at indices 0, 10, 20, ... are
// made in their places all the same, as if every entry were visited.
struct TPolls {
    int due = 0;  // the next index whose poll is to be made; after a stop, the stopping one's
    // Makes the polls due up to index `last`; false when Escape stopped the walk at one of them.
    bool Through(int last) {
        for (; due <= last; due += 10)
            if (CheckDrawAbort()) return false;
        return true;
    }
};

// The drawing pass draws with the display mode off, no override colour and the auxiliary entities
// shown.
constexpr bool kDispMode = false;
constexpr int kOwnColour = -1;
constexpr bool kHojo = false;  // the auxiliary-line switch as the pass gives it

// Culling and grid boxes of the records whose layer group's scale divides their coordinates.
template <class R, class... Flag>
bool OutsideScaled(const TJGdata& d, const TViewCull& view, const R& e, Flag... flag) {
    return view.Outside(d.GetLGrpScale(e.att.LGrp), e, flag...);
}
template <class R, class... Flag>
bool BoxScaled(const TJGdata& d, const R& e, TCullBox& b, Flag... flag) {
    return TViewCull::BoxOf(d.GetLGrpScale(e.att.LGrp), e, flag..., b);
}

}  // namespace

// clang-format off
template <> void TKind<kEntSld2>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSld2& e) { d.GLDrawSolid2(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSld3>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSld3& e) { d.GLDrawSolid3(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSld4>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSld4& e) { d.GLDrawSolid4(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSldC>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSldC& e) { d.GLDrawSolidC(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSldE>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSldC& e) { d.GLDrawSolidE(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSldO>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSldD& e) { d.GLDrawSolidO(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntSldG>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntSldD& e) { d.GLDrawSolidG(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntLine>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntLine& e) { d.GLDrawLine(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntCircle>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntCircle& e) { d.GLDrawCirc(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntArc>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntArc& e) { d.GLDrawArc(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntPnt>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntPnt& e) { d.GLDrawPnt(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntMark>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntMark& e) { d.GLDrawMark(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntText>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntText& e) { d.GLDrawText(c, v, kDispMode, kOwnColour, e); }
template <> void TKind<kEntDim>::Draw(TJGdata& d, Canvas& c, const TView& v, const TJwwEntDim& e) { d.GLDrawDim(c, v, kDispMode, kHojo, kOwnColour, e); }

// Round solids: the elliptic ones ("se") and the equal-width rings ("sg") have an outline of
// their own.
template <> bool TKind<kEntSld2>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSld2& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntSld3>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSld3& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntSld4>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSld4& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntSldC>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSldC& e) { return OutsideScaled(d, w, e, false); }
template <> bool TKind<kEntSldE>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSldC& e) { return OutsideScaled(d, w, e, true); }
template <> bool TKind<kEntSldO>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSldD& e) { return OutsideScaled(d, w, e, false); }
template <> bool TKind<kEntSldG>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntSldD& e) { return OutsideScaled(d, w, e, true); }
template <> bool TKind<kEntLine>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntLine& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntCircle>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntCircle& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntArc>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntArc& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntPnt>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntPnt& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntMark>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntMark& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntText>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntText& e) { return OutsideScaled(d, w, e); }
template <> bool TKind<kEntDim>::Outside(const TJGdata& d, const TViewCull& w, const TJwwEntDim& e) { return w.Outside(d, e); }

template <> bool TKind<kEntSld2>::Box(const TJGdata& d, const TJwwEntSld2& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntSld3>::Box(const TJGdata& d, const TJwwEntSld3& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntSld4>::Box(const TJGdata& d, const TJwwEntSld4& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntSldC>::Box(const TJGdata& d, const TJwwEntSldC& e, TCullBox& b) { return BoxScaled(d, e, b, false); }
template <> bool TKind<kEntSldE>::Box(const TJGdata& d, const TJwwEntSldC& e, TCullBox& b) { return BoxScaled(d, e, b, true); }
template <> bool TKind<kEntSldO>::Box(const TJGdata& d, const TJwwEntSldD& e, TCullBox& b) { return BoxScaled(d, e, b, false); }
template <> bool TKind<kEntSldG>::Box(const TJGdata& d, const TJwwEntSldD& e, TCullBox& b) { return BoxScaled(d, e, b, true); }
template <> bool TKind<kEntLine>::Box(const TJGdata& d, const TJwwEntLine& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntCircle>::Box(const TJGdata& d, const TJwwEntCircle& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntArc>::Box(const TJGdata& d, const TJwwEntArc& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntPnt>::Box(const TJGdata& d, const TJwwEntPnt& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntMark>::Box(const TJGdata& d, const TJwwEntMark& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntText>::Box(const TJGdata& d, const TJwwEntText& e, TCullBox& b) { return BoxScaled(d, e, b); }
template <> bool TKind<kEntDim>::Box(const TJGdata& d, const TJwwEntDim& e, TCullBox& b) { return TViewCull::BoxOf(d, e, b); }
// clang-format on

std::u16string_view TJGdata::TextSearchForm(int i) {
    return FormAt(textForms_, EntText, EntTextN(), i,
                  [](const TJwwEntText& e) -> std::u16string_view { return e.st; });
}

std::u16string_view TJGdata::DimSearchForm(int i) {
    return FormAt(dimForms_, EntDim, EntDimN(), i,
                  [](const TJwwEntDim& e) -> std::u16string_view { return e.txt.st; });
}

TSearchHits TJGdata::FindHits(std::u16string_view keyw, bool exact, bool list,
                              const TWildcard* wild) {
    TSearchHits hits;
    const int nText = EntTextN();
    for (int i = 0; i < nText; ++i) {
        if (!SearchTextMatches(TextSearchForm(i), keyw, exact, wild)) continue;
        ++hits.texts;
        if (list) hits.textIndex.push_back(i);
    }
    const int nDim = EntDimN();
    for (int i = 0; i < nDim; ++i) {
        if (!SearchTextMatches(DimSearchForm(i), keyw, exact, wild)) continue;
        ++hits.dims;
        if (list) hits.dimIndex.push_back(i);
    }
    return hits;
}

bool TJGdata::TextMatches(int i) {
    return SearchTextMatches(TextSearchForm(i), b_keyw, b_chC, b_wild ? &*b_wild : nullptr);
}

bool TJGdata::DimMatches(int i) {
    return SearchTextMatches(DimSearchForm(i), b_keyw, b_chC, b_wild ? &*b_wild : nullptr);
}

const TExtent& TJGdata::GridExtent(std::uint64_t scales) {
    std::uint64_t key = scales;
    auto mix = [&key](const auto& list) {
        key = (key ^ reinterpret_cast<std::uintptr_t>(list.data())) * 0x100000001B3ull;
        key = (key ^ list.size()) * 0x100000001B3ull;
    };
    WalkKinds(TShapeKinds{}, [&](auto kind) { mix(kind.List(*this)); });
    if (!gridExtent_.valid || gridExtent_.key != key) {
        gridExtent_.extent = GetMinMaxZahyo();
        gridExtent_.key = key;
        gridExtent_.valid = true;
    }
    return gridExtent_.extent;
}

bool TJGdata::GLDrawALL_Kevra(Canvas& C, const TView& V) {
    b_out1 = 0;
    b_out2 = 0;
    const std::u16string_view keyw = b_keyw;
    const bool exact = b_chC;
    const TWildcard* const wild = b_wild ? &*b_wild : nullptr;

    // Walks one list: draws entity i while drawing is on, unless it lies wholly outside the
    // view (then it would draw nothing), and polls Escape at every tenth index. When the list's
    // grid can name the few entities near the view, only those are visited, the polls at
    // indices 0, 10, 20, ... still made in their places. False when Escape stopped the walk.
    const TViewCull view(V);
    // The scales that entities are divided by, as one number: a grid holds while it stays.
    std::uint64_t scales = Zusun ? 1 : 2;
    for (double g : LGrpScale) {
        std::uint64_t bits;
        std::memcpy(&bits, &g, sizeof bits);
        scales = (scales ^ bits) * 0x100000001B3ull;
    }
    // The drawing extent, for deciding whether the view is small enough for the grids (an empty
    // one lets the grids serve every view).
    const TExtent extent =
        view.Active() && viewIndexOn_ && !viewIndexAnyView_ ? GridExtent(scales) : TExtent{};
    std::vector<int> near;
    auto walk = [&](int n, auto&& draw, auto&& outside, auto&& indexOf) {
        if (!b_chA) return TPolls{}.Through(n - 1);  // nothing to draw: only the polls remain
        if (Near(view, extent, indexOf, near)) {
            TPolls polls;
            for (int i : near) {
                if (i >= n) break;
                if (!polls.Through(i - 1)) return false;
                if (!outside(i)) draw(i);
                if (!polls.Through(i)) return false;
            }
            return polls.Through(n - 1);
        }
        for (int i = 0; i < n; ++i) {
            if (!outside(i)) draw(i);
            if (i % 10 == 0 && CheckDrawAbort()) return false;
        }
        return true;
    };
    // The grid of a kind's list, made again when the list or the scales have changed; null when
    // the grids are off.
    auto indexOf = [this, &scales](auto kind) {
        return [this, &scales]() -> const TViewIndex* {
            using K = decltype(kind);
            if (!viewIndexOn_) return nullptr;
            const auto& records = K::List(*this);
            const int n = Count(records);
            TViewIndex& grid = viewIndexes_.*K::index;
            if (!grid.Fits(records.data(), n, scales)) {
                grid.Build(records.data(), n, scales,
                           [&](int i, TCullBox& b) { return K::Box(*this, records[i], b); });
            }
            return &grid;
        };
    };

    // Pictures lie under everything else; the walk happens only when drawing. Only the texts
    // that are picture references draw here (found once per list); the polls stay at every
    // tenth text.
    const int nText = EntTextN();
    if (b_chA) {
        std::vector<int>& pictures = viewIndexes_.pictures;
        if (viewIndexes_.picturesOf != EntText.data() || viewIndexes_.picturesN != nText) {
            pictures.clear();
            for (int i = 0; i < nText; ++i)
                if (IsImageText(EntText[i].st)) pictures.push_back(i);
            viewIndexes_.picturesOf = EntText.data();
            viewIndexes_.picturesN = nText;
        }
        TPolls polls;
        for (int i : pictures) {
            if (!polls.Through(i - 1)) return false;
            GLDrawImage(C, V, EntText[i]);
            if (!polls.Through(i)) return false;
        }
        if (!polls.Through(nText - 1)) return false;
    }
    if (CheckDrawAbort()) return false;

    // Texts and dimensions: every entry counted against the keyword, drawn or not. A pass that
    // draws only the entries its grid names near the view takes the counts from the running
    // counts of an earlier such pass over the whole list (made by the first one), so that it
    // visits only those entries; the polls at indices 0, 10, 20, ... stay in their places and
    // a stop at one of them reports the hits up to it, as the walk over the whole list would.
    auto countAndDraw = [&](int n, TSearchForms& forms, TMatchCounts& counts, int& hits,
                            bool drawNear, auto&& strOf, auto&& drawAt) {
        if (drawNear && counts.Fits(forms, keyw, exact, n)) {
            const std::vector<int>& prefix = counts.Prefix();
            TPolls polls;
            auto pollThrough = [&](int last) {
                if (polls.Through(last)) return true;
                hits = prefix[static_cast<std::size_t>(polls.due) + 1];  // hits up to the stop
                return false;
            };
            for (int i : near) {
                if (i >= n) break;
                if (!pollThrough(i - 1)) return false;
                drawAt(i);
                if (!pollThrough(i)) return false;
            }
            if (!pollThrough(n - 1)) return false;
            hits = prefix[static_cast<std::size_t>(n)];
            return true;
        }
        if (drawNear) counts.Start(forms, keyw, exact, n);
        std::size_t nextNear = 0;
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Only an entry not yet normalised is read: the records are large, the forms compact.
            if (k >= forms.Size()) forms.Append(strOf(i));
            if (SearchTextMatches(forms.At(k), keyw, exact, wild)) ++hits;
            if (drawNear) counts.Add(hits);
            if (b_chA && (!drawNear || (nextNear < near.size() && near[nextNear] == i))) drawAt(i);
            if (drawNear && nextNear < near.size() && near[nextNear] == i) ++nextNear;
            if (i % 10 == 0 && CheckDrawAbort()) {
                if (drawNear) counts.Drop();
                return false;
            }
        }
        return true;
    };

    // Every kind in drawing order, Escape polled after each list but the last.
    return WalkKinds(TDrawKinds{}, [&](auto kind) {
        using K = decltype(kind);
        const auto& list = K::List(*this);
        const int n = Count(list);
        auto draw = [&](int i) { K::Draw(*this, C, V, list[i]); };
        auto outside = [&](int i) { return K::Outside(*this, view, list[i]); };
        if constexpr (K::code == kEntText || K::code == kEntDim) {
            // Texts and dimensions, each normalised once for the life of the model and counted in
            // its own counter.
            constexpr bool text = K::code == kEntText;
            if (n > 0) text ? TextSearchForm(0) : DimSearchForm(0);  // drops stale forms
            const bool drawNear = b_chA && Near(view, extent, indexOf(kind), near);
            const bool done = countAndDraw(
                n, text ? textForms_ : dimForms_, text ? textCounts_ : dimCounts_,
                text ? b_out1 : b_out2, drawNear,
                [&](int i) -> std::u16string_view {
                    if constexpr (text)
                        return list[i].st;
                    else
                        return list[i].txt.st;
                },
                [&](int i) {
                    if (!outside(i)) draw(i);
                });
            if constexpr (!text) return done;  // the last list: no poll after it
            return done && !CheckDrawAbort();
        } else {
            // Points and marks are walked only when drawing; the poll after the list is made
            // anyway.
            constexpr bool onlyDrawn = K::code == kEntPnt || K::code == kEntMark;
            if (!(onlyDrawn && !b_chA) && !walk(n, draw, outside, indexOf(kind))) return false;
            // Everything after the solids is drawn without fill.
            if constexpr (K::code == kEntSldG) C.SetBrushStyle(BrushStyle::Clear);
            return !CheckDrawAbort();
        }
    });
}

}  // namespace kevra
