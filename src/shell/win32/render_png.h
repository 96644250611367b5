// Drawing into an off-screen bitmap through the GDI canvas and saving it as a PNG file: what the
// command-line tool uses to show what the view would show.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "graphics/canvas.h"

namespace kevra {

// Makes a width × height surface (each side 1 .. kMaxRenderSide), lets draw paint it through a
// GDI canvas, and writes it to path as a 24-bit PNG. False when the surface cannot be made or the
// file cannot be written.
inline constexpr int32_t kMaxRenderSide = 16384;
bool RenderToPng(std::u16string_view path, int32_t width, int32_t height,
                 const std::function<void(Canvas&)>& draw);

}  // namespace kevra
