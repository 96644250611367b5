// Splitting one line of the exchange file into tokens.
#include "model/temp_tokens.h"

#include <cstdint>
#include <cstring>

namespace kevra {

namespace {

// Code units below 64 that end a run of ordinary characters: tab, space, double quote, equals.
constexpr std::uint64_t kSpecialMask = (std::uint64_t{1} << u'\t') | (std::uint64_t{1} << u' ') |
                                       (std::uint64_t{1} << u'"') | (std::uint64_t{1} << u'=');

inline bool IsSpecial(char16_t c) {
    return c < 64 && ((kSpecialMask >> c) & 1);
}
inline bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// True when none of the four units at p is special: none is below '#' (which covers tab, space and
// the quote, and lets the rare control character take the unit-by-unit path) and none is '='.
// The tests for a unit below n and for a zero unit are exact for the word as a whole.
inline bool FourOrdinary(const char16_t* p) {
    constexpr std::uint64_t kOnes = 0x0001000100010001ull;
    constexpr std::uint64_t kHigh = 0x8000800080008000ull;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t below = (w - kOnes * u'#') & ~w;
    const std::uint64_t eq = w ^ (kOnes * u'=');
    const std::uint64_t equals = (eq - kOnes) & ~eq;
    return ((below | equals) & kHigh) == 0;
}

}  // namespace

void TTempTokens::Split(std::u16string_view line) {
    const std::size_t len = line.size();
    std::size_t i = 0;
    int k = 0;
    for (;;) {
        while (i < len && IsBlank(line[i])) ++i;
        auto& tok = tok_[static_cast<std::size_t>(k)];
        if (i == len) {
            // Nothing after the blanks: token k stays empty but counts (an empty line has n = 1).
            tok = std::u16string_view();
            break;
        }
        const std::size_t start = i;
        while (i + 4 <= len && FourOrdinary(line.data() + i)) i += 4;
        while (i < len && !IsSpecial(line[i])) ++i;
        if (i < len && line[i] == u'"') {
            // The quote is dropped and the rest of the line joins token k.
            const std::u16string_view rest = line.substr(i + 1);
            if (i == start) {
                tok = rest;
            } else {
                joined_.assign(line.substr(start, i - start));
                joined_.append(rest);
                tok = joined_;
            }
            break;
        }
        if (i < len && line[i] == u'=') {
            tok = line.substr(start);  // kept; the token runs to the end of the line
            break;
        }
        tok = line.substr(start, i - start);
        if (i == len) break;
        if (k + 1 == kMaxTokens) break;  // the 400th token is complete; the rest is dropped
        ++k;
    }
    n_ = k + 1;
}

}  // namespace kevra
