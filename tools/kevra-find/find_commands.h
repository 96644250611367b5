// The modes of kevra-find, each writing its report the way RunKevraFind describes.
#pragma once

#include <string>

namespace kevra::tools {

// --info FILE: encoding, entity counts, indicated points, paper units, scales and extent.
int RunInfo(const std::u16string& path, std::string& out, std::string& err);

}  // namespace kevra::tools
