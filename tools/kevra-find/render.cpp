// kevra-find --render: the view the window would show after fitting the drawing, as a PNG. Needs
// the GDI canvas, so only the Windows build draws; elsewhere it says so.
#include <string>

#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "platform/platform.h"

#ifdef _WIN32
#include "shell/win32/render_png.h"
#endif

namespace kevra::tools {

int RunRender(const RenderRequest& r, std::string& out, std::string& err) {
#ifdef _WIN32
    std::string why;
    const std::unique_ptr<TJGdata> d = LoadDrawing(r.file, &why);
    if (!d) {
        err += CannotRead(r.file, why);
        return 1;
    }
    SetSearch(*d, r.keyword, r.exact, true, r.wildcard);
    const bool written = RenderToPng(r.png, r.width, r.height, [&](Canvas& c) {
        DrawFittedView(*d, c, r.width, r.height, r.mark);
    });
    if (!written) {
        err += "error: cannot write " + platform::ToUtf8(r.png) + "\n";
        return 1;
    }
    out += ReportText(*d);
    return 0;
#else
    (void)r;
    (void)out;
    err += "error: rendering needs the Windows build (kevra-find.exe)\n";
    return 2;
#endif
}

}  // namespace kevra::tools
