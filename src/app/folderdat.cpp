// Reading and writing the folder search window's settings file.
#include "app/folderdat.h"

#include "app/hitsdat.h"
#include "platform/platform.h"

namespace kevra {

// Converts between the settings file's lines and TFolderSettings; the bounds decide whether
// loading succeeds, so without them a stored folder is dropped too.
std::optional<TFolderSettings> LoadFolderSettings(std::u16string_view path) {
    const std::optional<platform::TextLines> file = ReadSettingsLines(path);
    if (!file) return std::nullopt;
    const std::optional<THostRect> bounds =
        ParsePlacementLines(*file, kFolderMinWidth, kFolderMinHeight);
    if (!bounds) return std::nullopt;
    TFolderSettings s;
    s.bounds = *bounds;
    // A file of just four lines still loads, with folder left empty.
    if (file->size() > 4) s.folder = file->line(4);
    return s;
}

bool SaveFolderSettings(std::u16string_view path, const TFolderSettings& settings) {
    std::vector<std::u16string> lines = PlacementLines(settings.bounds);
    // Has to come right after the placement lines, because loading takes the folder from index 4.
    lines.push_back(settings.folder);
    return platform::WriteTextFileAtomic(path, lines);
}

}  // namespace kevra
