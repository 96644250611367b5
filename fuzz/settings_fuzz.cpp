// Fuzz target of the settings file: any bytes are decoded like the file and read into the
// settings; the lines written back must hold the nine values and at most 50 history entries and
// read back to the same numbers; the grid they ask for is drawn over a view without hanging.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/datfile.h"
#include "app/viewbackground.h"
#include "attributes/graattr.h"
#include "common/gval.h"
#include "graphics/recording_canvas.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kevra;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TDatSettings s = ParseDatLines(platform::DecodeText(bytes));
    if (s.Fmw < kDatMinSize || s.Fmh < kDatMinSize) std::abort();

    const std::vector<std::u16string> lines = DatFileLines(s);
    if (lines.size() < 9 || lines.size() > 9 + static_cast<std::size_t>(kDatMaxHistory)) {
        std::abort();
    }
    std::string written = "\xEF\xBB\xBF";
    for (const auto& l : lines) written += platform::ToUtf8(l) + "\r\n";
    const TDatSettings again = ParseDatLines(platform::DecodeText(written));
    if (again.Fmx != s.Fmx || again.Fmy != s.Fmy || again.Fmw != s.Fmw || again.Fmh != s.Fmh ||
        again.P4h != s.P4h || again.grd != s.grd || again.chA != s.chA) {
        std::abort();
    }

    // The stored grid over a 200 × 100 view of [−50, 50] × [−25, 25].
    if (!GraAttr) GraAttr = TgraAttribute::CreateConfigured();
    ViewX1 = -50;
    ViewY1 = -25;
    ViewX2 = 50;
    ViewY2 = 25;
    ViewScale = 2;
    ViewWidth = 200;
    ViewHeight = 100;
    RecordingCanvas canvas;
    DrawViewBackground(canvas, 200, 100, {1, s.grdn, s.grdn * 0.37, -s.grdn * 1.5});
    // At most 103 lines each way, two of the grid-origin cross, two of the origin cross.
    if (canvas.Count(CanvasOp::LineTo) > 2 * 103 + 4) std::abort();
    return 0;
}
