// Test fixture that sets up a known view, the configured attribute tables and empty point lists,
// and puts the program-wide values back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "attributes/graattr.h"
#include "common/gval.h"
#include "graphics/recording_canvas.h"

namespace kevra::testing {

class ViewFixture : public ::testing::Test {
protected:
    // The view [0, 50] × [0, 50] at 2 pixels per unit in a 100 × 100 paint box.
    void SetUp() override {
        saved_ = {ViewX1, ViewY1, ViewX2, ViewY2, ViewScale, ViewWidth, ViewHeight};
        SetView(0, 0, 50, 50, 2, 100, 100);
        WorldPts.clear();
        WorldPtN = 0;
        PixPts.clear();
        PixPtN = 0;
    }
    void TearDown() override {
        ViewX1 = saved_.x1;
        ViewY1 = saved_.y1;
        ViewX2 = saved_.x2;
        ViewY2 = saved_.y2;
        ViewScale = saved_.scale;
        ViewWidth = saved_.w;
        ViewHeight = saved_.h;
        WorldPts.clear();
        WorldPtN = 0;
        PixPts.clear();
        PixPtN = 0;
    }
    static void SetView(double x1, double y1, double x2, double y2, double scale, int w, int h) {
        ViewX1 = x1;
        ViewY1 = y1;
        ViewX2 = x2;
        ViewY2 = y2;
        ViewScale = scale;
        ViewWidth = w;
        ViewHeight = h;
    }

    RecordingCanvas canvas;

private:
    struct Saved {
        double x1, y1, x2, y2, scale;
        int w, h;
    } saved_{};
};

}  // namespace kevra::testing
