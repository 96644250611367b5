// Decoding of UTF-8, UTF-16 and CP932 bytes line by line, UTF-8 for paths, and the encoding names.
#include "platform/textcodec.h"

#include "platform/names.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

namespace kevra::platform {

namespace {
constexpr char16_t kReplacement = 0xFFFD;
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "utf-8";
        case TextEncoding::Utf16LE:
            return "utf-16le";
        case TextEncoding::Utf16BE:
            return "utf-16be";
        case TextEncoding::Cp932:
            return "cp932";
    }
    return "cp932";
}

namespace {
#include "platform/cp932_table.inc"
}  // namespace

const Cp932Table& GetCp932Table() {
    static const Cp932Table table = [] {
        Cp932Table t;
        for (int b = 0; b < 256; ++b) t.single[b] = kCp932Single[b];
        for (auto& row : t.pair)
            for (char16_t& u : row) u = kReplacement;
        for (std::size_t k = 0; k < std::size(kCp932Leads); ++k)
            for (std::size_t j = 0; j < std::size(kCp932Trails); ++j)
                t.pair[kCp932Leads[k] - 0x80][kCp932Trails[j]] = kCp932Pair[k][j];
        return t;
    }();
    return table;
}

namespace {

// The reverse of the CP932 table, unit by unit: a single byte b as b, a pair as lead << 8 | trail
// (lead bytes are 0x81 and up), kNoBytes for a unit nothing decodes to.
constexpr std::uint16_t kNoBytes = 0xFFFF;
const std::uint16_t* Cp932Reverse() {
    static const std::unique_ptr<std::uint16_t[]> reverse = [] {
        auto r = std::make_unique<std::uint16_t[]>(0x10000);
        for (std::size_t u = 0; u < 0x10000; ++u) r[u] = kNoBytes;
        const Cp932Table& t = GetCp932Table();
        // Pairs from the highest down, then the single bytes, so that the lowest sequence stays.
        for (int lead = 0xFF; lead >= 0x80; --lead) {
            if (t.single[lead] != 0) continue;
            for (int trail = 0xFF; trail >= 0; --trail) {
                const char16_t c = t.pair[lead - 0x80][trail];
                if (c != kReplacement) r[c] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        }
        for (int b = 0xFF; b >= 0; --b) {
            const char16_t c = t.single[b];
            if ((c != 0 || b == 0) && c != kReplacement) r[c] = static_cast<std::uint16_t>(b);
        }
        return r;
    }();
    return reverse.get();
}

}  // namespace

int EncodeCp932Unit(char16_t c, char (&out)[2]) {
    const std::uint16_t b = Cp932Reverse()[c];
    if (b == kNoBytes) return 0;
    if (b < 0x100) {
        out[0] = static_cast<char>(b);
        return 1;
    }
    out[0] = static_cast<char>(b >> 8);
    out[1] = static_cast<char>(b & 0xFF);
    return 2;
}

bool EncodeCp932(std::u16string_view s, std::string& out, std::size_t* bad) {
    const std::size_t was = out.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char b[2];
        const int n = EncodeCp932Unit(s[i], b);
        if (n == 0) {
            out.resize(was);
            if (bad) *bad = i;
            return false;
        }
        out.append(b, static_cast<std::size_t>(n));
    }
    return true;
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// True when all eight bytes are ASCII at or above 0x0E, so none is CR, LF or part of a longer
// character: such a run widens unit by unit. (The test for a byte below n is exact for n <= 128.)
inline bool PlainAscii8(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return ((w | ((w - kOnes * 0x0E) & ~w)) & kHighBits) == 0;
}

// Widens eight plain ASCII bytes to eight code units.
inline void Widen8(const unsigned char* p, char16_t* out) {
    if constexpr (std::endian::native == std::endian::little) {
        // Spread the bytes of each half into 16-bit lanes: two stores instead of eight.
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        for (int half = 0; half < 2; ++half) {
            std::uint64_t u = half ? w >> 32 : w & 0xFFFFFFFFull;
            u = (u | u << 16) & 0x0000FFFF0000FFFFull;
            u = (u | u << 8) & 0x00FF00FF00FF00FFull;
            std::memcpy(out + 4 * half, &u, 8);
        }
    } else {
        for (int k = 0; k < 8; ++k) out[k] = p[k];
    }
}

inline bool IsLineEnd(unsigned c) {
    return c == u'\r' || c == u'\n';
}

LineStep Cp932Step(const unsigned char* p, std::size_t n, bool final, char16_t* out) {
    static const Cp932Table& t = GetCp932Table();
    LineStep step;
    std::size_t i = 0, o = 0;
    while (i < n) {
        if (i + 8 <= n && PlainAscii8(p + i)) {
            Widen8(p + i, out + o);
            i += 8;
            o += 8;
            continue;
        }
        const unsigned c = p[i];
        if (IsLineEnd(c)) {
            step.end = static_cast<char16_t>(c);
            ++i;
            break;
        }
        const char16_t s = t.single[c];
        if (s != 0 || c == 0) {
            out[o++] = s;
            ++i;
            continue;
        }
        // A lead byte: a valid trail makes one character; otherwise the lead alone is replaced and
        // the next byte is read afresh (so a line end after a lead byte is never swallowed).
        if (i + 1 < n) {
            const char16_t u = t.pair[c - 0x80][p[i + 1]];
            if (u != kReplacement) {
                out[o++] = u;
                i += 2;
                continue;
            }
        } else if (!final) {
            break;  // the trail byte has not been read yet
        }
        out[o++] = kReplacement;
        ++i;
    }
    step.bytes = i;
    step.units = o;
    return step;
}

// The lead byte c of a UTF-8 sequence: how many continuation bytes follow, the code point's bits
// it carries and the least code point of that length (shorter forms are overlong); false for a
// continuation byte or a byte no sequence begins with.
bool Utf8Lead(unsigned c, std::size_t& extra, std::uint32_t& cp, std::uint32_t& min) {
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return false;
    }
    return true;
}

LineStep Utf8Step(const unsigned char* p, std::size_t n, bool final, char16_t* out) {
    LineStep step;
    std::size_t i = 0, o = 0;
    while (i < n) {
        if (i + 8 <= n && PlainAscii8(p + i)) {
            Widen8(p + i, out + o);
            i += 8;
            o += 8;
            continue;
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            if (IsLineEnd(c)) {
                step.end = static_cast<char16_t>(c);
                break;
            }
            out[o++] = static_cast<char16_t>(c);
            continue;
        }
        std::size_t extra;
        std::uint32_t cp;
        std::uint32_t min;
        if (!Utf8Lead(c, extra, cp, min)) {
            out[o++] = kReplacement;  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        if (!final && i + extra >= n) break;  // the rest comes later
        std::size_t j = i + 1;
        std::size_t got = 0;
        while (got < extra && j < n && (p[j] & 0xC0) == 0x80) {
            cp = (cp << 6) | (p[j] & 0x3F);
            ++j;
            ++got;
        }
        if (got < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A maximal ill-formed prefix becomes one replacement character.
            out[o++] = kReplacement;
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(cp);
        }
        i = j;
    }
    step.bytes = i;
    step.units = o;
    return step;
}

LineStep Utf16Step(const unsigned char* p, std::size_t n, bool final, bool bigEndian,
                   char16_t* out) {
    LineStep step;
    std::size_t i = 0, o = 0;
    while (i + 1 < n) {
        const unsigned a = p[i], b = p[i + 1];
        const char16_t u = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        i += 2;
        if (IsLineEnd(u)) {
            step.end = u;
            step.bytes = i;
            step.units = o;
            return step;
        }
        out[o++] = u;
    }
    if (i < n && final) {
        out[o++] = kReplacement;  // a lone last byte
        ++i;
    }
    step.bytes = i;
    step.units = o;
    return step;
}

}  // namespace

LineStep DecodeLineStep(TextEncoding encoding, std::string_view bytes, bool final, char16_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    switch (encoding) {
        case TextEncoding::Utf8:
            return Utf8Step(p, bytes.size(), final, out);
        case TextEncoding::Utf16LE:
            return Utf16Step(p, bytes.size(), final, false, out);
        case TextEncoding::Utf16BE:
            return Utf16Step(p, bytes.size(), final, true, out);
        case TextEncoding::Cp932:
            break;
    }
    return Cp932Step(p, bytes.size(), final, out);
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    std::size_t o = 0;
    while (!bytes.empty()) {
        const LineStep s = Utf8Step(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    bytes.size(), true, out.data() + o);
        o += s.units;
        if (s.end) out[o++] = s.end;  // line ends are ordinary characters here
        bytes.remove_prefix(s.bytes);
    }
    out.resize(o);
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    return DecodeUtf8(text);
}

namespace {

// The length of the valid UTF-8 sequence at the start of p (n bytes), its code point in cp; 0 when
// the bytes there are no valid sequence (a stray or missing continuation, an overlong form, a
// surrogate, beyond U+10FFFF).
std::size_t ValidUtf8(const unsigned char* p, std::size_t n, std::uint32_t& cp) {
    const unsigned c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t extra;
    std::uint32_t min;
    if (!Utf8Lead(c, extra, cp, min)) return 0;
    const std::size_t len = extra + 1;
    if (n < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::u16string DecodeSystemName(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = ValidUtf8(p + i, bytes.size() - i, cp);
        if (len == 0) {
            out.push_back(static_cast<char16_t>(0xDC00 + p[i]));  // a byte >= 0x80 kept as such
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string EncodeSystemName(std::u16string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t from = 0;  // start of the run of ordinary units not yet converted
    auto flush = [&](std::size_t to) {
        if (to > from) out += ToUtf8(name.substr(from, to - from));
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t u = name[i];
        const bool paired = u >= 0xD800 && u <= 0xDBFF && i + 1 < name.size() &&
                            name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF;
        if (paired) {
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            flush(i);
            out.push_back(static_cast<char>(u - 0xDC00));
            from = i + 1;
        }
    }
    flush(name.size());
    return out;
}

std::filesystem::path ToFsPath(std::u16string_view path) {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(path.begin(), path.end()));
#else
    return std::filesystem::path(EncodeSystemName(path));
#endif
}

std::u16string FromFsPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& w = path.native();
    return std::u16string(w.begin(), w.end());
#else
    return DecodeSystemName(path.native());
#endif
}

}  // namespace kevra::platform
