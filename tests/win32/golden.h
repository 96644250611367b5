// Golden images: a surface drawn through the GDI canvas is compared with a committed PNG in
// tests/fixtures/golden. On a mismatch the actual picture and a diff picture are written to the
// folder named by KEVRA_GOLDEN_OUT (default: "golden-out" in the working directory) and their
// paths printed. KEVRA_UPDATE_GOLDEN=1 rewrites the goldens from the actual pictures instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "shell/win32/gdi_canvas.h"

namespace kevra::testing {

// How close a picture must be. A pixel differs when one of its channels differs by more than
// `channel`; the picture matches while at most `badPixels` pixels differ. Geometry goldens are
// exact; text goldens allow for a font rasteriser that shades glyph edges a little differently.
struct GoldenTolerance {
    int channel = 0;
    int badPixels = 0;
};

// Compares with tests/fixtures/golden/<name>.png (or rewrites it when KEVRA_UPDATE_GOLDEN=1).
::testing::AssertionResult MatchesGolden(const DibSection& surface, std::string_view name,
                                         GoldenTolerance tolerance = {});

// The same against any PNG file; the actual and diff pictures are named after `name`.
::testing::AssertionResult MatchesPng(const DibSection& surface, const std::u16string& pngPath,
                                      std::string_view name, GoldenTolerance tolerance);

// The folder where mismatches are written, with a trailing separator.
std::u16string GoldenOutputFolder();

}  // namespace kevra::testing
