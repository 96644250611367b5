// Conversions between text and numbers or Booleans, rounding to integers, the file-exists test.
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// Blanks that the number parsers skip in front: the space and every control unit below it.
constexpr bool IsLeadingBlank(char16_t c) {
    return c <= 0x20;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// When the four units at p are all decimal digits, their value as a four-digit number.
inline bool FourDigits(const char16_t* p, std::uint32_t& value) {
    constexpr std::uint64_t kOnes = 0x0001000100010001ull;
    constexpr std::uint64_t kNibble = 0xFFF0FFF0FFF0FFF0ull;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    // Every unit in 0x30..0x3F, and still there after adding 6: 0x30..0x39.
    if ((w & kNibble) != kOnes * 0x30 || ((w + kOnes * 6) & kNibble) != kOnes * 0x30) return false;
    const std::uint64_t d = w - kOnes * 0x30;
    if constexpr (std::endian::native == std::endian::little) {
        // Lanes d0..d3 from the lowest, d0 the first digit: pair them, then join the pairs.
        const std::uint64_t pairs = d * 10 + (d >> 16);  // lanes 0 and 2: 10 d0 + d1, 10 d2 + d3
        value = static_cast<std::uint32_t>((pairs & 0xFFFF) * 100 + ((pairs >> 32) & 0xFFFF));
    } else {
        value = static_cast<std::uint32_t>(((d >> 48) & 0xF) * 1000 + ((d >> 32) & 0xF) * 100 +
                                           ((d >> 16) & 0xF) * 10 + (d & 0xF));
    }
    return true;
}

// The general case of TextToReal, for the digits (and what follows them) after the sign. Kept
// apart so that the quick path of plain decimals needs no stack frame.
[[gnu::noinline]] double GeneralReal(std::u16string_view text, bool negative) {
    // from_chars wants narrow characters. Numbers in files are short; a long one (many leading
    // zeros, say) takes the rare heap path rather than being refused.
    char stack[128];
    std::string heap;
    const std::size_t len = text.size();
    char* buf = stack;
    if (len > sizeof stack) {
        heap.resize(len);
        buf = heap.data();
    }
    for (std::size_t k = 0; k < len; ++k) {
        const char16_t c = text[k];
        // Only the characters of a decimal real; this also refuses hex floats ("0x1p3").
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' ||
              c == u'-'))
            return 0.0;
        buf[k] = static_cast<char>(c);
    }
    double value = 0.0;
    const auto r = std::from_chars(buf, buf + len, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf + len) return 0.0;  // syntax error or out of range
    if (!std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

}  // namespace

bool TextToBool(std::u16string_view text) {
    static constexpr std::u16string_view kTrue[] = {u"T",  u"TR",     u"TRU", u"TRUE", u"1",
                                                    u"１", u"\u25CB", u"ON",  u"真",   u"正"};
    if (text.empty() || text.size() > 4) return false;
    char16_t buf[4];
    for (std::size_t i = 0; i < text.size(); ++i) buf[i] = UpperChar(text[i]);
    const std::u16string_view upper(buf, text.size());
    for (std::u16string_view t : kTrue)
        if (upper == t) return true;
    return false;
}

std::u16string BoolToText(bool value) {
    return value ? u"1" : u"0";
}

int TextToInt(std::u16string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsLeadingBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    unsigned base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) return 0;  // no digits
    // The magnitude may reach 2^31 for INT_MIN; anything beyond is out of range.
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int d = base == 16 ? HexDigit(text[i])
                                 : (text[i] >= u'0' && text[i] <= u'9' ? text[i] - u'0' : -1);
        if (d < 0) return 0;
        value = value * base + static_cast<unsigned>(d);
        if (value > kLimit) return 0;
    }
    if (negative) return static_cast<int>(-static_cast<std::int64_t>(value));
    if (value == kLimit) return 0;
    return static_cast<int>(value);
}

std::u16string IntToText(int value) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::u16string(buf, r.ptr);  // ASCII widens unit by unit
}

double TextToReal(std::u16string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsLeadingBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // A digit or the point must come next: this keeps out a second sign, "inf" and "nan", which
    // from_chars would otherwise accept.
    if (i == n || !((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.')) return 0.0;

    // Fast path for the plain decimals that files are made of ("-123.456"): when the digits form
    // an integer m of at most 2^53 and there are k <= 22 of them after the point, m and 10^k are
    // both exact doubles, so the one division m / 10^k is correctly rounded: the very value
    // from_chars gives. Anything else (an exponent, more digits) takes the general path below.
    {
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::uint64_t m = 0;
        std::size_t j = i;
        int digits = 0;
        // Takes the run of digits at j into m, four at a time while they come; their number.
        auto takeDigits = [&] {
            const int before = digits;
            std::uint32_t four;
            while (j + 4 <= n && digits <= 15 && FourDigits(text.data() + j, four)) {
                m = m * 10000 + four;
                j += 4;
                digits += 4;
            }
            while (j < n && text[j] >= u'0' && text[j] <= u'9' && digits < 19) {
                m = m * 10 + (text[j] - u'0');
                ++j;
                ++digits;
            }
            return digits - before;
        };
        takeDigits();
        int fraction = 0;
        if (j < n && text[j] == u'.') {
            ++j;
            fraction = takeDigits();
        }
        if (j == n && digits > 0 && m <= (std::uint64_t{1} << 53) && fraction <= 22) {
            const double value = static_cast<double>(m) / kPow10[fraction];
            return negative ? -value : value;
        }
    }

    return GeneralReal(text.substr(i), negative);
}

std::u16string RealToText(double value) {
    if (std::isnan(value)) return u"NAN";
    if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
    if (value == 0.0) return u"0";  // also for -0
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const char16_t separator = platform::UserLocaleFormat().decimalSeparator;
    std::u16string out;
    out.reserve(static_cast<std::size_t>(r.ptr - buf));
    // "1.5e-05" becomes "1.5E-5", "1e+20" becomes "1E20": no plus sign, no leading zeros.
    for (const char* p = buf; p < r.ptr; ++p) {
        if (*p == 'e') {
            out += u'E';
            ++p;
            if (*p == '-') out += u'-';
            if (*p == '-' || *p == '+') ++p;
            while (p + 1 < r.ptr && *p == '0') ++p;
            for (; p < r.ptr; ++p) out += static_cast<char16_t>(*p);
            break;
        }
        out += *p == '.' ? separator : static_cast<char16_t>(*p);
    }
    return out;
}

int RoundHalfAway(double x) {
    if (std::isnan(x)) return 0;
    const double t = x >= 0 ? x + 0.5 : x - 0.5;
    // Truncation maps (-2^31 - 1, 2^31) into the range; beyond it the conversion would be
    // undefined, so saturate.
    if (t >= 2147483648.0) return INT_MAX;
    if (t <= -2147483649.0) return INT_MIN;
    return static_cast<int>(t);
}

bool FileExistsAt(std::u16string_view path) {
    return !path.empty() && platform::FileExists(path);
}

}  // namespace kevra
