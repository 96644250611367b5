// Reading and writing the hits window's settings file.
#include "app/hitsdat.h"

#include <algorithm>

#include "util/myfunc.h"

namespace kevra {

std::optional<THostRect> ParsePlacementLines(const platform::TextLines& file, int32_t minWidth,
                                             int32_t minHeight) {
    // Checked before any access, so line(0) to line(3) exist below; lines after the fourth are
    // ignored.
    if (file.size() < 4) return std::nullopt;
    THostRect r;
    r.Left = TextToInt(file.line(0));
    r.Top = TextToInt(file.line(1));
    // Only the size is clamped: with a minimum of 160, a stored 90 or unreadable text (read as 0)
    // gives 160. Left and Top pass through unchanged, negative values included.
    r.Width = std::max(TextToInt(file.line(2)), minWidth);
    r.Height = std::max(TextToInt(file.line(3)), minHeight);
    return r;
}

std::vector<std::u16string> PlacementLines(const THostRect& b) {
    // The order must match the line indices read in ParsePlacementLines.
    return {IntToText(b.Left), IntToText(b.Top), IntToText(b.Width), IntToText(b.Height)};
}

std::optional<platform::TextLines> ReadSettingsLines(std::u16string_view path) {
    if (!FileExistsAt(path)) return std::nullopt;
    platform::ReadResult r = platform::ReadTextFile(path);
    if (r.status != platform::ReadStatus::Ok) return std::nullopt;
    // r.file is a member, so without std::move the lines would be copied.
    return std::move(r.file);
}

std::u16string SettingsFilePath(std::u16string_view programFolder, std::u16string_view name) {
    // Plain concatenation: without its trailing delimiter the folder's last name would run into
    // the file name.
    return std::u16string(programFolder) + std::u16string(name);
}

std::optional<THostRect> ParseHitsDatLines(const platform::TextLines& file) {
    return ParsePlacementLines(file, kHitsMinWidth, kHitsMinHeight);
}

std::vector<std::u16string> HitsDatFileLines(const THostRect& b) {
    return PlacementLines(b);
}

std::optional<THostRect> LoadHitsPlacement(std::u16string_view path) {
    const std::optional<platform::TextLines> file = ReadSettingsLines(path);
    // A missing file and a failed read look the same here.
    if (!file) return std::nullopt;
    return ParseHitsDatLines(*file);
}

bool SaveHitsPlacement(std::u16string_view path, const THostRect& bounds) {
    return platform::WriteTextFileAtomic(path, HitsDatFileLines(bounds));
}

std::u16string HitsDatFilePath(std::u16string_view programFolder) {
    return SettingsFilePath(programFolder, kHitsDatName);
}

}  // namespace kevra
