// The modes of kevra-find, each writing its report the way RunKevraFind describes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_search.h"
#include "app/hits.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "model/jww_replace.h"

namespace kevra::tools {

// --info FILE: encoding, entity counts, indicated points, paper units, scales and extent.
int RunInfo(const std::u16string& path, std::string& out, std::string& err);

// FILE KEYWORD: the three report lines of the search command; with hits, one line per matching
// text, then per matching dimension: kind, index, base point x and y (view units), string. With
// wildcard the keyword is a wildcard pattern.
// With json, {"texts":N,"dimensions":M} and one object per hit instead (AppendHitJson).
int RunSearch(const std::u16string& path, const std::u16string& keyword, bool exact, bool hits,
              bool wildcard, std::string& out, std::string& err, bool quiet = false,
              bool json = false);

// What to search for, the same for every file.
struct TSearchRequest {
    std::u16string keyword;
    bool exact = false, hits = false, wildcard = false;
    bool quiet = false;  // -s: no warnings about files and folders, and they leave the status be
    bool json = false;   // --json: each line a JSON object with the fields of the line
};

// One hit as a --hits line: kind, index, base point x and y (view units), string (escaped, see
// EscapeForLine); tab-separated.
void AppendHitLine(std::string& out, const THit& hit);
// The same as a JSON object on a line: path (when given), kind, index, x, y, text.
void AppendHitJson(std::string& out, const std::filesystem::path* path, const THit& hit);

// One file of a search of many: read into a drawing of its own and searched. Unreadable with a
// warning when it cannot be read; when it has a hit, the line "path<TAB>texts<TAB>dimensions"
// and with hits its --hits lines, each after the path and a tab. Shares nothing writable but the
// lists' storage handed from file to file (thread-safe), so several run at once.
TFileReport SearchFileOfMany(const TFoundFile& file, const TSearchRequest& request,
                             TListStorage* storage = nullptr);

// The report of one file of a search of many from what searching it gave (SearchFileOfMany's
// second half; the index answers through it too).
TFileReport ReportOfSearch(const TFoundFile& file, const TFileSearchResult& found,
                           const TSearchRequest& request);

// The last line of a search of many: "files: ..." or its JSON object.
std::string SummaryText(const TSearchSummary& summary, bool json);

// PATH... KEYWORD with several paths or a folder: every file found searched on `jobs` threads, one
// line per file with a hit in the order of the sorted paths, then the "files: ..." line; warnings
// on standard error. Returns grep's exit status (see RunKevraFind).
int RunFolderSearch(const std::vector<std::u16string>& paths, const TSearchRequest& request,
                    int jobs, std::string& out, std::string& err, const TFindIo& io);

// Writes text to standard output and standard error (either may be empty).
using TWrite = std::function<void(std::string_view out, std::string_view err)>;
// Takes one file's report in the order of the paths and writes what it has to.
using TTakeReport =
    std::function<void(const TFoundFile& file, TFileReport&& report, const TWrite& write)>;

// Standard output and error of a search of many: through io.write when given (the progress
// line wiped before other text), else added to out and err; with quiet no warnings.
class TToolOutput {
  public:
    TToolOutput(bool quiet, std::string& out, std::string& err, const TFindIo& io)
        : quiet_(quiet), out_(out), err_(err), io_(io) {}
    // Both live as long as this.
    TWrite Write();
    // The progress line's writer for TPoolOptions::progress; empty without a terminal.
    std::function<void(const TProgress&)> Progress();

  private:
    bool quiet_;
    std::string& out_;
    std::string& err_;
    const TFindIo& io_;
    bool progressShown_ = false;
};

// The files under `paths` (files given and folders walked) handed to perFile on `jobs` threads
// with the tool's progress line, -s (quiet) and Ctrl+C; each report goes to `take` in the order
// of the paths (empty: its text is written as it is), then, unless interrupted, `finish` writes
// the end (may be empty). Walk warnings are written first. Text goes to io.write, or to out and
// err without it. keep (when given) drops the files of the walk it returns false for; window
// (when not 0) bounds the files read ahead of the one being taken (TPoolOptions::window).
TSearchSummary RunOverPaths(const std::vector<std::u16string>& paths, int jobs, bool quiet,
                            std::string& out, std::string& err, const TFindIo& io,
                            const TPerFile& perFile, const TTakeReport& take,
                            const std::function<void(const TSearchSummary&, const TWrite&)>& finish,
                            const std::function<bool(const TFoundFile&)>& keep = {},
                            std::size_t window = 0);

// --index DB PATH...: the text index of the files under the paths made, or brought up to date
// (app/text_index.h). Exit status 0, 2 when the index cannot be used or written or a file or
// folder could not be read (unless quiet), 130 when interrupted (what was read is kept).
int RunIndex(const std::u16string& db, const std::vector<std::u16string>& paths, bool quiet,
             int jobs, std::string& out, std::string& err, const TFindIo& io);

// --db DB [--refresh] KEYWORD: the search of the indexed paths answered from the index, its
// output and exit status those of RunFolderSearch on the same files; with refresh the index is
// brought up to date first.
int RunIndexSearch(const std::u16string& db, const TSearchRequest& request, bool refresh, int jobs,
                   std::string& out, std::string& err, const TFindIo& io);

// Output formats of --list and --tally.
enum class TRecordFormat { Lines, Csv, Json };

// What --list and --tally read and how they write it.
struct TListRequest {
    TRecordFormat format = TRecordFormat::Lines;
    bool tally = false;                     // --tally rather than --list
    bool byFile = false;                    // --tally --by-file: a table per file instead
    std::optional<std::u16string> keyword;  // --tally: only the texts that match it
    bool exact = false, wildcard = false;
    bool quiet = false;  // -s
};

// --list / --tally PATH... [KEYWORD]: every text and dimension text of the files found, or their
// tally; grep's exit status (0 when a record was written).
int RunListing(const std::vector<std::u16string>& paths, const TListRequest& request, int jobs,
               std::string& out, std::string& err, const TFindIo& io);

// What --replace and --replace-table change and how.
struct TReplaceRequest {
    TReplaceOptions options;  // the rules (one for --replace), --exact, --wildcard
    bool table = false;       // --replace-table: a count per rule before the summary
    bool apply = false;       // --apply: write the files; otherwise only the preview
    bool quiet = false;       // -s
    std::optional<std::u16string> backupDir;  // --backup-dir; default DefaultBackupRoot()
};

// --replace / --replace-table PATH...: one line per text that changes (or would), in the order of
// the paths: path, where (main, or "block NAME (×N)" with N the insertions that show it), index,
// the text before, after, the numbers of the rules that changed it (from 1, joined by commas);
// tab-separated, texts escaped (EscapeForLine). Texts left as they are go to standard error as
// "skipped", path, where, index, text, reason; files refused as "kevra-find: PATH: reason". With
// --apply, each file is replaced in one step after its backup (TReplaceRun), the run's folder
// named first as "replace: backup in FOLDER". Then with a table "replace: rule N, texts M" and the
// rule per rule, and "replace: files N, texts M, skipped K, refused R". Returns 0 when a text
// changed (or would), else 2 after an error (a refused file, one that cannot be read, no backup
// folder), else 1; 130 when stopped by Ctrl+C (after a whole file).
int RunReplace(const std::vector<std::u16string>& paths, const TReplaceRequest& request, int jobs,
               std::string& out, std::string& err, const TFindIo& io);

// --undo RUN: every file of the run put back ("restored<TAB>PATH"; "as before<TAB>PATH" for one
// that holds its original already), those that cannot be as "kevra-find: PATH: reason" on
// standard error, then "undo: restored N, as before K, refused M". Returns 0 when a file was
// restored and none refused, 1 when none needed it, 2 when the run cannot be read (or part of its
// journal) or a file was refused.
int RunUndo(const std::u16string& runFolder, std::string& out, std::string& err);

// --render PNG --size WxH FILE [KEYWORD]: the fitted view as a PNG, then the report lines.
struct RenderRequest {
    std::u16string png;
    int32_t width = 0, height = 0;
    bool exact = false;
    bool mark = false;
    bool wildcard = false;
    std::u16string file;
    std::u16string keyword;
};
int RunRender(const RenderRequest& request, std::string& out, std::string& err);

}  // namespace kevra::tools
