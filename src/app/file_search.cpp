// Reading one drawing file and searching it without drawing.
#include "app/file_search.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "model/drawing_file.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

bool LoadInto(const std::u16string& path, TJGdata& d, std::string* why, std::string* warning,
              TDrawingFileFailure* failure = nullptr) {
    // Read as the program reads it: an exchange file block by block, never the whole file at once.
    const TDrawingFileResult read = OpenDrawingFile(path, d);
    if (failure) *failure = read.failure;
    if (!read) {
        // Exchange files keep the one-line message; drawing files say what and where.
        if (why && read.format != TJwwFormat::None) *why = read.error;
        return false;
    }
    if (warning) *warning = JwwLeftOutWarning(read.jww);
    d.TextVars = TextVarsOf(d);  // as the window sets it up after reading
    return true;
}

// The search of one file as it is read: every text and dimension matched as the reader hands it
// over, by the rule and the normalisation of FindHits, and dropped; only the counts and, when
// asked for, the records of the hits are kept. The memory of a search is then that of the
// reader's buffer and the hits, not of the drawing.
class TSearchAsRead final : public TTextTaker {
  public:
    explicit TSearchAsRead(const TFileSearchRequest& request)
        // The pattern is made in place, not emplaced into an empty optional: g++ 12 with the
        // sanitizers takes emplace's reset for a use of the unmade pattern's strings.
        : exact_(request.exact),
          keep_(request.hits),
          keyw_(request.wildcard ? std::u16string() : NormalizeSearchText(request.keyword)),
          wild_(request.wildcard ? std::optional<TWildcard>(std::in_place, request.keyword)
                                 : std::nullopt) {}
    void Text(const TJwwEntText& e) override { Take(e, texts_, textHits_); }
    void Dim(const TJwwEntDim& e) override { Take(e.txt, dims_, dimHits_); }

    int texts() const { return static_cast<int>(std::min<long long>(textHits_.n, INT_MAX)); }
    int dims() const { return static_cast<int>(std::min<long long>(dimHits_.n, INT_MAX)); }
    // The hits in the order of CollectHits, placed by d's scales as read.
    std::vector<THit> Hits(const TJGdata& d) const {
        std::vector<THit> hits;
        hits.reserve(textHits_.kept.size() + dimHits_.kept.size());
        for (const auto& [i, t] : textHits_.kept)
            hits.push_back(HitOfText(d, THitKind::Text, i, t));
        for (const auto& [i, t] : dimHits_.kept)
            hits.push_back(HitOfText(d, THitKind::Dimension, i, t));
        return hits;
    }

  private:
    struct THits {
        long long n = 0;                                // hits counted (at most INT_MAX kept)
        std::vector<std::pair<int, TJwwEntText>> kept;  // with hits asked for: index and record
    };
    void Take(const TJwwEntText& t, long long& index, THits& hits) {
        NormalizeSearchTextInto(t.st, form_);
        const long long i = index++;
        if (!SearchTextMatches(form_, keyw_, exact_, wild_ ? &*wild_ : nullptr)) return;
        ++hits.n;
        if (keep_ && i <= INT_MAX) hits.kept.emplace_back(static_cast<int>(i), t);
    }

    bool exact_, keep_;
    std::u16string keyw_;
    std::optional<TWildcard> wild_;
    std::u16string form_;  // the normalised form of the text at hand
    long long texts_ = 0, dims_ = 0;
    THits textHits_, dimHits_;
};

// Every text and dimension as it is read, with the chain of blocks it lies in.
class TListAsRead final : public TTextTaker {
  public:
    void Text(const TJwwEntText& e) override { Take(THitKind::Text, texts_, e); }
    void Dim(const TJwwEntDim& e) override { Take(THitKind::Dimension, dims_, e.txt); }
    void EnterBlock(std::u16string_view name) override {
        open_.emplace_back(name);
        chain_.reset();
    }
    void LeaveBlock() override {
        if (!open_.empty()) open_.pop_back();
        chain_.reset();
    }
    std::vector<TListedText> listed;

  private:
    void Take(THitKind kind, int& index, const TJwwEntText& t) {
        if (!chain_) chain_ = open_;
        listed.push_back({kind, index++, t, *chain_});
    }
    int texts_ = 0, dims_ = 0;
    std::vector<std::u16string> open_;                  // the blocks being placed, outermost first
    std::optional<std::vector<std::u16string>> chain_;  // open_ as last copied
};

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
    TSearchAsRead search(request);
    d->SetTextTaker(&search);
    r.read = LoadInto(path, *d, &r.why, &r.warning, &r.failure);
    if (r.read) {
        r.texts = search.texts();
        r.dims = search.dims();
        if (request.hits) r.hits = search.Hits(*d);
    }
    d->SetTextTaker(nullptr);
    if (storage) storage->Keep(*d);
    return r;
}

TFileSearchResult ListDrawingFile(
    const std::u16string& path,
    const std::function<void(const TJGdata& d, const TListedText& t)>& each) {
    TFileSearchResult r;
    const auto d = std::make_unique<TJGdata>();
    TListAsRead list;
    d->SetTextTaker(&list);
    r.read = LoadInto(path, *d, &r.why, &r.warning);
    d->SetTextTaker(nullptr);
    if (!r.read) return r;
    for (const TListedText& t : list.listed) {
        (t.kind == THitKind::Text ? r.texts : r.dims)++;
        each(*d, t);
    }
    return r;
}

}  // namespace kevra
