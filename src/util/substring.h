// Substring search over UTF-16 code units that takes time linear in the text and the keyword,
// whatever their contents (the search of the normalised forms, where both may be very long).
#pragma once

#include <cstddef>
#include <string_view>

namespace kevra {

// Keywords up to this many code units are left to the library's scan (find the first unit, then
// compare), which is fastest for the short keywords people type; its worst case is this many
// compares per position of the text, still linear. Longer ones go to FindUnitsTwoWay.
inline constexpr std::size_t kShortKeywordUnits = 8;

// Position of the first occurrence of sub in text, code unit for code unit, or npos; an empty sub
// is found at 0. The two-way string matching of Crochemore and Perrin: at most about
// 2 × text.size() + sub.size() comparisons and no memory beyond a few indices. For any length of
// sub; FindUnits calls it for the long ones.
std::size_t FindUnitsTwoWay(std::u16string_view text, std::u16string_view sub);

// The same as text.find(sub), in linear time.
inline std::size_t FindUnits(std::u16string_view text, std::u16string_view sub) {
    if (sub.size() <= kShortKeywordUnits) return text.find(sub);
    return FindUnitsTwoWay(text, sub);
}

}  // namespace kevra
