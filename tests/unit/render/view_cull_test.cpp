// Skipping entities outside the view: whatever the test skips, its renderer alone would have drawn
// nothing; entities far away are skipped, and numbers that are not finite are never skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/view_cull.h"
#include "render_fixture.h"

namespace kevra {
namespace {

class ViewCull : public testing::RenderFixture {
  protected:
    // Drawing calls (not state changes) since the last check.
    std::size_t Drawn() {
        std::size_t n = 0;
        for (CanvasOp op : {CanvasOp::LineTo, CanvasOp::SetPixel, CanvasOp::Rectangle,
                            CanvasOp::Polyline, CanvasOp::Polygon, CanvasOp::PutText})
            n += canvas.Count(op);
        canvas.ClearCalls();
        return n;
    }
};

// Random entities of every kind the pass may skip, under views from a few pixels per unit to many
// thousands, many of them just beyond an edge: a skipped entity draws nothing when drawn alone.
TEST_F(ViewCull, WhatIsSkippedWouldDrawNothing) {
    std::mt19937_64 rng(7);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const double views[][3] = {{0, 0, 2}, {-3, 7, 40}, {1000, -1000, 0.05}, {0.5, 0.5, 5000}};
    int skipped = 0, kept = 0;
    for (const auto& v : views) {
        // A 100 × 100 view at (v[0], v[1]), v[2] pixels per unit.
        SetView(v[0], v[1], v[0] + 100 / v[2], v[1] + 100 / v[2], v[2], 100, 100);
        const double w = 100 / v[2];
        auto coord = [&](double base) { return base + real(-1.5 * w, 2.5 * w); };
        for (int n = 0; n < 3000; ++n) {
            const double s = std::vector<double>{1, 100, 0.5, -2}[n % 4];
            jg.LGrpScale[1] = s;
            TJwwEntAttr att;
            att.LGrp = 1;
            att.Col = 1 + n % 8;
            att.Ltp = 1 + n % 3;
            att.Wid = n % 5 == 0 ? 40 * (n % 7) : 0;
            const TViewCull cull(V);
            auto check = [&](bool outside, auto draw) {
                draw();
                const std::size_t drawn = Drawn();
                if (outside) {
                    ++skipped;
                    EXPECT_EQ(drawn, 0u) << "entity " << n << " in view " << v[0];
                } else {
                    ++kept;
                }
            };
            TJwwEntLine l;
            l.att = att;
            l.x1 = coord(v[0]) * s, l.y1 = coord(v[1]) * s;
            l.x2 = l.x1 + real(-w, w) * s, l.y2 = l.y1 + real(-w, w) * s;
            check(cull.Outside(s, l), [&] { jg.GLDrawLine(canvas, V, false, -1, l); });
            TJwwEntCircle c;
            c.att = att;
            c.cx = coord(v[0]) * s, c.cy = coord(v[1]) * s, c.cr = real(0, w / 2) * s;
            check(cull.Outside(s, c), [&] { jg.GLDrawCirc(canvas, V, false, -1, c); });
            TJwwEntArc a;
            a.att = att;
            a.cx = coord(v[0]) * s, a.cy = coord(v[1]) * s, a.cr = real(0, w / 2) * s;
            a.sa = real(-400, 400), a.ea = real(-400, 400), a.he = real(-2, 2), a.ka = real(0, 360);
            check(cull.Outside(s, a), [&] { jg.GLDrawArc(canvas, V, false, -1, a); });
            TJwwEntPnt p;
            p.att = att;
            p.px = coord(v[0]) * s, p.py = coord(v[1]) * s;
            check(cull.Outside(s, p), [&] { jg.GLDrawPnt(canvas, V, false, -1, p); });
            TJwwEntMark m;
            m.att = att;
            m.px = coord(v[0]) * s, m.py = coord(v[1]) * s;
            m.bai = real(-1, w / 4), m.ang = real(0, 360), m.cod = n % 21 - 8;
            check(cull.Outside(s, m), [&] { jg.GLDrawMark(canvas, V, false, -1, m); });
            TJwwEntSld4 q;
            q.att = att;
            q.x1 = coord(v[0]) * s, q.y1 = coord(v[1]) * s;
            q.x2 = q.x1 + real(-w, w) * s, q.y2 = q.y1 + real(-w, w) * s;
            q.x3 = q.x1 + real(-w, w) * s, q.y3 = q.y1 + real(-w, w) * s;
            q.x4 = q.x1 + real(-w, w) * s, q.y4 = q.y1 + real(-w, w) * s;
            check(cull.Outside(s, q), [&] { jg.GLDrawSolid4(canvas, V, false, -1, q); });
            TJwwEntSldC sc;
            sc.att = att;
            sc.cx = coord(v[0]) * s, sc.cy = coord(v[1]) * s, sc.cr = real(0, w / 2) * s;
            sc.he = real(-2, 2), sc.ka = real(-7, 7), sc.sa = real(-7, 7), sc.da = real(-7, 7);
            sc.fl = std::vector<int>{0, 5, 100, 3}[n % 4];
            check(cull.Outside(s, sc, false), [&] { jg.GLDrawSolidC(canvas, V, false, -1, sc); });
            check(cull.Outside(s, sc, true), [&] { jg.GLDrawSolidE(canvas, V, false, -1, sc); });
            TJwwEntSldD sd;
            sd.att = att;
            sd.cx = coord(v[0]) * s, sd.cy = coord(v[1]) * s, sd.cr = real(0, w / 2) * s;
            sd.ri = real(-w / 2, w) * s;
            sd.he = real(-2, 2), sd.ka = real(-7, 7), sd.sa = real(-7, 7), sd.da = real(-7, 7);
            check(cull.Outside(s, sd, false), [&] { jg.GLDrawSolidO(canvas, V, false, -1, sd); });
            check(cull.Outside(s, sd, true), [&] { jg.GLDrawSolidG(canvas, V, false, -1, sd); });
            // Texts of every sort near the view: plain ones at any size, pitch, direction and
            // base point, vertical or not, besides those the test never skips.
            static const std::u16string kTexts[] = {u"ABC",
                                                    u"平面図 1F",
                                                    u"ｱｲｳｴｵｶｷｸｹｺ",
                                                    u"x",
                                                    u"$j",
                                                    u"%%ab",
                                                    u"a^ub",
                                                    u"ab・・",
                                                    u"ab･",
                                                    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
                                                    u"鉄筋コンクリート造の平面図と立面図"};
            TJwwEntText t;
            t.att = att;
            t.no = n % 3 == 0 ? 1 : 0;
            t.cc = n % 11 - 1;
            t.st = kTexts[n % 11];
            t.fo = n % 5 == 0 ? u"@@ＭＳ 明朝!/" : u"ＭＳ ゴシック";
            t.mw = real(-w / 4, w / 4), t.mh = real(-w / 4, w / 4);
            t.md = n % 13 == 0 ? (n % 26 == 0 ? 0.005 : -0.005) : real(-w / 8, w / 8);
            t.x1 = coord(v[0]) * s, t.y1 = coord(v[1]) * s;
            // A direction only (as most files give it), or a run's full length.
            const double len = n % 2 ? 0.001 : 1.0;
            t.x2 = real(-w, w) * s * len, t.y2 = real(-w, w) * s * len;
            check(cull.Outside(s, t), [&] { jg.GLDrawText(canvas, V, false, -1, t); });
            TJwwEntDim dim;
            dim.lin = l;
            dim.txt = t;
            dim.txt.no = 2;
            check(cull.Outside(jg, dim), [&] { jg.GLDrawDim(canvas, V, false, false, -1, dim); });
        }
    }
    // Both kinds of outcome occur in numbers.
    EXPECT_GT(skipped, 20000);
    EXPECT_GT(kept, 20000);
}

// A mirrored text (negative width, or negative height when vertical) with a spacing in the
// proportional range is drawn proportionally, each half-width letter as wide as its face makes
// it: here one and a half times its height, far more than the half pitch of a fixed-pitch run.
// No view that shows any of it may skip it.
TEST_F(ViewCull, MirroredProportionalTextIsNeverSkippedWhereItDraws) {
    canvas.measure = [](const FontDesc& f, std::u16string_view t) {
        return TextExtent{f.height * 3 / 2 * static_cast<int32_t>(t.size()), f.height};
    };
    TJwwEntText t;
    t.att.Col = 1;
    t.att.Ltp = 1;
    t.st = u"WWWWWWWWWW";
    t.fo = u"ＭＳ Ｐゴシック";
    t.x2 = 1;
    int drawnViews = 0;
    for (int no : {0, 1})
        for (double size : {-4.0, 4.0})
            for (double md : {-0.005, 0.005})
                for (double left = -90; left <= 60; left += 5) {
                    t.no = no;
                    t.mw = size;
                    t.mh = no == 1 ? size : 4;
                    t.md = md;
                    for (double bottom : {-40.0, -10.0, 20.0}) {
                        SetView(left, bottom, left + 15, bottom + 15, 100.0 / 15, 100, 100);
                        const TViewCull cull(V);
                        canvas.ClearCalls();
                        jg.GLDrawText(canvas, V, false, -1, t);
                        if (canvas.Count(CanvasOp::PutText) == 0) continue;
                        ++drawnViews;
                        EXPECT_FALSE(cull.Outside(1.0, t))
                            << "no " << no << " size " << size << " md " << md << " view at "
                            << left << ", " << bottom;
                    }
                }
    EXPECT_GT(drawnViews, 40);
}

TEST_F(ViewCull, FarAwaySkippedNotFiniteNever) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TViewCull cull(V);  // the fixture's view: [0, 50] × [0, 50] at 2 pixels per unit
    TJwwEntLine far;
    far.x1 = far.x2 = 1000;
    far.y2 = 10;
    EXPECT_TRUE(cull.Outside(1.0, far));
    // Within the margin of a few pixels: kept.
    TJwwEntLine near = far;
    near.x1 = near.x2 = 52;
    EXPECT_FALSE(cull.Outside(1.0, near));
    for (double bad : {nan, inf, -inf}) {
        TJwwEntLine l = far;
        l.y1 = bad;
        EXPECT_FALSE(cull.Outside(1.0, l));
        EXPECT_FALSE(cull.Outside(0.0, far));  // a scale of 0: coordinates not finite
        TJwwEntArc a;
        a.cx = 1000;
        a.cr = 1;
        a.sa = bad;
        EXPECT_FALSE(cull.Outside(1.0, a));
        TJwwEntMark m;
        m.px = 1000;
        m.ang = bad;
        EXPECT_FALSE(cull.Outside(1.0, m));
    }
    // A tangent corner reaches its apex, which may lie far from the arc: nearly opposite ends
    // put it well into the view here, so the corner is drawn.
    TJwwEntSldC corner;
    corner.cx = -1000;
    corner.cy = 25;
    corner.cr = 1;
    corner.he = 1;
    corner.sa = -1.5698207168840324;  // the ends at ±θ, cos θ = 1 / 1025: the apex 1025 away
    corner.da = 2 * 1.5698207168840324;
    corner.fl = 3;
    EXPECT_TRUE(cull.Outside(1.0, corner, true));  // the outline kind is only the arc
    EXPECT_FALSE(cull.Outside(1.0, corner, false));
    jg.GLDrawSolidC(canvas, V, false, -1, corner);
    EXPECT_GT(Drawn(), 0u);
    // A text whose line runs 10 units (20 pixels) below the view and whose 20-unit characters
    // rise into it is drawn, so it is kept; one far below is skipped.
    TJwwEntText text;
    text.att.Col = 2;
    text.mw = text.mh = 20;
    text.x1 = 5;
    text.y1 = -10;
    text.x2 = 1;
    text.st = u"ABC";
    text.fo = u"ＭＳ ゴシック";
    EXPECT_FALSE(cull.Outside(1.0, text));
    jg.GLDrawText(canvas, V, false, -1, text);
    EXPECT_GT(Drawn(), 0u);
    text.y1 = -300;
    EXPECT_TRUE(cull.Outside(1.0, text));
    jg.GLDrawText(canvas, V, false, -1, text);
    EXPECT_EQ(Drawn(), 0u);
    // No usable view: nothing is skipped.
    SetView(0, 0, 50, 50, nan, 100, 100);
    EXPECT_FALSE(TViewCull(V).Outside(1.0, far));
    SetView(0, 0, 0, 50, 2, 100, 100);
    EXPECT_FALSE(TViewCull(V).Outside(1.0, far));
}

}  // namespace
}  // namespace kevra

namespace kevra {
namespace {

// The drawing pass with its grids and without: for random drawings and views from the whole
// drawing down to a small corner of it, the very same canvas calls and the same Escape polls.
class ViewIndexPass : public testing::RenderFixture {
  protected:
    // The grids serve every view (by default they serve only views of at most a sixteenth of
    // the drawing extent).
    void SetUp() override {
        RenderFixture::SetUp();
        jg.SetViewIndex(true, true);
    }

  protected:
    // Reads 6000 random entities of every kind around [-1000, 1000]² moved by (offset, offset)
    // (texts "平面図 A<n>"). Far from the origin, coordinates differ only in their last digits.
    void ReadRandomDrawing(std::mt19937_64& rng, double offset = 0) {
        auto real = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(rng);
        };
        std::string file;
        for (int n = 0; n < 6000; ++n) {
            const double x = offset + real(-1000, 1000), y = offset + real(-1000, 1000);
            char line[200];
            switch (n % 8) {
                case 0:
                    std::snprintf(line, sizeof line, "ci %.10g %.10g %.10g\n", x, y, real(0, 50));
                    break;
                case 1:
                    std::snprintf(
                        line, sizeof line, "ci %.10g %.10g %.10g %.10g %.10g %.10g %.10g\n", x, y,
                        real(0, 50), real(0, 360), real(0, 360), real(0.2, 1), real(0, 180));
                    break;
                case 2:
                    std::snprintf(line, sizeof line, "ch %.10g %.10g %.10g %.10g 平面図 A%d\n", x,
                                  y, real(-50, 50), real(-50, 50), n);
                    break;
                case 3:
                    std::snprintf(line, sizeof line, "pt %.10g %.10g %.10g %.10g %d\n", x, y, 1.0,
                                  real(0, 360), n % 9);
                    break;
                case 4:
                    std::snprintf(line, sizeof line, "sl %.10g %.10g %.10g %.10g %.10g %.10g\n", x,
                                  y, x + real(-40, 40), y, x, y + real(-40, 40));
                    break;
                case 5:
                    std::snprintf(line, sizeof line, "sc %.10g %.10g %.10g 1 0 %.10g %.10g %d\n", x,
                                  y, real(1, 30), real(-3, 3), real(-3, 3), n % 3);
                    break;
                case 6:
                    std::snprintf(line, sizeof line,
                                  "msg\n %.10g %.10g %.10g %.10g\ncs %.10g %.10g 1 0 %d\n", x, y,
                                  x + real(0, 80), y, x, y + 5, n);
                    break;
                default:
                    std::snprintf(line, sizeof line, " %.10g %.10g %.10g %.10g\n", x, y,
                                  x + real(-60, 60), y + real(-60, 60));
                    break;
            }
            file += line;
        }
        std::size_t start = 0;
        while (start < file.size()) {
            const std::size_t end = file.find('\n', start);
            jg.ReadTempLine(platform::FromUtf8(file.substr(start, end - start)));
            start = end + 1;
        }
    }

    // The calls of one pass as text, for comparing passes.
    static std::string Dump(const RecordingCanvas& c) {
        std::string dump;
        for (const CanvasCall& call : c.Calls()) {
            dump += std::to_string(static_cast<int>(call.op)) + ":" + std::to_string(call.a[0]) +
                    "," + std::to_string(call.a[1]) + "," + std::to_string(call.color) + "," +
                    std::to_string(call.pts.size()) + ";";
            for (const TPixPoint& p : call.pts)
                dump += std::to_string(p.X) + " " + std::to_string(p.Y) + ";";
            dump += platform::ToUtf8(call.text);
        }
        return dump;
    }
};

// The grid names every entry whose box meets the window, wherever the drawing lies: a box ending
// a fraction of a unit inside the window's edge is named however far from the origin it is (its
// box is kept in single precision, where 3e7 and 3e7 + 0.3 are the same number), an entry too
// large for the cells is named only where its box meets the window, and one without a bound
// always is. Near the origin it names only those.
TEST(ViewIndex, NamesTheEntriesWhoseBoxesMeetTheWindow) {
    for (double o : {0.0, 3e7, -1.5e8, 1e12}) {
        // 400 boxes 0.3 wide on a square of 20 × 20, 10 apart; entry 7 has no bound; entries 3
        // and 5 span most of the square's width, 3 in its upper half, 5 along its lower edge.
        const auto box = [o](int i) {
            if (i == 3) return TCullBox{o - 5, o + 100, o + 195, o + 195};
            if (i == 5) return TCullBox{o - 5, o - 5, o + 195, o + 60};
            const double x = o + 10.0 * (i % 20), y = o + 10.0 * (i / 20);
            return TCullBox{x, y, x + 0.3, y + 0.3};
        };
        TViewIndex grid;
        const int data = 0;
        grid.Build(&data, 400, 1, [&](int i, TCullBox& b) {
            b = box(i);
            return i != 7;
        });
        std::vector<int> out;
        struct Case {
            double x1, x2;  // the window, from o
            std::vector<int> named;
        };
        for (const Case& c : std::vector<Case>{
                 {100.29, 100.31, {5, 7, 10}},  // the right edge of entry 10 just inside
                 {100.31, 109.99, {5, 7}},      // between 10 and 11
                 {109.99, 110.01, {5, 7, 11}},  // the left edge of entry 11 just inside
                 {150.0, 170.0, {5, 7, 15, 16, 17}},
             }) {
            ASSERT_TRUE(grid.Candidates(o + c.x1, o + 0.1, o + c.x2, o + 0.2, out)) << o;
            if (o == 0) {
                EXPECT_EQ(out, c.named) << "window from " << c.x1;
                continue;
            }
            for (int i : c.named)
                EXPECT_TRUE(std::binary_search(out.begin(), out.end(), i))
                    << "entry " << i << ", offset " << o << ", window from " << c.x1;
        }
    }
}

// Far from the origin the grids keep their boxes in single precision, rounded outwards: an
// entity ending just inside the view is still drawn.
class ViewIndexPassAt : public ViewIndexPass, public ::testing::WithParamInterface<double> {};

TEST_P(ViewIndexPassAt, SameCallsAndPollsWithAndWithoutTheGrids) {
    std::mt19937_64 rng(3);
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const double offset = GetParam();
    ReadRandomDrawing(rng, offset);
    jg.LGrpScale[0] = 2;
    Search(u"A1", false);
    // Escape goes down at poll number `stopAt` (never when 0): the pass must stop after the same
    // drawing either way.
    int polls = 0, stopAt = 0;
    platform::SetEscapeProbeForTesting([&] { return ++polls == stopAt; });
    for (double zoom : {1.0, 0.3, 0.05, 0.01, 0.002}) {
        // A 200 × 150 view on [-500, 500] scaled down about a random point.
        const double w = 1000 * zoom, cx = offset + real(-500, 500), cy = offset + real(-500, 500);
        SetView(cx - w / 2, cy - w * 0.375, cx + w / 2, cy + w * 0.375, 200 / w, 200, 150);
        for (int stop : {0, 1, 3, 17, 64, 150, 333}) {
            stopAt = stop;
            std::vector<std::string> runs;
            std::vector<int> counts;
            for (bool grids : {true, false}) {
                jg.SetViewIndex(grids, grids);
                polls = 0;
                RecordingCanvas c;
                jg.GLDrawALL_Kevra(c, V);
                runs.push_back(Dump(c));
                counts.push_back(polls);
                counts.push_back(jg.b_out1 * 1000 + jg.b_out2);
            }
            EXPECT_EQ(runs[0], runs[1]) << "zoom " << zoom << ", stop " << stop;
            EXPECT_EQ(counts[0], counts[2]) << "polls, zoom " << zoom << ", stop " << stop;
            EXPECT_EQ(counts[1], counts[3]) << "hits, zoom " << zoom << ", stop " << stop;
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Offsets, ViewIndexPassAt, ::testing::Values(0.0, 3e7, -1.5e8));

}  // namespace
}  // namespace kevra

namespace kevra {
namespace {

// A long list of lines far away with a few in view: Escape at the poll of line 10 stops the pass
// after line 10 is drawn and before line 11 is, with the grids as without them.
TEST_F(ViewIndexPass, PollsKeepTheirPlacesAmongTheLinesDrawn) {
    for (int i = 0; i < 2000; ++i) {
        const bool shown = i == 10 || i == 11 || i == 1500;
        AddLine(shown ? 10 : 5000 + i, 10, shown ? 20 : 5001 + i, 20);
    }
    // Eight polls come before the lines (after the pictures and each list of solids): the poll of
    // line 0 is the ninth, that of line 10 the tenth.
    for (int stop : {8, 9, 10, 11, 158, 159, 160, 209}) {
        std::vector<std::size_t> drawn;
        for (bool grids : {true, false}) {
            jg.SetViewIndex(grids, grids);
            int polls = 0;
            platform::SetEscapeProbeForTesting([&] { return ++polls == stop; });
            RecordingCanvas c;
            jg.b_chA = true;
            jg.GLDrawALL_Kevra(c, V);
            drawn.push_back(c.Count(CanvasOp::LineTo));
            drawn.push_back(static_cast<std::size_t>(polls));
        }
        EXPECT_EQ(drawn[0], drawn[2]) << "stop at poll " << stop;
        EXPECT_EQ(drawn[1], drawn[3]) << "stop at poll " << stop;
    }
}

}  // namespace
}  // namespace kevra

namespace kevra {
namespace {

// The picture walk visits only the texts that are picture references, its polls still at every
// tenth text: Escape at each poll stops it after exactly the frames of the texts before.
TEST_F(ViewIndexPass, PictureWalkPollsAtEveryTenthText) {
    for (int i = 0; i < 30; ++i) {
        const bool picture = i == 5 || i == 10 || i == 11 || i == 23;
        AddText(picture ? u"^@BMa.bmp,5,5" : u"text", 10 + i, 10);
    }
    // Frames drawn when Escape goes down at poll 1, 2, 3, 4 (indices 0, 10, 20, then the poll
    // after the walk).
    const std::size_t expected[] = {0, 2, 3, 4};
    for (int stop = 1; stop <= 4; ++stop) {
        int polls = 0;
        platform::SetEscapeProbeForTesting([&] { return ++polls == stop; });
        RecordingCanvas c;
        jg.b_chA = true;
        jg.GLDrawALL_Kevra(c, V);
        EXPECT_EQ(c.Count(CanvasOp::Rectangle), expected[stop - 1]) << "stop at poll " << stop;
        EXPECT_EQ(polls, stop);
    }
}

// A zoomed pass draws only the texts near the view and takes the hits from the counts of an
// earlier pass: stopped at any poll, after any change of keyword or match rule, it reports what
// the pass over every text reports.
TEST_F(ViewIndexPass, ZoomedPassCountsAsTheWholeWalkStoppedAnywhere) {
    std::mt19937_64 rng(11);
    ReadRandomDrawing(rng);
    SetView(-10, -7.5, 10, 7.5, 10, 200, 150);
    int polls = 0, stopAt = 0;
    platform::SetEscapeProbeForTesting([&] { return ++polls == stopAt; });
    // Texts are "平面図", dimension texts numbers.
    struct Case {
        std::u16string keyword;
        bool exact, anyHits;
    };
    for (const auto& [keyword, exact, anyHits] :
         {Case{u"1", false, true}, Case{u"平面", false, true}, Case{u"平面", true, false},
          Case{u"平面図", true, true}, Case{u"1", false, true}}) {
        Search(keyword, exact);
        stopAt = 0;
        polls = 0;
        RecordingCanvas whole;
        jg.GLDrawALL_Kevra(whole, V);
        const int total = polls;
        ASSERT_GT(total, 600);
        EXPECT_EQ(jg.b_out1 + jg.b_out2 > 0, anyHits) << platform::ToUtf8(keyword);
        for (int stop = 0; stop <= total + 1; stop += stop < 20 ? 1 : 7) {
            stopAt = stop;
            std::string runs[2];
            int hits[2][3];
            for (bool grids : {true, false}) {
                jg.SetViewIndex(grids, grids);
                polls = 0;
                RecordingCanvas c;
                jg.GLDrawALL_Kevra(c, V);
                runs[grids] = Dump(c);
                hits[grids][0] = polls, hits[grids][1] = jg.b_out1, hits[grids][2] = jg.b_out2;
            }
            const std::string at = platform::ToUtf8(keyword) + ", stop " + std::to_string(stop);
            EXPECT_EQ(runs[0], runs[1]) << at;
            EXPECT_EQ(hits[0][0], hits[1][0]) << "polls, " << at;
            EXPECT_EQ(hits[0][1], hits[1][1]) << "texts, " << at;
            EXPECT_EQ(hits[0][2], hits[1][2]) << "dimensions, " << at;
        }
    }
}
}  // namespace
}  // namespace kevra
