// Off-screen drawing through the GDI canvas into a DIB section, saved with the PNG writer.
#include "shell/win32/render_png.h"

#include "shell/win32/gdi_canvas.h"
#include "shell/win32/png_writer.h"

namespace kevra {

bool RenderToPng(std::u16string_view path, int32_t width, int32_t height,
                 const std::function<void(Canvas&)>& draw) {
    if (width < 1 || height < 1 || width > kMaxRenderSide || height > kMaxRenderSide) return false;
    DibSection surface(width, height);
    if (!surface.Valid()) return false;
    {
        // The canvas puts the device context back as it found it when it goes.
        GdiCanvas canvas(surface.Dc());
        draw(canvas);
    }
    return WritePng(path, width, height, surface.Pixels(), width);
}

}  // namespace kevra
