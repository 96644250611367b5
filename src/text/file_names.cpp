// Path and word routines behind the file-name special texts.
#include "text/file_names.h"

#include "util/myfunc.h"

namespace kevra {

int SplitPath(std::u16string_view path, std::vector<std::u16string>& slots) {
    for (auto& slot : slots) slot.clear();
    if (slots.empty()) return 0;
    const std::size_t m = slots.size() - 1;
    auto isSep = [](char16_t c) { return c == u'\\' || c == u'/'; };
    std::size_t c = 0;
    std::size_t p = 0;
    while (p < path.size()) {
        const bool doubled = p + 1 < path.size() && isSep(path[p]) && path[p + 1] == path[p];
        if (doubled || isSep(path[p])) {
            // A path with more components than slots keeps only the last one in slot m: that
            // bounds the slot index, and the folder codes still find the file name there.
            ++c;
            if (c > m) {
                c = m;
                slots[m].clear();
            }
            p += doubled ? 2 : 1;
        } else {
            slots[c] += path[p];
            ++p;
        }
    }
    return static_cast<int>(c);
}

std::u16string WordAt(std::u16string_view text, int n) {
    std::u16string word;
    int count = 0;
    for (char16_t c : text) {
        if (c == u' ') {
            ++count;
            if (count == n) return word;
            word.clear();
        } else {
            word += c;
        }
    }
    return word;
}

std::u16string FileNameOf(std::u16string_view path) {
    if (RemoveBlanks(path).empty()) return {};
    for (char16_t c : path) {
        if (c < 0x20 || c == u'"' || c == u'<' || c == u'>' || c == u'|') return {};
    }
    const std::size_t last = path.find_last_of(u"\\/:");
    if (last == std::u16string_view::npos) return std::u16string(path);
    return std::u16string(path.substr(last + 1));
}

std::u16string ChangeExtOf(std::u16string_view path, std::u16string_view ext) {
    if (path.empty()) return {};
    const std::size_t last = path.find_last_of(u".\\:");
    std::u16string out;
    if (last != std::u16string_view::npos && path[last] == u'.')
        out = path.substr(0, last);
    else
        out = path;
    out += ext;
    return out;
}

}  // namespace kevra
