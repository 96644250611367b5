// PNG files through the Windows Imaging Component: writing the pixels of a DIB section (golden
// images of the tests and their diffs) and reading them back for comparison.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kevra {

// Writes width × height pixels as an opaque 24-bit RGB PNG. Pixels are in DIB order: 0x00RRGGBB,
// bytes B, G, R, X in memory (the X byte is ignored); row y starts at bgraPixels + y * stride
// (stride counted in pixels, ≥ width). Creates or replaces the file; false on any failure (bad
// size, path not writable, no PNG encoder), in which case a partly written file may remain.
bool WritePng(std::u16string_view path, int32_t width, int32_t height, const uint32_t* bgraPixels,
              int32_t stride);

// A decoded picture: pixels 0x00RRGGBB row after row, stride = width. Alpha is dropped (the
// colour channels are taken as stored, not composed over a background).
struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Reads any PNG that the codec decodes; false when the file is missing or not a picture.
bool ReadPng(std::u16string_view path, PngImage& image);

}  // namespace kevra
