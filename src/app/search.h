// The search command's history and report rules, and the report list's line at start-up when the
// exchange file gives nothing to show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/wildcard.h"

namespace kevra {

// The history after searching `keyword`: the first entry equal to it with letters compared
// without regard to case is removed and the keyword goes to the top, so each keyword is held
// once, the most recent first. An empty keyword leaves the history as it is.
std::vector<std::u16string> PutKeywordFirst(std::vector<std::u16string> history,
                                            std::u16string_view keyword);

// Added to the report (a fourth line) and to the hits window's title line when the search's
// drawing pass was stopped with Escape: the counts are those reached before the stop.
inline constexpr std::u16string_view kSearchStoppedText = u"（中断：途中までの件数）";

// The report list's last line while the search command takes the keyword as a wildcard pattern
// (the main window's system-menu item "ワイルドカード"), whatever the list says above it.
inline constexpr std::u16string_view kWildcardOnText = u"（ワイルドカード）";

// Added to the report when block insertions of the drawing's file were left out (a block inside
// itself, nested too deep, or past what blocks may expand into): the drawing and the counts are of
// the rest. "（ブロックの一部を省略：N 個の挿入）".
std::u16string BlocksLeftOutText(std::int64_t insertions);

// Said instead of searching when a wildcard pattern is longer than kMaxWildcardUnits: in the
// folder window's status line, and in the report list of the main window if one reaches it.
inline constexpr std::u16string_view kPatternTooLongText = u"パターンが長すぎます（256 文字まで）";
static_assert(kMaxWildcardUnits == 256, "kPatternTooLongText names the limit");

// The lines of the report list for the counts of matching texts and dimensions: "Report:" and the
// two counts, then kSearchStoppedText when the pass was stopped, then BlocksLeftOutText when the
// drawing lacks leftOut insertions.
std::vector<std::u16string> SearchReportLines(int textHits, int dimensionHits, bool stopped = false,
                                              std::int64_t leftOut = 0);

// What start-up found beside the program as JWC_TEMP.TXT.
enum class TTempFileState {
    Drawing,     // a file with at least one entity
    Missing,     // no such file (the program was started outside Jw_cad)
    Empty,       // a file without any entity
    Unreadable,  // a file that could not be opened or read to its end
};
inline constexpr std::u16string_view kTempMissingText = u"JWC_TEMP.TXT がありません";
inline constexpr std::u16string_view kTempEmptyText = u"JWC_TEMP.TXT に図形がありません";
inline constexpr std::u16string_view kTempUnreadableText = u"JWC_TEMP.TXT を読めません";

// The report list at start-up: one line saying why the view is empty, none for a drawing. No
// message box: the start stays silent, and the first search replaces the line.
std::vector<std::u16string> TempFileReportLines(TTempFileState state);

}  // namespace kevra
