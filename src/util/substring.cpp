// The two-way string matching over UTF-16 code units (linear-time substring search).
#include "util/substring.h"

#include <algorithm>

namespace kevra {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The start of the larger of the two maximal suffixes of sub (under the order of the code units
// and under its reverse), which splits sub at a critical factorisation, and the period of that
// suffix. sub is not empty. Each pass reads sub once: O(sub.size()).
std::size_t CriticalFactorisation(std::u16string_view sub, std::size_t& period) {
    const std::size_t m = sub.size();
    // One maximal-suffix pass; greater(a, b) is the order. The suffix starts after `start`
    // (kNone: before the first unit, so start + k wraps round to k - 1 on purpose).
    auto maximalSuffix = [&](auto greater, std::size_t& p) {
        std::size_t start = kNone, j = 0, k = 1;
        p = 1;
        while (j + k < m) {
            const char16_t a = sub[j + k], b = sub[start + k];
            if (greater(b, a)) {  // the candidate is smaller: the period is all of it so far
                j += k;
                k = 1;
                p = j - start;
            } else if (a == b) {  // one more unit of the current period
                if (k != p) {
                    ++k;
                } else {
                    j += p;
                    k = 1;
                }
            } else {  // the candidate is larger: it starts afresh here
                start = j++;
                k = p = 1;
            }
        }
        return start;
    };
    std::size_t p1, p2;
    const std::size_t s1 = maximalSuffix([](char16_t x, char16_t y) { return x > y; }, p1);
    const std::size_t s2 = maximalSuffix([](char16_t x, char16_t y) { return x < y; }, p2);
    // The later start (kNone + 1 is 0), and the first unit of the right half.
    if (s2 + 1 < s1 + 1) {
        period = p1;
        return s1 + 1;
    }
    period = p2;
    return s2 + 1;
}

}  // namespace

std::size_t FindUnitsTwoWay(std::u16string_view text, std::u16string_view sub) {
    const std::size_t n = text.size(), m = sub.size();
    if (m == 0) return 0;
    if (m > n) return std::u16string_view::npos;
    std::size_t period;
    const std::size_t split = CriticalFactorisation(sub, period);

    if (sub.substr(0, split) == sub.substr(period, split)) {
        // sub is periodic: after a full match of the right half a mismatch on the left moves one
        // period, and the units of sub known to match then (`memory`) are not compared again.
        std::size_t memory = 0;
        for (std::size_t j = 0; j + m <= n;) {
            std::size_t i = std::max(split, memory);
            while (i < m && sub[i] == text[i + j]) ++i;
            if (i < m) {
                j += i - split + 1;
                memory = 0;
                continue;
            }
            i = split;
            while (i > memory && sub[i - 1] == text[i - 1 + j]) --i;
            if (i <= memory) return j;
            j += period;
            memory = m - period;
        }
    } else {
        // The halves differ: any mismatch moves past the longer half.
        const std::size_t shift = std::max(split, m - split) + 1;
        for (std::size_t j = 0; j + m <= n;) {
            std::size_t i = split;
            while (i < m && sub[i] == text[i + j]) ++i;
            if (i < m) {
                j += i - split + 1;
                continue;
            }
            i = split;
            while (i > 0 && sub[i - 1] == text[i - 1 + j]) --i;
            if (i == 0) return j;
            j += shift;
        }
    }
    return std::u16string_view::npos;
}

}  // namespace kevra
