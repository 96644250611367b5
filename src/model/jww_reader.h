// Reader of Jw_cad's own files: drawing files (.jww, "JwwData.") and part files (.jws,
// "JwsData."), MFC archives of a settings header, the entity list and the block definitions, read
// into the same records the exchange-file reader fills.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Bounds of block expansion. Insertions nested deeper than maxDepth are left out like cycles.
// Expansion is charged the bytes it creates (each entity's record and index entry, a text's
// string twice: once held, once as its search form) and a few bytes for every insertion it
// follows, against maxExpandedBytes: definitions that each insert the next one twice grow
// exponentially from a file of a few KB, and would otherwise take all memory or hours. Once the
// budget is spent the rest of the insertions are left out and counted; what was expanded stays.
inline constexpr int kJwwMaxBlockDepth = 32;
inline constexpr std::uint64_t kJwwMaxExpandedBytes = std::uint64_t{512} << 20;
// The budget on this machine: kJwwMaxExpandedBytes, or a quarter of the physical memory when that
// is less.
std::uint64_t JwwExpansionBudget();
// A file this long or longer is read on a thread of its own, a few blocks ahead of the parsing
// (a drawing of some 250,000 entities and up; the threads of a folder search mostly read smaller
// files and have the processors busy already).
inline constexpr std::uint64_t kJwwReadAheadFrom = std::uint64_t{16} << 20;

// Where a text record's fields lie in the file, for editing them in place. A CDataMoji record is
// the entity's base, then at recordAt its start point (two doubles), its end point (two doubles),
// its type (32 bits), width, height, spacing and angle (four doubles), its face name and at
// stringAt its string: the length prefix (1, 3 or 7 bytes, 3 more in front for a UTF-16 string)
// and the bytes up to stringEnd.
struct TJwwTextSpot {
    std::uint64_t recordAt = 0;
    std::uint64_t stringAt = 0, stringEnd = 0;
    bool wide = false;       // the string is UTF-16 (0xFF 0xFFFE marker), not CP932
    bool dimension = false;  // the text of a dimension (CDataSunpou), not a CDataMoji entity
    int definition = -1;     // -1: the entity list; otherwise the index in TJwwLocator::defs
};
// A block definition as the file holds it: its name and the numbers of the definitions its own
// insertions name, once per insertion.
struct TJwwLocatedDef {
    std::uint32_t number = 0;
    std::u16string name;
    std::vector<std::uint32_t> inserts;
};
// What a read with a locator reports of the file's layout, besides the drawing: every text
// record (dimensions' included) in file order, the definitions in file order, and the numbers of
// the definitions that the entity list inserts.
struct TJwwLocator {
    std::vector<TJwwTextSpot> texts;
    std::vector<TJwwLocatedDef> defs;
    std::vector<std::uint32_t> inserts;
};

// The string of a located text in the file it was located in, decoded as the reader decodes it.
std::u16string JwwLocatedString(std::string_view file, const TJwwTextSpot& spot);

struct TJwwLimits {
    int maxDepth = kJwwMaxBlockDepth;
    std::uint64_t maxExpandedBytes = JwwExpansionBudget();
    std::uint64_t readAheadFrom = kJwwReadAheadFrom;
    // When set, the read also fills it (emptied first); what it holds after a failed read is not
    // to be relied on.
    TJwwLocator* locator = nullptr;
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
    // Insertions left out, whole or in part (the drawing holds the rest):
    int cycles = 0;               // a block inside itself
    int tooDeep = 0;              // nested deeper than maxDepth
    std::int64_t overBudget = 0;  // met once the expansion's budget was spent, or cut short by it
    int dropped = 0;              // entities read but of no kind the model holds (unknown solids)
    std::uint32_t images = 0;     // embedded images announced at the end (version 700); not read
    bool unreadable = false;      // failed: the file could not be opened or read, whatever it holds
    explicit operator bool() const { return ok; }
};

// The insertions a read left out, and what the reader says of them (English, one line; empty
// when none was).
std::int64_t JwwInsertionsLeftOut(const TJwwReadResult& r);
std::string JwwLeftOutWarning(const TJwwReadResult& r, const TJwwLimits& limits = {});

// Reads a drawing or part file held in memory into d (DataInit first). Coordinates stay in paper
// millimetres as stored, so Zusun is set; LGrpScale holds the layer groups' scales.
TJwwReadResult ReadJwwBytes(std::string_view bytes, TJGdata& d, const TJwwLimits& limits = {});

// Reads the file at path; a file that cannot be opened or read gives an error at offset 0.
TJwwReadResult ReadJwwFile(std::u16string_view path, TJGdata& d, const TJwwLimits& limits = {});

// Reads an opened file from where it stands, a block at a time as it is parsed.
TJwwReadResult ReadJwwFrom(platform::FileBytesReader& file, TJGdata& d,
                           const TJwwLimits& limits = {});

}  // namespace kevra
