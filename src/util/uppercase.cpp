// Length-keeping upper-casing of UTF-16 text from a generated table of the BMP (same result on
// every platform, independent of the C library's locale).
#include <cstdint>

#include "util/myfunc.h"

namespace kevra {

namespace {
#include "util/uppercase_table.inc"
}  // namespace

char16_t UpperChar(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    return static_cast<char16_t>(c + kUpperDelta[kUpperBlock[c >> 8]][c & 0xFF]);
}

// Surrogate units are identities in the table, so a pair passes through unchanged and the length
// is always kept.
std::u16string UpperText(std::u16string_view text) {
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = UpperChar(text[i]);
    return out;
}

}  // namespace kevra
