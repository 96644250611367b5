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

    // The drawing calls (lines, pixels, rectangles, polylines, polygons, texts) on c; each point
    // they reach must lie within the view's pixels.
    std::size_t DrawnWithinView(const RecordingCanvas& c) const {
        std::size_t n = 0;
        auto within = [&](int32_t x, int32_t y) {
            EXPECT_TRUE(x >= 0 && x <= ViewWidth && y >= 0 && y <= ViewHeight) << x << ", " << y;
        };
        for (const CanvasCall& call : c.Calls()) {
            switch (call.op) {
                case CanvasOp::MoveTo:
                case CanvasOp::LineTo:
                case CanvasOp::SetPixel:
                case CanvasOp::PutText:
                    within(call.a[0], call.a[1]);
                    break;
                case CanvasOp::Rectangle:
                    within(call.a[0], call.a[1]);
                    within(call.a[2], call.a[3]);
                    break;
                case CanvasOp::Polyline:
                case CanvasOp::Polygon:
                    for (const TPixPoint& p : call.pts) within(p.X, p.Y);
                    break;
                default:
                    continue;
            }
            if (call.op != CanvasOp::MoveTo) ++n;
        }
        return n;
    }

    TView& V = *this;
    TTextVars Vars;  // the text-variable context of a drawing with no file
    RecordingCanvas canvas;
};

}  // namespace kevra::testing
