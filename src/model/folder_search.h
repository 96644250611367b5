// Searching many files (kevra-find with several paths, the window's folder search): the walk of the
// paths given (files and folders), the kind of each file from its first bytes, and a pool of
// threads that runs a per-file function and hands the results on strictly in the order of the
// sorted paths, whatever the number of threads.
//
// The per-file work is the caller's: kevra-find and the folder search window pass one that reads a
// drawing into a model of its own and searches it (SearchDrawingFile, app/file_search.h); the tests
// of this module pass a plain function of the file's bytes, so that walk, pool and order are tested
// apart from reading drawings.
#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// What a file's first bytes say it is.
enum class TFileKind {
    Exchange,  // an exchange file: text whose first line is a header line (see SniffFileKind)
    Drawing,   // a drawing file: begins with "JwwData.", or cut within it
    Part,      // a part file: begins with "JwsData.", or cut within it
    Other,     // anything else; skipped when found in a folder
};

// How many bytes from the start of a file SniffFileKind needs.
constexpr std::size_t kSniffBytes = 8;

// The kind of a file from its first bytes (up to kSniffBytes of them; fewer when the file is
// shorter). An exchange file is recognised by its first line, which Jw_cad always writes as a
// header line: "hq", "hk", "hs", ... So after an optional byte-order mark (UTF-8, or UTF-16 in
// either order, where the units are read as such) the file must begin with "h" and a lower-case
// ASCII letter. That is cheap, needs no decoding of CP932, and keeps out the notes, lists and
// settings files that a folder of drawings holds beside them; an exchange file written without its
// header is skipped in a folder but still searched when named on its own. A file too short for
// the drawing's magic is a drawing or part file, reported damaged when read, if its name (the
// file's path) ends in .jww or .jws or its bytes are the start of a magic (SniffDrawingFile).
TFileKind SniffFileKind(std::string_view head, std::u16string_view name = {});

// A file to search, as the walk found it.
struct TFoundFile {
    std::filesystem::path path;  // the path given, or a folder given joined with the names below it
    bool named = false;          // given on the command line rather than found in a folder
};

// Text as UTF-8 for a line of output that nothing in it can break or forge: a line break, a tab,
// a terminal's escape. Backslash (when escapeBackslash) becomes \\, LF \n, tab \t, CR \r, every
// other control character (C0, DEL, C1) \xNN for each of its UTF-8 bytes, and a byte of a name
// that is no UTF-8 (U+DC80..U+DCFF, platform::DecodeSystemName) \xNN for that byte. Other lone
// surrogates become U+FFFD.
std::string EscapeForLine(std::u16string_view text, bool escapeBackslash = true);

// The path for the output lines and warnings, escaped as EscapeForLine does; on Windows a
// backslash stays the separator it is there (no name holds one, or a control character).
std::string DisplayPath(const std::filesystem::path& path);

// The files under the paths given, sorted by path (element by element, so a folder's files stay
// together) and each listed once. The walk asks the system nothing per file beyond the folder's
// listing (the pool reads each file's first bytes later, on its threads). A path given that names
// no folder is taken as a file whatever it is (a missing one then fails to read, as a file). Below
// a folder only regular files are taken, and links to them; links to folders are not followed (no
// loop and no file twice through a link), and a folder that is the same as one of the folders above
// it (a loop the platform does not show as a link, such as a Windows junction) is not entered
// again (folders are known by their identity, platform::FileIdOf). Below a folder, a replacement
// run's backup folder and its temporary files are left out (model/replace_names.h). A folder that
// cannot be read, also one whose path is longer than the system takes, is a warning and an error;
// the walk goes on.
struct TWalkResult {
    std::vector<TFoundFile> files;
    std::string warnings;  // "warning: ..." lines, UTF-8, LF
    bool error = false;    // a folder could not be read
};
TWalkResult WalkPaths(const std::vector<std::filesystem::path>& paths,
                      const std::atomic<bool>& cancel);

// What the per-file function made of one file.
struct TFileReport {
    enum class Outcome {
        Skipped,     // not a file to search (a folder's file of another kind)
        Searched,    // read and searched
        Unreadable,  // could not be read; `err` says so
    };
    Outcome outcome = Outcome::Skipped;
    bool hit = false;  // searched, with at least one hit
    int texts = 0;     // searched: the matching texts (for callers that keep counts, not lines)
    int dims = 0;      // searched: the matching dimension texts
    std::string out;   // lines for standard output
    std::string err;   // lines for standard error
    // Anything else the per-file function hands on to a TReportSink in the order of the paths (a
    // tally of the file's texts); the pool only moves it.
    std::any data;
};

// Reads and searches one file of the kind given (Other only for a named file, which is read as an
// exchange file). Runs on worker threads, several at once, so it may share nothing writable;
// `cancel` turns true when the search is to stop, and a long search may return early then.
using TPerFile =
    std::function<TFileReport(const TFoundFile&, TFileKind, const std::atomic<bool>& cancel)>;

// Receives each file's report text in the order of the paths, on the thread that called
// SearchFiles. Text of one file is never split.
using TSink = std::function<void(std::string_view out, std::string_view err)>;

// Receives each file's whole report in the order of the paths, on the thread that called
// RunFilePool (Skipped files included).
using TReportSink = std::function<void(const TFoundFile&, TFileReport&&)>;

// Files finished so far (in any order) and their lengths in bytes.
struct TProgress {
    std::size_t done = 0, total = 0;
    std::uintmax_t bytes = 0;
    double seconds = 0;  // since the pool started
};

struct TPoolOptions {
    int jobs = 1;  // worker threads; at least 1
    // Files read or waiting to be written at most; 0: 32 per thread. Only `jobs` files are read at
    // once; the others wait as their reports, so a wide window costs little memory and keeps the
    // threads busy while one large file holds up the order.
    std::size_t window = 0;
    const std::atomic<bool>* cancel = nullptr;  // set from anywhere to stop; null: never
    // After a cancel: empty waits for every worker to end. Otherwise it waits that long at most,
    // then returns and leaves the workers still busy (in a call to the system that does not end:
    // a pipe, a server gone away) running on their own; only for a caller that ends the process
    // next. The pool's own state, its copy of the files and of perFile live on with them; what
    // perFile refers to, and the cancel flag, must too.
    std::optional<std::chrono::milliseconds> cancelWait;
    // Called on the calling thread as files finish, at most every 100 ms, and once at the end.
    std::function<void(const TProgress&)> progress;
};

struct TSearchSummary {
    std::size_t searched = 0, withHits = 0, unreadable = 0;
    bool error = false;      // a folder or a file could not be read
    bool cancelled = false;  // stopped before every file was written
    // grep's: 2 when an error occurred (unless ignoreErrors, as with grep's -s), else 0 when a file
    // had a hit, else 1; 130 when cancelled (as a shell reports a program stopped by Ctrl+C).
    int ExitStatus(bool ignoreErrors = false) const;
    // "files: searched N, with hits M, unreadable K" and a line end.
    std::string Line() const;
};

// Runs perFile on every file of `files` (in order) on a pool of options.jobs threads and writes
// each report to the sink in that order. Before perFile, each file's first bytes are read on the
// worker to know its kind; a file that cannot be opened is Unreadable with a warning, a folder's
// file of kind Other is Skipped. At most `window` files are being read or wait for an earlier one
// to be written, so memory is bounded by the window, never by the number of files. A perFile that
// throws makes its file Unreadable with a warning. Cancelling stops the workers taking new files
// and drops what is not yet written; the call returns once the files being read are done (or
// after options.cancelWait). A thread the system cannot make means fewer threads; with none at
// all, the files are read on the calling thread.
TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options);
// The same, handing each report whole to the sink.
TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TReportSink& sink, const TPoolOptions& options);

// WalkPaths, its warnings to the sink, then RunFilePool on what it found.
TSearchSummary SearchPaths(const std::vector<std::filesystem::path>& paths, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options);

}  // namespace kevra
