// The search command's history and report rules.
#include "app/search.h"

#include "util/myfunc.h"

namespace kevra {

std::vector<std::u16string> PutKeywordFirst(std::vector<std::u16string> history,
                                            std::u16string_view keyword) {
    if (keyword.empty()) return history;
    const std::u16string upper = UpperText(keyword);
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (it->size() == upper.size() && UpperText(*it) == upper) {
            history.erase(it);
            break;
        }
    }
    history.insert(history.begin(), std::u16string(keyword));
    return history;
}

std::vector<std::u16string> SearchReportLines(int textHits, int dimensionHits) {
    return {
        u"Report:",
        u"該当文字要素数　　：" + IntToText(textHits),
        u"該当寸法図形要素数：" + IntToText(dimensionHits),
    };
}

}  // namespace kevra
