// gdi_bench: the drawing on the GDI canvas next to its floors, run on Windows (or under Wine).
// Prints one "name value" line per figure, times in milliseconds (microseconds where named _us):
//   geometry_redraw_ms   the drawing pass of the 100 k drawing without texts, fitted to 1920 × 1080
//   polypolyline_ms      the same pixel segments drawn by one PolyPolyline call
//   text_char_us         the pass of a page of texts, per character drawn (the pass of an empty
//                        drawing, the view's clearing, taken off first)
//   textout_us           one TextOutW of one character with its font already selected
//   zoomed_1m_ms         the pass zoomed in to a hundredth of the 1 M drawing
//   fitted_10k_ms        the fitted pass of the 10 k drawing
//   escape_ms            the longest time from Escape going down to the return of the pass of the
//                        1 M drawing
//   escape_poll_us       one poll of the Escape key (GetAsyncKeyState)
// Each time is the best of a few runs, so that a busy machine disturbs it least.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "bench_models.h"
#include "graphics/recording_canvas.h"
#include "graphics/unitgra.h"
#include "shell/win32/gdi_canvas.h"

namespace {

using kevra::TJGdata;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Best of `runs` timings of f, in milliseconds.
double Best(int runs, const std::function<void()>& f) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, Ms(Clock::now() - t0));
    }
    return best;
}

// The redraw of the window without its frame and grid: the view cleared, then the drawing pass,
// until every pixel is on the surface (the canvas draws lines in batches).
void Redraw(TJGdata& d, kevra::Canvas& c, const kevra::TView& view) {
    kevra::ClearCanvas(c, kWidth, kHeight);
    d.GLDrawALL_Kevra(c, view);
    if (auto* g = dynamic_cast<kevra::GdiCanvas*>(&c)) g->Flush();
    GdiFlush();
}

void GeometryRows() {
    TJGdata* d = &kevra::bench::Drawing100kPart(true);
    d->b_chA = true;
    const kevra::TView view = kevra::bench::FitView(*d, kWidth, kHeight);
    kevra::GdiBitmapCanvas canvas(kWidth, kHeight);
    const double pass = Best(5, [&] { Redraw(*d, canvas, view); });

    // The segments the pass drew, as pixel pairs for one PolyPolyline call with a thin pen.
    kevra::RecordingCanvas rec;
    Redraw(*d, rec, view);
    std::vector<POINT> pts;
    for (const kevra::RecordedSegment& s : rec.Segments()) {
        pts.push_back({s.x1, s.y1});
        pts.push_back({s.x2, s.y2});
    }
    const std::vector<DWORD> counts(pts.size() / 2, 2);
    kevra::GdiBitmapCanvas floor(kWidth, kHeight);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(floor.Dc(), pen);
    const double poly = Best(5, [&] {
        floor.Fill(0xFFFFFF);
        PolyPolyline(floor.Dc(), pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
    });
    // Where the difference lies: the same segments one call each as the canvas draws them
    // (MoveToEx and LineTo, then the end pixel), first with the one solid pen, then with each
    // segment's own pen (dotted for most line types).
    const double calls = Best(3, [&] {
        floor.Fill(0xFFFFFF);
        for (std::size_t k = 0; k < pts.size(); k += 2) {
            MoveToEx(floor.Dc(), pts[k].x, pts[k].y, nullptr);
            LineTo(floor.Dc(), pts[k + 1].x, pts[k + 1].y);
            SetPixelV(floor.Dc(), pts[k + 1].x, pts[k + 1].y, 0);
        }
    });
    SelectObject(floor.Dc(), old);
    DeleteObject(pen);
    std::map<std::pair<bool, kevra::TColor>, HPEN> made;
    std::vector<HPEN> pens;  // the pen of each segment
    for (const kevra::RecordedSegment& seg : rec.Segments()) {
        const bool dotted = seg.state.penStyle != kevra::PenStyle::Solid;
        HPEN& p = made[{dotted, seg.state.penColor}];
        if (!p) p = CreatePen(dotted ? PS_DOT : PS_SOLID, 1, seg.state.penColor);
        pens.push_back(p);
    }
    // The same segments by PolyPolyline, one call per run of segments of the same pen, then the
    // end pixels one call per colour: what GDI itself needs for the pixels of the pass.
    const double grouped = Best(3, [&] {
        floor.Fill(0xFFFFFF);
        SetBkMode(floor.Dc(), TRANSPARENT);
        std::size_t k = 0;
        while (k < pts.size()) {
            std::size_t e = k;
            while (e < pts.size() && pens[e / 2] == pens[k / 2]) e += 2;
            SelectObject(floor.Dc(), pens[k / 2]);
            PolyPolyline(floor.Dc(), pts.data() + k, counts.data(),
                         static_cast<DWORD>((e - k) / 2));
            k = e;
        }
    });
    // The drawing code's own share: the pass onto a canvas that only records.
    rec.ClearCalls();
    const double own = Best(3, [&] {
        rec.ClearCalls();
        Redraw(*d, rec, view);
    });
    const double styled = Best(3, [&] {
        floor.Fill(0xFFFFFF);
        SetBkMode(floor.Dc(), TRANSPARENT);
        for (std::size_t k = 0; k < pts.size(); k += 2) {
            SelectObject(floor.Dc(), pens[k / 2]);
            MoveToEx(floor.Dc(), pts[k].x, pts[k].y, nullptr);
            LineTo(floor.Dc(), pts[k + 1].x, pts[k + 1].y);
            SetPixelV(floor.Dc(), pts[k + 1].x, pts[k + 1].y, 0);
        }
    });
    SelectObject(floor.Dc(), old);
    for (const auto& [key, p] : made) DeleteObject(p);
    std::printf("segments_one_call_each_ms %.3f\n", calls);
    std::printf("segments_own_pens_ms %.3f\n", styled);
    std::printf("segments_polypolyline_own_pens_ms %.3f\n", grouped);
    std::size_t runs = 0;
    for (std::size_t k = 0; k < pens.size(); ++k) runs += k == 0 || pens[k] != pens[k - 1];
    std::printf("geometry_pen_runs %zu\n", runs);
    std::printf("geometry_pass_recorded_ms %.3f\n", own);
    std::printf("geometry_segments %zu\n", counts.size());
    std::printf("geometry_redraw_ms %.3f\n", pass);
    std::printf("polypolyline_ms %.3f\n", poly);
}

// A text-heavy drawing: a page of short texts, 12 columns of 45 rows, whose characters are about
// 16 pixels high in the fitted view (so every one is drawn as a character, none as a line).
std::unique_ptr<TJGdata> TextPage() {
    static const char* const kWords[] = {"平面図１階ＡＢ", "寸法W=900 GL",   "鉄筋コンクリート",
                                         "ﾃｽﾄ ｶﾀｶﾅ 12",    "居間と台所の間", "No.12 A-01"};
    std::string bytes = "\xEF\xBB\xBFhs";
    for (int g = 0; g < 16; ++g) bytes += " 1";
    bytes += "\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\ncn0 18 18 2 2\r\n";
    for (int col = 0; col < 12; ++col) {
        for (int row = 0; row < 45; ++row) {
            bytes += "ch " + std::to_string(col * 160) + " " + std::to_string(row * 24) +
                     " 150 0 \"" + kWords[(col * 45 + row) % 6] + "\r\n";
        }
    }
    kevra::platform::TextLineReader in;
    in.OpenBytes(bytes);
    auto d = std::make_unique<TJGdata>();
    d->ReadTempLines(in);
    d->b_chA = true;
    return d;
}

void TextRows() {
    auto d = TextPage();
    const kevra::TView view = kevra::bench::FitView(*d, kWidth, kHeight);
    kevra::RecordingCanvas rec;
    Redraw(*d, rec, view);
    const std::size_t chars = rec.Count(kevra::CanvasOp::PutText);
    kevra::GdiBitmapCanvas canvas(kWidth, kHeight);
    const double pass = Best(3, [&] { Redraw(*d, canvas, view); });
    // What every redraw costs whatever it shows: the view cleared, an empty pass. Apart from it,
    // the rest of the pass is the characters' own.
    TJGdata empty;
    empty.b_chA = true;
    const double clear = Best(5, [&] { Redraw(empty, canvas, view); });

    // Floor: one character, its font made and selected once.
    kevra::GdiBitmapCanvas floor(kWidth, kHeight);
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"ＭＳ ゴシック");
    HGDIOBJ old = SelectObject(floor.Dc(), font);
    SetBkMode(floor.Dc(), TRANSPARENT);
    constexpr int kCalls = 20000;
    const double out = Best(3, [&] {
        for (int i = 0; i < kCalls; ++i)
            TextOutW(floor.Dc(), (i * 37) % kWidth, (i * 11) % kHeight, L"\u6F22", 1);
    });
    // Where the time of a character goes: a font as the text engine describes it (cell height,
    // average width, character set 77) selected once; two such fonts taken in turn; the text
    // colour set before each character.
    LOGFONTW lf = kevra::GdiCanvas::MakeLogFont(
        kevra::FontDesc{u"ＭＳ ゴシック", 16, 8, 0, 400, false, false, false, 77});
    HFONT ours = CreateFontIndirectW(&lf);
    lf.lfHeight = 17;
    HFONT other = CreateFontIndirectW(&lf);
    SelectObject(floor.Dc(), ours);
    const double same = Best(3, [&] {
        for (int i = 0; i < kCalls; ++i)
            TextOutW(floor.Dc(), (i * 37) % kWidth, (i * 11) % kHeight, L"\u6F22", 1);
    });
    const double alternate = Best(3, [&] {
        for (int i = 0; i < kCalls; ++i) {
            SelectObject(floor.Dc(), i % 2 ? ours : other);
            TextOutW(floor.Dc(), (i * 37) % kWidth, (i * 11) % kHeight, L"\u6F22", 1);
        }
    });
    SelectObject(floor.Dc(), ours);
    const double colour = Best(3, [&] {
        for (int i = 0; i < kCalls; ++i) {
            SetTextColor(floor.Dc(), RGB(i % 2 * 255, 0, 0));
            TextOutW(floor.Dc(), (i * 37) % kWidth, (i * 11) % kHeight, L"\u6F22", 1);
        }
    });
    SelectObject(floor.Dc(), old);
    DeleteObject(font);
    DeleteObject(ours);
    DeleteObject(other);
    std::printf("textout_engine_font_us %.3f\n", same * 1000.0 / kCalls);
    std::printf("textout_two_fonts_us %.3f\n", alternate * 1000.0 / kCalls);
    std::printf("textout_colour_us %.3f\n", colour * 1000.0 / kCalls);
    std::printf("text_chars %zu\n", chars);
    std::printf("text_redraw_ms %.3f\n", pass);
    std::printf("empty_redraw_ms %.3f\n", clear);
    std::printf("text_char_us %.3f\n",
                chars ? (pass - clear) * 1000.0 / static_cast<double>(chars) : 0.0);
    std::printf("textout_us %.3f\n", out * 1000.0 / kCalls);
}

// Forwards everything to a GDI canvas but the texts: what the redraw costs without its glyphs.
class WithoutTexts final : public kevra::Canvas {
  public:
    explicit WithoutTexts(kevra::GdiCanvas& c) : c_(c) {}
    void SetPenColor(kevra::TColor v) override { c_.SetPenColor(v); }
    void SetPenWidth(int32_t v) override { c_.SetPenWidth(v); }
    void SetPenStyle(kevra::PenStyle v) override { c_.SetPenStyle(v); }
    void SetPenMode(kevra::PenMode v) override { c_.SetPenMode(v); }
    kevra::TColor PenColor() const override { return c_.PenColor(); }
    void SetBrushColor(kevra::TColor v) override { c_.SetBrushColor(v); }
    void SetBrushStyle(kevra::BrushStyle v) override { c_.SetBrushStyle(v); }
    void MoveTo(int32_t x, int32_t y) override { c_.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override { c_.LineTo(x, y); }
    void SetPixel(int32_t x, int32_t y, kevra::TColor v) override { c_.SetPixel(x, y, v); }
    void Rectangle(int32_t a, int32_t b, int32_t c, int32_t d) override {
        c_.Rectangle(a, b, c, d);
    }
    void Polyline(const kevra::TPixPoint* p, int32_t n) override { c_.Polyline(p, n); }
    void Polygon(const kevra::TPixPoint* p, int32_t n) override { c_.Polygon(p, n); }
    void SetFont(const kevra::FontDesc& f) override { c_.SetFont(f); }
    void SetFontColor(kevra::TColor v) override { c_.SetFontColor(v); }
    void PutText(int32_t, int32_t, std::u16string_view) override {}
    kevra::TextExtent MeasureText(const kevra::FontDesc& f, std::u16string_view t) override {
        return c_.MeasureText(f, t);
    }
    std::unique_ptr<kevra::CanvasBitmap> CopyToBitmap(int32_t w, int32_t h) override {
        return c_.CopyToBitmap(w, h);
    }
    void DrawBitmap(int32_t x, int32_t y, const kevra::CanvasBitmap& b) override {
        c_.DrawBitmap(x, y, b);
    }

  private:
    kevra::GdiCanvas& c_;
};

void ZoomRows() {
    kevra::GdiBitmapCanvas canvas(kWidth, kHeight);
    TJGdata& small = kevra::bench::Drawing(10000);
    small.b_chA = true;
    const kevra::TView fittedView = kevra::bench::FitView(small, kWidth, kHeight);
    const double fitted = Best(5, [&] { Redraw(small, canvas, fittedView); });
    TJGdata& big = kevra::bench::Drawing(1000000);
    big.b_chA = true;
    const kevra::TView zoomedView = kevra::bench::ZoomToHundredth(big, kWidth, kHeight);
    Redraw(big, canvas, zoomedView);  // the search forms are made once
    const double zoomed = Best(5, [&] { Redraw(big, canvas, zoomedView); });
    // The same pass without GDI: the part of the time that is the drawing code's own.
    kevra::RecordingCanvas none;
    const double zoomedOwn = Best(5, [&] {
        none.ClearCalls();
        big.GLDrawALL_Kevra(none, zoomedView);
    });
    kevra::platform::SetEscapeProbeForTesting([] { return false; });
    const double zoomedNoPolls = Best(5, [&] {
        none.ClearCalls();
        big.GLDrawALL_Kevra(none, zoomedView);
    });
    kevra::platform::SetEscapeProbeForTesting(nullptr);
    // Both without their glyphs: a zoomed view draws fewer but far larger characters (each a
    // bitmap of its cell, a hundred times the size), pixel work that follows what is seen.
    WithoutTexts bare(canvas);
    const double fittedNoText = Best(5, [&] {
        Redraw(small, bare, fittedView);
        canvas.Flush();
    });
    const double zoomedNoText = Best(5, [&] {
        Redraw(big, bare, zoomedView);
        canvas.Flush();
    });
    std::printf("fitted_10k_ms %.3f\n", fitted);
    std::printf("fitted_10k_without_glyphs_ms %.3f\n", fittedNoText);
    std::printf("zoomed_1m_without_glyphs_ms %.3f\n", zoomedNoText);
    std::printf("zoomed_1m_ms %.3f\n", zoomed);
    std::printf("zoomed_1m_recorded_ms %.3f\n", zoomedOwn);
    std::printf("zoomed_1m_recorded_no_key_ms %.3f\n", zoomedNoPolls);
}

void EscapeRows() {
    kevra::GdiBitmapCanvas canvas(kWidth, kHeight);
    TJGdata& big = kevra::bench::Drawing(1000000);
    big.b_chA = true;
    const kevra::TView view = kevra::bench::FitView(big, kWidth, kHeight);
    double worst = 0;
    for (int delay : {50, 200, 500, 900, 1300}) {
        // Escape goes down `delay` milliseconds into the pass and stays down.
        Clock::time_point down;
        kevra::platform::SetEscapeProbeForTesting([&] { return Clock::now() >= down; });
        const auto start = Clock::now();
        down = start + std::chrono::milliseconds(delay);
        Redraw(big, canvas, view);
        const auto end = Clock::now();
        if (end > down) worst = std::max(worst, Ms(end - down));
    }
    kevra::platform::SetEscapeProbeForTesting(nullptr);
    constexpr int kPolls = 100000;
    int down = 0;
    const double polls = Best(3, [&] {
        for (int i = 0; i < kPolls; ++i) down += (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    });
    std::printf("escape_ms %.3f\n", worst);
    std::printf("escape_poll_us %.4f\n", polls * 1000.0 / kPolls + 0 * down);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "geometry") GeometryRows();
    if (only.empty() || only == "text") TextRows();
    if (only.empty() || only == "zoom") ZoomRows();
    if (only.empty() || only == "escape") EscapeRows();
    std::fflush(stdout);
    return 0;
}
