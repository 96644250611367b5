// Fuzz target of the wildcard patterns: the first byte splits the rest into a pattern and a text
// (UTF-16, little-endian units). Compiling and matching must not fail whatever the pattern, and
// the results must hold together: a whole match is a match somewhere, matching somewhere is a
// whole match of the pattern between two stars, and the key does not depend on how it was made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/myfunc.h"
#include "util/wildcard.h"

namespace {

std::u16string Units(const uint8_t* data, size_t size) {
    std::u16string s;
    for (size_t i = 0; i + 1 < size; i += 2) s += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = 1 + std::min<size_t>(data[0] * 2u, size - 1);
    const std::u16string pattern = Units(data + 1, split - 1);
    const std::u16string text = kevra::NormalizeSearchText(Units(data + split, size - split));

    const kevra::TWildcard w(pattern);
    const bool whole = w.Matches(text, true);
    const bool anywhere = w.Matches(text, false);
    if (w.Empty()) {
        if (anywhere || whole != text.empty()) std::abort();
        return 0;
    }
    if (whole && !anywhere) std::abort();
    // An odd run of backquotes at the end leaves a lone one, a literal that a star put after it
    // would escape: escape it first.
    const size_t quotes = pattern.size() - 1 - pattern.find_last_not_of(u'`');
    const kevra::TWildcard between(u"*" + pattern + (quotes % 2 ? u"`*" : u"*"));
    if (between.Matches(text, true) != anywhere) std::abort();
    if (kevra::TWildcard(pattern).Key() != w.Key()) std::abort();
    return 0;
}
