// Fuzz target of the exchange-file reader: any bytes are decoded like a file, read line by line
// into a drawing object (whole, and streamed as a file is read, with the same result), and the
// extent is computed; the model's invariants must hold afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/view.h"
#include "model/jgdata.h"
#include "model_checks.h"
#include "platform/platform.h"

namespace {

bool WithinLimit(double v) {
    return std::isfinite(v) && std::fabs(v) <= 1e8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kevra::platform::TextLines lines = kevra::platform::DecodeText(bytes);
    kevra::TJGdata d;
    d.ReadTempText(lines);

    // Read line by line as OpenTempFile reads a file, the model is the same.
    kevra::platform::TextLineReader in;
    in.OpenBytes(bytes);
    kevra::TJGdata streamed;
    if (!streamed.ReadTempLines(in) || streamed.EntN() != d.EntN() ||
        streamed.MojiCode != d.MojiCode || streamed.EntTextN() != d.EntTextN() ||
        streamed.ZumenFile != d.ZumenFile) {
        __builtin_trap();
    }
    for (int i = 0; i < d.EntN(); ++i) {
        if (streamed.EntNo[i].yn != d.EntNo[i].yn || streamed.EntNo[i].no != d.EntNo[i].no)
            __builtin_trap();
    }
    for (int i = 0; i < d.EntTextN(); ++i) {
        if (streamed.EntText[i].st != d.EntText[i].st) __builtin_trap();
    }
    // Lines of plain numbers are read from the bytes on the streamed path: the very same bits.
    const auto sameLine = [](const kevra::TJwwEntLine& a, const kevra::TJwwEntLine& b) {
        const double pa[] = {a.x1, a.y1, a.x2, a.y2}, pb[] = {b.x1, b.y1, b.x2, b.y2};
        return std::memcmp(pa, pb, sizeof pa) == 0 && a.CrvNo == b.CrvNo &&
               a.att.Attr == b.att.Attr && a.att.IPNo == b.att.IPNo;
    };
    for (int i = 0; i < d.EntLineN(); ++i) {
        if (!sameLine(streamed.EntLine[i], d.EntLine[i])) __builtin_trap();
    }
    if (!sameLine(streamed.EntSunLine, d.EntSunLine)) __builtin_trap();

    if (!kevra::fuzzing::IndexMatchesLists(d)) __builtin_trap();
    for (const auto& e : d.EntLine) {
        if (e.att.LGrp < 0 || e.att.LGrp > 15 || e.att.Lay < 0 || e.att.Lay > 15) __builtin_trap();
    }

    const kevra::TExtent e = d.GetMinMaxZahyo();
    if (!WithinLimit(e.ExtMinX) || !WithinLimit(e.ExtMinY) || !WithinLimit(e.ExtMaxX) ||
        !WithinLimit(e.ExtMaxY) || e.ExtMinX > e.ExtMaxX || e.ExtMinY > e.ExtMaxY) {
        __builtin_trap();
    }
    return 0;
}
