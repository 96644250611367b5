// Test fixture that draws into a recording canvas through a known view.
#pragma once

#include <gtest/gtest.h>

#include "attributes/graattr.h"
#include "common/textvars.h"
#include "common/view.h"
#include "graphics/recording_canvas.h"

namespace kevra::testing {

// The fixture is the view: a test body reads and sets ViewX1 .. ViewHeight directly and passes V
// (or *this) where a view is taken.
class ViewFixture : public ::testing::Test, public TView {
protected:
    // The view [0, 50] × [0, 50] at 2 pixels per unit in a 100 × 100 paint box.
    void SetUp() override { SetView(0, 0, 50, 50, 2, 100, 100); }
    void SetView(double x1, double y1, double x2, double y2, double scale, int w, int h) {
        ViewX1 = x1;
        ViewY1 = y1;
        ViewX2 = x2;
        ViewY2 = y2;
        ViewScale = scale;
        ViewWidth = w;
        ViewHeight = h;
    }

    TView& V = *this;
    TTextVars Vars;  // the text-variable context of a drawing with no file
    RecordingCanvas canvas;
};

}  // namespace kevra::testing
