// The search command's history and report rules, and the report line at start-up.
#include "app/search.h"

#include "util/myfunc.h"

namespace kevra {

// Builds history and report lists purely from the arguments and keeps no state, so a caller must
// store or show what is returned.
std::vector<std::u16string> PutKeywordFirst(std::vector<std::u16string> history,
                                            std::u16string_view keyword) {
    if (keyword.empty()) return history;
    const std::u16string upper = UpperText(keyword);
    for (auto it = history.begin(); it != history.end(); ++it) {
        // The cheap length test comes first, so UpperText runs only on entries as long as the
        // folded keyword.
        if (it->size() == upper.size() && UpperText(*it) == upper) {
            history.erase(it);
            // The erase invalidates the iterator, so the loop must end here; a second equal entry
            // further down would stay.
            break;
        }
    }
    // The new spelling wins: searching "abc" with "ABC" in the history leaves only "abc", at the
    // top.
    history.insert(history.begin(), std::u16string(keyword));
    return history;
}

std::u16string BlocksLeftOutText(std::int64_t insertions) {
    std::u16string n;
    // Decimal digits are ASCII, so widening each char gives the same UTF-16 character.
    for (const char c : std::to_string(insertions)) n += static_cast<char16_t>(c);
    return u"（ブロックの一部を省略：" + n + u" 個の挿入）";
}

std::vector<std::u16string> SearchReportLines(int textHits, int dimensionHits, bool stopped,
                                              std::int64_t leftOut) {
    std::vector<std::u16string> lines = {
        u"Report:",
        u"該当文字要素数　　：" + IntToText(textHits),
        u"該当寸法図形要素数：" + IntToText(dimensionHits),
    };
    if (stopped) lines.emplace_back(kSearchStoppedText);
    // Zero adds no line; after a stopped pass this one comes fifth, otherwise fourth.
    if (leftOut > 0) lines.push_back(BlocksLeftOutText(leftOut));
    return lines;
}

std::vector<std::u16string> TempFileReportLines(TTempFileState state) {
    switch (state) {
        case TTempFileState::Missing:
            return {std::u16string(kTempMissingText)};
        case TTempFileState::Empty:
            return {std::u16string(kTempEmptyText)};
        case TTempFileState::Unreadable:
            return {std::u16string(kTempUnreadableText)};
        case TTempFileState::Drawing:
            break;
    }
    return {};
}

}  // namespace kevra
