// Reading and writing the main window's own settings file.
#include "app/windowdat.h"

#include <optional>

#include "app/hitsdat.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

// Loads and saves two window flags as text lines, maximized first and wildcard second, and both
// functions must keep that order. Each line is read only when the file has it, so a flag without a
// line stays false.
TWindowSettings LoadWindowSettings(std::u16string_view path) {
    TWindowSettings s;
    const std::optional<platform::TextLines> file = ReadSettingsLines(path);
    if (!file) return s;
    if (file->size() > 0) s.maximized = TextToBool(file->line(0));
    if (file->size() > 1) s.wildcard = TextToBool(file->line(1));
    return s;
}

bool SaveWindowSettings(std::u16string_view path, const TWindowSettings& settings) {
    return platform::WriteTextFileAtomic(
        path, {BoolToText(settings.maximized), BoolToText(settings.wildcard)});
}

}  // namespace kevra
