// The tool windows' own settings files beside the program, and the hits window's, "kevra-hits.dat":
// where a window was and how large, as its first four lines (left, top, outer width, outer height
// in screen pixels), written as the main settings file is (UTF-8 with a byte-order mark, CR LF,
// replaced in one step).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/host.h"
#include "platform/platform.h"

namespace kevra {

inline constexpr std::u16string_view kHitsDatName = u"kevra-hits.dat";
// Smallest outer size taken from the file, pixels: the title line and a few rows stay visible.
inline constexpr int32_t kHitsMinWidth = 160;
inline constexpr int32_t kHitsMinHeight = 120;
// Size of the window when no file places it yet: beside the main window, as high as it.
inline constexpr int32_t kHitsDefaultWidth = 380;

// --- Shared by the tool windows' files ----------------------------------------------------------
// The bounds held by the first four lines of a file: nothing unless they are all there (numbers
// that do not parse read as 0); width and height raised to the minimum given.
std::optional<THostRect> ParsePlacementLines(const platform::TextLines& file, int32_t minWidth,
                                             int32_t minHeight);
// The four lines of the bounds.
std::vector<std::u16string> PlacementLines(const THostRect& bounds);
// The lines of the file at path: nothing when it is missing or cannot be read.
std::optional<platform::TextLines> ReadSettingsLines(std::u16string_view path);
// A file's path in the program's folder (with its trailing delimiter, as ExeDir holds it).
std::u16string SettingsFilePath(std::u16string_view programFolder, std::u16string_view name);

// --- The hits window's file ---------------------------------------------------------------------
// The bounds held by the lines of a file: nothing unless the first four lines are there (numbers
// that do not parse read as 0); width and height raised to the minimum.
std::optional<THostRect> ParseHitsDatLines(const platform::TextLines& file);
std::vector<std::u16string> HitsDatFileLines(const THostRect& bounds);

// Reads the file at path: nothing when it is missing, unreadable or short.
std::optional<THostRect> LoadHitsPlacement(std::u16string_view path);
// Replaces the file; false when writing failed (the previous file then stays as it was).
bool SaveHitsPlacement(std::u16string_view path, const THostRect& bounds);

// The file's path in the program's folder (with its trailing delimiter, as ExeDir holds it).
std::u16string HitsDatFilePath(std::u16string_view programFolder);

}  // namespace kevra
