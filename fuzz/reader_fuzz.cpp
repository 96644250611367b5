// Fuzz target of the exchange-file reader: any bytes are decoded like a file, read line by line
// into a drawing object, and the extent is computed; the model's invariants must hold afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/gval.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace {

template <class T>
bool InStep(int count, const std::vector<T>& list) {
    return count >= 0 && static_cast<std::size_t>(count) == list.size();
}

bool WithinLimit(double v) {
    return std::isfinite(v) && std::fabs(v) <= 1e8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kevra::platform::TextLines lines =
        kevra::platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    kevra::TJGdata d;
    d.ReadTempText(lines);

    const int sum = d.EntLineN + d.EntCircN + d.EntArcN + d.EntTextN + d.EntPntN + d.EntMarkN +
                    d.EntDimN + d.EntBlkN + d.EntSld2N + d.EntSld3N + d.EntSld4N + d.EntSldCN +
                    d.EntSldEN + d.EntSldON + d.EntSldGN;
    if (sum != d.EntN || !InStep(d.EntN, d.EntNo) || !InStep(d.EntLineN, d.EntLine) ||
        !InStep(d.EntCircN, d.EntCirc) || !InStep(d.EntArcN, d.EntArc) ||
        !InStep(d.EntTextN, d.EntText) || !InStep(d.EntPntN, d.EntPnt) ||
        !InStep(d.EntMarkN, d.EntMark) || !InStep(d.EntDimN, d.EntDim) ||
        !InStep(d.EntBlkN, d.EntBlk) || !InStep(d.EntSld2N, d.EntSld2) ||
        !InStep(d.EntSld3N, d.EntSld3) || !InStep(d.EntSld4N, d.EntSld4) ||
        !InStep(d.EntSldCN, d.EntSldC) || !InStep(d.EntSldEN, d.EntSldE) ||
        !InStep(d.EntSldON, d.EntSldO) || !InStep(d.EntSldGN, d.EntSldG)) {
        __builtin_trap();
    }
    for (const kevra::TJwwEntNo& e : d.EntNo) {
        if (e.yn < 1 || e.yn > 15 || e.no < 0) __builtin_trap();
    }
    for (const auto& e : d.EntLine) {
        if (e.att.LGrp < 0 || e.att.LGrp > 15 || e.att.Lay < 0 || e.att.Lay > 15) __builtin_trap();
    }

    kevra::ExtMinX = kevra::ExtMinY = kevra::ExtMaxX = kevra::ExtMaxY = 0;
    d.GetMinMaxZahyo();
    if (!WithinLimit(kevra::ExtMinX) || !WithinLimit(kevra::ExtMinY) ||
        !WithinLimit(kevra::ExtMaxX) || !WithinLimit(kevra::ExtMaxY) ||
        kevra::ExtMinX > kevra::ExtMaxX || kevra::ExtMinY > kevra::ExtMaxY) {
        __builtin_trap();
    }
    return 0;
}
