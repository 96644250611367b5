// kevra-find FILE KEYWORD: the counts of the search command, and with --hits the matching
// entities one per line.
#include <string>

#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace {

// kind, index, base point in view units, string as read; tab-separated.
void HitLine(std::string& out, const char* kind, int index, const TJwwEntText& t, double s) {
    out += kind;
    out += '\t';
    out += std::to_string(index);
    out += '\t';
    out += FormatReal(t.x1 / s);
    out += '\t';
    out += FormatReal(t.y1 / s);
    out += '\t';
    out += platform::ToUtf8(t.st);
    out += '\n';
}

}  // namespace

int RunSearch(const std::u16string& path, const std::u16string& keyword, bool exact, bool hits,
              std::string& out, std::string& err) {
    const std::unique_ptr<TJGdata> d = LoadDrawing(path);
    if (!d) {
        err += "error: cannot read " + platform::ToUtf8(path) + "\n";
        return 1;
    }
    SetSearch(*d, keyword, exact, false);
    CountHits(*d);
    out += ReportText(*d);
    if (hits) {
        // The hit marks' own rule picks the same entities the counts count.
        for (int i = 0; i < d->EntTextN; ++i)
            if (d->TextMatches(i))
                HitLine(out, "text", i, d->EntText[i], d->GetLGrpScale(d->EntText[i].att.LGrp));
        for (int i = 0; i < d->EntDimN; ++i) {
            const TJwwEntText& t = d->EntDim[i].txt;
            if (d->DimMatches(i)) HitLine(out, "dimension", i, t, d->GetLGrpScale(t.att.LGrp));
        }
    }
    return 0;
}

}  // namespace kevra::tools
