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

}  // namespace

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
    mix(EntLine), mix(EntCirc), mix(EntArc), mix(EntText), mix(EntPnt), mix(EntMark), mix(EntDim);
    mix(EntSld2), mix(EntSld3), mix(EntSld4), mix(EntSldC), mix(EntSldE), mix(EntSldO);
    mix(EntSldG);
    if (!gridExtent_.valid || gridExtent_.key != key) {
        gridExtent_.extent = GetMinMaxZahyo();
        gridExtent_.key = key;
        gridExtent_.valid = true;
    }
    return gridExtent_.extent;
}

bool TJGdata::GLDrawALL_Kevra(Canvas& C, const TView& V) {
    // Display mode is off, no override colour, auxiliary entities shown.
    constexpr bool dispmode = false;
    constexpr int dcol = -1;
    constexpr bool hojof = false;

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
    // The outside test of the records of one list.
    auto outsideOf = [this, &view](const auto& list) {
        return [this, &view, records = &list](int i) {
            return view.Outside(GetLGrpScale((*records)[i].att.LGrp), (*records)[i]);
        };
    };
    // The grid of a list, made again when the list or the scales have changed; null when the
    // grids are off.
    auto indexFor = [this, &scales](TViewIndex& index, const auto& list, auto&& boxOf) {
        return [this, &scales, boxOf, grid = &index, records = &list]() -> const TViewIndex* {
            if (!viewIndexOn_) return nullptr;
            const int n = Count(*records);
            if (!grid->Fits(records->data(), n, scales)) {
                grid->Build(records->data(), n, scales,
                            [&](int i, TCullBox& b) { return boxOf((*records)[i], b); });
            }
            return grid;
        };
    };
    auto boxOf = [this](const auto& e, TCullBox& b) {
        return TViewCull::BoxOf(GetLGrpScale(e.att.LGrp), e, b);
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

    // Solids.
    if (!walk(
            EntSld2N(), [&](int i) { GLDrawSolid2(C, V, dispmode, dcol, EntSld2[i]); },
            outsideOf(EntSld2), indexFor(viewIndexes_.sld2, EntSld2, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walk(
            EntSld3N(), [&](int i) { GLDrawSolid3(C, V, dispmode, dcol, EntSld3[i]); },
            outsideOf(EntSld3), indexFor(viewIndexes_.sld3, EntSld3, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walk(
            EntSld4N(), [&](int i) { GLDrawSolid4(C, V, dispmode, dcol, EntSld4[i]); },
            outsideOf(EntSld4), indexFor(viewIndexes_.sld4, EntSld4, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    // The round solids: an outline (elliptic ones, equal-width rings) or an area has its own box.
    auto walkRound = [&](const auto& list, int count, bool outline, TViewIndex& index,
                         auto&& draw) {
        return walk(
            count, [&](int i) { draw(list[i]); },
            [&](int i) { return view.Outside(GetLGrpScale(list[i].att.LGrp), list[i], outline); },
            indexFor(index, list, [this, outline](const auto& e, TCullBox& b) {
                return TViewCull::BoxOf(GetLGrpScale(e.att.LGrp), e, outline, b);
            }));
    };
    if (!walkRound(EntSldC, EntSldCN(), false, viewIndexes_.sldC,
                   [&](const auto& e) { GLDrawSolidC(C, V, dispmode, dcol, e); }))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walkRound(EntSldE, EntSldEN(), true, viewIndexes_.sldE,
                   [&](const auto& e) { GLDrawSolidE(C, V, dispmode, dcol, e); }))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walkRound(EntSldO, EntSldON(), false, viewIndexes_.sldO,
                   [&](const auto& e) { GLDrawSolidO(C, V, dispmode, dcol, e); }))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walkRound(EntSldG, EntSldGN(), true, viewIndexes_.sldG,
                   [&](const auto& e) { GLDrawSolidG(C, V, dispmode, dcol, e); }))
        return false;
    // Everything after the solids is drawn without fill.
    C.SetBrushStyle(BrushStyle::Clear);
    if (CheckDrawAbort()) return false;

    // Lines, circles, arcs.
    if (!walk(
            EntLineN(), [&](int i) { GLDrawLine(C, V, dispmode, dcol, EntLine[i]); },
            outsideOf(EntLine), indexFor(viewIndexes_.line, EntLine, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walk(
            EntCircN(), [&](int i) { GLDrawCirc(C, V, dispmode, dcol, EntCirc[i]); },
            outsideOf(EntCirc), indexFor(viewIndexes_.circ, EntCirc, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    if (!walk(
            EntArcN(), [&](int i) { GLDrawArc(C, V, dispmode, dcol, EntArc[i]); },
            outsideOf(EntArc), indexFor(viewIndexes_.arc, EntArc, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;

    // Points and marks are walked only when drawing; the poll after each list is made anyway.
    if (b_chA && !walk(
                     EntPntN(), [&](int i) { GLDrawPnt(C, V, dispmode, dcol, EntPnt[i]); },
                     outsideOf(EntPnt), indexFor(viewIndexes_.pnt, EntPnt, boxOf)))
        return false;
    if (CheckDrawAbort()) return false;
    if (b_chA && !walk(
                     EntMarkN(), [&](int i) { GLDrawMark(C, V, dispmode, dcol, EntMark[i]); },
                     outsideOf(EntMark), indexFor(viewIndexes_.mark, EntMark, boxOf)))
        return false;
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

    // Texts, each normalised once for the life of the model.
    if (nText > 0) TextSearchForm(0);  // drops forms of a list rebuilt behind our back
    const bool textNear = b_chA && Near(view, extent, indexFor(viewIndexes_.text, EntText, boxOf), near);
    if (!countAndDraw(
            nText, textForms_, textCounts_, b_out1, textNear,
            [this](int i) -> std::u16string_view { return EntText[i].st; },
            [&](int i) {
                if (!view.Outside(GetLGrpScale(EntText[i].att.LGrp), EntText[i]))
                    GLDrawText(C, V, dispmode, dcol, EntText[i]);
            }))
        return false;
    if (CheckDrawAbort()) return false;

    // Dimensions: counted in their own counter.
    const int nDim = EntDimN();
    if (nDim > 0) DimSearchForm(0);
    const bool dimNear = b_chA && Near(view, extent,
                                       indexFor(viewIndexes_.dim, EntDim,
                                                [this](const TJwwEntDim& e, TCullBox& b) {
                                                    return TViewCull::BoxOf(*this, e, b);
                                                }),
                                       near);
    return countAndDraw(
        nDim, dimForms_, dimCounts_, b_out2, dimNear,
        [this](int i) -> std::u16string_view { return EntDim[i].txt.st; },
        [&](int i) {
            if (!view.Outside(*this, EntDim[i])) GLDrawDim(C, V, dispmode, hojof, dcol, EntDim[i]);
        });
}

}  // namespace kevra
