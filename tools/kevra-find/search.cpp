// kevra-find FILE KEYWORD: the counts of the search command, and with --hits the matching
// entities one per line.
#include <string>

#include "app/hits.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "kevra-find/folder_search.h"
#include "kevra-find/records.h"
#include "platform/names.h"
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
    out += EscapeForLine(hit.st);  // a text may hold a line break, a tab, a terminal's escape
    out += '\n';
}

void AppendHitJson(std::string& out, const std::filesystem::path* path, const THit& hit) {
    TRecordWriter w(TRecordFormat::Json, {"path", "kind", "index", "x", "y", "text"});
    if (path) {
        w.Path(*path);
    } else {
        w = TRecordWriter(TRecordFormat::Json, {"kind", "index", "x", "y", "text"});
    }
    w.Text(hit.kind == THitKind::Text ? u"text" : u"dimension");
    w.Number(std::to_string(hit.index));
    w.Real(hit.x);
    w.Real(hit.y);
    w.Text(hit.st);
    w.End(out);
}

int RunSearch(const std::u16string& path, const std::u16string& keyword, bool exact, bool hits,
              bool wildcard, std::string& out, std::string& err, bool quiet, bool json) {
    // Searched as it is read: the texts are matched as they come and only the hits are kept.
    const TFileSearchResult found = SearchDrawingFile(path, {keyword, exact, wildcard, hits});
    if (!found.read) {
        if (!quiet) err += CannotRead(path, found.why.empty() ? WhyUnreadable(path) : found.why);
        return 1;
    }
    if (!found.warning.empty() && !quiet)
        err += "warning: " + DisplayPath(platform::ToFsPath(path)) + ": " + found.warning + "\n";
    if (json) {
        out += "{\"texts\":" + std::to_string(found.texts) +
               ",\"dimensions\":" + std::to_string(found.dims) + "}\n";
        for (const THit& hit : found.hits) AppendHitJson(out, nullptr, hit);
        return 0;
    }
    out += ReportText(found.texts, found.dims);
    // The hits window's list: the same entities the counts count, in the same order.
    for (const THit& hit : found.hits) AppendHitLine(out, hit);
    return 0;
}

}  // namespace kevra::tools
