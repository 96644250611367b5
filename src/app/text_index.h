// An index of every text and dimension text of the files under a few folders, kept in one SQLite
// file: built once, brought up to date by reading only the files whose size or modification time
// changed, and searched without reading a drawing. Its answers are those of a search of the same
// paths (RunFilePool with SearchDrawingFile): the same files in the same order, the same counts
// and hits, the same unreadable files with the same reasons.
//
// The file holds a schema version, the paths indexed, the files found there (path, size,
// modification time, what reading them gave) and one row per text with the fields of
// kevra-find --list, and an FTS5 trigram index over the normalised texts. It is written in WAL
// mode in transactions of a few hundred files, so that a refresh stopped at any moment (Ctrl+C, a
// kill, a power cut) leaves an index that opens and answers for the files committed, and readers
// answer while a refresh runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_search.h"
#include "app/hits.h"
#include "model/folder_search.h"

namespace kevra {

// False in a build without SQLite (the Windows build when its sources were not to be had).
bool TextIndexBuiltIn();

// One text or dimension text as the index keeps it: the fields of a --list record, and the base
// point in view units that a hit line shows.
struct TIndexedText {
    THitKind kind = THitKind::Text;
    int index = 0;                       // in EntText or EntDim, as the search counts
    std::vector<std::u16string> blocks;  // outermost first; empty for the main entity list
    int group = 0, layer = 0;            // layer group and layer
    double x = 0, y = 0;                 // base point, view units (THit::x, THit::y)
    double rx = 0, ry = 0;               // base point, real size, 3 decimals (as --list)
    double height = 0, width = 0;        // as stored
    double angle = 0;                    // degrees counter-clockwise, 0 up to 360, 6 decimals
    std::u16string face, st, norm;       // typeface, the text as stored, its normalised form
};

// What reading one file for the index gave.
struct TIndexedFile {
    bool read = false;                // false: could not be read, `why` says why
    std::string why;                  // the reader's reason (English, UTF-8)
    std::string warning;              // read, but not all of it (block insertions left out)
    std::vector<TIndexedText> texts;  // in the order the drawing draws them (as --list)
};

// Reads the file at path (an exchange, drawing or part file) for the index, as ListDrawingFile
// reads it. `why` may be empty when the reader gave no reason (an exchange file).
TIndexedFile ReadFileForIndex(const std::u16string& path);

// A file of the index as a search of the indexed paths would report it.
struct TIndexedFileState {
    TFoundFile file;
    TFileReport::Outcome outcome = TFileReport::Outcome::Skipped;
    // Unreadable before the reader got to it (the file could not be opened): the pool's warning
    // line, as RunFilePool gives it. Empty otherwise.
    std::string poolWarning;
    // Searched or Unreadable by the reader: read, why, warning; with a query, the counts and hits.
    TFileSearchResult result;
};

// How an index could not be opened or used.
enum class TIndexFault {
    None,
    Missing,   // no such file (for reading)
    Locked,    // another process holds it
    ReadOnly,  // the file, or its folder, may not be written
    CutShort,  // shorter than its own header says
    NotIndex,  // not an SQLite file, or one that holds no index
    Newer,     // written by a later version with another schema
    Damaged,   // SQLite found it corrupt while using it
    Failed,    // anything else (the disk full, an I/O error)
};

struct TIndexError {
    TIndexFault fault = TIndexFault::None;
    std::string message;  // one line, English, without a line end
    explicit operator bool() const { return fault != TIndexFault::None; }
};

// What to look for in the index; as TFileSearchRequest.
struct TIndexQuery {
    std::u16string keyword;
    bool exact = false;
    bool wildcard = false;
    bool hits = false;
};

struct TRefreshOptions {
    int jobs = 1;
    const std::atomic<bool>* cancel = nullptr;            // set to stop; what was read is kept
    std::optional<std::chrono::milliseconds> cancelWait;  // as TPoolOptions::cancelWait
    std::function<void(const TProgress&)> progress;       // as TPoolOptions::progress
    // Reads one file; empty: ReadFileForIndex. Runs on worker threads, several at once.
    std::function<TIndexedFile(const TFoundFile&, TFileKind)> read;
    // Each file read anew, in the order of the paths, on the calling thread (warnings to show).
    std::function<void(const TIndexedFileState&)> fileRead;
};

struct TRefreshResult {
    std::size_t files = 0;    // found under the paths
    std::size_t read = 0;     // read anew (new or changed)
    std::size_t removed = 0;  // gone since the last refresh
    bool cancelled = false;
    std::string walkWarnings;  // "warning: ..." lines of folders that could not be read
    TIndexError error;         // the index could not be written; what was committed stays
};

class TTextIndex {
  public:
    ~TTextIndex();
    TTextIndex(const TTextIndex&) = delete;
    TTextIndex& operator=(const TTextIndex&) = delete;

    // Opens the index at path for reading (it must exist), or for writing (created when missing;
    // an empty file is taken as new). A file that is no index of this version is left as it is.
    static std::unique_ptr<TTextIndex> Open(const std::filesystem::path& path, bool write,
                                            TIndexError& error);

    // The paths indexed (as given to SetRoots), in the order given.
    std::vector<std::filesystem::path> Roots(TIndexError& error);
    // Sets the paths to index; the next Refresh drops the files no longer under them.
    TIndexError SetRoots(const std::vector<std::filesystem::path>& roots);

    // Walks the roots, reads every file that is new or whose size, modification time or the way
    // it was found changed (and every file that could not be read before), drops the files gone.
    TRefreshResult Refresh(const TRefreshOptions& options);

    // The walk warnings of the last refresh, and whether a folder could not be read.
    std::string WalkWarnings(bool& error, TIndexError& failure);

    // Every file of the index in the order of the paths, with the counts and (when asked for)
    // the hits of the query, as SearchDrawingFile gives them. each may return false to stop.
    TIndexError Query(const TIndexQuery& query,
                      const std::function<bool(const TIndexedFileState&)>& each);

    // The handle, for tests that look inside (sqlite3*).
    void* Handle() const;

  private:
    struct TImpl;
    explicit TTextIndex(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> impl_;
};

}  // namespace kevra
