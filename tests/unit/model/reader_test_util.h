// Helpers for reader tests: feed lines to a fresh drawing object.
#pragma once

#include <memory>
#include <string_view>

#include "model/jgdata.h"

namespace kevra::testing {

// A fresh drawing object that has read the given text line by line ("\n" separates lines).
inline std::unique_ptr<TJGdata> ReadLines(std::u16string_view text) {
    auto d = std::make_unique<TJGdata>();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        d->ReadTempLine(text.substr(start, end - start));
        start = end + 1;
    }
    return d;
}

}  // namespace kevra::testing
