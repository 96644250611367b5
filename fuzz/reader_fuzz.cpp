// Fuzz target of the exchange-file reader: any bytes are decoded like a file, read line by line
// into a drawing object (whole, and streamed as a file is read, with the same result), and the
// extent is computed; the model's invariants must hold afterwards.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/view.h"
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

    const int sum = d.EntLineN() + d.EntCircN() + d.EntArcN() + d.EntTextN() + d.EntPntN() +
                    d.EntMarkN() + d.EntDimN() + d.EntBlkN() + d.EntSld2N() + d.EntSld3N() +
                    d.EntSld4N() + d.EntSldCN() + d.EntSldEN() + d.EntSldON() + d.EntSldGN();
    if (sum != d.EntN() || !InStep(d.EntN(), d.EntNo) || !InStep(d.EntLineN(), d.EntLine) ||
        !InStep(d.EntCircN(), d.EntCirc) || !InStep(d.EntArcN(), d.EntArc) ||
        !InStep(d.EntTextN(), d.EntText) || !InStep(d.EntPntN(), d.EntPnt) ||
        !InStep(d.EntMarkN(), d.EntMark) || !InStep(d.EntDimN(), d.EntDim) ||
        !InStep(d.EntBlkN(), d.EntBlk) || !InStep(d.EntSld2N(), d.EntSld2) ||
        !InStep(d.EntSld3N(), d.EntSld3) || !InStep(d.EntSld4N(), d.EntSld4) ||
        !InStep(d.EntSldCN(), d.EntSldC) || !InStep(d.EntSldEN(), d.EntSldE) ||
        !InStep(d.EntSldON(), d.EntSldO) || !InStep(d.EntSldGN(), d.EntSldG)) {
        __builtin_trap();
    }
    for (const kevra::TJwwEntNo& e : d.EntNo) {
        if (e.yn < 1 || e.yn > 15 || e.no < 0) __builtin_trap();
    }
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
