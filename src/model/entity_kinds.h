// The entity kinds in one table: for each kind code its record type, its list in the model, the
// grid the drawing pass keeps of it, and the operations that the model's walks apply to its
// records (extent, drawing, culling, picking). A walk names an order of kinds and what to do with
// one kind; WalkKinds runs it. The orders are those of the walks: the kind codes' order for the
// lists and the extent, solids first for drawing (so that everything else lies on top), points
// first for picking.
#pragma once

#include <type_traits>
#include <vector>

#include "model/jgdata.h"

namespace kevra {

class Canvas;
class TViewCull;
struct TCullBox;
struct TPickQuery;

// Record type, list and grid of one kind.
template <TJwwEntKind Code>
struct TKindTable;

template <TJwwEntKind Code, class R, std::vector<R> TJGdata::*L, TViewIndex TViewIndexes::*I>
struct TKindRow {
    static constexpr TJwwEntKind code = Code;
    using Record = R;
    static constexpr std::vector<R> TJGdata::*list = L;
    static constexpr TViewIndex TViewIndexes::*index = I;
};

// clang-format off
template <> struct TKindTable<kEntLine>   : TKindRow<kEntLine,   TJwwEntLine,   &TJGdata::EntLine, &TViewIndexes::line> {};
template <> struct TKindTable<kEntCircle> : TKindRow<kEntCircle, TJwwEntCircle, &TJGdata::EntCirc, &TViewIndexes::circ> {};
template <> struct TKindTable<kEntArc>    : TKindRow<kEntArc,    TJwwEntArc,    &TJGdata::EntArc,  &TViewIndexes::arc> {};
template <> struct TKindTable<kEntText>   : TKindRow<kEntText,   TJwwEntText,   &TJGdata::EntText, &TViewIndexes::text> {};
template <> struct TKindTable<kEntPnt>    : TKindRow<kEntPnt,    TJwwEntPnt,    &TJGdata::EntPnt,  &TViewIndexes::pnt> {};
template <> struct TKindTable<kEntMark>   : TKindRow<kEntMark,   TJwwEntMark,   &TJGdata::EntMark, &TViewIndexes::mark> {};
template <> struct TKindTable<kEntDim>    : TKindRow<kEntDim,    TJwwEntDim,    &TJGdata::EntDim,  &TViewIndexes::dim> {};
template <> struct TKindTable<kEntBlk>    : TKindRow<kEntBlk,    TJwwEntBlk,    &TJGdata::EntBlk,  nullptr> {};
template <> struct TKindTable<kEntSld2>   : TKindRow<kEntSld2,   TJwwEntSld2,   &TJGdata::EntSld2, &TViewIndexes::sld2> {};
template <> struct TKindTable<kEntSld3>   : TKindRow<kEntSld3,   TJwwEntSld3,   &TJGdata::EntSld3, &TViewIndexes::sld3> {};
template <> struct TKindTable<kEntSld4>   : TKindRow<kEntSld4,   TJwwEntSld4,   &TJGdata::EntSld4, &TViewIndexes::sld4> {};
template <> struct TKindTable<kEntSldC>   : TKindRow<kEntSldC,   TJwwEntSldC,   &TJGdata::EntSldC, &TViewIndexes::sldC> {};
template <> struct TKindTable<kEntSldE>   : TKindRow<kEntSldE,   TJwwEntSldC,   &TJGdata::EntSldE, &TViewIndexes::sldE> {};
template <> struct TKindTable<kEntSldO>   : TKindRow<kEntSldO,   TJwwEntSldD,   &TJGdata::EntSldO, &TViewIndexes::sldO> {};
template <> struct TKindTable<kEntSldG>   : TKindRow<kEntSldG,   TJwwEntSldD,   &TJGdata::EntSldG, &TViewIndexes::sldG> {};
// clang-format on

// One kind: its row and the operations on its records. Each operation is defined beside the code
// it belongs to (extent.cpp, drawpass.cpp, picking.cpp), for the kinds that walk uses; block
// insertions are only listed, never drawn, measured or picked.
template <TJwwEntKind Code>
struct TKind : TKindTable<Code> {
    using Record = typename TKindTable<Code>::Record;

    static std::vector<Record>& List(TJGdata& d) { return d.*TKindTable<Code>::list; }
    static const std::vector<Record>& List(const TJGdata& d) { return d.*TKindTable<Code>::list; }

    // The extent: the first record of the first kind that has one starts it (ExtentStart), then
    // every record widens it (Widen).
    static void ExtentStart(const TJGdata& d, const Record& e, TExtent& ext);
    static void Widen(const TJGdata& d, const Record& e, TExtent& ext);
    // The drawing pass: the renderer, whether the record lies wholly outside the view, and its
    // box for the grid (false when it has none to give).
    static void Draw(TJGdata& d, Canvas& c, const TView& v, const Record& e);
    static bool Outside(const TJGdata& d, const TViewCull& view, const Record& e);
    static bool Box(const TJGdata& d, const Record& e, TCullBox& b);
    // Picking: whether the record is under the pick square, and the picked point (view units).
    static bool Pick(const TJGdata& d, const TPickQuery& q, const Record& e, double& picx,
                     double& picy);
};

template <TJwwEntKind... Codes>
struct TKindOrder {};

// Every list, in the order of the kind codes.
using TAllKinds =
    TKindOrder<kEntLine, kEntCircle, kEntArc, kEntText, kEntPnt, kEntMark, kEntDim, kEntBlk,
               kEntSld2, kEntSld3, kEntSld4, kEntSldC, kEntSldE, kEntSldO, kEntSldG>;
// The kinds with a place in the drawing, in the order of the kind codes: the extent's order.
using TShapeKinds =
    TKindOrder<kEntLine, kEntCircle, kEntArc, kEntPnt, kEntMark, kEntText, kEntDim, kEntSld2,
               kEntSld3, kEntSld4, kEntSldC, kEntSldE, kEntSldO, kEntSldG>;
// The drawing pass: solids under everything else, texts and dimensions last.
using TDrawKinds = TKindOrder<kEntSld2, kEntSld3, kEntSld4, kEntSldC, kEntSldE, kEntSldO, kEntSldG,
                              kEntLine, kEntCircle, kEntArc, kEntPnt, kEntMark, kEntText, kEntDim>;
// Picking: the first kind in this order with a record under the square wins.
using TPickKinds = TKindOrder<kEntPnt, kEntMark, kEntLine, kEntCircle, kEntArc, kEntText, kEntDim,
                              kEntSld2, kEntSld3, kEntSld4, kEntSldC, kEntSldE, kEntSldO, kEntSldG>;

// Calls step(TKind<code>{}) for each kind of the order while it answers true (a step that answers
// nothing goes on). True when every step went on.
template <TJwwEntKind... Codes, class F>
bool WalkKinds(TKindOrder<Codes...>, F&& step) {
    auto one = [&step](auto kind) {
        if constexpr (std::is_void_v<decltype(step(kind))>) {
            step(kind);
            return true;
        } else {
            return static_cast<bool>(step(kind));
        }
    };
    return (one(TKind<Codes>{}) && ...);
}

}  // namespace kevra
