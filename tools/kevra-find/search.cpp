// kevra-find FILE KEYWORD: the counts of the search command, and with --hits the matching
// entities one per line.
#include <string>

#include "app/hits.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "platform/platform.h"

namespace kevra::tools {

void AppendHitLine(std::string& out, const THit& hit) {
    out += hit.kind == THitKind::Text ? "text" : "dimension";
    out += '\t';
    out += std::to_string(hit.index);
    out += '\t';
    out += FormatReal(hit.x);
    out += '\t';
    out += FormatReal(hit.y);
    out += '\t';
    out += platform::ToUtf8(hit.st);
    out += '\n';
}

int RunSearch(const std::u16string& path, const std::u16string& keyword, bool exact, bool hits,
              bool wildcard, std::string& out, std::string& err) {
    std::string why, warning;
    const std::unique_ptr<TJGdata> d = LoadDrawing(path, &why, &warning);
    if (!d) {
        err += CannotRead(path, why);
        return 1;
    }
    if (!warning.empty()) err += "warning: " + platform::ToUtf8(path) + ": " + warning + "\n";
    SetSearch(*d, keyword, exact, false, wildcard);
    CountHits(*d);
    out += ReportText(*d);
    if (hits) {
        // The hits window's list: the same entities the counts count, in the same order.
        for (const THit& hit : CollectHits(*d, d->b_out1, d->b_out2)) AppendHitLine(out, hit);
    }
    return 0;
}

}  // namespace kevra::tools
