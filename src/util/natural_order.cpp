// The order of names as Explorer shows them: digit runs by value, letters without case.
#include "util/natural_order.h"

#include <cstddef>

#include "util/myfunc.h"

namespace kevra {

namespace {

// The digit's value, or −1 for a character that is no digit (ASCII or full-width).
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'０' && c <= u'９') return c - u'０';
    return -1;
}

// The run of digits at s[i]: where it ends, where its value starts (past the leading zeros).
struct TDigitRun {
    std::size_t end, significant;
};
TDigitRun DigitRunAt(std::u16string_view s, std::size_t i) {
    std::size_t sig = i;
    while (sig < s.size() && DigitValue(s[sig]) == 0) ++sig;
    std::size_t end = sig;
    while (end < s.size() && DigitValue(s[end]) >= 0) ++end;
    // A run of zeros only: its value starts at its last zero.
    if (sig == end && sig > i) --sig;
    return {end, sig};
}

int Sign(long long v) {
    return (v > 0) - (v < 0);
}

}  // namespace

int CompareNatural(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0, j = 0;
    int zeros = 0;  // the first difference in leading zeros, when the values are equal
    while (i < a.size() && j < b.size()) {
        const bool da = DigitValue(a[i]) >= 0, db = DigitValue(b[j]) >= 0;
        if (da && db) {
            const TDigitRun ra = DigitRunAt(a, i), rb = DigitRunAt(b, j);
            // More significant digits is the larger value, whatever the digits are (no overflow
            // however long the run).
            const std::size_t la = ra.end - ra.significant, lb = rb.end - rb.significant;
            if (la != lb) return la < lb ? -1 : 1;
            for (std::size_t k = 0; k < la; ++k) {
                const int d = DigitValue(a[ra.significant + k]) - DigitValue(b[rb.significant + k]);
                if (d != 0) return Sign(d);
            }
            if (zeros == 0)
                zeros = Sign(static_cast<long long>(ra.significant - i) -
                             static_cast<long long>(rb.significant - j));
            i = ra.end;
            j = rb.end;
            continue;
        }
        if (da != db) return da ? -1 : 1;
        const char16_t ca = UpperChar(a[i]), cb = UpperChar(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    if (aLeft != bLeft) return aLeft ? 1 : -1;  // a name before its longer forms
    if (zeros != 0) return zeros;
    return Sign(a.compare(b));
}

}  // namespace kevra
