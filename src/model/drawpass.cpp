// The drawing pass: every entity list in its fixed order, drawn while the draw switch is on, with
// the texts and dimension texts counted against the keyword and Escape polled as it goes.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/gval.h"
#include "graphics/canvas.h"
#include "model/jgdata.h"

namespace kevra {

namespace {

// Entries 0 .. n − 1 of a list, n its count field, never past the list's end.
template <class T>
int Valid(int count, const std::vector<T>& list) {
    return std::clamp(count, 0, static_cast<int>(std::min<std::size_t>(list.size(), 0x7FFFFFFF)));
}

// Brings a store of forms up to entry i of a list whose strings come from strOf.
template <class T, class F>
std::u16string_view FormAt(TSearchForms& forms, const std::vector<T>& list, int n, int i, F strOf) {
    // The list was rebuilt behind our back (shorter than what we hold): start over.
    if (forms.Size() > static_cast<std::size_t>(n)) forms.Clear();
    while (forms.Size() <= static_cast<std::size_t>(i)) forms.Append(strOf(list[forms.Size()]));
    return forms.At(static_cast<std::size_t>(i));
}

}  // namespace

std::u16string_view TJGdata::TextSearchForm(int i) {
    return FormAt(textForms_, EntText, Valid(EntTextN, EntText), i,
                  [](const TJwwEntText& e) -> std::u16string_view { return e.st; });
}

std::u16string_view TJGdata::DimSearchForm(int i) {
    return FormAt(dimForms_, EntDim, Valid(EntDimN, EntDim), i,
                  [](const TJwwEntDim& e) -> std::u16string_view { return e.txt.st; });
}

bool TJGdata::TextMatches(int i) {
    return SearchTextMatches(TextSearchForm(i), b_keyw, b_chC);
}

bool TJGdata::DimMatches(int i) {
    return SearchTextMatches(DimSearchForm(i), b_keyw, b_chC);
}

void TJGdata::GLDrawALL_Kevra(Canvas& C) {
    // Display mode is off, no override colour, auxiliary entities shown.
    constexpr bool dispmode = false;
    constexpr int dcol = -1;
    constexpr bool hojof = false;

    b_out1 = 0;
    b_out2 = 0;
    const std::u16string_view keyw = b_keyw;
    const bool exact = b_chC;

    // Walks one list: draws entity i while drawing is on, then polls Escape at every tenth
    // index. False when Escape stopped the walk.
    auto walk = [&](int n, auto&& draw) {
        if (!b_chA) {
            // Nothing to draw: only the polls at indices 0, 10, 20, ... remain.
            for (int i = 0; i < n; i += 10)
                if (CheckDrawAbort()) return false;
            return true;
        }
        for (int i = 0; i < n; ++i) {
            draw(i);
            if (i % 10 == 0 && CheckDrawAbort()) return false;
        }
        return true;
    };

    // Pictures lie under everything else; the walk happens only when drawing.
    const int nText = Valid(EntTextN, EntText);
    if (b_chA) {
        for (int i = 0; i < nText; ++i) {
            GLDrawImage(C, EntText[i]);
            if (i % 10 == 0 && CheckDrawAbort()) return;
        }
    }
    if (CheckDrawAbort()) return;

    // Solids.
    if (!walk(Valid(EntSld2N, EntSld2),
              [&](int i) { GLDrawSolid2(C, dispmode, dcol, EntSld2[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSld3N, EntSld3),
              [&](int i) { GLDrawSolid3(C, dispmode, dcol, EntSld3[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSld4N, EntSld4),
              [&](int i) { GLDrawSolid4(C, dispmode, dcol, EntSld4[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSldCN, EntSldC),
              [&](int i) { GLDrawSolidC(C, dispmode, dcol, EntSldC[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSldEN, EntSldE),
              [&](int i) { GLDrawSolidE(C, dispmode, dcol, EntSldE[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSldON, EntSldO),
              [&](int i) { GLDrawSolidO(C, dispmode, dcol, EntSldO[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntSldGN, EntSldG),
              [&](int i) { GLDrawSolidG(C, dispmode, dcol, EntSldG[i]); }))
        return;
    // Everything after the solids is drawn without fill.
    C.SetBrushStyle(BrushStyle::Clear);
    if (CheckDrawAbort()) return;

    // Lines, circles, arcs.
    if (!walk(Valid(EntLineN, EntLine), [&](int i) { GLDrawLine(C, dispmode, dcol, EntLine[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntCircN, EntCirc), [&](int i) { GLDrawCirc(C, dispmode, dcol, EntCirc[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (!walk(Valid(EntArcN, EntArc), [&](int i) { GLDrawArc(C, dispmode, dcol, EntArc[i]); }))
        return;
    if (CheckDrawAbort()) return;

    // Points and marks are walked only when drawing; the poll after each list is made anyway.
    if (b_chA &&
        !walk(Valid(EntPntN, EntPnt), [&](int i) { GLDrawPnt(C, dispmode, dcol, EntPnt[i]); }))
        return;
    if (CheckDrawAbort()) return;
    if (b_chA &&
        !walk(Valid(EntMarkN, EntMark), [&](int i) { GLDrawMark(C, dispmode, dcol, EntMark[i]); }))
        return;
    if (CheckDrawAbort()) return;

    // Texts: counted whether or not they are drawn. The forms are reached in list order, each
    // normalised once for the life of the model.
    if (nText > 0) TextSearchForm(0);  // drops forms of a list rebuilt behind our back
    for (int i = 0; i < nText; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Only a text not yet normalised is read: the records are large, the forms compact.
        if (k >= textForms_.Size()) textForms_.Append(EntText[i].st);
        if (SearchTextMatches(textForms_.At(k), keyw, exact)) ++b_out1;
        if (b_chA) GLDrawText(C, dispmode, dcol, EntText[i]);
        if (i % 10 == 0 && CheckDrawAbort()) return;
    }
    if (CheckDrawAbort()) return;

    // Dimensions: counted in their own counter.
    const int nDim = Valid(EntDimN, EntDim);
    if (nDim > 0) DimSearchForm(0);
    for (int i = 0; i < nDim; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (k >= dimForms_.Size()) dimForms_.Append(EntDim[i].txt.st);
        if (SearchTextMatches(dimForms_.At(k), keyw, exact)) ++b_out2;
        if (b_chA) GLDrawDim(C, dispmode, hojof, dcol, EntDim[i]);
        if (i % 10 == 0 && CheckDrawAbort()) return;
    }
}

}  // namespace kevra
