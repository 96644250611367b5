// The search command's history and report rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// The history after searching `keyword`: the first entry equal to it with letters compared
// without regard to case is removed and the keyword goes to the top, so each keyword is held
// once, the most recent first. An empty keyword leaves the history as it is.
std::vector<std::u16string> PutKeywordFirst(std::vector<std::u16string> history,
                                            std::u16string_view keyword);

// The three lines of the report list for the counts of matching texts and dimensions.
std::vector<std::u16string> SearchReportLines(int textHits, int dimensionHits);

}  // namespace kevra
