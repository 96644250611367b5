// The modes of kevra-find, each writing its report the way RunKevraFind describes.
#pragma once

#include <cstdint>
#include <string>

namespace kevra::tools {

// --info FILE: encoding, entity counts, indicated points, paper units, scales and extent.
int RunInfo(const std::u16string& path, std::string& out, std::string& err);

// FILE KEYWORD: the three report lines of the search command; with hits, one line per matching
// text, then per matching dimension: kind, index, base point x and y (view units), string. With
// wildcard the keyword is a wildcard pattern.
int RunSearch(const std::u16string& path, const std::u16string& keyword, bool exact, bool hits,
              bool wildcard, std::string& out, std::string& err);

// --render PNG --size WxH FILE [KEYWORD]: the fitted view as a PNG, then the report lines.
struct RenderRequest {
    std::u16string png;
    int32_t width = 0, height = 0;
    bool exact = false;
    bool mark = false;
    bool wildcard = false;
    std::u16string file;
    std::u16string keyword;
};
int RunRender(const RenderRequest& request, std::string& out, std::string& err);

}  // namespace kevra::tools
