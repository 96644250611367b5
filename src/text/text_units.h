// Width counts of text runs in half-width units, and the character walk the text engine shares.
#pragma once

#include <cstddef>
#include <string_view>

namespace kevra {

// Code units of the character starting at index i: 2 for a lead surrogate followed by a trail
// surrogate, otherwise 1. Walking a text from its start with this finds the same pairs as
// SurrogateRoleAt, but in constant time per step.
inline std::size_t CharUnitsAt(std::u16string_view text, std::size_t i) {
    if (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return 2;
    return 1;
}

// True for the one-unit characters U+0020-U+007E and U+FF61-U+FF9F (IsHalfWidthChar of one unit).
inline bool IsHalfWidthUnit(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
}

// Width in half-width units: a half-width unit counts 1, every other character (a surrogate pair
// once) 2. The empty text gives 0.
int TextWidthUnits(std::u16string_view text);

// The same count over the characters that start before the last code unit, where characters
// below U+0020 count 0: the number of half-width gaps between the characters of a run.
int TextGapUnits(std::u16string_view text);

// As TextGapUnits, but control characters count 2 like any other non-half-width character (the
// count the spacing markers use).
int LeadingWidthUnits(std::u16string_view text);

}  // namespace kevra
