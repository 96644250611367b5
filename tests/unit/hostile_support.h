// Shared checks of the hostile-input tests: reading bytes as the program reads a file, the model's
// bookkeeping, a sensible view (a finite, ordered extent that fits), and a canvas that only counts,
// so that drawing a huge or extreme model costs no memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "app/viewnav.h"
#include "common/view.h"
#include "graphics/canvas.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra::testing {

// Counts the canvas calls; draws nothing.
class CountingCanvas final : public Canvas {
  public:
    long long lines = 0, pixels = 0, rects = 0, polys = 0, texts = 0, fonts = 0;

    void SetPenColor(TColor color) override { pen_ = color; }
    void SetPenWidth(int32_t) override {}
    void SetPenStyle(PenStyle) override {}
    void SetPenMode(PenMode) override {}
    TColor PenColor() const override { return pen_; }
    void SetBrushColor(TColor) override {}
    void SetBrushStyle(BrushStyle) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override { ++lines; }
    void SetPixel(int32_t, int32_t, TColor) override { ++pixels; }
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override { ++rects; }
    void Polyline(const TPixPoint*, int32_t) override { ++polys; }
    void Polygon(const TPixPoint*, int32_t) override { ++polys; }
    void SetFont(const FontDesc& font) override {
        ++fonts;
        EXPECT_GT(font.height, 0);  // the size guard keeps absurd sizes from the font machinery
        EXPECT_LE(font.face.size(), 31u);
    }
    void SetFontColor(TColor) override {}
    void PutText(int32_t, int32_t, std::u16string_view) override { ++texts; }
    TextExtent MeasureText(const FontDesc& font, std::u16string_view text) override {
        return {static_cast<int32_t>(text.size()) * font.height / 2, font.height};
    }
    std::unique_ptr<CanvasBitmap> CopyToBitmap(int32_t, int32_t) override { return nullptr; }
    void DrawBitmap(int32_t, int32_t, const CanvasBitmap&) override {}

  private:
    TColor pen_ = 0;
};

// Reads bytes as OpenTempFile reads a file (line by line, no copy of the bytes).
inline void ReadBytes(TJGdata& d, std::string_view bytes) {
    platform::TextLineReader in;
    in.OpenBytes(bytes);
    EXPECT_TRUE(d.ReadTempLines(in));
}

// Every count equals its list's size and the kinds add up to EntN().
inline void ExpectModelInStep(const TJGdata& d) {
    EXPECT_EQ(static_cast<size_t>(d.EntN()), d.EntNo.size());
    EXPECT_EQ(static_cast<size_t>(d.EntLineN()), d.EntLine.size());
    EXPECT_EQ(static_cast<size_t>(d.EntTextN()), d.EntText.size());
    EXPECT_EQ(static_cast<size_t>(d.EntDimN()), d.EntDim.size());
    EXPECT_EQ(d.EntLineN() + d.EntCircN() + d.EntArcN() + d.EntTextN() + d.EntPntN() +
                  d.EntMarkN() + d.EntDimN() + d.EntBlkN() + d.EntSld2N() + d.EntSld3N() +
                  d.EntSld4N() + d.EntSldCN() + d.EntSldEN() + d.EntSldON() + d.EntSldGN(),
              d.EntN());
}

// The drawing's extent: finite, ordered, within ±1e8.
inline TExtent ExpectSensibleExtent(const TJGdata& d) {
    const TExtent e = d.GetMinMaxZahyo();
    for (double v : {e.ExtMinX, e.ExtMinY, e.ExtMaxX, e.ExtMaxY}) {
        EXPECT_TRUE(std::isfinite(v)) << v;
        EXPECT_LE(std::fabs(v), 1e8) << v;
    }
    EXPECT_LE(e.ExtMinX, e.ExtMaxX);
    EXPECT_LE(e.ExtMinY, e.ExtMaxY);
    return e;
}

// Fits the extent to a view of width × height pixels: a finite positive scale and an ordered,
// finite window.
inline void ExpectSensibleFit(TView& v, const TExtent& e, int width, int height) {
    v.FitViewToExtent(e, width, height);
    EXPECT_TRUE(std::isfinite(v.ViewScale) && v.ViewScale > 0) << v.ViewScale;
    for (double x : {v.ViewX1, v.ViewY1, v.ViewX2, v.ViewY2}) EXPECT_TRUE(std::isfinite(x)) << x;
    EXPECT_LT(v.ViewX1, v.ViewX2);
    EXPECT_LT(v.ViewY1, v.ViewY2);
}

// The window's work on a model: the extent, the fit, a drawing pass that searches for `keyword`
// (normalised as the search command does),
// the hit marks, and picks at the centre and a corner of the view; then the same zoomed far in
// and far out (unless `zoom` is false). Returns the canvas of the fitted pass.
inline CountingCanvas DrawSearchAndPick(TJGdata& d, std::u16string_view keyword, bool zoom = true) {
    TView v;
    ExpectSensibleFit(v, ExpectSensibleExtent(d), 400, 300);
    d.b_chA = true;
    d.b_chC = false;
    d.b_keyw = NormalizeSearchText(keyword);
    CountingCanvas fitted;
    d.GLDrawALL_Kevra(fitted, v);
    EXPECT_GE(d.b_out1, 0);
    EXPECT_LE(d.b_out1, d.EntTextN());
    EXPECT_LE(d.b_out2, d.EntDimN());
    d.GLDrawMarking2(fitted, v, 10 / v.ViewScale);
    int etp = 0, eno = 0;
    double px = 0, py = 0;
    const double cx = (v.ViewX1 + v.ViewX2) / 2, cy = (v.ViewY1 + v.ViewY2) / 2;
    if (d.GetElement2(cx, cy, 5 / v.ViewScale, etp, eno, px, py)) {
        EXPECT_GE(etp, 1);
        EXPECT_LE(etp, 15);
        EXPECT_GE(eno, 0);
    }
    d.GetElement2(v.ViewX1, v.ViewY2, 5 / v.ViewScale, etp, eno, px, py);
    for (double m : {1e9, 1e-9}) {
        if (!zoom) break;
        v.ZoomViewAtPoint(13, 17, m);
        CountingCanvas zoomed;
        d.GLDrawALL_Kevra(zoomed, v);
        d.GetElement2(cx, cy, 5 / v.ViewScale, etp, eno, px, py);
        v.ZoomViewAtPoint(13, 17, 1 / m);
    }
    return fitted;
}

}  // namespace kevra::testing
