// Writer of Jw_cad drawing files (.jww) and part files (.jws) from the drawing object, for tests
// and benchmarks: what the reader reads back, with block definitions and insertions that a test
// states.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/jgdata.h"

namespace kevra {

// A block insertion: reference point, factors, turn (radians, counter-clockwise) and the number of
// the definition it inserts.
struct TJwwWriteInsert {
    TJwwEntAttr att;
    double px = 0, py = 0, sx = 1, sy = 1, rad = 0;
    std::uint32_t number = 0;
};

// A block definition: its entities (body's lists in the order of its entity index; its own block
// records are not written) and then its insertions of other definitions.
struct TJwwWriteDef {
    std::uint32_t number = 0;
    std::u16string name;
    std::shared_ptr<const TJGdata> body;  // may be null: no entities
    std::vector<TJwwWriteInsert> inserts;
};

struct TJwwWriteOptions {
    std::uint32_t version = 700;
    bool part = false;  // a part file (JwsData.) instead of a drawing file
    // Definitions written after the entity list, besides one empty definition for each block
    // name of EntBlk that none of these has.
    std::vector<TJwwWriteDef> defs;
    // Insertions written at the end of the entity list.
    std::vector<TJwwWriteInsert> inserts;
    // Strings as UTF-16 (as some version-700 files store them); otherwise those of ASCII alone
    // as single bytes and the others as UTF-16 all the same, or with cp932Strings as CP932 bytes
    // wherever CP932 holds them (as most files store them).
    bool wideStrings = false;
    bool cp932Strings = false;
};

// The drawing d as a file of options.version: the header with d's layer tables, scales, current
// layer and text types; every entity in the order of EntNo, coordinates in paper millimetres (a
// drawing whose Zusun is false has them divided by its layer group's scale); each EntBlk record
// as an insertion at its reference point of the definition of its name.
std::string WriteJwwBytes(const TJGdata& d, const TJwwWriteOptions& options = {});

// Block shapes for tests, the fuzz corpus and benchmarks, each with an empty entity list but for
// its insertions (write them with an empty drawing):
// definitions 1 … levels, each inserting the next one twice, the last holding `bottom`, and one
// insertion of definition 1: 2^(levels − 1) copies of bottom's entities from a file of a few KB.
TJwwWriteOptions DoublingBlocks(std::uint32_t levels, std::shared_ptr<const TJGdata> bottom);
// One definition holding `body`, inserted `count` times in rows of 200, `step` apart.
TJwwWriteOptions RepeatedBlock(int count, std::shared_ptr<const TJGdata> body, double step);
// A body of `lines` lines (a fan of 1 mm lines, each on its own curve) and, when `text` is not
// empty, one text of it.
std::shared_ptr<TJGdata> LinesAndText(int lines, std::u16string_view text);

}  // namespace kevra
