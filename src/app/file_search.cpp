// Reading one drawing file and searching it without drawing.
#include "app/file_search.h"

#include "model/drawing_file.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

bool LoadInto(const std::u16string& path, TJGdata& d, std::string* why, std::string* warning) {
    // Read as the program reads it: an exchange file block by block, never the whole file at once.
    const TDrawingFileResult read = OpenDrawingFile(path, d);
    if (!read) {
        // Exchange files keep the one-line message; drawing files say what and where.
        if (why && read.format != TJwwFormat::None) *why = read.error;
        return false;
    }
    if (warning) *warning = JwwLeftOutWarning(read.jww);
    d.TextVars = TextVarsOf(d);  // as the window sets it up after reading
    return true;
}

}  // namespace

std::unique_ptr<TJGdata> LoadDrawing(const std::u16string& path, std::string* why,
                                     std::string* warning) {
    auto d = std::make_unique<TJGdata>();
    if (!LoadInto(path, *d, why, warning)) return nullptr;
    return d;
}

void TListStorage::Lend(TJGdata& d) {
    std::unique_ptr<TJGdata> kept;
    {
        std::lock_guard lock(m_);
        if (kept_.empty()) return;
        kept = std::move(kept_.back());
        kept_.pop_back();
    }
    d.AdoptListStorage(*kept);
}

void TListStorage::Keep(TJGdata& d) {
    if (d.ListStorageBytes() > kKeepAtMost) return;
    auto kept = std::make_unique<TJGdata>();
    kept->AdoptListStorage(d);
    std::lock_guard lock(m_);
    kept_.push_back(std::move(kept));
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

TFileSearchResult SearchDrawingFile(const std::u16string& path, const TFileSearchRequest& request,
                                    TListStorage* storage) {
    TFileSearchResult r;
    // Everything below is local to this call: the drawing, its search forms, the hit list; only
    // the lists' storage, emptied, comes from and goes back to the storage.
    const auto d = std::make_unique<TJGdata>();
    if (storage) storage->Lend(*d);
    r.read = LoadInto(path, *d, &r.why, &r.warning);
    if (r.read) {
        SetSearch(*d, request.keyword, request.exact, false, request.wildcard);
        CountHits(*d);
        r.texts = d->b_out1;
        r.dims = d->b_out2;
        if (request.hits && (r.texts > 0 || r.dims > 0)) r.hits = CollectHits(*d, r.texts, r.dims);
    }
    if (storage) storage->Keep(*d);
    return r;
}

}  // namespace kevra
