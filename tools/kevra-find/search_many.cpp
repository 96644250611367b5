// kevra-find PATH... KEYWORD over several files or folders: each file read and searched on a pool
// of threads, one line per file with a hit in the order of the paths, grep's exit status.
#include <filesystem>
#include <memory>
#include <string>

#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace fs = std::filesystem;

TFileReport SearchFileOfMany(const TFoundFile& file, const TSearchRequest& request) {
    TFileReport r;
    const std::string shown = DisplayPath(file.path);
    // Everything below is local to this call: the drawing, its search forms, the hit list.
    std::string why;
    const std::unique_ptr<TJGdata> d = LoadDrawing(platform::FromUtf8(shown), &why);
    if (!d) {
        r.outcome = TFileReport::Outcome::Unreadable;
        r.err = "warning: cannot read " + shown + (why.empty() ? "" : ": " + why) + "\n";
        return r;
    }
    SetSearch(*d, request.keyword, request.exact, false, request.wildcard);
    CountHits(*d);
    r.outcome = TFileReport::Outcome::Searched;
    r.hit = d->b_out1 > 0 || d->b_out2 > 0;
    if (!r.hit) return r;
    r.out = shown + "\t" + std::to_string(d->b_out1) + "\t" + std::to_string(d->b_out2) + "\n";
    if (request.hits) {
        for (const THit& hit : CollectHits(*d, d->b_out1, d->b_out2)) {
            r.out += shown;
            r.out += '\t';
            AppendHitLine(r.out, hit);
        }
    }
    return r;
}

int RunFolderSearch(const std::vector<std::u16string>& paths, const TSearchRequest& request,
                    int jobs, std::string& out, std::string& err, const TFindIo& io) {
    std::vector<fs::path> roots;
    roots.reserve(paths.size());
    for (const std::u16string& p : paths) {
        const std::string utf8 = platform::ToUtf8(p);
        roots.emplace_back(std::u8string(utf8.begin(), utf8.end()));
    }

    // The progress line shares the terminal with the output: it is wiped before any other text.
    bool progressShown = false;
    auto write = [&](std::string_view o, std::string_view e) {
        if (!io.write) {
            out += o;
            err += e;
            return;
        }
        if (progressShown) {
            io.write({}, ClearProgressLine());
            progressShown = false;
        }
        io.write(o, e);
    };
    TPoolOptions options;
    options.jobs = jobs;
    options.cancel = io.interrupt ? io.interrupt() : nullptr;
    if (io.progress && io.write) {
        options.progress = [&](const TProgress& p) {
            io.write({}, ProgressLine(p));
            progressShown = true;
        };
    }
    const TSearchSummary summary = SearchPaths(
        roots,
        [&request](const TFoundFile& file, TFileKind, const std::atomic<bool>&) {
            return SearchFileOfMany(file, request);
        },
        write, options);
    if (summary.cancelled) {
        write({}, "interrupted: the lines above are the files searched before it\n");
    } else {
        write(summary.Line(), {});
    }
    return summary.ExitStatus();
}

}  // namespace kevra::tools
