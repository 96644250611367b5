// Small text files written whole (the settings): through the same new-file-and-swap steps on every
// system as the replacement of drawings.
#include "platform/platform.h"

namespace kevra::platform {

bool WriteTextFileAtomic(std::u16string_view path, const std::vector<std::u16string>& lines) {
    if (path.empty()) return false;
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& line : lines) {
        bytes += ToUtf8(line);
        bytes += "\r\n";
    }
    // A temporary of this process that an earlier save left (killed) is taken over.
    std::u16string temp = std::u16string(path) + u".tmp";
    for (const char c : std::to_string(CurrentProcessId())) temp += static_cast<char16_t>(c);
    DeleteFileAt(temp);
    if (!WriteNewFileFlushed(temp, bytes, FileExists(path) ? path : std::u16string_view{}).ok())
        return false;
    if (SwapFileIn(temp, path).ok()) return true;
    DeleteFileAt(temp);
    return false;
}

}  // namespace kevra::platform
