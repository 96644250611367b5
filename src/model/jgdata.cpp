// The drawing object's life cycle: initial values, release of storage, the entity index.
#include "model/jgdata.h"

#include <memory>

#include "model/entity_kinds.h"

namespace kevra {

namespace {

// Swapping with an empty temporary gives the capacity back too, which clear() would keep.
template <class T>
void Release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

// Works in double so that a large scale cannot overflow an integer. With 1000 entries of 8 bytes,
// scale 3 and bytes 1000, want is 3300 and is cut to the limit of 500. An empty list wants 0 and
// stays as it is.
template <class T>
void ReserveFor(std::vector<T>& list, double scale, std::uint64_t bytes,
                std::vector<std::shared_ptr<void>>& old) {
    double want = static_cast<double>(list.size()) * scale * 1.1;
    const double limit = 4.0 * static_cast<double>(bytes) / sizeof(T);
    if (want > limit) want = limit;
    if (want > static_cast<double>(list.capacity())) {
        // shared_ptr<void> lets one vector hold storage of different element types, each still
        // destroyed as its own type.
        auto previous = std::make_shared<std::vector<T>>();
        ReserveList(list, static_cast<std::size_t>(want), previous.get());
        old.push_back(std::move(previous));
    }
}

}  // namespace

// Fields such as MojiCode and CurLGrp have no initialiser of their own, so DataInit must give them
// their first values.
TJGdata::TJGdata() {
    DataInit();
}

TJGdata::~TJGdata() {
    DataFree();
}

// Clears the lists but keeps their capacity, so a later read can fill the same storage; DataFree
// gives it back.
void TJGdata::DataInit() {
    MojiCode = false;
    Jikukaku = 0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    Mojisyu.fill(TJwwMojisyu{3.0, 3.0, 0.0, 2});
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();
    LGrpStat.fill(0);
    for (auto& s : LGrpName) s.clear();
    LayStat.fill(0);
    for (auto& s : LayName) s.clear();
    IPoints.fill(TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = w_FlgMjs = true;
    w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_IPNo = 0;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = u"<ＭＳ ゴシック>";
    // Must follow the line above, as it takes its text from w_Font.
    w_FontShared = w_Font;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
    w_PtCol = 1;
    w_SlCol = 0;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    EntNo.clear();
    WalkKinds(TAllKinds{}, [this](auto kind) { kind.List(*this).clear(); });
    // The search forms are kept by list index, so they must go whenever the lists are emptied.
    textForms_.Clear();
    dimForms_.Clear();
    viewIndexes_.Clear();
    pickLines_.Clear();

    aCol = 0;
}

void TJGdata::DataFree() {
    for (auto& s : LGrpName) std::u16string().swap(s);
    for (auto& s : LayName) std::u16string().swap(s);
    IPoints.fill(TJwwIndPoint{});
    Release(EntNo);
    WalkKinds(TAllKinds{}, [this](auto kind) { Release(kind.List(*this)); });
    textForms_.Clear();
    dimForms_.Clear();
    viewIndexes_.Clear();
    pickLines_.Clear();
}

void TJGdata::ReserveLists(double scale, std::uint64_t bytes) {
    // Written as a negation so that a NaN scale returns too. With a taker, the lists do not grow
    // with the file.
    if (!(scale > 1.0) || taker_) return;
    // The lists' old storage is freed only once every list has its new one. The C library's
    // allocator serves a request from its own heap, where large pages rarely fit, when a block as
    // large has been freed before, and the old storage of a large list is such a block.
    std::vector<std::shared_ptr<void>> old;
    ReserveFor(EntNo, scale, bytes, old);
    WalkKinds(TAllKinds{}, [&](auto kind) { ReserveFor(kind.List(*this), scale, bytes, old); });
}

// EntNo needs no clearing here, since AddEnt adds no index entry while a taker is set.
void TJGdata::DropTakenRecords() {
    WalkKinds(TShapeKinds{}, [this](auto kind) { kind.List(*this).clear(); });
}

// from must be another object, as its lists are cleared before anything is compared. A swap leaves
// this object's smaller storage with from.
void TJGdata::AdoptListStorage(TJGdata& from) {
    auto adopt = [](auto& mine, auto& theirs) {
        theirs.clear();
        if (mine.empty() && mine.capacity() < theirs.capacity()) mine.swap(theirs);
    };
    adopt(EntNo, from.EntNo);
    WalkKinds(TAllKinds{}, [&](auto kind) { adopt(kind.List(*this), kind.List(from)); });
}

// Counts capacity, not size; text that the records' strings hold on the heap is not included.
std::size_t TJGdata::ListStorageBytes() const {
    std::size_t bytes = EntNo.capacity() * sizeof(TJwwEntNo);
    WalkKinds(TAllKinds{}, [&](auto kind) {
        const auto& list = kind.List(*this);
        bytes += list.capacity() * sizeof(list[0]);
    });
    return bytes;
}

// Sets every field of TJwwEntAttr, so nothing of at's earlier values remains; a field added there
// needs its line here.
void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
    at.IPNo = w_IPNo;
    at.LGrp = w_LGrp;
    at.Lay = w_Lay;
    at.Col = w_Col;
    at.Ltp = w_Ltp;
    at.Wid = w_Wid;
    at.Attr = w_Attr;
}

}  // namespace kevra
