// Reader of Jw_cad's own files: drawing files (.jww, "JwwData.") and part files (.jws,
// "JwsData."), MFC archives of a settings header, the entity list and the block definitions, read
// into the same records the exchange-file reader fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kevra {

class TJGdata;
namespace platform {
class FileBytesReader;
}

// What the first bytes of a file say it is.
enum class TJwwFormat {
    None,     // neither magic: an exchange file or anything else
    Drawing,  // "JwwData." then the version
    Part,     // "JwsData." then 192 dots, then the version
};

// The format of a file from its first eight bytes (fewer: None).
TJwwFormat DetectJwwFormat(std::string_view head);

// "jww", "jws" or "" for None.
const char* JwwFormatName(TJwwFormat format);

// Oldest and newest versions whose layout the reader knows.
inline constexpr std::uint32_t kJwwMinVersion = 200;
inline constexpr std::uint32_t kJwwMaxVersion = 700;

// Bounds of block expansion: insertions nested deeper than maxDepth are left out like cycles, and
// a drawing whose blocks take more than maxExpanded steps to expand (entities placed and insertions
// followed) is refused: definitions that each insert the next one twice would otherwise grow
// exponentially.
inline constexpr int kJwwMaxBlockDepth = 32;
inline constexpr std::int64_t kJwwMaxExpanded = 4'000'000;
// A file this long or longer is read on a thread of its own, a few blocks ahead of the parsing
// (a drawing of some 250,000 entities and up; the threads of a folder search mostly read smaller
// files and have the processors busy already).
inline constexpr std::uint64_t kJwwReadAheadFrom = std::uint64_t{16} << 20;
struct TJwwLimits {
    int maxDepth = kJwwMaxBlockDepth;
    std::int64_t maxExpanded = kJwwMaxExpanded;
    std::uint64_t readAheadFrom = kJwwReadAheadFrom;
};

// What a read did. ok false: `error` says what and `offset` where (the byte the reader stood on);
// the drawing is then as DataInit leaves it.
struct [[nodiscard]] TJwwReadResult {
    bool ok = false;
    TJwwFormat format = TJwwFormat::None;
    std::uint32_t version = 0;
    std::uint64_t offset = 0;   // failure: where; success: the bytes read, the end of the data
    std::string error;          // English, one line, naming the byte offset
    int definitions = 0;        // block definitions read
    int insertions = 0;         // block insertions in the entity list
    std::int64_t expanded = 0;  // entities added by expanding insertions, nested ones included
    int cycles = 0;             // insertions left out: a block inside itself, or nested too deep
    int dropped = 0;            // entities read but of no kind the model holds (unknown solids)
    std::uint32_t images = 0;   // embedded images announced at the end (version 700); not read
    bool unreadable = false;    // failed: the file could not be opened or read, whatever it holds
    explicit operator bool() const { return ok; }
};

// Reads a drawing or part file held in memory into d (DataInit first). Coordinates stay in paper
// millimetres as stored, so Zusun is set; LGrpScale holds the layer groups' scales.
TJwwReadResult ReadJwwBytes(std::string_view bytes, TJGdata& d, const TJwwLimits& limits = {});

// Reads the file at path; a file that cannot be opened or read gives an error at offset 0.
TJwwReadResult ReadJwwFile(std::u16string_view path, TJGdata& d, const TJwwLimits& limits = {});

// Reads an opened file from where it stands, a block at a time as it is parsed.
TJwwReadResult ReadJwwFrom(platform::FileBytesReader& file, TJGdata& d,
                           const TJwwLimits& limits = {});

}  // namespace kevra
