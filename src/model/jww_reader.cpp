// Reader of Jw_cad drawing files (.jww) and part files (.jws): the header's settings, the entity
// list, the block definitions (expanded at each insertion) and the trailer, every length, count
// and reference checked against the bytes that remain before it is used.
#include "model/jww_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "model/jgdata.h"
#include "model/jww_archive.h"
#include "model/jww_geometry.h"
#include "model/read_ahead.h"
#include "platform/platform.h"

namespace kevra {

using jww::TClass;

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Bytes

// A cursor over the file's bytes: all of them in memory, or a file read a block at a time into a
// buffer of the cursor's own (the views it hands out then last until the next read). The first
// failure is kept with its offset; every read after it gives zeros and consumes nothing (the end
// is moved to where the reader stands, so that every later Need fails without a test of its own),
// and parsing can run on to the next check of failed().
class TIn {
  public:
    explicit TIn(std::string_view b)
        : p_(reinterpret_cast<const unsigned char*>(b.data())), n_(b.size()), total_(b.size()) {}
    // A file of readAheadFrom bytes or more is read on a thread of its own, ahead of the parsing.
    TIn(platform::FileBytesReader& file, std::uint64_t readAheadFrom)
        : file_(&file), total_(file.size()) {
        if (total_ >= readAheadFrom) {
            try {
                ahead_ = std::make_unique<TReadAhead>(file, kHead, kBlock);
            } catch (const std::system_error&) {
                // No thread to be had: the file is read between the parsing's steps.
            }
        }
    }

    bool failed() const { return failed_; }
    std::uint64_t pos() const { return base_ + i_; }
    // The bytes still to come: those held, and of a file the rest of its length when opened.
    std::uint64_t left() const {
        const std::uint64_t held = n_ - i_;
        const std::uint64_t rest = total_ > pos() ? total_ - pos() : 0;
        return atEnd_ || rest < held ? held : rest;
    }
    const std::string& error() const { return error_; }
    // Whether the last string read was UTF-16.
    bool lastWide() const { return lastWide_; }
    std::uint64_t errorAt() const { return errorAt_; }

    void Fail(std::uint64_t at, const std::string& what) {
        if (failed_) return;
        failed_ = true;
        n_ = i_;
        atEnd_ = true;
        errorAt_ = at;
        error_ = "offset " + std::to_string(at) + ": " + what;
    }
    // Whether the failure is a read of the file that failed, not what its bytes say.
    bool readFailed() const { return readFailed_; }
    void ReadFailed() {
        if (failed_) return;
        Fail(pos(), "the file could not be read");
        readFailed_ = true;
    }
    // True when n more bytes are there; otherwise fails with "cut short".
    bool Need(std::size_t n, const char* what) {
        if (n <= n_ - i_) [[likely]]
            return true;
        return More(n, what);
    }
    // True when n more bytes are there, reading more of a file when the cursor has too few: the
    // record readers then take them with Take, checked once for the whole record.
    bool Has(std::size_t n) { return n <= n_ - i_ || Fill(n); }
    // The number at the cursor; the caller has made sure of its bytes with Has.
    template <class T>
    T Take() {
        const T v = Load<T>();
        i_ += sizeof(T);
        return v;
    }
    double TakeF64() {
        const std::uint64_t v = Take<std::uint64_t>();
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    // Up to n bytes at the cursor, without consuming them or failing when there are fewer.
    std::string_view Peek(std::size_t n) {
        if (n > n_ - i_) Fill(n);
        return std::string_view(reinterpret_cast<const char*>(p_ + i_), std::min(n, n_ - i_));
    }

    std::uint8_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return p_[i_++];
    }
    std::uint16_t U16(const char* what) {
        if (!Need(2, what)) return 0;
        const std::uint16_t v = Load<std::uint16_t>();
        i_ += 2;
        return v;
    }
    std::uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        const std::uint32_t v = Load<std::uint32_t>();
        i_ += 4;
        return v;
    }
    double F64(const char* what) {
        if (!Need(8, what)) return 0;
        const std::uint64_t v = Load<std::uint64_t>();
        i_ += 8;
        double d;
        std::memcpy(&d, &v, sizeof d);
        return d;
    }
    void Skip(std::size_t n, const char* what) {
        if (Need(n, what)) i_ += n;
    }
    std::string_view Bytes(std::size_t n, const char* what) {
        if (!Need(n, what)) return {};
        const std::string_view s(reinterpret_cast<const char*>(p_ + i_), n);
        i_ += n;
        return s;
    }

    // A string's bytes as stored: CP932, or (wide) UTF-16 code units behind the Unicode marker.
    struct TRawString {
        std::string_view bytes;
        bool wide = false;
        bool operator==(const TRawString&) const = default;
    };
    TRawString RawString(const char* what) {
        const std::uint64_t at = pos();
        bool wide = false;
        std::uint64_t len = U8(what);
        if (len == 0xFF) {
            len = U16(what);
            if (len == jww::kUnicodeMarker) {
                wide = true;
                len = U8(what);
                if (len == 0xFF) {
                    len = U16(what);
                    if (len == 0xFFFF) len = U32(what);
                }
            } else if (len == 0xFFFF) {
                len = U32(what);
            }
        }
        if (failed_) return {};
        lastWide_ = wide;
        const std::uint64_t bytes = wide ? len * 2 : len;
        if (bytes > left()) {
            Fail(at, std::string("the length of ") + what + " (" + std::to_string(bytes) +
                         " bytes) runs past the end of the file");
            return {};
        }
        return {Bytes(static_cast<std::size_t>(bytes), what), wide};
    }
    static std::u16string Decode(const TRawString& raw) {
        if (!raw.wide) return platform::DecodeCp932(raw.bytes);
        std::u16string s(raw.bytes.size() / 2, u'\0');
        const auto* p = reinterpret_cast<const unsigned char*>(raw.bytes.data());
        for (std::size_t k = 0; k < s.size(); ++k)
            s[k] = static_cast<char16_t>(p[2 * k] | (p[2 * k + 1] << 8));
        return s;
    }
    std::u16string String(const char* what) { return Decode(RawString(what)); }

    // A list's count: 16 bits, or 0xFFFF then 32 bits (then 64 when those are all ones). Each
    // element takes at least minBytes, so a count the rest of the file cannot hold is refused
    // before anything is reserved for it.
    std::size_t Count(std::size_t minBytes, const char* what) {
        const std::uint64_t at = pos();
        std::uint64_t c = U16(what);
        if (c == 0xFFFF) {
            c = U32(what);
            if (c == 0xFFFFFFFFu) {
                const std::uint64_t lo = U32(what);
                c = lo | (std::uint64_t{U32(what)} << 32);
            }
        }
        if (failed_) return 0;
        if (c > left() / minBytes) {
            Fail(at, std::string("count of ") + what + " (" + std::to_string(c) +
                         ") is more than the rest of the file can hold");
            return 0;
        }
        return static_cast<std::size_t>(c);
    }

  private:
    // The little-endian number at the cursor (Need has checked its bytes).
    template <class T>
    T Load() const {
        T v;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p_ + i_, sizeof v);
        } else {
            v = 0;
            for (std::size_t k = sizeof v; k-- > 0;) v = static_cast<T>((v << 8) | p_[i_ + k]);
        }
        return v;
    }
    [[gnu::noinline]] bool More(std::size_t n, const char* what) {
        if (Fill(n)) return true;
        CutShort(n, what);
        return false;
    }
    [[gnu::cold, gnu::noinline]] void CutShort(std::size_t n, const char* what) {
        if (failed_) return;
        Fail(pos(), std::string("file cut short in ") + what + " (" + std::to_string(n) +
                        " bytes needed, " + std::to_string(left()) + " left)");
    }
    // Reads from the file until n bytes are held at the cursor or the file ends; whether they are.
    bool Fill(std::size_t n) {
        if (!file_ || atEnd_) return false;
        if (ahead_) return FillAhead(n);
        const std::size_t held = n_ - i_;
        if (std::max(n, kBlock) > cap_) {
            cap_ = std::max(n, kBlock);
            std::unique_ptr<unsigned char[]> wider(new unsigned char[cap_]);
            if (held > 0) std::memcpy(wider.get(), p_ + i_, held);
            buf_ = std::move(wider);
        } else if (held > 0) {
            std::memmove(buf_.get(), p_ + i_, held);
        }
        p_ = buf_.get();
        base_ += i_;
        i_ = 0;
        n_ = held;
        while (n_ < n) {
            const std::ptrdiff_t got =
                file_->Read(reinterpret_cast<char*>(buf_.get()) + n_, cap_ - n_);
            if (got <= 0) {
                atEnd_ = true;
                if (got < 0) ReadFailed();
                break;
            }
            n_ += static_cast<std::size_t>(got);
        }
        return n <= n_;
    }

    // Fill from the blocks read ahead. The bytes held go in front of the next block's, which has
    // room for them; more than fit there, or a record longer than a block (a long string), go with
    // the blocks after them into a buffer of their own.
    bool FillAhead(std::size_t n) {
        while (!atEnd_ && n_ - i_ < n) {
            const std::size_t held = n_ - i_;
            TReadAhead::TBlock b = ahead_->Next();
            if (b.size == 0) {
                // Nothing more: the end, or a failed read.
            } else if (held <= kHead && held + b.size >= n) {
                unsigned char* start = b.buffer.get() + kHead - held;
                if (held > 0) std::memmove(start, p_ + i_, held);
                if (fromAhead_) ahead_->GiveBack(std::move(buf_));
                buf_ = std::move(b.buffer);
                fromAhead_ = true;
                Held(start, held + b.size);
            } else {
                if (fromAhead_ || cap_ < held + b.size) {
                    // Room for the whole record and a block more, so that this happens once.
                    cap_ = std::max(n, held + b.size) + kBlock;
                    std::unique_ptr<unsigned char[]> wider(new unsigned char[cap_]);
                    if (held > 0) std::memcpy(wider.get(), p_ + i_, held);
                    if (fromAhead_) ahead_->GiveBack(std::move(buf_));
                    buf_ = std::move(wider);
                    fromAhead_ = false;
                } else if (held > 0) {
                    std::memmove(buf_.get(), p_ + i_, held);
                }
                std::memcpy(buf_.get() + held, b.buffer.get() + kHead, b.size);
                ahead_->GiveBack(std::move(b.buffer));
                Held(buf_.get(), held + b.size);
            }
            if (b.status != TReadAhead::TStatus::More) {
                atEnd_ = true;
                if (b.status == TReadAhead::TStatus::Failed) ReadFailed();
            }
        }
        return n <= n_ - i_;
    }

    // The bytes held are now the n at p, the first of them where the cursor stood.
    void Held(const unsigned char* p, std::size_t n) {
        p_ = p;
        base_ += i_;
        i_ = 0;
        n_ = n;
    }

    // Bytes a file is read at a time: few reads, and a buffer that stays in the processor's cache.
    static constexpr std::size_t kBlock = 256 * 1024;
    // Room in front of a block read ahead for the bytes kept of the block before: every record
    // but a long string.
    static constexpr std::size_t kHead = 4096;

    const unsigned char* p_ = nullptr;
    std::size_t n_ = 0;  // the end of the bytes held; where the reader stood once it failed
    std::size_t i_ = 0;
    platform::FileBytesReader* file_ = nullptr;  // none: every byte is held from the start
    std::unique_ptr<unsigned char[]> buf_;       // a file's bytes held, cap_ of room
    std::unique_ptr<TReadAhead> ahead_;          // the file's blocks read ahead, if it is
    bool fromAhead_ = false;                     // buf_ is a block read ahead, not cap_ of room
    std::size_t cap_ = 0;
    std::uint64_t base_ = 0;   // the offset in the file of p_[0]
    std::uint64_t total_ = 0;  // the input's length (a file's when opened)
    bool atEnd_ = false;       // no byte beyond n_ will come
    bool failed_ = false;
    bool readFailed_ = false;
    bool lastWide_ = false;
    std::uint64_t errorAt_ = 0;
    std::string error_;
};

// The numbers of a record read one by one with their checks, or taken unchecked once Has has
// made sure of the whole record.
struct TChecked {
    TIn& in;
    std::uint8_t U8(const char* what) { return in.U8(what); }
    std::uint16_t U16(const char* what) { return in.U16(what); }
    std::uint32_t U32(const char* what) { return in.U32(what); }
    double F64(const char* what) { return in.F64(what); }
};
struct TTaken {
    TIn& in;
    std::uint8_t U8(const char*) { return in.Take<std::uint8_t>(); }
    std::uint16_t U16(const char*) { return in.Take<std::uint16_t>(); }
    std::uint32_t U32(const char*) { return in.Take<std::uint32_t>(); }
    double F64(const char*) { return in.TakeF64(); }
};

// ---------------------------------------------------------------------------------------------
// Items: what one object becomes, before it is placed in the drawing or kept in a definition.

// A block insertion: reference point, factors, turn (radians, counter-clockwise) and the number of
// the definition it inserts. offset is where its object starts, for errors.
struct TInsert {
    TJwwEntAttr att;
    double px = 0, py = 0, sx = 1, sy = 1, rad = 0;
    std::uint32_t number = 0;
    std::uint64_t offset = 0;
};

// A curved solid with the kind that says which list it goes to (kEntSldC … kEntSldG).
struct TRoundC {
    int kind = kEntSldC;
    TJwwEntSldC e;
};
struct TRoundD {
    int kind = kEntSldO;
    TJwwEntSldD e;
};

using TItem =
    std::variant<TJwwEntLine, TJwwEntCircle, TJwwEntArc, TJwwEntText, TJwwEntPnt, TJwwEntMark,
                 TJwwEntDim, TJwwEntSld2, TJwwEntSld3, TJwwEntSld4, TRoundC, TRoundD, TInsert>;

template <class T>
void Append(TJGdata& d, int kind, std::vector<T>& list, T&& e) {
    if (TTextTaker* taker = d.TextTaker()) [[unlikely]] {
        // Texts and dimensions go to the taker; of the rest only block insertions are kept.
        if constexpr (std::is_same_v<T, TJwwEntText>) taker->Text(e);
        if constexpr (std::is_same_v<T, TJwwEntDim>) taker->Dim(e);
        if constexpr (std::is_same_v<T, TJwwEntBlk>) {
            RoomForOne(list);
            list.push_back(std::move(e));
        }
        return;
    }
    d.SetEntNo(kind, TJGdata::Count(list));
    RoomForOne(list);
    list.push_back(std::move(e));
}

// Adds one item to the drawing's lists (an insertion is not an entity; the caller handles it).
struct TPlace {
    TJGdata& d;
    void operator()(TJwwEntLine e) { Append(d, kEntLine, d.EntLine, std::move(e)); }
    void operator()(TJwwEntCircle e) { Append(d, kEntCircle, d.EntCirc, std::move(e)); }
    void operator()(TJwwEntArc e) { Append(d, kEntArc, d.EntArc, std::move(e)); }
    void operator()(TJwwEntText e) { Append(d, kEntText, d.EntText, std::move(e)); }
    void operator()(TJwwEntPnt e) { Append(d, kEntPnt, d.EntPnt, std::move(e)); }
    void operator()(TJwwEntMark e) { Append(d, kEntMark, d.EntMark, std::move(e)); }
    void operator()(TJwwEntDim e) { Append(d, kEntDim, d.EntDim, std::move(e)); }
    void operator()(TJwwEntSld2 e) { Append(d, kEntSld2, d.EntSld2, std::move(e)); }
    void operator()(TJwwEntSld3 e) { Append(d, kEntSld3, d.EntSld3, std::move(e)); }
    void operator()(TJwwEntSld4 e) { Append(d, kEntSld4, d.EntSld4, std::move(e)); }
    void operator()(TRoundC r) {
        if (r.kind == kEntSldE)
            Append(d, kEntSldE, d.EntSldE, std::move(r.e));
        else
            Append(d, kEntSldC, d.EntSldC, std::move(r.e));
    }
    void operator()(TRoundD r) {
        if (r.kind == kEntSldG)
            Append(d, kEntSldG, d.EntSldG, std::move(r.e));
        else
            Append(d, kEntSldO, d.EntSldO, std::move(r.e));
    }
    void operator()(const TInsert&) {}
};

// ---------------------------------------------------------------------------------------------
// The reader

// A layer or layer group outside 0..15 counts as 0, as in the exchange file.
int Layer16(unsigned v) {
    return v <= 15 ? static_cast<int>(v) : 0;
}

// A 32-bit value stored as unsigned, taken as the signed number it stands for.
int Signed32(std::uint32_t v) {
    return static_cast<int>(static_cast<std::int32_t>(v));
}

// A real to an integer code, saturating; NaN gives 0.
int SaturatedInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// The fields every entity object starts with.
struct TBase {
    TJwwEntAttr att;
    std::uint32_t group = 0;  // curve number: the segments of one polyline or curve share it
    int style = 0;            // line type; on points, texts and solids it carries more (below)
    std::uint16_t flags = 0;  // attribute bits; on texts 0x20 is vertical writing
};

constexpr std::uint16_t kVerticalText = 0x0020;

// The face name as the exchange file gives it: in angle brackets, then the marks the text
// engine reads for bold (!) and italic (/).
std::u16string FaceWithStyle(std::u16string_view face, bool bold, bool italic) {
    std::u16string fo;
    fo.reserve(face.size() + 4);
    fo += u'<';
    fo += face;
    fo += u'>';
    if (bold) fo += u'!';
    if (italic) fo += u'/';
    return fo;
}

// Reduces a solid of four corners whose corners meet to two or three, as the exchange file's
// reader does.
bool SameCorner(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= 1e-12 && std::fabs(y1 - y2) <= 1e-12;
}

TItem StraightSolid(const TJwwEntAttr& att, int colour, const double (&p)[8]) {
    const double x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3], x3 = p[4], y3 = p[5], x4 = p[6],
                 y4 = p[7];
    auto two = [&](double ax, double ay, double bx, double by) {
        TJwwEntSld2 e;
        e.att = att;
        e.Color = colour;
        e.x1 = ax, e.y1 = ay, e.x2 = bx, e.y2 = by;
        return TItem(e);
    };
    auto three = [&](double ax, double ay, double bx, double by, double cx, double cy) {
        TJwwEntSld3 e;
        e.att = att;
        e.Color = colour;
        e.x1 = ax, e.y1 = ay, e.x2 = bx, e.y2 = by, e.x3 = cx, e.y3 = cy;
        return TItem(e);
    };
    const bool p12 = SameCorner(x1, y1, x2, y2), p13 = SameCorner(x1, y1, x3, y3);
    const bool p23 = SameCorner(x2, y2, x3, y3), p24 = SameCorner(x2, y2, x4, y4);
    const bool p34 = SameCorner(x3, y3, x4, y4), p14 = SameCorner(x1, y1, x4, y4);
    if (p12 && p13) return two(x1, y1, x4, y4);
    if (p23 && p24) return two(x1, y1, x2, y2);
    if (p12 && p34) return two(x1, y1, x3, y3);
    if (p14 || p24 || p34) return three(x1, y1, x2, y2, x3, y3);
    if (p13 || p23) return three(x1, y1, x2, y2, x4, y4);
    if (p12) return three(x1, y1, x3, y3, x4, y4);
    TJwwEntSld4 e;
    e.att = att;
    e.Color = colour;
    e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3, e.x4 = x4, e.y4 = y4;
    return e;
}

struct TDefinition {
    std::uint32_t number = 0;
    std::u16string name;
    std::vector<TItem> items;
    bool open = false;  // being expanded: an insertion of it now is a cycle
};

class TJwwReader {
  public:
    TJwwReader(std::string_view bytes, TJGdata& d, const TJwwLimits& limits)
        : in_(bytes), d_(d), limits_(limits), size_(in_.left()), locator_(limits.locator) {
        if (locator_) *locator_ = {};
    }
    TJwwReader(platform::FileBytesReader& file, TJGdata& d, const TJwwLimits& limits)
        : in_(file, limits.readAheadFrom),
          d_(d),
          limits_(limits),
          size_(in_.left()),
          locator_(limits.locator) {
        if (locator_) *locator_ = {};
    }

    TJwwReadResult Read();

  private:
    TIn in_;
    TJGdata& d_;
    TJwwLimits limits_;
    std::uint64_t size_;  // the file's length, a bound on what its lists can need
    std::uint32_t version_ = 0;
    TJwwReadResult result_;
    // Classes declared so far, by their index in the shared counter.
    std::vector<std::pair<std::uint64_t, TClass>> classes_;
    std::uint64_t nextIndex_ = jww::kFirstIndex;
    // Insertions of the entity list, each with the index of its record in EntBlk.
    std::vector<std::pair<TInsert, int>> tops_;
    std::vector<TDefinition> defs_;
    std::unordered_map<std::uint32_t, std::size_t> defByNumber_;
    std::uint64_t charged_ =
        0;                // bytes the expansion has created (PlacedBytes), at most the budget
    bool spent_ = false;  // the budget is spent: nothing more is placed
    bool expandFailed_ = false;
    // The layout of the file, reported when asked for (limits_.locator); definition_ is the index
    // of the definition being read (-1: the entity list).
    TJwwLocator* locator_ = nullptr;
    int definition_ = -1;
    // Out of the way of the reads without a locator, which only keep two offsets per text.
    [[gnu::cold, gnu::noinline]] void Locate(std::uint64_t recordAt, std::uint64_t stringAt,
                                             bool dimension) {
        if (in_.failed()) return;
        locator_->texts.push_back(
            {recordAt, stringAt, in_.pos(), in_.lastWide(), dimension, definition_});
    }
    // The face of the last text read (its bytes kept in lastFaceText_) and what it became.
    TIn::TRawString lastFace_;
    std::string lastFaceText_;
    std::uint32_t lastStyle_ = 0;
    TSharedText lastFo_;
    bool lastFaceValid_ = false;

    void ReadDrawingHeader();
    void ReadPartHeader();
    void ReadEntityList();
    void ReadDefinitions();
    void ReadTrailer();
    void Expand();
    void ExpandInsert(const TInsert& ins, const TXform& parent, int depth);
    // Takes bytes from the expansion's budget; false (and nothing taken) when they are not there.
    bool Charge(std::uint64_t bytes);
    template <class T>
    void PlaceMapped(T e, const TXform& m);

    bool ReadObjectTag(TClass& cls);
    // The fields of a record, read with the checks of each number (TChecked) or, when the bytes
    // of the whole record are there, without (TTaken). The checked reads name the field a file
    // cut short stops in.
    std::size_t BaseBytes() const;
    template <class Get>
    TBase ReadBaseWith(Get in);
    template <class Get>
    TJwwEntLine ReadSenWith(Get in);
    TBase ReadBase();
    TJwwEntLine ReadSen();
    // dimension: the text of a dimension (for the locator). With a locator the record is read by
    // a copy of its own, so that the reads without one stay as they were.
    TJwwEntText ReadMoji(bool dimension = false) {
        if (locator_) [[unlikely]]
            return ReadMojiLocated(dimension);
        return ReadMojiWith<false>(false);
    }
    template <bool kLocate>
    TJwwEntText ReadMojiWith(bool dimension);
    [[gnu::noinline]] TJwwEntText ReadMojiLocated(bool dimension) {
        return ReadMojiWith<true>(dimension);
    }
    TItem ReadTen();
    // Reads the body of one entity object of class cls (not a definition) and hands what it
    // becomes to out, one item at a time.
    template <class Out>
    void ReadEntity(TClass cls, std::uint64_t at, Out&& out);
};

template <class Get>
TBase TJwwReader::ReadBaseWith(Get in) {
    TBase b;
    b.group = in.U32("an entity's curve number");
    b.style = in.U8("an entity's line type");
    b.att.Ltp = b.style;
    b.att.Col = in.U16("an entity's pen");
    if (version_ >= jww::kWidthVersion) b.att.Wid = in.U16("an entity's line width");
    b.att.Lay = Layer16(in.U16("an entity's layer"));
    b.att.LGrp = Layer16(in.U16("an entity's layer group"));
    b.flags = in.U16("an entity's flags");
    return b;
}

template <class Get>
TJwwEntLine TJwwReader::ReadSenWith(Get in) {
    const TBase b = ReadBaseWith(in);
    TJwwEntLine e;
    e.att = b.att;
    e.CrvNo = b.group <= 0x7FFFFFFFu ? static_cast<int>(b.group) : 0;
    e.x1 = in.F64("a line");
    e.y1 = in.F64("a line");
    e.x2 = in.F64("a line");
    e.y2 = in.F64("a line");
    return e;
}

std::size_t TJwwReader::BaseBytes() const {
    return version_ >= jww::kWidthVersion ? 15 : 13;
}

TBase TJwwReader::ReadBase() {
    if (in_.Has(BaseBytes())) return ReadBaseWith(TTaken{in_});
    return ReadBaseWith(TChecked{in_});
}

TJwwEntLine TJwwReader::ReadSen() {
    if (in_.Has(BaseBytes() + 4 * 8)) return ReadSenWith(TTaken{in_});
    return ReadSenWith(TChecked{in_});
}

template <bool kLocate>
TJwwEntText TJwwReader::ReadMojiWith(bool dimension) {
    const TBase b = ReadBase();
    TJwwEntText e;
    e.att = b.att;
    e.no = (b.flags & kVerticalText) ? 1 : 0;
    // Texts are stored from the left end of their base line: base-point code 0.
    e.cc = 0;
    std::uint64_t recordAt = 0;
    if constexpr (kLocate) recordAt = in_.pos();
    e.x1 = in_.F64("a text's start");
    e.y1 = in_.F64("a text's start");
    const double xe = in_.F64("a text's end");
    const double ye = in_.F64("a text's end");
    e.x2 = xe - e.x1;
    e.y2 = ye - e.y1;
    // The text type, with 10000 added for italic and 20000 for bold.
    const std::uint32_t type = in_.U32("a text's type");
    e.cn = static_cast<int>(type % 10000);
    const std::uint32_t style = type / 10000;
    e.mw = in_.F64("a text's width");
    e.mh = in_.F64("a text's height");
    e.md = in_.F64("a text's spacing");
    in_.F64("a text's angle");  // the end point gives the direction
    // Texts mostly share a few faces: the last one is decoded once and copied.
    const TIn::TRawString face = in_.RawString("a text's face name");
    if (!lastFaceValid_ || !(face == lastFace_) || style != lastStyle_) {
        lastFaceText_.assign(face.bytes);
        lastFace_ = {lastFaceText_, face.wide};
        lastStyle_ = style;
        lastFo_ = FaceWithStyle(TIn::Decode(face), (style & 2) != 0, (style & 1) != 0);
        lastFaceValid_ = true;
    }
    e.fo = lastFo_;
    if constexpr (kLocate) {
        const std::uint64_t stringAt = in_.pos();
        e.st = in_.String("a text's string");
        Locate(recordAt, stringAt, dimension);
    } else {
        e.st = in_.String("a text's string");
        (void)recordAt;
        (void)dimension;
    }
    return e;
}

TItem TJwwReader::ReadTen() {
    const TBase b = ReadBase();
    const double x = in_.F64("a point");
    const double y = in_.F64("a point");
    in_.U32("a point's temporary flag");
    // The line-type byte of a point only says whether mark fields follow; points are drawn solid.
    TJwwEntAttr att = b.att;
    att.Ltp = 1;
    if (b.style == jww::kMarkStyle) {
        TJwwEntMark m;
        m.att = att;
        m.px = x;
        m.py = y;
        m.cod = Signed32(in_.U32("a mark's code"));
        m.ang = in_.F64("a mark's angle") * kRadToDeg;
        m.bai = in_.F64("a mark's size");
        return m;
    }
    TJwwEntPnt p;
    p.att = att;
    p.px = x;
    p.py = y;
    return p;
}

bool TJwwReader::ReadObjectTag(TClass& cls) {
    const std::uint64_t at = in_.pos();
    const std::uint16_t tag = in_.U16("an object's tag");
    if (in_.failed()) return false;
    std::uint64_t classIndex = 0;
    if (tag == jww::kNewClassTag) {
        in_.U16("a class's schema");
        const std::uint16_t len = in_.U16("a class name's length");
        const std::string_view name = in_.Bytes(len, "a class name");
        if (in_.failed()) return false;
        bool known = false;
        for (std::size_t k = 0; k < std::size(jww::kClassNames); ++k) {
            if (name == jww::kClassNames[k]) {
                cls = static_cast<TClass>(k);
                known = true;
            }
        }
        if (!known) {
            in_.Fail(at, "unknown class \"" + std::string(name.substr(0, 64)) + "\"");
            return false;
        }
        for (const auto& c : classes_) {
            if (c.second == cls) {
                in_.Fail(at, "class " + std::string(name) + " declared twice");
                return false;
            }
        }
        classes_.emplace_back(nextIndex_++, cls);
        ++nextIndex_;  // the object
        return true;
    }
    if (tag == jww::kBigObjectTag) {
        const std::uint32_t big = in_.U32("an object's 32-bit tag");
        if (in_.failed()) return false;
        if (!(big & jww::kBigClassTag)) {
            in_.Fail(at, "reference to object " + std::to_string(big) +
                             " read before: an entity listed twice is not supported");
            return false;
        }
        classIndex = big & ~jww::kBigClassTag;
    } else if (tag & jww::kClassTag) {
        classIndex = tag & ~jww::kClassTag;
    } else {
        in_.Fail(at, tag == jww::kNullTag ? std::string("null object in a list")
                                          : "reference to object " + std::to_string(tag) +
                                                " read before: an entity listed twice is not "
                                                "supported");
        return false;
    }
    for (const auto& c : classes_) {
        if (c.first == classIndex) {
            cls = c.second;
            ++nextIndex_;
            return true;
        }
    }
    in_.Fail(at, "class reference " + std::to_string(classIndex) + " names no class read before");
    return false;
}

template <class Out>
void TJwwReader::ReadEntity(TClass cls, std::uint64_t at, Out&& out) {
    switch (cls) {
        case TClass::Sen:
            out(ReadSen());
            return;
        case TClass::Enko: {
            const TBase b = ReadBase();
            const double cx = in_.F64("an arc"), cy = in_.F64("an arc");
            const double r = in_.F64("an arc's radius");
            const double start = in_.F64("an arc's start angle");
            const double sweep = in_.F64("an arc's sweep");
            const double tilt = in_.F64("an arc's tilt");
            const double flat = in_.F64("an arc's flatness");
            const bool whole = in_.U32("an arc's whole-circle flag") != 0;
            if (whole && flat == 1.0) {
                TJwwEntCircle c;
                c.att = b.att;
                c.cx = cx, c.cy = cy, c.cr = r;
                out(c);
                return;
            }
            TJwwEntArc a;
            a.att = b.att;
            a.cx = cx, a.cy = cy, a.cr = r;
            a.sa = start * kRadToDeg;
            // A whole ellipse ends where it starts, a full turn on.
            a.ea = whole ? a.sa + 360.0 : a.sa + sweep * kRadToDeg;
            a.he = flat;
            a.ka = tilt * kRadToDeg;
            out(a);
            return;
        }
        case TClass::Ten:
            std::visit([&](const auto& e) { out(e); }, ReadTen());
            return;
        case TClass::Moji:
            out(ReadMoji());
            return;
        case TClass::Sunpou: {
            const TBase b = ReadBase();
            TJwwEntDim dim;
            dim.att = b.att;
            dim.lin = ReadSen();
            dim.lin.CrvNo = 0;
            dim.txt = ReadMoji(true);
            dim.txt.no = 2;
            if (version_ < jww::kDimExtrasVersion) {
                out(std::move(dim));
                return;
            }
            // From version 420: the SXF mode, the two extension lines, the two end points and
            // the two reference points. Only an SXF dimension draws them as its own parts; they
            // are then placed as lines and points after the dimension.
            const bool sxf = in_.U16("a dimension's SXF mode") != 0;
            const TJwwEntLine aux1 = ReadSen(), aux2 = ReadSen();
            const TItem p1 = ReadTen(), p2 = ReadTen(), p3 = ReadTen(), p4 = ReadTen();
            out(std::move(dim));
            if (sxf) {
                for (const TJwwEntLine& l : {aux1, aux2}) out(l);
                for (const TItem& p : {p1, p2, p3, p4})
                    std::visit([&](const auto& e) { out(e); }, p);
            }
            return;
        }
        case TClass::Solid: {
            const TBase b = ReadBase();
            // Stored as the first corner, the fourth, the second and the third.
            double v[8];
            for (double& x : v) x = in_.F64("a solid");
            int colour = 0;
            if (b.att.Col == jww::kOwnColourPen) colour = Signed32(in_.U32("a solid's colour"));
            if (b.style <= jww::kMarkStyle) {
                const double corners[8] = {v[0], v[1], v[4], v[5], v[6], v[7], v[2], v[3]};
                std::visit([&](const auto& e) { out(e); }, StraightSolid(b.att, colour, corners));
                return;
            }
            // Curved: centre, radius and flatness, tilt and start, sweep and the shape value.
            auto fill = [&](auto& e) {
                e.att = b.att;
                e.Color = colour;
                e.cx = v[0], e.cy = v[1], e.cr = v[2], e.he = v[3];
                e.ka = v[4], e.sa = v[5], e.da = v[6];
            };
            if (b.style == jww::kSolidCircle || b.style == jww::kSolidOutline) {
                TRoundC r;
                r.kind = b.style == jww::kSolidCircle ? kEntSldC : kEntSldE;
                fill(r.e);
                r.e.fl = SaturatedInt(v[7]);
                out(r);
            } else if (b.style == jww::kSolidRing1 || b.style == jww::kSolidRing2) {
                TRoundD r;
                r.kind = b.style == jww::kSolidRing1 ? kEntSldO : kEntSldG;
                fill(r.e);
                r.e.ri = v[7];
                out(r);
            } else {
                ++result_.dropped;  // a curved kind this reader does not know
            }
            return;
        }
        case TClass::Block: {
            const TBase b = ReadBase();
            TInsert ins;
            ins.att = b.att;
            ins.offset = at;
            ins.px = in_.F64("a block insertion");
            ins.py = in_.F64("a block insertion");
            ins.sx = in_.F64("a block insertion's x factor");
            ins.sy = in_.F64("a block insertion's y factor");
            ins.rad = in_.F64("a block insertion's angle");
            ins.number = in_.U32("a block insertion's definition number");
            out(ins);
            return;
        }
        case TClass::List:
            in_.Fail(at, "a block definition inside an entity list");
            return;
    }
}

// The fewest bytes an object can take: a class reference tag and the base of an entity without a
// line width. A count of more objects than the rest of the file can hold this way is refused.
constexpr std::size_t kMinObjectBytes = 2 + 13;

void TJwwReader::ReadEntityList() {
    const std::size_t n = in_.Count(kMinObjectBytes, "the entity list");
    if (in_.failed()) return;
    // Once the first 8192 objects of a long list are read, every kind's list takes room for the
    // whole list at the mix seen so far, so that the lists grow about once instead of doubling
    // (and copying) a dozen times, and most of them in large pages. The whole list is taken to be
    // the count or what the rest of the file holds at the bytes per object seen, whichever is
    // less: a count the bytes belie reserves no more than the bytes can fill.
    constexpr std::size_t kSample = 8192;
    const std::size_t sample = n >= 8 * kSample ? kSample : n + 1;
    if (!d_.TextTaker()) ReserveList(d_.EntNo, std::min(n, sample));
    const std::uint64_t start = in_.pos();
    for (std::size_t k = 0; k < n && !in_.failed(); ++k) {
        if (k == sample) {
            const double read = static_cast<double>(in_.pos() - start);
            const double byCount = static_cast<double>(n) / static_cast<double>(k);
            const double byBytes = static_cast<double>(size_ > start ? size_ - start : 0) / read;
            d_.ReserveLists(std::min(byCount, byBytes), size_);
        }
        const std::uint64_t at = in_.pos();
        TClass cls{};
        if (!ReadObjectTag(cls)) return;
        ReadEntity(cls, at, [&](auto&& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, TInsert>) {
                // The insertion is recorded where it stands; its name and its entities come once
                // the definitions have been read.
                TJwwEntBlk blk;
                blk.att = e.att;
                blk.px = e.px;
                blk.py = e.py;
                tops_.emplace_back(e, d_.EntBlkN());
                if (locator_) [[unlikely]]
                    locator_->inserts.push_back(e.number);
                Append(d_, kEntBlk, d_.EntBlk, std::move(blk));
                ++result_.insertions;
            } else {
                TPlace{d_}(std::forward<decltype(e)>(e));
            }
        });
    }
}

void TJwwReader::ReadDefinitions() {
    const std::size_t n = in_.Count(kMinObjectBytes, "the block definitions");
    for (std::size_t k = 0; k < n && !in_.failed(); ++k) {
        const std::uint64_t at = in_.pos();
        TClass cls{};
        if (!ReadObjectTag(cls)) return;
        if (cls != TClass::List) {
            in_.Fail(at, "an entity among the block definitions");
            return;
        }
        ReadBase();
        TDefinition def;
        def.number = in_.U32("a block definition's number");
        in_.U32("a block definition's use flag");
        in_.U32("a block definition's time");
        def.name = in_.String("a block definition's name");
        definition_ = static_cast<int>(defs_.size());
        const std::size_t m = in_.Count(kMinObjectBytes, "a block definition's entities");
        for (std::size_t j = 0; j < m && !in_.failed(); ++j) {
            const std::uint64_t eat = in_.pos();
            TClass ecls{};
            if (!ReadObjectTag(ecls)) return;
            ReadEntity(ecls, eat, [&](const auto& e) { def.items.emplace_back(e); });
        }
        if (in_.failed()) return;
        if (!defByNumber_.emplace(def.number, defs_.size()).second) {
            in_.Fail(at, "two block definitions numbered " + std::to_string(def.number));
            return;
        }
        if (locator_) [[unlikely]] {
            TJwwLocatedDef& located = locator_->defs.emplace_back();
            located.number = def.number;
            located.name = def.name;
            for (const TItem& item : def.items)
                if (const TInsert* ins = std::get_if<TInsert>(&item))
                    located.inserts.push_back(ins->number);
        }
        defs_.push_back(std::move(def));
        ++result_.definitions;
    }
}

template <class T>
void TJwwReader::PlaceMapped(T e, const TXform& m) {
    TPlace place{d_};
    if constexpr (std::is_same_v<T, TJwwEntLine>) {
        MapLine(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
        TJwwEntArc arc;
        TJwwEntCircle circle;
        if (MapCircle(m, e, arc, circle))
            place(arc);
        else
            place(circle);
        return;
    } else if constexpr (std::is_same_v<T, TJwwEntArc>) {
        MapArc(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntText>) {
        MapText(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntPnt>) {
        MapPnt(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntMark>) {
        MapMark(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
        MapDim(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntSld2>) {
        MapSld2(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntSld3>) {
        MapSld3(m, e);
    } else if constexpr (std::is_same_v<T, TJwwEntSld4>) {
        MapSld4(m, e);
    } else if constexpr (std::is_same_v<T, TRoundC>) {
        MapSldC(m, e.e);
    } else if constexpr (std::is_same_v<T, TRoundD>) {
        MapSldD(m, e.e);
    }
    place(std::move(e));
}

// What placing one item costs the expansion's budget: the record in its list and its entry in
// the entity index, a string's heap bytes twice (the string, and the search form the search makes
// of it). Following an insertion costs a record's worth too, so that definitions of nothing but
// insertions cannot make the walk long.
std::uint64_t StringBytes(const std::u16string& s) {
    static const std::size_t inlined = std::u16string().capacity();
    return s.size() > inlined ? 2 * (s.size() + 1) * sizeof(char16_t) : 0;
}
template <class T>
std::uint64_t PlacedBytes(const T& e) {
    constexpr std::uint64_t entry = sizeof(TJwwEntNo);
    if constexpr (std::is_same_v<T, TJwwEntText>) {
        return sizeof(T) + entry + StringBytes(e.st);
    } else if constexpr (std::is_same_v<T, TJwwEntDim>) {
        return sizeof(T) + entry + StringBytes(e.txt.st);
    } else if constexpr (std::is_same_v<T, TJwwEntCircle>) {
        return std::max(sizeof(TJwwEntCircle), sizeof(TJwwEntArc)) + entry;  // may become an arc
    } else if constexpr (std::is_same_v<T, TRoundC>) {
        return sizeof(TJwwEntSldC) + entry;
    } else if constexpr (std::is_same_v<T, TRoundD>) {
        return sizeof(TJwwEntSldD) + entry;
    } else {
        return sizeof(T) + entry;
    }
}

void TJwwReader::ExpandInsert(const TInsert& ins, const TXform& parent, int depth) {
    if (expandFailed_) return;
    const auto found = defByNumber_.find(ins.number);
    if (found == defByNumber_.end()) {
        in_.Fail(ins.offset, "block insertion of definition " + std::to_string(ins.number) +
                                 ", which the file does not hold");
        expandFailed_ = true;
        return;
    }
    // Once the budget is spent the walk goes on only to count what it leaves out: the insertions
    // of the definitions still open, each once.
    if (spent_ || !Charge(sizeof(TInsert))) {
        ++result_.overBudget;
        return;
    }
    TDefinition& def = defs_[found->second];
    if (def.open) {
        ++result_.cycles;
        return;
    }
    if (depth >= limits_.maxDepth) {
        ++result_.tooDeep;
        return;
    }
    const TXform m = parent.Then(TXform::Insertion(ins.px, ins.py, ins.sx, ins.sy, ins.rad));
    def.open = true;
    TTextTaker* const taker = d_.TextTaker();
    if (taker) [[unlikely]]
        taker->EnterBlock(def.name);
    bool cut = false;
    for (const TItem& item : def.items) {
        if (const TInsert* inner = std::get_if<TInsert>(&item)) {
            ExpandInsert(*inner, m, depth + 1);
            if (expandFailed_) break;
        } else if (!spent_) {
            std::visit(
                [&](const auto& e) {
                    if (!Charge(PlacedBytes(e))) return;
                    PlaceMapped(e, m);
                    ++result_.expanded;
                },
                item);
        }
        cut = cut || spent_;
    }
    // This insertion was placed in part.
    if (cut) ++result_.overBudget;
    if (taker) [[unlikely]]
        taker->LeaveBlock();
    def.open = false;
}

bool TJwwReader::Charge(std::uint64_t bytes) {
    if (bytes > limits_.maxExpandedBytes - charged_) {
        spent_ = true;
        return false;
    }
    charged_ += bytes;
    return true;
}

void TJwwReader::Expand() {
    // Names first: an insertion's record carries the name of what it inserts.
    for (const auto& [ins, blk] : tops_) {
        const auto found = defByNumber_.find(ins.number);
        if (found != defByNumber_.end())
            d_.EntBlk[static_cast<std::size_t>(blk)].nam = defs_[found->second].name;
    }
    for (const auto& [ins, blk] : tops_) {
        ExpandInsert(ins, TXform{}, 0);
        if (expandFailed_) return;
    }
}

// The header of a drawing file: settings, most of which the model does not hold. Fields that
// came with a version are read from that version on.
void TJwwReader::ReadDrawingHeader() {
    in_.String("the file memo");
    in_.U32("the paper size");
    const std::uint32_t writeGroup = in_.U32("the current layer group");
    std::array<std::uint32_t, 16> writeLayer{};
    for (int g = 0; g < 16 && !in_.failed(); ++g) {
        d_.LGrpStat[g] = Signed32(in_.U32("a layer group's state"));
        writeLayer[g] = in_.U32("a layer group's current layer");
        d_.LGrpScale[g] = in_.F64("a layer group's scale");
        in_.U32("a layer group's protection");
        for (int l = 0; l < 16; ++l) {
            d_.LayStat[g * 16 + l] = Signed32(in_.U32("a layer's state"));
            in_.U32("a layer's protection");
        }
    }
    d_.CurLGrp = Layer16(writeGroup);
    d_.CurLay = Layer16(writeLayer[static_cast<std::size_t>(d_.CurLGrp)]);
    in_.Skip(14 * 4, "the header");                     // reserved
    in_.Skip(5 * 4 + 4 + 4, "the dimension settings");  // five settings, reserved, widest line
    in_.Skip(3 * 8 + 2 * 4 + 5 * 8, "the print and scale settings");
    for (int k = 0; k < 256 && !in_.failed(); ++k) d_.LayName[k] = in_.String("a layer name");
    for (int k = 0; k < 16 && !in_.failed(); ++k) d_.LGrpName[k] = in_.String("a layer group name");
    in_.Skip(2 * 8 + 4 + 8, "the shadow settings");
    if (version_ >= 300) in_.Skip(2 * 8, "the sky-map settings");
    in_.Skip(4 + 3 * 8 + 3 * 8, "the view settings");
    if (version_ >= 300) {
        in_.Skip(8 * (3 * 8 + 4), "the zoom jumps");
        in_.Skip(3 * 8 + 4 + 3 * 8 + 4, "the text drawing settings");
    } else {
        in_.Skip(4 * (3 * 8), "the zoom jumps");
    }
    in_.Skip(11 * 8, "the parallel-line settings");
    in_.Skip(10 * 8 + 10 * (2 * 4 + 8), "the pen settings");
    in_.Skip(8 * 16 + 5 * 20 + 4 * 16, "the line types");
    in_.Skip(11 * 4, "the drawing settings");
    if (version_ >= 223) in_.Skip(2 * 4 + 3 * 4 + 5 * 8, "the 2.5D settings");
    if (version_ >= 225) in_.Skip(4 * 8, "the last sizes");
    if (version_ >= 230) in_.Skip(2 * 4, "the solid colour");
    if (version_ >= 420) {
        in_.Skip(257 * 2 * 4, "the extended pens");
        for (int k = 0; k < 257 && !in_.failed(); ++k) {
            in_.String("an extended pen name");
            in_.Skip(2 * 4 + 8, "an extended pen");
        }
        in_.Skip(33 * 4 * 4, "the extended line types");
        for (int k = 0; k < 33 && !in_.failed(); ++k) {
            in_.String("an extended line type name");
            in_.Skip(4 + 10 * 8, "an extended line type");
        }
    }
    for (int k = 1; k <= 10 && !in_.failed(); ++k) {
        TJwwMojisyu& m = d_.Mojisyu[static_cast<std::size_t>(k)];
        m.w = in_.F64("a text type");
        m.h = in_.F64("a text type");
        m.d = in_.F64("a text type");
        m.c = Signed32(in_.U32("a text type's pen"));
    }
    in_.Skip(3 * 8 + 2 * 4, "the current text settings");
    in_.Skip(2 * 8 + 4 + 6 * 8, "the text layout settings");
}

// The header of a part file: a reference point, the layer groups' scales, settings and the
// part's extent.
void TJwwReader::ReadPartHeader() {
    in_.Skip(2 * 8, "the part's reference point");
    for (int g = 0; g < 16 && !in_.failed(); ++g)
        d_.LGrpScale[g] = in_.F64("a layer group's scale");
    in_.Skip(6 * 4 + 6 * 8, "the part's settings");
    in_.Skip(4 * 8, "the part's extent");
}

void TJwwReader::ReadTrailer() {
    if (result_.format != TJwwFormat::Drawing || version_ < jww::kImagesVersion) return;
    const std::uint64_t at = in_.pos();
    result_.images = in_.U32("the embedded-image count");
    // Images are drawn as frames from their texts; their bytes, whose layout is not published,
    // are left unread. Each takes at least a byte: a count the rest of the file cannot hold says
    // the file is cut short or is not what it seems.
    if (!in_.failed() && result_.images > in_.left()) {
        in_.Fail(at, std::to_string(result_.images) + " embedded images announced, " +
                         std::to_string(in_.left()) + " bytes after them");
    }
}

TJwwReadResult TJwwReader::Read() {
    d_.DataInit();
    result_.format = DetectJwwFormat(in_.Peek(jww::kDrawingMagic.size()));
    if (result_.format == TJwwFormat::None) {
        in_.Fail(0, "not a Jw_cad drawing or part file (no JwwData. or JwsData. at the start)");
    } else {
        in_.Skip(result_.format == TJwwFormat::Drawing ? jww::kDrawingMagic.size()
                                                       : jww::kPartMagicBytes,
                 "the magic");
        const std::uint64_t at = in_.pos();
        version_ = in_.U32("the version");
        result_.version = version_;
        if (!in_.failed() && (version_ < kJwwMinVersion || version_ > kJwwMaxVersion)) {
            in_.Fail(at, "unsupported version " + std::to_string(version_) + " (" +
                             std::to_string(kJwwMinVersion) + " to " +
                             std::to_string(kJwwMaxVersion) + " are read)");
        }
    }
    if (!in_.failed()) {
        // Coordinates are paper millimetres, the view's units: no layer group's scale divides them.
        d_.Zusun = true;
        if (result_.format == TJwwFormat::Drawing)
            ReadDrawingHeader();
        else
            ReadPartHeader();
    }
    if (!in_.failed()) ReadEntityList();
    if (!in_.failed()) ReadDefinitions();
    if (!in_.failed()) ReadTrailer();
    const std::uint64_t end = in_.pos();
    if (!in_.failed()) Expand();
    if (in_.failed()) {
        const TJwwFormat format = result_.format;
        const std::uint32_t version = result_.version;
        result_ = TJwwReadResult{};
        result_.format = format;
        result_.version = version;
        result_.offset = in_.errorAt();
        result_.error = in_.error();
        result_.unreadable = in_.readFailed();
        d_.DataInit();
        return result_;
    }
    result_.ok = true;
    result_.offset = end;
    return result_;
}

}  // namespace

TJwwFormat DetectJwwFormat(std::string_view head) {
    if (head.substr(0, 8) == jww::kDrawingMagic) return TJwwFormat::Drawing;
    if (head.substr(0, 8) == jww::kPartMagic) return TJwwFormat::Part;
    return TJwwFormat::None;
}

const char* JwwFormatName(TJwwFormat format) {
    switch (format) {
        case TJwwFormat::Drawing:
            return "jww";
        case TJwwFormat::Part:
            return "jws";
        case TJwwFormat::None:
            break;
    }
    return "";
}

std::uint64_t JwwExpansionBudget() {
    static const std::uint64_t budget = [] {
        const std::uint64_t share = platform::PhysicalMemoryBytes() / 4;
        return share > 0 ? std::min(kJwwMaxExpandedBytes, share) : kJwwMaxExpandedBytes;
    }();
    return budget;
}

std::int64_t JwwInsertionsLeftOut(const TJwwReadResult& r) {
    return std::int64_t{r.cycles} + r.tooDeep + r.overBudget;
}

std::string JwwLeftOutWarning(const TJwwReadResult& r, const TJwwLimits& limits) {
    const std::int64_t n = JwwInsertionsLeftOut(r);
    if (n == 0) return {};
    std::string why;
    auto reason = [&](std::int64_t count, const std::string& what) {
        if (count == 0) return;
        why += why.empty() ? " (" : ", ";
        why += std::to_string(count) + " " + what;
    };
    reason(r.overBudget, "past the " + std::to_string(limits.maxExpandedBytes >> 20) +
                             " MB that blocks may expand into");
    reason(r.cycles, "inside their own blocks");
    reason(r.tooDeep, "nested deeper than " + std::to_string(limits.maxDepth));
    return std::to_string(n) + (n == 1 ? " block insertion" : " block insertions") + " left out" +
           why + ")";
}

std::u16string JwwLocatedString(std::string_view file, const TJwwTextSpot& spot) {
    if (spot.stringEnd > file.size() || spot.stringAt > spot.stringEnd) return {};
    TIn in(file.substr(spot.stringAt, spot.stringEnd - spot.stringAt));
    return TIn::Decode(in.RawString("a text's string"));
}

TJwwReadResult ReadJwwBytes(std::string_view bytes, TJGdata& d, const TJwwLimits& limits) {
    return TJwwReader(bytes, d, limits).Read();
}

TJwwReadResult ReadJwwFile(std::u16string_view path, TJGdata& d, const TJwwLimits& limits) {
    platform::FileBytesReader file;
    const platform::ReadStatus status = file.Open(path);
    if (status != platform::ReadStatus::Ok) {
        d.DataInit();
        TJwwReadResult r;
        r.error = status == platform::ReadStatus::Missing ? "no such file" : "cannot read the file";
        r.unreadable = true;
        return r;
    }
    return ReadJwwFrom(file, d, limits);
}

TJwwReadResult ReadJwwFrom(platform::FileBytesReader& file, TJGdata& d, const TJwwLimits& limits) {
    // Read a block at a time as it is parsed, never held whole.
    return TJwwReader(file, d, limits).Read();
}

}  // namespace kevra
