// Reading one drawing file and searching it without drawing.
#include "app/file_search.h"

#include "model/drawing_file.h"
#include "util/myfunc.h"

namespace kevra {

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

TFileSearchResult SearchDrawingFile(const std::u16string& path, const TFileSearchRequest& request) {
    TFileSearchResult r;
    // Everything below is local to this call: the drawing, its search forms, the hit list.
    const std::unique_ptr<TJGdata> d = LoadDrawing(path, &r.why);
    if (!d) return r;
    r.read = true;
    SetSearch(*d, request.keyword, request.exact, false, request.wildcard);
    CountHits(*d);
    r.texts = d->b_out1;
    r.dims = d->b_out2;
    if (request.hits && (r.texts > 0 || r.dims > 0)) r.hits = CollectHits(*d, r.texts, r.dims);
    return r;
}

}  // namespace kevra
