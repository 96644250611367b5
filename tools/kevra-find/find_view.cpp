// Loading a drawing, the search pass and the fitted view for kevra-find.
#include "kevra-find/find_view.h"

#include "app/search.h"
#include "app/viewbackground.h"
#include "model/drawing_file.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra::tools {

std::unique_ptr<TJGdata> LoadDrawing(const std::u16string& path, std::string* why) {
    // Read as the program reads it: an exchange file block by block, never the whole file at once.
    auto d = std::make_unique<TJGdata>();
    const TDrawingFileResult read = OpenDrawingFile(path, *d);
    if (!read) {
        // Exchange files keep the one-line message; drawing files say what and where.
        if (why && read.format != TJwwFormat::None) *why = read.error;
        return nullptr;
    }
    d->TextVars = TextVarsOf(*d);  // as the window sets it up after reading
    return d;
}

std::string CannotRead(const std::u16string& path, const std::string& why) {
    std::string line = "error: cannot read " + platform::ToUtf8(path);
    if (!why.empty()) line += ": " + why;
    return line + "\n";
}

void SetSearch(TJGdata& d, std::u16string_view keyword, bool exact, bool draw, bool wildcard) {
    d.b_chA = draw;
    d.b_chC = exact;
    if (wildcard) {
        d.b_wild.emplace(keyword);
        d.b_keyw = d.b_wild->Key();
    } else {
        d.b_wild.reset();
        d.b_keyw = NormalizeSearchText(keyword);
    }
}

void CountHits(TJGdata& d) {
    const TSearchHits hits = d.FindHits(d.b_keyw, d.b_chC, false, d.b_wild ? &*d.b_wild : nullptr);
    d.b_out1 = hits.texts;
    d.b_out2 = hits.dims;
}

TView DrawFittedView(TJGdata& d, Canvas& c, int width, int height, bool mark) {
    TView view;
    view.FitViewToExtent(d.GetMinMaxZahyo(), width, height);
    DrawViewBackground(c, view, width, height, TViewGrid{});
    d.GLDrawALL_Kevra(c, view);
    if (mark) d.GLDrawMarking2(c, view, 10 / view.ViewScale);
    return view;
}

std::string ReportText(const TJGdata& d) {
    std::string text;
    for (const std::u16string& line : SearchReportLines(d.b_out1, d.b_out2)) {
        text += platform::ToUtf8(line);
        text += '\n';
    }
    return text;
}

}  // namespace kevra::tools
