// kevra-find --list and --tally: every text and dimension text of the files found, one record
// each, or the distinct texts counted over all of them.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/file_search.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "kevra-find/records.h"
#include "model/search_forms.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "text/text_draw.h"
#include "util/myfunc.h"
#include "util/wildcard.h"

namespace kevra::tools {

namespace fs = std::filesystem;

namespace {

TRecordWriter ListWriter(TRecordFormat format) {
    return TRecordWriter(format, {"path", "kind", "where", "group", "layer", "x", "y", "height",
                                  "width", "angle", "face", "text", "normalized", "shown"});
}

TRecordWriter ByFileWriter(TRecordFormat format) {
    return TRecordWriter(format, {"path", "count", "text", "normalized"});
}

TRecordWriter TallyWriter(TRecordFormat format) {
    return TRecordWriter(format, {"count", "files", "text", "normalized", "first"});
}

// A real rounded to `places` decimals, for values that are printed from sums of binary fractions
// (12.5 rather than 12.499999999999998); huge values and non-numbers stay as they are.
double Rounded(double v, double places) {
    const double f = std::pow(10.0, places);
    if (std::isfinite(v) && std::fabs(v) < 1e12) v = std::round(v * f) / f;
    return v == 0 ? 0 : v;
}

// The direction of a text's run, degrees counter-clockwise from the x axis, 0 up to 360.
double AngleDegrees(const TJwwEntText& t) {
    const double a = Rounded(AngleOf(t.x2, t.y2) * 180 / std::numbers::pi, 6);
    return a >= 360 ? 0 : a;
}

// A file's failure to read as a warning line; empty when it was read.
std::string ReadWarning(const fs::path& path, const TFileSearchResult& r) {
    const std::string shown = DisplayPath(path);
    if (!r.read)
        return "warning: cannot read " + shown + ": " +
               (r.why.empty() ? WhyUnreadable(platform::FromFsPath(path)) : r.why) + "\n";
    if (!r.warning.empty()) return "warning: " + shown + ": " + r.warning + "\n";
    return {};
}

TFileReport ListFile(const TFoundFile& file, TRecordFormat format) {
    TFileReport r;
    TRecordWriter w = ListWriter(format);
    const TFileSearchResult found = ListDrawingFile(
        platform::FromFsPath(file.path), [&](const TJGdata& d, const TListedText& listed) {
            const TJwwEntText& t = listed.text;
            // Placed as the hits window places it: real size, the layer group's scale applied.
            const THit hit = HitOfText(d, listed.kind, listed.index, t);
            w.Path(file.path);
            w.Text(listed.kind == THitKind::Text ? u"text" : u"dimension");
            w.Chain(listed.blocks, u"main");
            w.Number(std::to_string(t.att.LGrp));
            w.Number(std::to_string(t.att.Lay));
            w.Real(Rounded(hit.rx, 3));
            w.Real(Rounded(hit.ry, 3));
            w.Real(t.mh);
            w.Real(t.mw);
            w.Real(AngleDegrees(t));
            w.Text(t.fo.view());
            w.Text(t.st);
            w.Text(NormalizeSearchText(t.st));
            w.Text(ShownText(d.TextVars, t.st));
            w.End(r.out);
        });
    r.err = ReadWarning(file.path, found);
    r.outcome = found.read ? TFileReport::Outcome::Searched : TFileReport::Outcome::Unreadable;
    r.hit = found.texts > 0 || found.dims > 0;
    return r;
}

// The entries of a tally, most frequent first, then by normalised form.
template <class Map>
std::vector<const typename Map::value_type*> ByCount(const Map& texts) {
    std::vector<const typename Map::value_type*> order;
    order.reserve(texts.size());
    for (const auto& entry : texts) order.push_back(&entry);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->second.count != b->second.count) return a->second.count > b->second.count;
        return a->first < b->first;
    });
    return order;
}

// The most common stored form; of equally common ones the first in code-unit order.
const std::u16string& MostCommon(const std::map<std::u16string, long long>& stored,
                                 const std::u16string& otherwise) {
    const std::u16string* shown = &otherwise;
    long long most = 0;
    for (const auto& [st, n] : stored) {
        if (n > most) shown = &st, most = n;
    }
    return *shown;
}

// The texts of one file by normalised form: how many, and how many of each stored form.
struct TFileTally {
    struct TEntry {
        long long count = 0;
        std::map<std::u16string, long long> stored;
    };
    std::unordered_map<std::u16string, TEntry> texts;
};

// Only the texts that match the keyword, as the search matches them.
class TTallyFilter {
  public:
    explicit TTallyFilter(const TListRequest& request) : exact_(request.exact) {
        if (!request.keyword) return;
        on_ = true;
        if (request.wildcard) {
            wild_.emplace(*request.keyword);
        } else {
            keyw_ = NormalizeSearchText(*request.keyword);
        }
    }
    bool Takes(std::u16string_view form) const {
        return !on_ || SearchTextMatches(form, keyw_, exact_, wild_ ? &*wild_ : nullptr);
    }

  private:
    bool on_ = false, exact_;
    std::u16string keyw_;
    std::optional<TWildcard> wild_;
};

TFileReport TallyFile(const TFoundFile& file, const TTallyFilter& filter, bool byFile,
                      TRecordFormat format) {
    TFileReport r;
    TFileTally tally;
    std::u16string form;
    const TFileSearchResult found =
        ListDrawingFile(platform::FromFsPath(file.path), [&](const TJGdata&, const TListedText& t) {
            NormalizeSearchTextInto(t.text.st, form);
            if (!filter.Takes(form)) return;
            TFileTally::TEntry& e = tally.texts[form];
            ++e.count;
            ++e.stored[t.text.st];
        });
    r.err = ReadWarning(file.path, found);
    r.outcome = found.read ? TFileReport::Outcome::Searched : TFileReport::Outcome::Unreadable;
    r.hit = !tally.texts.empty();
    if (!r.hit) return r;
    if (byFile) {
        // This file's own table, written in the order of the paths as it comes.
        TRecordWriter w = ByFileWriter(format);
        for (const auto* entry : ByCount(tally.texts)) {
            w.Path(file.path);
            w.Number(std::to_string(entry->second.count));
            w.Text(MostCommon(entry->second.stored, entry->first));
            w.Text(entry->first);
            w.End(r.out);
        }
        return r;
    }
    r.data = std::make_shared<TFileTally>(std::move(tally));
    return r;
}

// The tally over every file, merged in the order of the paths.
struct TTally {
    struct TEntry {
        long long count = 0, files = 0;
        std::map<std::u16string, long long> stored;
        fs::path first;
    };
    std::unordered_map<std::u16string, TEntry> texts;

    void Add(const fs::path& path, TFileTally& file) {
        for (auto& [form, f] : file.texts) {
            TEntry& e = texts[form];
            if (e.files++ == 0) e.first = path;
            e.count += f.count;
            for (const auto& [st, n] : f.stored) e.stored[st] += n;
        }
    }

    void Write(TRecordFormat format, std::string& out) const {
        TRecordWriter w = TallyWriter(format);
        out += w.Header();
        for (const auto* entry : ByCount(texts)) {
            const TEntry& e = entry->second;
            w.Number(std::to_string(e.count));
            w.Number(std::to_string(e.files));
            w.Text(MostCommon(e.stored, entry->first));
            w.Text(entry->first);
            w.Path(e.first);
            w.End(out);
        }
    }
};

}  // namespace

int RunListing(const std::vector<std::u16string>& paths, const TListRequest& request, int jobs,
               std::string& out, std::string& err, const TFindIo& io) {
    if (!request.tally || request.byFile) {
        bool headed = false;
        const TRecordFormat format = request.format;
        const bool tally = request.tally;
        const auto filter = std::make_shared<const TTallyFilter>(request);
        return RunOverPaths(
                   paths, jobs, request.quiet, out, err, io,
                   [format, tally, filter](const TFoundFile& file, TFileKind,
                                           const std::atomic<bool>&) {
                       return tally ? TallyFile(file, *filter, true, format)
                                    : ListFile(file, format);
                   },
                   [&](const TFoundFile&, TFileReport&& report, const TWrite& write) {
                       // The CSV header once, before the first record.
                       if (!headed && !report.out.empty()) {
                           headed = true;
                           write((tally ? ByFileWriter(format) : ListWriter(format)).Header(), {});
                       }
                       if (!report.out.empty() || !report.err.empty())
                           write(report.out, report.err);
                   },
                   {})
            .ExitStatus(request.quiet);
    }
    // Owned by the per-file function, which a worker left running after Ctrl+C still holds.
    const auto filter = std::make_shared<const TTallyFilter>(request);
    auto tally = std::make_shared<TTally>();
    return RunOverPaths(
               paths, jobs, request.quiet, out, err, io,
               [filter](const TFoundFile& file, TFileKind, const std::atomic<bool>&) {
                   return TallyFile(file, *filter, false, TRecordFormat::Lines);
               },
               [&](const TFoundFile& found, TFileReport&& report, const TWrite& write) {
                   if (!report.err.empty()) write({}, report.err);
                   if (auto* file = std::any_cast<std::shared_ptr<TFileTally>>(&report.data))
                       tally->Add(found.path, **file);
               },
               [&](const TSearchSummary&, const TWrite& write) {
                   if (tally->texts.empty()) return;
                   std::string table;
                   tally->Write(request.format, table);
                   write(table, {});
               })
        .ExitStatus(request.quiet);
}

}  // namespace kevra::tools
