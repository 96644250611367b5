// One drawing file searched on its own, as kevra-find and the folder search window do for each file
// they find: read into a drawing of its own, searched without drawing, the counts (and, when asked
// for, the hits) handed back. Shares nothing writable, so several run at once on worker threads.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/hits.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"

namespace kevra {

// A drawing read from path (an exchange file, or a Jw_cad drawing or part file, by its first
// bytes), with the attribute tables and the text-variable context set up as at the window's
// start-up. Null when the file cannot be read; why then says why (empty for an exchange file,
// whose reader gives no reason). warning: what the drawing lacks that the file holds (block
// insertions left out), empty when nothing.
std::unique_ptr<TJGdata> LoadDrawing(const std::u16string& path, std::string* why = nullptr,
                                     std::string* warning = nullptr);

// Sets the search state as the search command does: the keyword normalised, the exact-match
// switch, drawing on or off. With wildcard the keyword is a wildcard pattern (TWildcard).
void SetSearch(TJGdata& d, std::u16string_view keyword, bool exact, bool draw,
               bool wildcard = false);

// The hits of the keyword set by SetSearch, counted without drawing; b_out1 and b_out2 hold the
// counts afterwards, as after a pass of the window.
void CountHits(TJGdata& d);

// What to look for in each file.
struct TFileSearchRequest {
    std::u16string keyword;
    bool exact = false;
    bool wildcard = false;  // the keyword is a wildcard pattern
    bool hits = false;      // collect the hits themselves, not only their counts
};

// What one file gave.
struct TFileSearchResult {
    bool read = false;  // false: the file could not be read, `why` may say why
    std::string why;    // the reader's reason (English, UTF-8); may be empty
    TDrawingFileFailure failure = TDrawingFileFailure::None;  // not read: which kind of failure
    std::string warning;     // read, but not all of it: what was left out (English, UTF-8)
    int texts = 0;           // matching texts
    int dims = 0;            // matching dimension texts
    std::vector<THit> hits;  // with request.hits: the hits the counts count, texts first
};

// The entity lists' storage of drawings searched before, handed on to the next files' drawings by
// a search of many files: memory the system has already backed is used again, instead of being
// returned to it after each file and faulted in anew for the next (the larger part of a file's
// cost when the files are many). It keeps the storage of as many drawings as were searched at
// once, none larger than kKeepAtMost bytes. A search matches the texts and dimensions as they are
// read and fills only the list of block insertions, so little is kept. Thread-safe.
class TListStorage {
  public:
    static constexpr std::size_t kKeepAtMost = std::size_t{64} << 20;
    // Gives d's lists (empty: a fresh drawing) the storage of a drawing searched before.
    void Lend(TJGdata& d);
    // Keeps the storage of d's lists for a later Lend; d's lists are left empty.
    void Keep(TJGdata& d);

  private:
    std::mutex m_;
    std::vector<std::unique_ptr<TJGdata>> kept_;
};

// Reads the file at path and searches it as it is read (TTextTaker): the memory it takes is that
// of the reader's buffer, the block definitions and the hits, whatever the file's length; with
// storage, into lists that storage lends.
TFileSearchResult SearchDrawingFile(const std::u16string& path, const TFileSearchRequest& request,
                                    TListStorage* storage = nullptr);

// One text or dimension text of a drawing, as read: its list and index there, the record (a
// dimension's value text, with that text's attributes), and which insertion placed it.
struct TListedText {
    THitKind kind = THitKind::Text;
    int index = 0;  // in EntText or EntDim, as CollectHits counts
    TJwwEntText text;
    // The blocks it lies in, outermost first, by their definitions' names; empty for the main
    // entity list (and for every text of an exchange file, whose blocks are not nested records).
    std::vector<std::u16string> blocks;
};

// Reads the file at path and hands each of its texts and dimension texts to `each` in the order
// the drawing draws them (the entity list's first, then each insertion's block in turn), once the
// whole file has been read, with the drawing (its scales and text variables, not its lists) to
// place them by. Holds the records of this one file at a time. The result's counts are the
// texts and dimensions listed; it holds no hits.
TFileSearchResult ListDrawingFile(
    const std::u16string& path,
    const std::function<void(const TJGdata& d, const TListedText& t)>& each);

}  // namespace kevra
