// Reader of the exchange file JWC_TEMP.TXT: one pass over the lines, each split once into tokens
// and matched against the line kinds in a fixed order; attribute lines set a running state that
// every following entity takes.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "model/jgdata.h"
#include "model/temp_tokens.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

constexpr double kSamePointTolerance = 1e-12;  // solids: corners this close are one corner

bool SameSolidPoint(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= kSamePointTolerance && std::fabs(y1 - y2) <= kSamePointTolerance;
}

// Value of one hexadecimal digit; 0 for anything else.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// The layer (group) digit of "lg"/"ly" lines: one hexadecimal digit at index 2, else 0.
int LayerDigit(std::u16string_view t0) {
    return t0.size() > 2 ? HexDigit(t0[2]) : 0;
}

// Kind number of a text keyword, or -1: the position of its second letter in ch, cv, cs, cr,
// co, cp, ct, ck, cz, c2.
int TextKind(std::u16string_view t0) {
    constexpr std::u16string_view kSecondLetters = u"hvsroptkz2";
    if (t0.size() != 2 || t0[0] != u'c') return -1;
    const std::size_t p = kSecondLetters.find(t0[1]);
    return p == std::u16string_view::npos ? -1 : static_cast<int>(p);
}

// First characters of every keyword of the rules before the plain four-number line. A token 0
// starting otherwise (a number, usually) can only be a line.
bool MayBeKeyword(char16_t c) {
    switch (c) {
        case u'h':
        case u'b':
        case u'l':
        case u'c':
        case u'z':
        case u'p':
        case u'm':
        case u'#':
        case u'B':
        case u's':
            return true;
        default:
            return false;
    }
}

std::u16string_view From(std::u16string_view s, std::size_t index) {
    return index < s.size() ? s.substr(index) : std::u16string_view();
}

// When the eight bytes at p are all decimal digits, their value as an eight-digit number.
inline bool EightDigits(const char* p, std::uint64_t& value) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    // Every byte in 0x30..0x3F, and still there after adding 6: 0x30..0x39.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0xF0F0F0F0F0F0F0F0ull;
    if ((w & kHigh) != kOnes * 0x30 || ((w + kOnes * 6) & kHigh) != kOnes * 0x30) return false;
    std::uint64_t d = w - kOnes * 0x30;
    if constexpr (std::endian::native == std::endian::little) {
        // Bytes d0..d7 from the lowest, d0 the first digit: pairs, then fours, then the whole.
        d = d * 10 + (d >> 8);
        d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
        value = d;
    } else {
        value = 0;
        for (int k = 0; k < 8; ++k) value = value * 10 + static_cast<unsigned char>(p[k] - '0');
    }
    return true;
}

// One plain decimal token of a line of bytes starting at p ("-123.456": a sign, at most 19 digits
// with at most one point among them), with the value TextToReal gives it: m / 10^k, exact for
// m <= 2^53 and k <= 19. Where the token ends, or nullptr for any other token, which the general
// path then reads.
const char* PlainDecimal(const char* p, const char* end, double& value) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    std::uint64_t m = 0;
    int digits = 0;
    // Takes a run of digits into m, eight at a time while they come; how many, or -1 past 19.
    auto run = [&]() -> int {
        const int before = digits;
        std::uint64_t eight;
        while (digits <= 11 && end - p >= 8 && EightDigits(p, eight)) {
            m = m * 100000000 + eight;
            digits += 8;
            p += 8;
        }
        for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) {
            if (digits == 19) return -1;
            m = m * 10 + d;
            ++digits;
        }
        return digits - before;
    };
    if (run() < 0) return nullptr;
    int fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        fraction = run();
        if (fraction < 0) return nullptr;
    }
    if (digits == 0 || m > (std::uint64_t{1} << 53)) return nullptr;
    const double v = static_cast<double>(m) / kPow10[fraction];
    value = negative ? -v : v;
    return p;
}

// A line of four plain decimals "x1 y1 x2 y2", a straight line and most of a drawing, read
// straight from the bytes ahead of the reader: its length with the line end, or 0 when the line is
// anything else, or does not end within the bytes while more are to come.
std::size_t FourNumberLine(std::string_view bytes, bool final, double (&v)[4]) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (int k = 0; k < 4; ++k) {
        while (p < end && blank(*p)) ++p;
        if (k > 0 && !blank(p[-1])) return 0;  // tokens are apart
        p = PlainDecimal(p, end, v[k]);
        if (!p) return 0;
    }
    if (p == end) return final ? bytes.size() : 0;
    if (*p != '\r' && *p != '\n') return 0;  // blanks after the last token make a fifth one
    return static_cast<std::size_t>(p + 1 - bytes.data());
}

}  // namespace

bool TJGdata::OpenTempFile(std::u16string_view fn) {
    MojiCode = false;
    platform::TextLineReader in;
    if (in.Open(fn) != platform::ReadStatus::Ok) return false;
    if (!ReadTempLines(in)) {
        DataInit();  // a part of a file is no drawing
        return false;
    }
    return true;
}

bool TJGdata::ReadTempLines(platform::TextLineReader& in) {
    MojiCode = in.encoding() == platform::TextEncoding::Utf8;
    // Once the first megabyte of a large file is read, the lists take room for the whole file at
    // the rate seen so far, so that they grow about once instead of doubling (and copying) a dozen
    // times.
    constexpr std::uint64_t kSampleBytes = 1 << 20;
    bool reserved = in.size() < 4 * kSampleBytes;
    TTempTokens tokens;
    std::u16string_view line;
    for (;;) {
        bool final = false;
        double v[4];
        if (const std::size_t n = FourNumberLine(in.Ahead(final), final, v)) {
            in.Skip(n);
            ReadSegment(v);
        } else if (in.NextLine(line)) {
            tokens.Split(line);
            ReadTempTokens(tokens);
        } else {
            break;
        }
        if (!reserved && in.position() >= kSampleBytes) {
            reserved = true;
            ReserveLists(static_cast<double>(in.size()) / static_cast<double>(in.position()),
                         in.size());
        }
    }
    if (taker_) DropTakenRecords();
    return !in.failed();
}

void TJGdata::ReadTempText(const platform::TextLines& file) {
    MojiCode = file.encoding == platform::TextEncoding::Utf8;
    TTempTokens tokens;
    for (std::size_t i = 0; i < file.size(); ++i) {
        tokens.Split(file.line(i));
        ReadTempTokens(tokens);
    }
    if (taker_) DropTakenRecords();
}

void TJGdata::ReadTempLine(std::u16string_view line) {
    TTempTokens tokens;
    tokens.Split(line);
    ReadTempTokens(tokens);
}

void TJGdata::ResetAfterEntity() {
    w_Attr = 0;
    w_IPNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
}

void TJGdata::FillText(TJwwEntText& e, const TTempTokens& t, int kind) const {
    SetEntAttr(e.att);
    e.no = kind;
    e.cc = w_Mbs;
    e.cn = w_Mjs;
    if (e.cn >= 1 && e.cn <= 10) {
        const TJwwMojisyu& m = Mojisyu[static_cast<std::size_t>(e.cn)];
        e.mw = m.w;
        e.mh = m.h;
        e.md = m.d;
        e.att.Col = m.c;
    } else {
        e.mw = w_MjsW;
        e.mh = w_MjsH;
        e.md = w_MjsD;
        e.att.Col = w_MjsC;
    }
    e.x1 = TextToReal(t[1]);
    e.y1 = TextToReal(t[2]);
    e.x2 = TextToReal(t[3]);
    e.y2 = TextToReal(t[4]);
    e.fo = w_FontShared;
    e.st.assign(t[5]);
}

void TJGdata::ReadTextOrDim(const TTempTokens& t, int kind) {
    if (w_DimFl && kind == 2) {
        TJwwEntDim& d = AddEnt(EntDim, kEntDim);
        SetEntAttr(d.att);
        d.lin = EntSunLine;
        d.lin.CrvNo = 0;
        FillText(d.txt, t, 2);
        if (taker_) taker_->Dim(d);
    } else {
        TJwwEntText& e = AddEnt(EntText, kEntText);
        FillText(e, t, kind);
        if (taker_) taker_->Text(e);
    }
    ResetAfterEntity();
}

void TJGdata::ReadSolid(const TTempTokens& t) {
    const int n = t.Count();
    double p[9];
    for (int k = 1; k <= 8; ++k) p[k] = TextToReal(t[k]);
    const double x1 = p[1], y1 = p[2], x2 = p[3], y2 = p[4], x3 = p[5], y3 = p[6], x4 = p[7],
                 y4 = p[8];
    auto two = [&](double ax, double ay, double bx, double by) {
        TJwwEntSld2& e = AddEnt(EntSld2, kEntSld2);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = ax, e.y1 = ay, e.x2 = bx, e.y2 = by;
    };
    auto three = [&](double ax, double ay, double bx, double by, double cx, double cy) {
        TJwwEntSld3& e = AddEnt(EntSld3, kEntSld3);
        SetEntAttr(e.att);
        e.Color = w_SlCol;
        e.x1 = ax, e.y1 = ay, e.x2 = bx, e.y2 = by, e.x3 = cx, e.y3 = cy;
    };
    const bool e12 = SameSolidPoint(x1, y1, x2, y2);
    const bool e13 = SameSolidPoint(x1, y1, x3, y3);
    const bool e23 = SameSolidPoint(x2, y2, x3, y3);
    if (n == 5) {
        two(x1, y1, x2, y2);
    } else if (n == 7) {
        if (e12) {
            two(x1, y1, x3, y3);
        } else if (e23) {
            two(x1, y1, x2, y2);
        } else {
            three(x1, y1, x2, y2, x3, y3);
        }
    } else {
        const bool e14 = SameSolidPoint(x1, y1, x4, y4);
        const bool e24 = SameSolidPoint(x2, y2, x4, y4);
        const bool e34 = SameSolidPoint(x3, y3, x4, y4);
        if (e12 && e13) {
            two(x1, y1, x4, y4);
        } else if (e23 && e24) {
            two(x1, y1, x2, y2);
        } else if (e12 && e34) {
            two(x1, y1, x3, y3);
        } else if (e14 || e24 || e34) {
            three(x1, y1, x2, y2, x3, y3);
        } else if (e13 || e23) {
            three(x1, y1, x2, y2, x4, y4);
        } else if (e12) {
            three(x1, y1, x3, y3, x4, y4);
        } else {
            TJwwEntSld4& e = AddEnt(EntSld4, kEntSld4);
            SetEntAttr(e.att);
            e.Color = w_SlCol;
            e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
            e.x3 = x3, e.y3 = y3, e.x4 = x4, e.y4 = y4;
        }
    }
    ResetAfterEntity();
}

void TJGdata::ReadTempTokens(const TTempTokens& t) {
    const int n = t.Count();
    const std::u16string_view t0 = t[0];
    if (t0.empty()) return;  // empty or blank line
    auto R = [&t](int k) { return TextToReal(t[k]); };
    auto I = [&t](int k) { return TextToInt(t[k]); };
    auto starts = [&t0](std::u16string_view prefix) { return t0.starts_with(prefix); };

    // The drawing's path ("file=" anywhere in token 0; the first five characters go). An equals
    // sign makes its token run to the end of the line, so only a line of one token can hold it.
    if (n == 1 && t0.find(u"file=") != std::u16string_view::npos) {
        ZumenFile.assign(From(t0, 5));
        return;
    }

    if (MayBeKeyword(t0[0])) {
        // Header values.
        if (t0 == u"hk" && n >= 2) {
            Jikukaku = R(1);
            return;
        }
        if (t0 == u"hs" && n >= 17) {
            for (int g = 0; g < 16; ++g) LGrpScale[static_cast<std::size_t>(g)] = R(g + 1);
            return;
        }
        if (t0 == u"hzs" && n >= 3) {
            ZumenXsize = R(1);
            ZumenYsize = R(2);
            return;
        }
        if ((t0 == u"hcw" || t0 == u"hch" || t0 == u"hcd" || t0 == u"hcc") && n >= 11) {
            for (int j = 1; j <= 10; ++j) {
                TJwwMojisyu& m = Mojisyu[static_cast<std::size_t>(j)];
                switch (t0[2]) {
                    case u'w':
                        m.w = R(j);
                        break;
                    case u'h':
                        m.h = R(j);
                        break;
                    case u'd':
                        m.d = R(j);
                        break;
                    default:
                        m.c = I(j);
                        break;
                }
            }
            return;
        }
        if (t0 == u"bz") {
            Zusun = true;
            return;
        }
        if (t0 == u"hn" && n >= 5) {
            AreaX1 = R(1);
            AreaY1 = R(2);
            AreaX2 = R(3);
            AreaY2 = R(4);
            return;
        }
        if (t0 == u"hrgb" && n >= 9) {
            const int last = n - 1 < 356 ? n - 1 : 356;  // later values are dropped
            for (int j = 1; j <= last; ++j) RGB[static_cast<std::size_t>(j)] = I(j);
            return;
        }

        // Names; blanks between words become single spaces.
        if (starts(u"lgn") || starts(u"lyn")) {
            std::u16string name(From(t0, 3));
            for (int k = 1; k < n; ++k) {
                name += u' ';
                name += t[k];
            }
            if (t0[1] == u'g') {
                LGrpName[static_cast<std::size_t>(w_LGrp)] = std::move(name);
            } else {
                LayName[static_cast<std::size_t>(w_LGrp * 16 + w_Lay)] = std::move(name);
            }
            return;
        }

        // Attribute lines; each ends a polyline.
        if (starts(u"lg")) {
            const int v = LayerDigit(t0);
            if (w_FlgLGrp) {
                CurLGrp = v;
                w_FlgLGrp = false;
            }
            w_LGrp = v;
            if (n >= 2) LGrpStat[static_cast<std::size_t>(v)] = I(1);
            w_CrvFl = false;
            return;
        }
        if (starts(u"ly")) {
            const int v = LayerDigit(t0);
            if (w_FlgLay) {
                CurLay = v;
                w_FlgLay = false;
            }
            w_Lay = v;
            if (n >= 2) LayStat[static_cast<std::size_t>(w_LGrp * 16 + v)] = I(1);
            w_CrvFl = false;
            return;
        }
        if (starts(u"lc")) {
            const int v = TextToInt(From(t0, 2));
            if (w_FlgCol) {
                CurCol = v;
                w_FlgCol = false;
            }
            w_Col = v;
            if (v == 10 && n >= 2) w_SlCol = I(1);  // pen 10: the solids' own colour
            w_CrvFl = false;
            return;
        }
        if (starts(u"lt")) {
            const int v = TextToInt(From(t0, 2));
            if (w_FlgLtp) {
                CurLtp = v;
                w_FlgLtp = false;
            }
            w_Ltp = v;
            w_CrvFl = false;
            return;
        }
        if (starts(u"lw")) {
            const int v = TextToInt(From(t0, 2));
            if (w_FlgWid) {
                CurWid = v;
                w_FlgWid = false;
            }
            w_Wid = v;
            w_CrvFl = false;
            WidF = true;
            return;
        }
        if (starts(u"cn$")) {
            const std::u16string_view f = From(t0, 3);
            if (CurFont.empty()) CurFont.assign(f);
            w_Font.assign(f);
            if (w_FontShared != f) w_FontShared = f;
            w_CrvFl = false;
            return;
        }
        if (starts(u"cn")) {
            const int v = TextToInt(From(t0, 2));
            const bool sizes = v == 0 && n >= 5;
            if (w_FlgMjs) {
                CurMjs = v;
                if (sizes) {
                    CurMjsW = R(1);
                    CurMjsH = R(2);
                    CurMjsD = R(3);
                    CurMjsC = I(4);
                }
                w_FlgMjs = false;
            }
            w_Mjs = v;
            if (sizes) {
                w_MjsW = R(1);
                w_MjsH = R(2);
                w_MjsD = R(3);
                w_MjsC = I(4);
            }
            w_CrvFl = false;
            return;
        }
        if (starts(u"cc")) {
            int v = TextToInt(t0.substr(2, 1));
            if (v < 0 || v > 8) v = 0;
            w_Mbs = v;
            w_CrvFl = false;
            return;
        }

        // Flag bits for the next entity.
        if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
            w_Attr |= 1 << (t0[1] - u'1');
            return;
        }
        if (starts(u"pn")) {
            w_PtCol = TextToInt(From(t0, 2));
            w_CrvFl = false;
            return;
        }

        // Polylines and dimensions.
        if (t0 == u"pl") {
            ++w_CrvNo;
            w_CrvFl = true;
            w_DimFl = false;
            return;
        }
        if (t0 == u"msg") {
            w_DimFl = true;
            w_CrvFl = false;
            return;
        }
        if (t0 == u"#") {
            w_CrvFl = false;
            w_DimFl = false;
            return;
        }

        // Indicated point "hp<number>[-|ln|ci|ch] x y"; the last suffix found wins.
        if (starts(u"hp") && n >= 3) {
            std::u16string_view s = From(t0, 2);
            int sta = 0;
            static constexpr std::u16string_view kSuffix[] = {u"-", u"ln", u"ci", u"ch"};
            for (int k = 0; k < 4; ++k) {
                const std::size_t p = t0.find(kSuffix[k]);
                if (p != std::u16string_view::npos && p >= 2) {
                    s = t0.substr(2, p - 2);
                    sta = k + 1;
                }
            }
            const int m = TextToInt(s);
            if (m >= 1 && m <= 99) {
                IPoints[static_cast<std::size_t>(m)] = TJwwIndPoint{true, R(1), R(2), sta};
                ++IPointN;
            }
            return;
        }
        // Indicated-point number of the next entity.
        if (starts(u"hhp")) {
            std::size_t len = t0.size();
            for (std::u16string_view suffix : {u"ln", u"ci", u"ch"}) {
                const std::size_t p = t0.find(suffix);
                if (p != std::u16string_view::npos && p >= 3) len = p - 3;
            }
            w_IPNo = TextToInt(t0.substr(3, len));
            return;
        }

        // Entities.
        if (t0 == u"ci" && n == 4) {
            TJwwEntCircle& e = AddEnt(EntCirc, kEntCircle);
            SetEntAttr(e.att);
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
            ResetAfterEntity();
            return;
        }
        if (t0 == u"ci" && n >= 8) {
            TJwwEntArc& e = AddEnt(EntArc, kEntArc);
            SetEntAttr(e.att);
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
            e.sa = R(4);
            e.ea = R(5);
            e.he = R(6);
            e.ka = R(7);
            ResetAfterEntity();
            return;
        }
        if (n >= 6) {
            const int kind = TextKind(t0);
            if (kind >= 0) {
                ReadTextOrDim(t, kind);
                return;
            }
        }
        if (t0 == u"pt" && n == 3) {
            TJwwEntPnt& e = AddEnt(EntPnt, kEntPnt);
            SetEntAttr(e.att);
            e.px = R(1);
            e.py = R(2);
            e.att.Col = w_PtCol;
            ResetAfterEntity();
            return;
        }
        if (t0 == u"pt" && n >= 6) {
            TJwwEntMark& e = AddEnt(EntMark, kEntMark);
            SetEntAttr(e.att);
            e.px = R(1);
            e.py = R(2);
            e.bai = R(3);
            e.ang = R(4);
            e.cod = I(5);
            e.att.Col = w_PtCol;
            ResetAfterEntity();
            return;
        }
        if (t0 == u"BL" && n >= 4) {
            TJwwEntBlk& e = AddEnt(EntBlk, kEntBlk);
            SetEntAttr(e.att);
            e.px = R(1);
            e.py = R(2);
            e.nam.assign(t[3]);
            ResetAfterEntity();
            return;
        }
        if (t0 == u"sl" && (n == 5 || n == 7 || n >= 9)) {
            ReadSolid(t);
            return;
        }
        if ((t0 == u"sc" || t0 == u"se") && n >= 9) {
            TJwwEntSldC& e = t0[1] == u'c' ? AddEnt(EntSldC, kEntSldC) : AddEnt(EntSldE, kEntSldE);
            SetEntAttr(e.att);
            e.Color = w_SlCol;
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
            e.he = R(4);
            e.ka = R(5);
            e.sa = R(6);
            e.da = R(7);
            e.fl = I(8);
            ResetAfterEntity();
            return;
        }
        if ((t0 == u"so" || t0 == u"sg") && n >= 9) {
            TJwwEntSldD& e = t0[1] == u'o' ? AddEnt(EntSldO, kEntSldO) : AddEnt(EntSldG, kEntSldG);
            SetEntAttr(e.att);
            e.Color = w_SlCol;
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
            e.he = R(4);
            e.ka = R(5);
            e.sa = R(6);
            e.da = R(7);
            e.ri = R(8);
            ResetAfterEntity();
            return;
        }
    }

    // Four tokens are a line, whatever token 0 is (a keyword reads as 0).
    if (n == 4) {
        const double v[4] = {R(0), R(1), R(2), R(3)};
        ReadSegment(v);
    }
}

void TJGdata::ReadSegment(const double (&v)[4]) {
    // Inside a dimension it is the dimension's line, kept until the value text arrives.
    TJwwEntLine& e = w_DimFl ? EntSunLine : AddEnt(EntLine, kEntLine);
    SetEntAttr(e.att);
    e.CrvNo = (!w_DimFl && w_CrvFl) ? w_CrvNo : 0;
    e.x1 = v[0];
    e.y1 = v[1];
    e.x2 = v[2];
    e.y2 = v[3];
    // Polyline and dimension state carry on to the next segment.
    w_Attr = 0;
    w_IPNo = 0;
}

}  // namespace kevra
