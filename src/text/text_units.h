// Width counts of text runs in half-width units, and the character walk the text engine shares.
#pragma once

#include <cstddef>
#include <string_view>

#include "util/textunits.h"

namespace kevra {

// Code units of the character starting at index i: 2 for a lead surrogate followed by a trail
// surrogate, otherwise 1. Walking a text from its start with this finds the same pairs as
// SurrogateRoleAt, but in constant time per step.
inline std::size_t CharUnitsAt(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && IsLeadSurrogate(text[i]) && IsTrailSurrogate(text[i + 1]) ? 2 : 1;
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
