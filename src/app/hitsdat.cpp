// Reading and writing the hits window's settings file.
#include "app/hitsdat.h"

#include <algorithm>

#include "util/myfunc.h"

namespace kevra {

std::optional<THostRect> ParseHitsDatLines(const platform::TextLines& file) {
    if (file.size() < 4) return std::nullopt;
    THostRect r;
    r.Left = TextToInt(file.line(0));
    r.Top = TextToInt(file.line(1));
    r.Width = std::max(TextToInt(file.line(2)), kHitsMinWidth);
    r.Height = std::max(TextToInt(file.line(3)), kHitsMinHeight);
    return r;
}

std::vector<std::u16string> HitsDatFileLines(const THostRect& b) {
    return {IntToText(b.Left), IntToText(b.Top), IntToText(b.Width), IntToText(b.Height)};
}

std::optional<THostRect> LoadHitsPlacement(std::u16string_view path) {
    if (!FileExistsAt(path)) return std::nullopt;
    const platform::ReadResult r = platform::ReadTextFile(path);
    if (r.status != platform::ReadStatus::Ok) return std::nullopt;
    return ParseHitsDatLines(r.file);
}

bool SaveHitsPlacement(std::u16string_view path, const THostRect& bounds) {
    return platform::WriteTextFileAtomic(path, HitsDatFileLines(bounds));
}

std::u16string HitsDatFilePath(std::u16string_view programFolder) {
    return std::u16string(programFolder) + std::u16string(kHitsDatName);
}

}  // namespace kevra
