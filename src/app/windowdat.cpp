// Reading and writing the main window's own settings file.
#include "app/windowdat.h"

#include <optional>

#include "app/hitsdat.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

bool LoadWindowMaximized(std::u16string_view path) {
    const std::optional<platform::TextLines> file = ReadSettingsLines(path);
    return file && file->size() > 0 && TextToBool(file->line(0));
}

bool SaveWindowMaximized(std::u16string_view path, bool maximized) {
    return platform::WriteTextFileAtomic(path, {BoolToText(maximized)});
}

}  // namespace kevra
