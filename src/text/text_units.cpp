// Width counts of text runs in half-width units.
#include "text/text_units.h"

namespace kevra {

namespace {

// Sums the width units of the characters that start before `end`.
int CountUnits(std::u16string_view text, std::size_t end, bool controlsCountZero) {
    int units = 0;
    for (std::size_t i = 0; i < text.size() && i < end;) {
        const std::size_t n = CharUnitsAt(text, i);
        if (n == 1 && IsHalfWidthUnit(text[i]))
            units += 1;
        else if (!(controlsCountZero && n == 1 && text[i] < 0x20))
            units += 2;
        i += n;
    }
    return units;
}

}  // namespace

int TextWidthUnits(std::u16string_view text) {
    return CountUnits(text, text.size(), false);
}

int TextGapUnits(std::u16string_view text) {
    if (text.empty()) return 0;
    return CountUnits(text, text.size() - 1, true);
}

int LeadingWidthUnits(std::u16string_view text) {
    if (text.empty()) return 0;
    return CountUnits(text, text.size() - 1, false);
}

}  // namespace kevra
