// Splitting one line of the exchange file into tokens.
#include "model/temp_tokens.h"

namespace kevra {

void TTempTokens::Split(std::u16string_view line) {
    const std::size_t len = line.size();
    int k = 0;
    std::size_t start = 0;  // first code unit of token k in `line`
    std::size_t size = 0;   // code units of token k so far (contiguous in plain mode)
    for (std::size_t i = 0; i < len; ++i) {
        const char16_t c = line[i];
        if (c == u' ' || c == u'\t') {
            if (size == 0) continue;
            tok_[static_cast<std::size_t>(k)] = line.substr(start, size);
            size = 0;
            if (k + 1 == kMaxTokens) {
                // The 400th token is complete; whatever follows is dropped.
                n_ = kMaxTokens;
                return;
            }
            ++k;
            continue;
        }
        if (c == u'"') {
            // The quote is dropped; the rest of the line joins token k.
            const std::u16string_view rest = line.substr(i + 1);
            if (size == 0) {
                tok_[static_cast<std::size_t>(k)] = rest;
            } else {
                joined_.assign(line.substr(start, size));
                joined_.append(rest);
                tok_[static_cast<std::size_t>(k)] = joined_;
            }
            n_ = k + 1;
            return;
        }
        if (c == u'=') {
            // Kept; the token then runs to the end of the line.
            if (size == 0) start = i;
            tok_[static_cast<std::size_t>(k)] = line.substr(start);
            n_ = k + 1;
            return;
        }
        if (size == 0) start = i;
        ++size;
    }
    tok_[static_cast<std::size_t>(k)] = line.substr(start, size);
    n_ = k + 1;
}

}  // namespace kevra
