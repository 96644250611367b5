// kevra-find --index DB PATH... and --db DB KEYWORD: the text index made or brought up to date,
// and the search of the indexed paths answered from it, line for line as the search of the files.
#include <chrono>
#include <filesystem>
#include <string>

#include "app/text_index.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace fs = std::filesystem;

namespace {

std::string IndexError(const std::u16string& db, const TIndexError& e) {
    return "error: index " + DisplayPath(platform::ToFsPath(db)) + ": " + e.message + "\n";
}

// One file of the index as the search of many reports it.
TFileReport ReportOfIndexed(const TIndexedFileState& f, const TSearchRequest& request) {
    if (f.outcome == TFileReport::Outcome::Skipped) return {};
    if (!f.poolWarning.empty()) {
        TFileReport r;
        r.outcome = TFileReport::Outcome::Unreadable;
        r.err = f.poolWarning;
        return r;
    }
    return ReportOfSearch(f.file, f.result, request);
}

// Brings the index up to date with the tool's progress line, Ctrl+C and (with showWarnings) the
// warnings of the files read anew. Returns 0, 2 on an error of the index (said on `write`), 130
// when interrupted; unreadable says whether a file or folder could not be read.
int Refresh(TTextIndex& index, const std::u16string& db, int jobs, bool showWarnings,
            TToolOutput& output, const TFindIo& io, bool& unreadable, TRefreshResult& result) {
    const TWrite write = output.Write();
    TRefreshOptions options;
    options.jobs = jobs;
    options.cancel = io.interrupt ? io.interrupt() : nullptr;
    if (options.cancel) options.cancelWait = std::chrono::milliseconds(300);
    options.progress = output.Progress();
    options.read = [](const TFoundFile& file, TFileKind) {
        const std::u16string path = platform::FromFsPath(file.path);
        TIndexedFile f = ReadFileForIndex(path);
        if (!f.read && f.why.empty()) f.why = WhyUnreadable(path);
        return f;
    };
    unreadable = false;
    options.fileRead = [&](const TIndexedFileState& f) {
        const TFileReport r = ReportOfIndexed(f, {});
        if (r.outcome == TFileReport::Outcome::Unreadable) unreadable = true;
        if (showWarnings && !r.err.empty()) write({}, r.err);
    };
    result = index.Refresh(options);
    if (showWarnings && !result.walkWarnings.empty()) write({}, result.walkWarnings);
    if (!result.walkWarnings.empty()) unreadable = true;
    if (result.error) {
        write({}, IndexError(db, result.error));
        return 2;
    }
    if (result.cancelled) {
        write({}, "interrupted: the files read before it are in the index\n");
        return 130;
    }
    return 0;
}

}  // namespace

int RunIndex(const std::u16string& db, const std::vector<std::u16string>& paths, bool quiet,
             int jobs, std::string& out, std::string& err, const TFindIo& io) {
    if (!TextIndexBuiltIn()) {
        err += "error: this kevra-find has no text index (built without SQLite)\n";
        return 2;
    }
    TIndexError e;
    const auto index = TTextIndex::Open(platform::ToFsPath(db), true, e);
    if (!index) {
        err += IndexError(db, e);
        return 2;
    }
    std::vector<fs::path> roots;
    for (const std::u16string& p : paths) roots.push_back(platform::ToFsPath(p));
    if ((e = index->SetRoots(roots))) {
        err += IndexError(db, e);
        return 2;
    }
    TToolOutput output(quiet, out, err, io);
    bool unreadable = false;
    TRefreshResult result;
    const int status = Refresh(*index, db, jobs, true, output, io, unreadable, result);
    if (status != 0) return status;
    output.Write()("index: files " + std::to_string(result.files) + ", read " +
                       std::to_string(result.read) + ", removed " + std::to_string(result.removed) +
                       "\n",
                   {});
    return unreadable && !quiet ? 2 : 0;
}

int RunIndexSearch(const std::u16string& db, const TSearchRequest& request, bool refresh, int jobs,
                   std::string& out, std::string& err, const TFindIo& io) {
    if (!TextIndexBuiltIn()) {
        err += "error: this kevra-find has no text index (built without SQLite)\n";
        return 2;
    }
    TIndexError e;
    const auto index = TTextIndex::Open(platform::ToFsPath(db), refresh, e);
    if (!index) {
        err += IndexError(db, e);
        return 2;
    }
    TToolOutput output(request.quiet, out, err, io);
    const TWrite write = output.Write();
    if (refresh) {
        // The warnings come with the answer below, as the search gives them.
        bool unreadable = false;
        TRefreshResult result;
        if (const int status = Refresh(*index, db, jobs, false, output, io, unreadable, result))
            return status;
    }
    TSearchSummary summary;
    const std::string walkWarnings = index->WalkWarnings(summary.error, e);
    if (e) {
        write({}, IndexError(db, e));
        return 2;
    }
    if (!walkWarnings.empty()) write({}, walkWarnings);
    e = index->Query({request.keyword, request.exact, request.wildcard, request.hits},
                     [&](const TIndexedFileState& f) {
                         const TFileReport r = ReportOfIndexed(f, request);
                         summary.Count(r);
                         if (!r.out.empty() || !r.err.empty()) write(r.out, r.err);
                         return true;
                     });
    if (e) {
        write({}, IndexError(db, e));
        return 2;
    }
    write(SummaryText(summary, request.json), {});
    return summary.ExitStatus(request.quiet);
}

}  // namespace kevra::tools
