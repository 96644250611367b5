// The names of what replacement runs leave on disk, which the folder walk never enters nor
// searches: the temporary file written beside a drawing, and a run's backup folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kevra {

// The journal of a run, in its folder: also what marks a folder as a run's.
inline constexpr std::u16string_view kReplaceJournalName = u"kevra-run.journal";

// A temporary file written beside a drawing is named after it:
//   <name>.kevra-<pid>-<seconds>-<n>.tmp
// pid: the writing process; seconds: when the name was made, since 1970-01-01 UTC; n: from 1, the
// first that was free. Ending in .tmp, it is no drawing to Jw_cad's file dialogs either.
struct TReplaceTempName {
    std::u16string original;  // the drawing's name
    std::uint32_t pid = 0;
    std::int64_t seconds = 0;
    int n = 1;
};
std::u16string MakeReplaceTempName(const TReplaceTempName& parts);
// Nothing when the name is not of that form.
std::optional<TReplaceTempName> ParseReplaceTempName(std::u16string_view name);
inline bool IsReplaceTempName(std::u16string_view name) {
    return ParseReplaceTempName(name).has_value();
}

// A run's folder is named after the local date and time it began, YYYYMMDD-hhmmss, with -2, -3, ...
// when that was taken.
bool IsReplaceRunFolderName(std::u16string_view name);
// True for a run's folder: named as one and holding a journal. Only a folder of such a name is
// looked into, so that the walk asks the system nothing about other folders.
bool IsReplaceBackupFolder(std::u16string_view path);

}  // namespace kevra
