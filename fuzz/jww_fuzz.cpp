// Fuzz target of the drawing-file reader (.jww, .jws): any bytes either read into a drawing whose
// lists agree with their counts, or are refused with an offset inside the input and an empty
// drawing; a drawing that was read, written and read again has the same entities.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "model_checks.h"

namespace {

bool Consistent(const kevra::TJGdata& d) {
    if (!kevra::fuzzing::IndexMatchesLists(d)) return false;
    for (const auto& e : d.EntText) {
        if (e.att.LGrp < 0 || e.att.LGrp > 15 || e.att.Lay < 0 || e.att.Lay > 15) return false;
    }
    return d.CurLGrp >= 0 && d.CurLGrp <= 15 && d.CurLay >= 0 && d.CurLay <= 15;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A lower bound on block expansion than the program's keeps each run small.
    kevra::TJwwLimits limits;
    limits.maxExpandedBytes = std::uint64_t{2} << 20;
    kevra::TJGdata d;
    const kevra::TJwwReadResult r = kevra::ReadJwwBytes(bytes, d, limits);
    if (r.offset > size) __builtin_trap();
    if (!r.ok) {
        if (d.EntN() != 0 || r.error.empty()) __builtin_trap();
        return 0;
    }
    if (!Consistent(d)) __builtin_trap();

    kevra::TJwwWriteOptions o;
    o.part = r.format == kevra::TJwwFormat::Part;
    o.version = r.version;
    kevra::TJGdata again;
    const kevra::TJwwReadResult r2 = kevra::ReadJwwBytes(kevra::WriteJwwBytes(d, o), again, limits);
    if (!r2.ok || again.EntN() != d.EntN() || again.EntTextN() != d.EntTextN()) __builtin_trap();
    for (int i = 0; i < d.EntTextN(); ++i) {
        if (again.EntText[i].st != d.EntText[i].st) __builtin_trap();
    }
    return 0;
}
