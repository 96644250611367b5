// kevra-find PATH... KEYWORD over several files or folders: each file read and searched on a pool
// of threads, one line per file with a hit in the order of the paths, grep's exit status.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/file_search.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "kevra-find/records.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace fs = std::filesystem;

// Runs on the pool's threads, one call for each file. Passing request.hits on is what fills
// found.hits, so the reporting below needs no check of its own for whether the hits were asked
// for.
TFileReport SearchFileOfMany(const TFoundFile& file, const TSearchRequest& request,
                             TListStorage* storage) {
    // The path as the system gave it, whatever bytes its names hold; the escaped form is for
    // the lines only.
    return ReportOfSearch(
        file,
        SearchDrawingFile(platform::FromFsPath(file.path),
                          {request.keyword, request.exact, request.wildcard, request.hits},
                          storage),
        request);
}

// Turns one file's result into the text to print and the counts for the summary. Nothing is
// written here: the text waits in the report until RunOverPaths hands it on.
TFileReport ReportOfSearch(const TFoundFile& file, const TFileSearchResult& found,
                           const TSearchRequest& request) {
    TFileReport r;
    const std::string shown = DisplayPath(file.path);
    if (!found.read) {
        r.outcome = TFileReport::Outcome::Unreadable;
        r.err = "warning: cannot read " + shown + ": " +
                (found.why.empty() ? WhyUnreadable(platform::FromFsPath(file.path)) : found.why) +
                "\n";
        return r;
    }
    r.outcome = TFileReport::Outcome::Searched;
    if (!found.warning.empty()) r.err = "warning: " + shown + ": " + found.warning + "\n";
    r.texts = found.texts;
    r.dims = found.dims;
    r.hit = found.texts > 0 || found.dims > 0;
    // A file without a hit keeps its warning, if it has one, but leaves out empty, so it gets no
    // line in the output.
    if (!r.hit) return r;
    if (request.json) {
        TRecordWriter w(TRecordFormat::Json, {"path", "texts", "dimensions"});
        w.Path(file.path);
        w.Number(std::to_string(found.texts));
        w.Number(std::to_string(found.dims));
        w.End(r.out);
        // Each hit's object carries the path too, so that a line can be understood without the
        // count line before it.
        for (const THit& hit : found.hits) AppendHitJson(r.out, &file.path, hit);
        return r;
    }
    // The count line is path, texts, dimensions: two texts and no dimension give the path, then 2,
    // then 0, with tabs between. A hit line has the word text or dimension after the path, which
    // tells the two apart.
    r.out = shown + "\t" + std::to_string(found.texts) + "\t" + std::to_string(found.dims) + "\n";
    for (const THit& hit : found.hits) {
        r.out += shown;
        r.out += '\t';
        AppendHitLine(r.out, hit);
    }
    return r;
}

// The function returned holds this, so the TToolOutput must outlive every use of it. Without
// io_.write the text is gathered in the caller's out and err strings instead.
TWrite TToolOutput::Write() {
    return [this](std::string_view o, std::string_view e) {
        if (quiet_) e = {};  // -s: no warnings
        if (!io_.write) {
            out_ += o;
            err_ += e;
            return;
        }
        // The progress line shares the terminal with the output: it is wiped before any other
        // text.
        if (progressShown_) {
            io_.write({}, ClearProgressLine());
            progressShown_ = false;
        }
        io_.write(o, e);
    };
}

// An empty function means no progress line. It needs io_.write, since a line that is later wiped
// makes no sense in gathered strings. progressShown_ is the link to Write, which wipes the line
// when it is set.
std::function<void(const TProgress&)> TToolOutput::Progress() {
    if (!io_.progress || !io_.write) return {};
    return [this](const TProgress& p) {
        io_.write({}, ProgressLine(p));
        progressShown_ = true;
    };
}

// The frame shared by the search and the replace commands: walk the paths, drop what keep refuses,
// run perFile over the rest, hand each report to take, and close with finish. An empty take,
// finish or keep stands for plain printing, no closing text and no filter.
TSearchSummary RunOverPaths(const std::vector<std::u16string>& paths, int jobs, bool quiet,
                            std::string& out, std::string& err, const TFindIo& io,
                            const TPerFile& perFile, const TTakeReport& take,
                            const std::function<void(const TSearchSummary&, const TWrite&)>& finish,
                            const std::function<bool(const TFoundFile&)>& keep,
                            std::size_t window) {
    std::vector<fs::path> roots;
    roots.reserve(paths.size());
    for (const std::u16string& p : paths) roots.push_back(platform::ToFsPath(p));

    // write and the progress function both point into output, so it is declared before them and
    // lives until the function returns.
    TToolOutput output(quiet, out, err, io);
    const TWrite write = output.Write();
    TPoolOptions options;
    options.jobs = jobs;
    options.window = window;
    options.cancel = io.interrupt ? io.interrupt() : nullptr;
    // Ctrl+C ends the process at once, whatever a worker waits for in the system (the process
    // ends after this returns; see TFindIo::interrupt).
    if (options.cancel) options.cancelWait = std::chrono::milliseconds(300);
    options.progress = output.Progress();
    // WalkPaths needs a flag by reference even when nothing can interrupt; this one stays false.
    static const std::atomic<bool> kNever{false};
    TWalkResult walk = WalkPaths(roots, options.cancel ? *options.cancel : kNever);
    if (!walk.warnings.empty()) write({}, walk.warnings);
    // Filtered before the pool starts, so a file left out is never opened by perFile.
    if (keep) std::erase_if(walk.files, [&](const TFoundFile& f) { return !keep(f); });
    TSearchSummary summary = RunFilePool(
        walk.files, perFile,
        [&](const TFoundFile& file, TFileReport&& report) {
            if (take) {
                take(file, std::move(report), write);
            } else if (!report.out.empty() || !report.err.empty()) {
                // A report with no text makes no write call, so a progress line on the screen is
                // not wiped for nothing.
                write(report.out, report.err);
            }
        },
        options);
    // Trouble met while walking, such as with a path given, counts towards the exit status just
    // like trouble with a file.
    summary.error = summary.error || walk.error;
    // The flag is looked at once more here, as it may have been raised during the walk or after
    // the last file.
    if (options.cancel && options.cancel->load()) summary.cancelled = true;
    if (summary.cancelled) {
        // An interrupted run does not call finish, so a caller that wants its counts even then
        // must write them itself, as RunReplace does.
        write({}, "interrupted: the lines above are the files searched before it\n");
    } else if (finish) {
        finish(summary, write);
    }
    return summary;
}

std::string SummaryText(const TSearchSummary& summary, bool json) {
    if (!json) return summary.Line();
    // With 12 files searched, 3 with hits and 1 unreadable, the line is
    // {"searched":12,"with_hits":3,"unreadable":1}.
    return "{\"searched\":" + std::to_string(summary.searched) +
           ",\"with_hits\":" + std::to_string(summary.withHits) +
           ",\"unreadable\":" + std::to_string(summary.unreadable) + "}\n";
}

int RunFolderSearch(const std::vector<std::u16string>& paths, const TSearchRequest& request,
                    int jobs, std::string& out, std::string& err, const TFindIo& io) {
    // Owned by the per-file function, which a worker left running after Ctrl+C still holds.
    auto shared = std::make_shared<std::pair<TSearchRequest, TListStorage>>();
    // A copy, so the workers do not depend on the caller's request staying alive.
    shared->first = request;
    return RunOverPaths(
               paths, jobs, request.quiet, out, err, io,
               [shared](const TFoundFile& file, TFileKind, const std::atomic<bool>&) {
                   // The storage is one object for all files of the run; the pointer stays good
                   // because the lambda holds its own share of the pair.
                   return SearchFileOfMany(file, shared->first, &shared->second);
               },
               {},
               [json = request.json](const TSearchSummary& summary, const TWrite& write) {
                   // Goes to the standard output side, so quiet, which drops only the error side,
                   // leaves the summary in place.
                   write(SummaryText(summary, json), {});
               })
        .ExitStatus(request.quiet);
}

}  // namespace kevra::tools
