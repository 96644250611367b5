// The names of replacement runs' temporary files and backup folders.
#include "model/replace_names.h"

#include <filesystem>

#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {

namespace {

constexpr std::u16string_view kTempMark = u".kevra-";
constexpr std::u16string_view kTempEnd = u".tmp";

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The decimal number at the start of s, at most 18 digits, no sign; s then starts after it.
std::optional<std::int64_t> TakeNumber(std::u16string_view& s) {
    // The cap of 18 digits keeps value below 10^18, so the multiplication cannot overflow 64 bits.
    std::size_t i = 0;
    std::int64_t value = 0;
    while (i < s.size() && IsDigit(s[i]) && i < 18) value = value * 10 + (s[i++] - u'0');
    // A nineteenth digit fails the whole number instead of being left for the caller, and s is
    // unchanged on failure.
    if (i == 0 || (i < s.size() && IsDigit(s[i]))) return std::nullopt;
    s.remove_prefix(i);
    return value;
}

std::u16string Decimal(std::int64_t value) {
    std::u16string s;
    for (const char c : std::to_string(value)) s += static_cast<char16_t>(c);
    return s;
}

}  // namespace

std::u16string MakeReplaceTempName(const TReplaceTempName& parts) {
    return parts.original + std::u16string(kTempMark) + Decimal(parts.pid) + u'-' +
           Decimal(parts.seconds) + u'-' + Decimal(parts.n) + std::u16string(kTempEnd);
}

std::optional<TReplaceTempName> ParseReplaceTempName(std::u16string_view name) {
    if (!name.ends_with(kTempEnd)) return std::nullopt;
    // The last mark counts, so a drawing whose own name holds the mark keeps it:
    // "a.kevra-b.kevra-7-50-1.tmp" gives the original "a.kevra-b". A mark at 0 would leave no
    // original name.
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::u16string_view::npos || mark == 0) return std::nullopt;
    std::u16string_view rest = name.substr(mark + kTempMark.size());
    // The mark ends in a hyphen, which the ending lacks, so the two cannot overlap and rest is
    // long enough to cut.
    rest.remove_suffix(kTempEnd.size());
    TReplaceTempName parts;
    parts.original = name.substr(0, mark);
    const auto pid = TakeNumber(rest);
    // The range is checked on the 64-bit value, before the cast to 32 bits below could wrap it.
    if (!pid || *pid > 0xFFFFFFFF || !rest.starts_with(u'-')) return std::nullopt;
    rest.remove_prefix(1);
    const auto seconds = TakeNumber(rest);
    if (!seconds || !rest.starts_with(u'-')) return std::nullopt;
    rest.remove_prefix(1);
    const auto n = TakeNumber(rest);
    if (!n || *n < 1 || *n > 1000000 || !rest.empty()) return std::nullopt;
    parts.pid = static_cast<std::uint32_t>(*pid);
    parts.seconds = *seconds;
    parts.n = static_cast<int>(*n);
    return parts;
}

bool IsReplaceRunFolderName(std::u16string_view name) {
    // Eight digits, a hyphen and six digits make 15 characters. Only the shape is tested, not the
    // calendar: 99999999-999999 passes.
    if (name.size() < 15 || name[8] != u'-') return false;
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 8 && !IsDigit(name[i])) return false;
    if (name.size() == 15) return true;
    // "-N", N from 2 with no leading zero.
    if (name.size() < 17 || name[15] != u'-' || name[16] < u'1' || name[16] > u'9') return false;
    // The suffix number starts at index 16 and may reach index 24, so it has at most nine digits.
    for (std::size_t i = 17; i < name.size(); ++i)
        if (!IsDigit(name[i]) || i > 24) return false;
    return true;
}

bool IsReplaceBackupFolder(std::u16string_view path) {
    std::filesystem::path p = platform::ToFsPath(path);
    if (!p.has_filename()) p = p.parent_path();  // given with a separator at the end
    if (!IsReplaceRunFolderName(platform::FromFsPath(p.filename()))) return false;
    return platform::FileExists(platform::FromFsPath(p / platform::ToFsPath(kReplaceJournalName)));
}

}  // namespace kevra
