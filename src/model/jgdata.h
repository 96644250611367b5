// The drawing object TJGdata: the entity records, the fifteen entity lists, the drawing's tables,
// and the reader's running attribute state. Reader, extent, renderers and picking live in their own
// source files of this folder.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/shared_text.h"
#include "common/textvars.h"
#include "common/view.h"
#include "model/search_forms.h"
#include "model/view_index.h"

namespace kevra {

namespace platform {
struct TextLines;
class TextLineReader;
void AdviseLargePages(void* p, std::size_t bytes);
}  // namespace platform

// Gives a list room for `want` entries. Storage of half a megabyte or more is fresh and advised to
// large pages before the entries move into it, so that filling it faults a page per 2 MB, not per
// 4 KB; its size is rounded up to just under a whole number of large pages (the allocator's few
// bytes of bookkeeping fill the rest), which lets the system align it to them.
// The storage the entries left is freed, or with `old` handed there, for the caller to free later.
template <class T>
void ReserveList(std::vector<T>& list, std::size_t want, std::vector<T>* old = nullptr) {
    if (want <= list.capacity()) return;
    constexpr std::size_t kLarge = std::size_t{2} << 20, kBookkeeping = 64;
    const bool large = want <= SIZE_MAX / 2 / sizeof(T) && want * sizeof(T) >= kLarge / 4;
    if (large) {
        const std::size_t bytes = want * sizeof(T) + kBookkeeping;
        want = ((bytes + kLarge - 1) / kLarge * kLarge - kBookkeeping) / sizeof(T);
    }
    std::vector<T> fresh;
    fresh.reserve(want);
    if (large) platform::AdviseLargePages(fresh.data(), want * sizeof(T));
    fresh.insert(fresh.end(), std::make_move_iterator(list.begin()),
                 std::make_move_iterator(list.end()));
    list.swap(fresh);
    if (old) old->swap(fresh);
}

// Room for one more entry, doubling as the standard growth does (through ReserveList).
template <class T>
void RoomForOne(std::vector<T>& list) {
    if (list.size() == list.capacity()) [[unlikely]]
        ReserveList(list, list.size() < 8 ? 16 : 2 * list.size());
}

class Canvas;
class TTempTokens;

// Attributes every entity takes from the reader's running state when its line is read.
struct TJwwEntAttr {
    int IPNo = 0;  // indicated-point number from a preceding "hhp" line; 0 when none
    int LGrp = 0;  // layer group 0..15
    int Lay = 0;   // layer 0..15 within the group; the layer tables use LGrp * 16 + Lay
    int Col = 0;   // pen number (1..9, 101..356; 10 on solids: use the solid's own Color)
    int Ltp = 0;   // line-type number
    int Wid = 0;   // line-width number
    int Attr = 0;  // flag bits of "z1".."z5": 1, 2, 4, 8, 16
};

// Straight line from (x1, y1) to (x2, y2), file units.
struct TJwwEntLine {
    TJwwEntAttr att;
    int CrvNo = 0;  // polyline number 1, 2, ... in file order; 0 outside any polyline
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

// Elliptic arc: the point at parameter angle t is (cr·cos t, cr·he·sin t) turned by ka about the
// centre. Angles in degrees.
struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0;
    double cr = 0;  // major radius
    double sa = 0;  // start angle
    double ea = 0;  // end angle
    double he = 0;  // flatness: minor radius = cr * he
    double ka = 0;  // tilt of the major axis
};

struct TJwwEntText {
    TJwwEntAttr att;
    int no =
        0;  // kind from the keyword: ch 0, cv 1, cs 2, cr 3, co 4, cp 5, ct 6, ck 7, cz 8, c2 9
    int cc = 0;                     // base-point code 0..8
    int cn = 0;                     // text type 1..10, or 0 for a text with its own sizes
    double mw = 0, mh = 0, md = 0;  // character width, height, spacing (view units)
    double x1 = 0, y1 = 0;          // start point
    double x2 = 0, y2 = 0;          // vector from the start point to the end of the text line
    TSharedText fo;                 // font name (texts of one face share its copy)
    std::u16string st;              // the string
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0;
    double bai = 0;  // size factor
    double ang = 0;  // degrees
    int cod = 0;     // symbol code
};

// Dimension: its own attributes, the dimension line (with the attributes it was read with) and the
// value text (txt.no is always 2).
struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

// Block insertion: stored only, never drawn, counted or picked.
struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

// Solids. Color is 0x00BBGGRR and is used when att.Col is 10.
struct TJwwEntSld2 {
    TJwwEntAttr att;
    int Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

// Quadrilateral solid, corners in file order.
struct TJwwEntSld4 {
    TJwwEntAttr att;
    int Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// Circular solid of the "sc" and "se" kinds. Angles in radians.
struct TJwwEntSldC {
    TJwwEntAttr att;
    int Color = 0;
    double cx = 0, cy = 0, cr = 0;
    double he = 0;  // flatness
    double ka = 0;  // tilt
    double sa = 0;  // start angle
    double da = 0;  // swept angle
    int fl = 0;     // shape flag
};

// Ring solid of the "so" and "sg" kinds: as TJwwEntSldC with the inner radius ri (file units).
struct TJwwEntSldD {
    TJwwEntAttr att;
    int Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    double ri = 0;
};

struct TJwwIndPoint {
    bool flg = false;     // present
    double x = 0, y = 0;  // file units
    int sta = 0;          // suffix of its "hp" line: 0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the entity index: kind code and 0-based index in that kind's list.
struct TJwwEntNo {
    int yn = 0;
    int no = 0;
};

// Entity kind codes, as stored in TJwwEntNo::yn and reported by picking.
enum TJwwEntKind : int {
    kEntLine = 1,
    kEntCircle = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPnt = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlk = 8,
    kEntSld2 = 9,
    kEntSld3 = 10,
    kEntSld4 = 11,
    kEntSldC = 12,  // "sc"
    kEntSldE = 13,  // "se"
    kEntSldO = 14,  // "so"
    kEntSldG = 15,  // "sg"
};

// One of the ten text types: sizes in view units and the pen number.
struct TJwwMojisyu {
    double w = 0, h = 0, d = 0;
    int c = 0;
};

// What FindHits gives.
struct TSearchHits {
    int texts = 0;               // matching texts
    int dims = 0;                // matching dimensions
    std::vector<int> textIndex;  // the indices of the matching texts, when listed
    std::vector<int> dimIndex;   // the indices of the matching dimensions, when listed
};

// What takes a drawing's texts and dimensions as a reader reads them, in place of their lists: a
// search that keeps only its hits reads a file of any size in the memory of a few records. Each
// call gives the next entry of its list (Text first 0, 1, 2, ..., Dim likewise), as it is to be
// kept; the record lives only for the call.
class TTextTaker {
  public:
    virtual ~TTextTaker() = default;
    virtual void Text(const TJwwEntText& e) = 0;
    virtual void Dim(const TJwwEntDim& e) = 0;
    // The drawing-file reader places a block's entities at each insertion after the entity list:
    // it names the block's definition before them and calls LeaveBlock after them, nested as the
    // insertions nest, so that a taker can tell the main list's texts from a block's. The
    // default ignores them.
    virtual void EnterBlock(std::u16string_view /*name*/) {}
    virtual void LeaveBlock() {}
};

class TJGdata {
  public:
    TJGdata();
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    // Releases the storage of every table and list and sets the counts to 0.
    void DataFree();
    void SetEntNo(int yn, int no) {
        RoomForOne(EntNo);
        EntNo.push_back(TJwwEntNo{yn, no});
    }
    // Gives every list room for `scale` times its entries and a tenth more, each within 4 × `bytes`
    // bytes (the reader extrapolates from the part of a file it has read; an estimate too low only
    // means the list grows later).
    void ReserveLists(double scale, std::uint64_t bytes);
    // Takes the storage of from's entity lists, emptied, for those of its own lists that are
    // empty (a drawing read after another uses the memory that one was given); from's lists are
    // left empty.
    void AdoptListStorage(TJGdata& from);
    // Bytes of storage the entity lists hold, used or not.
    std::size_t ListStorageBytes() const;
    void SetEntAttr(TJwwEntAttr& at) const;
    // With a taker, both readers hand it every text and dimension and keep no entity (block
    // insertions apart, which the drawing-file reader names once its definitions are read), no
    // entity index and no room reserved for lists; null (the default): they fill the lists.
    // DataInit leaves it as it is; the taker must outlive the reads.
    void SetTextTaker(TTextTaker* taker) { taker_ = taker; }
    TTextTaker* TextTaker() const { return taker_; }

    // --- Reader of the exchange file (reader.cpp) ---
    // Reads the file at fn; false (and nothing added) when it is missing or unreadable. The file
    // is read in blocks, never whole; a read that fails part way leaves the model as DataInit makes
    // it.
    bool OpenTempFile(std::u16string_view fn);
    // Reads every line an opened reader gives; false when a read failed part way (the lines before
    // it have been read). MojiCode tells whether the reader decodes UTF-8.
    bool ReadTempLines(platform::TextLineReader& in);
    // Reads already decoded lines, first to last; MojiCode tells whether they were UTF-8.
    void ReadTempText(const platform::TextLines& file);
    // Interprets one line.
    void ReadTempLine(std::u16string_view line);

    // --- Drawing extent (extent.cpp) ---
    // The drawing extent (view units) of the model.
    TExtent GetMinMaxZahyo() const;

    // --- Renderers (render.cpp). dispmode is the display mode (always off here); dcol ≥ 0 draws
    // in that colour instead of the entity's own; −1 keeps it. hojof is accepted for the
    // auxiliary-line switch, which is always on. ---
    void GLDrawSolid2(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSld2& e);
    void GLDrawSolid3(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSld3& e);
    void GLDrawSolid4(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSld4& e);
    void GLDrawSolidC(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSldC& e);
    void GLDrawSolidE(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSldC& e);
    void GLDrawSolidO(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSldD& e);
    void GLDrawSolidG(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntSldD& e);
    void GLDrawLine(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntLine& e);
    void GLDrawCirc(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntCircle& e);
    void GLDrawArc(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntArc& e);
    void GLDrawPnt(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntPnt& e);
    void GLDrawMark(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntMark& e);
    void GLDrawText(Canvas& C, const TView& V, bool dispmode, int dcol, const TJwwEntText& e);
    void GLDrawDim(Canvas& C, const TView& V, bool dispmode, bool hojof, int dcol,
                   const TJwwEntDim& e);
    // The hatched frame of a text that stands for a picture; nothing for any other text.
    void GLDrawImage(Canvas& C, const TView& V, const TJwwEntText& e);

    // --- Drawing pass and search counting (drawpass.cpp) ---
    // Draws every entity (while b_chA) and counts the texts (b_out1) and dimensions (b_out2)
    // that match b_keyw; holding Escape stops it with the counts reached so far, and then it
    // answers false.
    bool GLDrawALL_Kevra(Canvas& C, const TView& V);
    // Whether text i / dimension i matches the keyword (b_keyw, b_chC).
    bool TextMatches(int i);
    bool DimMatches(int i);
    // The hits of a normalised keyword (exact: the whole text must match) among the texts and the
    // dimensions, counted without drawing, without a view and without polling Escape; with list,
    // their indices too, in list order. With a wildcard pattern, the pattern decides instead of
    // keyw (its key). Touches nothing but the search forms it fills.
    TSearchHits FindHits(std::u16string_view keyw, bool exact, bool list,
                         const TWildcard* wild = nullptr);
    // The normalised search form of text i / of dimension i's text (0 <= i < count), computed
    // once per entity and kept until DataInit or DataFree.
    std::u16string_view TextSearchForm(int i);
    std::u16string_view DimSearchForm(int i);

    // --- Hit marks (marking.cpp) ---
    // Circles of radius mr (view units) on the base points of the matching texts and dimension
    // texts, red and 3 pixels wide; Escape stops it.
    void GLDrawMarking2(Canvas& C, const TView& V, double mr);

    // --- Picking (picking.cpp) ---
    // The first entity with a characteristic point, outline or area under the square of half
    // size sra about (srx, sry) (view units): its kind code, index and picked point. False, with
    // etp and eno 0, when there is none.
    bool GetElement2(double srx, double sry, double sra, int& etp, int& eno, double& picx,
                     double& picy);

    // The divisor from file units to view units for an entity of layer group lgrp: 1 when Zusun,
    // else LGrpScale[lgrp] (a group outside 0..15 counts as 1).
    double GetLGrpScale(int lgrp) const {
        if (Zusun || lgrp < 0 || lgrp > 15) return 1.0;
        return LGrpScale[lgrp];
    }

  private:
    // Running attribute state of the reader. The Flg fields are true until the first line of
    // their kind has been read (the last four are set and never consulted).
    bool w_FlgLGrp, w_FlgLay, w_FlgCol, w_FlgLtp, w_FlgWid, w_FlgMjs;
    bool w_FlgMbs, w_FlgFont, w_FlgPCol, w_FlgSCol;
    int w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Mjs;
    double w_MjsW, w_MjsH, w_MjsD;
    int w_MjsC, w_Mbs;
    std::u16string w_Font;
    TSharedText w_FontShared;  // w_Font, for the texts to share
    int w_Attr, w_CrvNo;
    bool w_CrvFl, w_DimFl;
    int w_PtCol, w_SlCol;

    void ReadTempTokens(const TTempTokens& t);
    // A straight line (or the pending dimension line) of the four numbers x1 y1 x2 y2.
    void ReadSegment(const double (&v)[4]);
    void ReadTextOrDim(const TTempTokens& t, int kind);
    void ReadSolid(const TTempTokens& t);
    void FillText(TJwwEntText& e, const TTempTokens& t, int kind) const;
    void ResetAfterEntity();
    // Appends a default record to a kind's list, indexes it, and returns it for filling.
    template <class T>
    T& AddEnt(std::vector<T>& list, int yn) {
        if (taker_) [[unlikely]] {
            // The list holds only the record being read (block insertions apart), which the
            // taker sees once it is filled.
            if (yn != kEntBlk) list.clear();
        } else {
            SetEntNo(yn, Count(list));
        }
        RoomForOne(list);
        return list.emplace_back();
    }
    // After a read with a taker: the lists hold nothing taken.
    void DropTakenRecords();
    TTextTaker* taker_ = nullptr;

  public:
    bool MojiCode;                        // the exchange file was read as UTF-8
    double Jikukaku;                      // "hk" value
    std::u16string ZumenFile;             // path of the drawing the selection comes from ("file=")
    std::array<double, 16> LGrpScale;     // scale denominator per layer group (100 for 1:100)
    double ZumenXsize, ZumenYsize;        // "hzs" values
    std::array<TJwwMojisyu, 11> Mojisyu;  // text types 1..10; entry 0 unused
    std::array<int, 357> RGB{};           // "hrgb" values, entries 1..356; entry 0 unused
    bool Zusun;                           // coordinates are already in view units ("bz")
    double AreaX1, AreaY1, AreaX2, AreaY2;  // "hn" values
    // Values of the first "lg", "ly", "lc", "lt", "lw", "cn" lines of the file.
    int CurLGrp, CurLay, CurCol, CurLtp, CurWid, CurMjs;
    double CurMjsW, CurMjsH, CurMjsD;  // sizes of the first "cn" line when it names type 0
    int CurMjsC;
    std::u16string CurFont;                 // font of the first "cn$" line that names one
    std::array<TJwwIndPoint, 100> IPoints;  // by number 1..99; entry 0 unused
    int IPointN;  // indicated-point lines accepted (a repeated number counts again)
    bool WidF;    // the file had an "lw" line
    std::array<int, 16> LGrpStat;
    std::array<std::u16string, 16> LGrpName;
    std::array<int, 256> LayStat;  // index LGrp * 16 + Lay
    std::array<std::u16string, 256> LayName;

    // Entity lists, entries in file order. Each count is its list's size.
    template <class T>
    static int Count(const std::vector<T>& list) {
        return static_cast<int>(std::min<std::size_t>(list.size(), 0x7FFFFFFF));
    }
    int EntN() const { return Count(EntNo); }  // entities of all kinds
    std::vector<TJwwEntNo> EntNo;              // every entity in file order
    int EntLineN() const { return Count(EntLine); }
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;  // the pending dimension line
    int EntCircN() const { return Count(EntCirc); }
    std::vector<TJwwEntCircle> EntCirc;
    int EntArcN() const { return Count(EntArc); }
    std::vector<TJwwEntArc> EntArc;
    int EntTextN() const { return Count(EntText); }
    std::vector<TJwwEntText> EntText;
    int EntPntN() const { return Count(EntPnt); }
    std::vector<TJwwEntPnt> EntPnt;
    int EntMarkN() const { return Count(EntMark); }
    std::vector<TJwwEntMark> EntMark;
    int EntDimN() const { return Count(EntDim); }
    std::vector<TJwwEntDim> EntDim;
    int EntBlkN() const { return Count(EntBlk); }
    std::vector<TJwwEntBlk> EntBlk;
    int EntSld2N() const { return Count(EntSld2); }
    std::vector<TJwwEntSld2> EntSld2;
    int EntSld3N() const { return Count(EntSld3); }
    std::vector<TJwwEntSld3> EntSld3;
    int EntSld4N() const { return Count(EntSld4); }
    std::vector<TJwwEntSld4> EntSld4;
    int EntSldCN() const { return Count(EntSldC); }
    std::vector<TJwwEntSldC> EntSldC;
    int EntSldEN() const { return Count(EntSldE); }
    std::vector<TJwwEntSldC> EntSldE;
    int EntSldON() const { return Count(EntSldO); }
    std::vector<TJwwEntSldD> EntSldO;
    int EntSldGN() const { return Count(EntSldG); }
    std::vector<TJwwEntSldD> EntSldG;

    int aCol;  // colour of the pick marker (0x00BBGGRR)

    // What the special-text codes of the drawing's texts show (TextVarsOf, set by whoever loads
    // the drawing).
    TTextVars TextVars;

    // Search state, set by the window; DataInit leaves it alone.
    bool b_chA = false;     // the drawing pass draws
    bool b_chC = false;     // exact match
    std::u16string b_keyw;  // normalised keyword
    int b_out1 = 0;         // matching texts
    int b_out2 = 0;         // matching dimensions
    // A wildcard pattern that decides the hits instead of b_keyw, which then holds the pattern's
    // Key() so that counts kept for a plain keyword never stand for it. Empty: plain keyword.
    std::optional<TWildcard> b_wild;

  private:
    // Normalised search forms of EntText[i].st and EntDim[i].txt.st, filled in list order as the
    // search reaches them.
    TSearchForms textForms_;
    TSearchForms dimForms_;
    // Their hits for the last keyword, for passes that draw only the few texts near the view.
    TMatchCounts textCounts_;
    TMatchCounts dimCounts_;
    // Grids of the entity lists, for passes that show a small part of a large drawing.
    TViewIndexes viewIndexes_;
    // The drawing extent as the grids see it, computed again when a list or a scale changes.
    struct {
        TExtent extent;
        std::uint64_t key = 0;
        bool valid = false;
    } gridExtent_;
    const TExtent& GridExtent(std::uint64_t scales);
    // The end points and layer groups of a long line list side by side, for GetElement2: a click
    // reads them instead of whole records (most of a click on a large drawing is memory reads).
    struct TPickLines {
        const void* data = nullptr;
        int n = -1;
        std::vector<double> ends;  // x1, y1, x2, y2 of each line
        std::vector<int> groups;   // its layer group
        void Clear() { *this = TPickLines{}; }
    };
    TPickLines pickLines_;
    bool viewIndexOn_ = true;
    bool viewIndexAnyView_ = false;

  public:
    // Whether the drawing pass may use its grids (on by default), and whether for every view
    // (anyView) instead of only for views of a small part of the drawing. The pixels and polls
    // are the same either way; tests compare them.
    void SetViewIndex(bool on, bool anyView = false) {
        viewIndexOn_ = on;
        viewIndexAnyView_ = anyView;
    }
};

// The text-variable context of a loaded drawing: its file name, the scale of its current layer
// group, its file's date (now when there is none) and the fixed texts.
TTextVars TextVarsOf(const TJGdata& d);

}  // namespace kevra
