// The drawing pass and picking on large drawings, natively on a canvas that draws nothing: the
// pass zoomed in to a hundredth of the 1 M-entity drawing next to the fitted pass of the 10 k one
// (the work should follow what is visible), and GetElement2 on the 1 M drawing next to its floor, a
// plain loop over every characteristic point computing a distance.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_models.h"
#include "kevra-find/find_view.h"

namespace {

using kevra::TJGdata;
using kevra::bench::Drawing;

constexpr int kWidth = 1920, kHeight = 1080;

void Pass(benchmark::State& state, TJGdata& d, const kevra::TView& view) {
    kevra::tools::SetSearch(d, u"", false, true);
    kevra::tools::NullCanvas canvas;
    d.GLDrawALL_Kevra(canvas, view);  // the search forms are made once, outside the timing
    for (auto _ : state) {
        d.GLDrawALL_Kevra(canvas, view);
        benchmark::DoNotOptimize(d.b_out1);
    }
    state.counters["entities"] = d.EntN();
}

void BM_RedrawFitted10k(benchmark::State& state) {
    TJGdata& d = Drawing(10000);
    Pass(state, d, kevra::bench::FitView(d, kWidth, kHeight));
}

void BM_RedrawZoomed1M(benchmark::State& state) {
    TJGdata& d = Drawing(1000000);
    Pass(state, d, kevra::bench::ZoomToHundredth(d, kWidth, kHeight));
}

// The geometry of the 100 k drawing (no texts, no dimensions) fitted: the drawing code's own share
// of the GDI geometry row of gdi_bench.
void BM_GeometryFitted100k(benchmark::State& state) {
    TJGdata& d = kevra::bench::Drawing100kPart(true);
    Pass(state, d, kevra::bench::FitView(d, kWidth, kHeight));
}

// Clicks on a grid of 8 × 8 pixels over the fitted view, with the window's pick square of
// 5 pixels.
struct Click {
    double x, y, sra;
};
std::vector<Click> Clicks(TJGdata& d) {
    const kevra::TView view = kevra::bench::FitView(d, kWidth, kHeight);
    std::vector<Click> clicks;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            const kevra::TGraph_Point p =
                view.PixelToView(kWidth * (i + 0.5) / 8, kHeight * (j + 0.5) / 8);
            clicks.push_back({p.x, p.y, 5 / view.ViewScale});
        }
    }
    return clicks;
}

void BM_Pick1M(benchmark::State& state) {
    TJGdata& d = Drawing(1000000);
    const std::vector<Click> clicks = Clicks(d);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Click& c : clicks) {
            int etp, eno;
            double px, py;
            hits += d.GetElement2(c.x, c.y, c.sra, etp, eno, px, py);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["picks"] = static_cast<double>(clicks.size());
}

// Floor: every characteristic point of every entity in view units, computed beforehand, and one
// distance per point and click.
void BM_PickFloor(benchmark::State& state) {
    TJGdata& d = Drawing(1000000);
    const std::vector<Click> clicks = Clicks(d);
    std::vector<kevra::TGraph_Point> pts;
    auto add = [&](int lgrp, double x, double y) {
        const double s = d.GetLGrpScale(lgrp);
        pts.push_back({x / s, y / s});
    };
    for (const auto& e : d.EntPnt) add(e.att.LGrp, e.px, e.py);
    for (const auto& e : d.EntMark) add(e.att.LGrp, e.px, e.py);
    for (const auto& e : d.EntLine) add(e.att.LGrp, e.x1, e.y1), add(e.att.LGrp, e.x2, e.y2);
    for (const auto& e : d.EntCirc) add(e.att.LGrp, e.cx, e.cy);
    for (const auto& e : d.EntArc) add(e.att.LGrp, e.cx, e.cy);
    for (const auto& e : d.EntText) add(e.att.LGrp, e.x1, e.y1);
    for (const auto& e : d.EntDim) {
        add(e.lin.att.LGrp, e.lin.x1, e.lin.y1), add(e.lin.att.LGrp, e.lin.x2, e.lin.y2);
        add(e.txt.att.LGrp, e.txt.x1, e.txt.y1);
    }
    for (const auto& e : d.EntSld3) {
        add(e.att.LGrp, e.x1, e.y1), add(e.att.LGrp, e.x2, e.y2), add(e.att.LGrp, e.x3, e.y3);
    }
    for (const auto& e : d.EntSld4) {
        add(e.att.LGrp, e.x1, e.y1), add(e.att.LGrp, e.x2, e.y2), add(e.att.LGrp, e.x3, e.y3);
        add(e.att.LGrp, e.x4, e.y4);
    }
    for (const auto& e : d.EntSldC) add(e.att.LGrp, e.cx, e.cy);
    int near = 0;
    for (auto _ : state) {
        near = 0;
        for (const Click& c : clicks) {
            for (const kevra::TGraph_Point& p : pts)
                near += std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) <= c.sra;
        }
        benchmark::DoNotOptimize(near);
    }
    state.counters["points"] = static_cast<double>(pts.size());
    state.counters["near"] = near;
}

// A canvas that draws nothing and counts the characters put.
class CharCounter final : public kevra::Canvas {
  public:
    long long chars = 0;
    void SetPenColor(kevra::TColor color) override { pen_ = color; }
    void SetPenWidth(int32_t) override {}
    void SetPenStyle(kevra::PenStyle) override {}
    void SetPenMode(kevra::PenMode) override {}
    kevra::TColor PenColor() const override { return pen_; }
    void SetBrushColor(kevra::TColor) override {}
    void SetBrushStyle(kevra::BrushStyle) override {}
    void MoveTo(int32_t, int32_t) override {}
    void LineTo(int32_t, int32_t) override {}
    void SetPixel(int32_t, int32_t, kevra::TColor) override {}
    void Rectangle(int32_t, int32_t, int32_t, int32_t) override {}
    void Polyline(const kevra::TPixPoint*, int32_t) override {}
    void Polygon(const kevra::TPixPoint*, int32_t) override {}
    void SetFont(const kevra::FontDesc&) override {}
    void SetFontColor(kevra::TColor) override {}
    void PutText(int32_t, int32_t, std::u16string_view) override { ++chars; }
    kevra::TextExtent MeasureText(const kevra::FontDesc& f, std::u16string_view t) override {
        return {static_cast<int32_t>(t.size()) * f.height, f.height};
    }
    std::unique_ptr<kevra::CanvasBitmap> CopyToBitmap(int32_t, int32_t) override { return {}; }
    void DrawBitmap(int32_t, int32_t, const kevra::CanvasBitmap&) override {}

  private:
    kevra::TColor pen_ = 0;
};

// The texts and dimensions of the 100 k drawing fitted, per character drawn: the text engine's own
// share of what gdi_bench measures on the GDI canvas.
void BM_TextCharacters100k(benchmark::State& state) {
    TJGdata* const d = &kevra::bench::Drawing100kPart(false);
    const kevra::TView view = kevra::bench::FitView(*d, kWidth, kHeight);
    kevra::tools::SetSearch(*d, u"", false, true);
    CharCounter canvas;
    d->GLDrawALL_Kevra(canvas, view);
    const long long chars = canvas.chars;
    for (auto _ : state) {
        d->GLDrawALL_Kevra(canvas, view);
        benchmark::DoNotOptimize(d->b_out1);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.counters["per_char"] =
        benchmark::Counter(static_cast<double>(chars) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_RedrawFitted10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawZoomed1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeometryFitted100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextCharacters100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
