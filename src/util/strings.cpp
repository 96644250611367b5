// Small string routines on UTF-16 code units with 0-based indices, and the drawn length of a run.
#include <climits>

#include "util/myfunc.h"
#include "util/substring.h"
#include "util/textunits.h"

namespace kevra {

int TextLength(std::u16string_view text) {
    return text.size() > INT_MAX ? INT_MAX : static_cast<int>(text.size());
}

// Callers keep the index inside the text; one outside gives the empty text rather than reading
// past the end.
std::u16string CharAt(std::u16string_view text, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return {};
    return std::u16string(1, text[static_cast<std::size_t>(index)]);
}

int FindText(std::u16string_view sub, std::u16string_view text) {
    if (sub.empty() || text.empty()) return -1;
    const std::size_t at = FindUnits(text, sub);
    return at == std::u16string_view::npos || at > INT_MAX ? -1 : static_cast<int>(at);
}

// A negative index counts as 0.
std::u16string TextFrom(std::u16string_view text, int index) {
    const std::size_t from = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (from >= text.size()) return {};
    return std::u16string(text.substr(from));
}

// A negative index counts as 0 (the count is not shortened by it); a count of 0 or less gives
// the empty text.
std::u16string TextPart(std::u16string_view text, int index, int count) {
    const std::size_t from = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (count <= 0 || from >= text.size()) return {};
    return std::u16string(text.substr(from, static_cast<std::size_t>(count)));
}

std::u16string RemoveBlanks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (!IsBlankUnit(c)) out += c;
    return out;
}

bool IsHalfWidthChar(std::u16string_view ch) {
    return !ch.empty() && IsHalfWidthUnit(ch[0]);
}

int SurrogateKind(std::u16string_view ch) {
    if (ch.empty()) return 0;
    return IsLeadSurrogate(ch[0]) ? 1 : IsTrailSurrogate(ch[0]) ? 2 : 0;
}

// A scan from the start pairs each lead unit with a trail unit right behind it. A lead can never
// be the trail of an earlier pair, so looking at the neighbours gives the same answer in O(1).
int SurrogateRoleAt(std::u16string_view text, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= text.size()) return -1;
    const std::size_t i = static_cast<std::size_t>(index);
    if (IsLeadSurrogate(text[i]))
        return i + 1 < text.size() && IsTrailSurrogate(text[i + 1]) ? 1 : 0;
    if (IsTrailSurrogate(text[i])) return i > 0 && IsLeadSurrogate(text[i - 1]) ? 2 : 0;
    return 0;
}

// Width is that of one full-width character, spacing the gap after every character (the last
// one included), both in drawing units. A half-width unit takes half of each; a surrogate pair
// counts as one full-width character.
double TextSpan(std::u16string_view text, double width, double spacing) {
    double span = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHalfWidthUnit(c)) {
            span += width / 2 + spacing / 2;
        } else {
            span += width + spacing;
            if (IsLeadSurrogate(c) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) ++i;
        }
    }
    return span;
}

}  // namespace kevra
