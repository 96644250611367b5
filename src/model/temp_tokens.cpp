// Splitting one line of the exchange file into tokens.
#include "model/temp_tokens.h"

#include <cstdint>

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
