// Fuzz target of the settings file: any bytes are decoded like the file and read into the
// settings; the lines written back must hold the nine values and at most 50 history entries and
// read back to the same settings (the grid spacing to the 15 digits it is written with, the
// history cut to 50), a second round trip changing nothing more; the grid they ask for is drawn
// over a view without hanging.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/datfile.h"
#include "app/viewbackground.h"
#include "attributes/graattr.h"
#include "common/view.h"
#include "graphics/recording_canvas.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace {

std::string Written(const kevra::TDatSettings& s) {
    std::string written = "\xEF\xBB\xBF";
    for (const auto& l : kevra::DatFileLines(s)) written += kevra::platform::ToUtf8(l) + "\r\n";
    return written;
}

kevra::TDatSettings RoundTrip(const kevra::TDatSettings& s) {
    return kevra::ParseDatLines(kevra::platform::DecodeText(Written(s)));
}

// A text that survives being written as a line of UTF-8: no line end inside it (none can come from
// a file, whose lines they end) and no lone surrogate (which has no UTF-8 form).
bool Writable(const std::u16string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char16_t u = t[i];
        if (u == u'\r' || u == u'\n') return false;
        if (u >= 0xD800 && u <= 0xDFFF) {
            const bool pair =
                u <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF;
            if (!pair) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kevra;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TDatSettings s = ParseDatLines(platform::DecodeText(bytes));
    if (s.Fmw < kDatMinSize || s.Fmh < kDatMinSize) std::abort();
    for (const std::u16string& h : s.history) {
        if (h.empty()) std::abort();
    }

    const std::vector<std::u16string> lines = DatFileLines(s);
    if (lines.size() < 9 || lines.size() > 9 + static_cast<std::size_t>(kDatMaxHistory)) {
        std::abort();
    }
    const TDatSettings again = RoundTrip(s);
    if (again.Fmx != s.Fmx || again.Fmy != s.Fmy || again.Fmw != s.Fmw || again.Fmh != s.Fmh ||
        again.P4h != s.P4h || again.grd != s.grd || again.chA != s.chA) {
        std::abort();
    }
    bool clean = Writable(s.keyw);
    for (const std::u16string& h : s.history) clean = clean && Writable(h);
    if (clean) {
        TDatSettings expect = s;
        if (expect.history.size() > static_cast<std::size_t>(kDatMaxHistory))
            expect.history.resize(kDatMaxHistory);
        expect.grdn = again.grdn;
        if (!(again == expect)) std::abort();
        if (RealToText(again.grdn) != RealToText(s.grdn)) std::abort();
        if (!(RoundTrip(again) == again)) std::abort();
    }

    // The stored grid over a 200 × 100 view of [−50, 50] × [−25, 25].
    TView view;
    view.ViewX1 = -50;
    view.ViewY1 = -25;
    view.ViewX2 = 50;
    view.ViewY2 = 25;
    view.ViewScale = 2;
    view.ViewWidth = 200;
    view.ViewHeight = 100;
    RecordingCanvas canvas;
    DrawViewBackground(canvas, view, 200, 100, {1, s.grdn, s.grdn * 0.37, -s.grdn * 1.5});
    // At most 103 lines each way, two of the grid-origin cross, two of the origin cross.
    if (canvas.Count(CanvasOp::LineTo) > 2 * 103 + 4) std::abort();
    return 0;
}
