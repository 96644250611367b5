// Classification of single UTF-16 code units shared by the string and search routines.
#pragma once

namespace kevra {

// U+0020, U+3000 and every control unit below U+0020: what the search ignores.
constexpr bool IsBlankUnit(char16_t c) {
    return c <= 0x20 || c == 0x3000;
}
// Printable ASCII and the half-width katakana and punctuation U+FF61..U+FF9F.
constexpr bool IsHalfWidthUnit(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}
constexpr bool IsLeadSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsTrailSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace kevra
