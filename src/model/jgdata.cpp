// The drawing object's life cycle: initial values, release of storage, the entity index.
#include "model/jgdata.h"

namespace kevra {

namespace {

template <class T>
void Release(std::vector<T>& list) {
    std::vector<T>().swap(list);
}

template <class T>
void ReserveFor(std::vector<T>& list, double scale, std::uint64_t bytes) {
    double want = static_cast<double>(list.size()) * scale * 1.1;
    const double limit = 4.0 * static_cast<double>(bytes) / sizeof(T);
    if (want > limit) want = limit;
    if (want > static_cast<double>(list.capacity()))
        ReserveList(list, static_cast<std::size_t>(want));
}

}  // namespace

TJGdata::TJGdata() {
    DataInit();
}

TJGdata::~TJGdata() {
    DataFree();
}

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

    EntN = 0;
    EntNo.clear();
    EntLineN = 0;
    EntLine.clear();
    EntCircN = 0;
    EntCirc.clear();
    EntArcN = 0;
    EntArc.clear();
    EntTextN = 0;
    EntText.clear();
    EntPntN = 0;
    EntPnt.clear();
    EntMarkN = 0;
    EntMark.clear();
    EntDimN = 0;
    EntDim.clear();
    EntBlkN = 0;
    EntBlk.clear();
    EntSld2N = 0;
    EntSld2.clear();
    EntSld3N = 0;
    EntSld3.clear();
    EntSld4N = 0;
    EntSld4.clear();
    EntSldCN = 0;
    EntSldC.clear();
    EntSldEN = 0;
    EntSldE.clear();
    EntSldON = 0;
    EntSldO.clear();
    EntSldGN = 0;
    EntSldG.clear();
    textForms_.Clear();
    dimForms_.Clear();
    viewIndexes_.Clear();
    pickLines_.Clear();

    aCol = 0;
}

void TJGdata::DataFree() {
    // The counts go to 0 with their lists, so that no count ever exceeds its list's size.
    for (auto& s : LGrpName) std::u16string().swap(s);
    for (auto& s : LayName) std::u16string().swap(s);
    IPoints.fill(TJwwIndPoint{});
    EntN = 0;
    Release(EntNo);
    EntLineN = 0;
    Release(EntLine);
    EntCircN = 0;
    Release(EntCirc);
    EntArcN = 0;
    Release(EntArc);
    EntTextN = 0;
    Release(EntText);
    EntPntN = 0;
    Release(EntPnt);
    EntMarkN = 0;
    Release(EntMark);
    EntDimN = 0;
    Release(EntDim);
    EntBlkN = 0;
    Release(EntBlk);
    EntSld2N = 0;
    Release(EntSld2);
    EntSld3N = 0;
    Release(EntSld3);
    EntSld4N = 0;
    Release(EntSld4);
    EntSldCN = 0;
    Release(EntSldC);
    EntSldEN = 0;
    Release(EntSldE);
    EntSldON = 0;
    Release(EntSldO);
    EntSldGN = 0;
    Release(EntSldG);
    textForms_.Clear();
    dimForms_.Clear();
    viewIndexes_.Clear();
    pickLines_.Clear();
}

void TJGdata::ReserveLists(double scale, std::uint64_t bytes) {
    if (!(scale > 1.0)) return;
    ReserveFor(EntNo, scale, bytes);
    ReserveFor(EntLine, scale, bytes);
    ReserveFor(EntCirc, scale, bytes);
    ReserveFor(EntArc, scale, bytes);
    ReserveFor(EntText, scale, bytes);
    ReserveFor(EntPnt, scale, bytes);
    ReserveFor(EntMark, scale, bytes);
    ReserveFor(EntDim, scale, bytes);
    ReserveFor(EntBlk, scale, bytes);
    ReserveFor(EntSld2, scale, bytes);
    ReserveFor(EntSld3, scale, bytes);
    ReserveFor(EntSld4, scale, bytes);
    ReserveFor(EntSldC, scale, bytes);
    ReserveFor(EntSldE, scale, bytes);
    ReserveFor(EntSldO, scale, bytes);
    ReserveFor(EntSldG, scale, bytes);
}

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
