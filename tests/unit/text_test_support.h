// Shared set-up of the text-engine tests: a known view and the characters a recording canvas got.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/textvars.h"
#include "common/view.h"
#include "graphics/recording_canvas.h"

namespace kevra::testing {

// One character drawn: its text, the pixel of its cell's top left corner, its font and colour.
struct Glyph {
    std::u16string text;
    int32_t X = 0, Y = 0;
    FontDesc font;
    TColor colour = 0;
    // The pixel back in paper units (view 0..200 × 0..100 at 10 pixels per unit).
    double x() const { return X / 10.0; }
    double top() const { return (1000 - Y) / 10.0; }
};

inline std::vector<Glyph> Glyphs(const RecordingCanvas& c) {
    std::vector<Glyph> out;
    for (const CanvasCall& call : c.CallsOf(CanvasOp::PutText))
        out.push_back({call.text, call.a[0], call.a[1], call.state.font, call.state.fontColor});
    return out;
}

inline std::u16string Joined(const std::vector<Glyph>& glyphs) {
    std::u16string s;
    for (const Glyph& g : glyphs) s += g.text;
    return s;
}

// The view [0, 200] × [0, 100] in paper units at 10 pixels per unit, 2000 × 1000 pixels. The
// fixture is the view (V); Vars is the text-variable context of a drawing with no file.
class TextView : public ::testing::Test, public TView {
  protected:
    void SetUp() override {
        ViewX1 = 0;
        ViewY1 = 0;
        ViewX2 = 200;
        ViewY2 = 100;
        ViewScale = 10;
        ViewWidth = 2000;
        ViewHeight = 1000;
    }
    TView& V = *this;
    TTextVars Vars;
    RecordingCanvas canvas;
};

}  // namespace kevra::testing
