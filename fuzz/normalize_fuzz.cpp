// Fuzz target of the search normalisation: any UTF-16 text (the bytes read as little-endian units)
// through NormalizeSearchText, which must keep its invariants: the result has no blank or control
// unit and no ASCII character left, is never longer than the text, normalises to itself, keeps
// the characters outside the Basic Multilingual Plane, and equals the buffer-reusing variant; and
// the linear substring search of the normalised forms finds what trying every position finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/myfunc.h"
#include "util/substring.h"

namespace {

bool IsLead(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsTrail(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Well-formed surrogate pairs, in order.
std::u16string Pairs(const std::u16string& s) {
    std::u16string out;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (IsLead(s[i]) && IsTrail(s[i + 1])) {
            out += s[i];
            out += s[i + 1];
            ++i;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);

    const std::u16string n = kevra::NormalizeSearchText(text);
    if (n.size() > text.size()) std::abort();
    for (char16_t u : n) {
        if (u <= 0x20 || u == 0x3000 || u < 0x7F) std::abort();  // blanks, controls, ASCII
    }
    if (kevra::NormalizeSearchText(n) != n) std::abort();
    // The later steps copy pairs unchanged (taking out blanks may join a lone lead and trail).
    if (Pairs(n) != Pairs(kevra::RemoveBlanks(text))) std::abort();

    std::u16string reused = u"left over from before";
    kevra::NormalizeSearchTextInto(text, reused);
    if (reused != n) std::abort();

    // The search on normalised forms: a text always contains itself, and FindText agrees with
    // the standard search.
    if (!n.empty() && kevra::FindText(n, n) != 0) std::abort();
    const std::u16string half = n.substr(n.size() / 2);
    const std::size_t at = n.find(half);
    const int found = kevra::FindText(half, n);
    if (half.empty() ? found != -1 : found != static_cast<int>(at)) std::abort();

    // The linear search against trying every position, on texts short enough for that: keywords
    // cut from the text (its second half, its middle third), and a repetition of one, which is
    // periodic and often longer than the text.
    if (n.size() <= 512) {
        const std::u16string third = n.substr(n.size() / 3, n.size() / 3);
        for (const std::u16string& sub : {half, third, third + third + third.substr(0, 1)}) {
            std::size_t naive = std::u16string_view::npos;
            for (std::size_t i = 0; i + sub.size() <= n.size(); ++i) {
                if (n.compare(i, sub.size(), sub) == 0) {
                    naive = i;
                    break;
                }
            }
            if (kevra::FindUnitsTwoWay(n, sub) != naive || kevra::FindUnits(n, sub) != naive)
                std::abort();
        }
    }
    return 0;
}
