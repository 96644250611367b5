// The folder search window's own settings file beside the program, "kevra-folder.dat": its place
// and size as the hits window's file holds them (four lines), then the last folder searched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/host.h"

namespace kevra {

inline constexpr std::u16string_view kFolderDatName = u"kevra-folder.dat";
// Smallest outer size taken from the file, pixels: the fields, the buttons and a few rows.
inline constexpr int32_t kFolderMinWidth = 360;
inline constexpr int32_t kFolderMinHeight = 240;
// Size of the window when no file places it yet (beside the main window).
inline constexpr int32_t kFolderDefaultWidth = 560;
inline constexpr int32_t kFolderDefaultHeight = 420;

struct TFolderSettings {
    THostRect bounds;
    std::u16string folder;  // the folder box's text when the window last closed (may be empty)
    bool operator==(const TFolderSettings&) const = default;
};

// Reads the file at path: nothing when it is missing, unreadable or holds no bounds.
std::optional<TFolderSettings> LoadFolderSettings(std::u16string_view path);
// Replaces the file; false when writing failed (the previous file then stays as it was).
bool SaveFolderSettings(std::u16string_view path, const TFolderSettings& settings);

}  // namespace kevra
