// The drawing pass: order of the kinds, the Escape polls and the abort, the keyword match rule and
// its counters, and the draw switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributes/graattr.h"
#include "render_fixture.h"

namespace kevra {
namespace {

using testing::AddEnt;
using Pass = testing::RenderFixture;

// The pen colour of every drawing call, runs of the same colour shown once.
std::vector<TColor> ColourRuns(const RecordingCanvas& c) {
    std::vector<TColor> runs;
    for (const CanvasCall& k : c.Calls()) {
        TColor col;
        switch (k.op) {
            case CanvasOp::LineTo:
            case CanvasOp::Polyline:
            case CanvasOp::Polygon:
            case CanvasOp::Rectangle:
                col = k.state.penColor;
                break;
            case CanvasOp::SetPixel:
                col = k.color;
                break;
            case CanvasOp::PutText:
                col = k.state.fontColor;
                break;
            default:
                continue;
        }
        if (runs.empty() || runs.back() != col) runs.push_back(col);
    }
    return runs;
}

std::size_t DrawingCalls(const RecordingCanvas& c) {
    return c.Count(CanvasOp::LineTo) + c.Count(CanvasOp::Polyline) + c.Count(CanvasOp::Polygon) +
           c.Count(CanvasOp::Rectangle) + c.Count(CanvasOp::SetPixel) + c.Count(CanvasOp::PutText);
}

TEST_F(Pass, DrawsTheKindsInTheirFixedOrder) {
    // One entity of every kind, each in a colour of its own, added in the reverse of the order
    // of drawing so that list order cannot pass for kind order.
    TJwwEntDim& d = AddDim(u"12");
    d.lin.att.Col = 7;
    d.txt.att.Col = 8;
    AddText(u"ABC", 5, 30, 6);
    TJwwEntMark& m = AddEnt(jg.EntMark);
    m.att.Col = 5;
    m.px = m.py = 25;
    m.cod = 3;
    m.bai = 1;
    TJwwEntPnt& p = AddEnt(jg.EntPnt);
    p.att.Col = 4;
    p.px = p.py = 20;
    TJwwEntArc& a = AddEnt(jg.EntArc);
    a.att = {0, 0, 0, 3, 1, 0, 0};
    a.cx = a.cy = 25;
    a.cr = 10;
    a.sa = 0;
    a.ea = 90;
    a.he = 1;
    TJwwEntCircle& ci = AddEnt(jg.EntCirc);
    ci.att = {0, 0, 0, 2, 1, 0, 0};
    ci.cx = ci.cy = 25;
    ci.cr = 5;
    AddLine(1, 1, 40, 40, 1);
    auto round = [](auto& e, int color) {
        e.att.Col = 10;
        e.Color = color;
        e.cx = e.cy = 25;
        e.cr = 8;
        e.he = 1;
        e.da = 3.0;
    };
    round(AddEnt(jg.EntSldG), 0x17);
    jg.EntSldG[0].ri = 4;
    round(AddEnt(jg.EntSldO), 0x16);
    jg.EntSldO[0].ri = 4;
    round(AddEnt(jg.EntSldE), 0x15);
    round(AddEnt(jg.EntSldC), 0x14);
    jg.EntSldC[0].fl = 100;
    TJwwEntSld4& s4 = AddEnt(jg.EntSld4);
    s4 = {{0, 0, 0, 10, 1, 0, 0}, 0x13, 2, 2, 12, 2, 12, 12, 2, 12};
    TJwwEntSld3& s3 = AddEnt(jg.EntSld3);
    s3 = {{0, 0, 0, 10, 1, 0, 0}, 0x12, 2, 2, 12, 2, 12, 12};
    TJwwEntSld2& s2 = AddEnt(jg.EntSld2);
    s2 = {{0, 0, 0, 10, 1, 0, 0}, 0x11, 2, 2, 12, 12};
    AddText(u"^@BMplan.bmp,20,10", 3, 3, 9);

    Search(u"", false);
    jg.GLDrawALL_Kevra(canvas, V);

    auto pen = [](int n) { return static_cast<TColor>(GraAttr().GetAttrColcol(n)); };
    const std::vector<TColor> expected = {pen(9), 0x11,   0x12,   0x13,   0x14,   0x15,
                                          0x16,   0x17,   pen(1), pen(2), pen(3), pen(4),
                                          pen(5), pen(6), pen(7), pen(8)};
    EXPECT_EQ(ColourRuns(canvas), expected);
    // The pass leaves the brush clear.
    EXPECT_EQ(canvas.State().brushStyle, BrushStyle::Clear);
}

// Counts the polls of the Escape key; with stopAt > 0 the poll of that number (1-based) reports
// Escape held.
struct PollCounter {
    int polls = 0;
    int stopAt = 0;
    void Install() {
        platform::SetEscapeProbeForTesting([this] { return ++polls == stopAt; });
    }
};

TEST_F(Pass, PollsAtEveryTenthIndexAndBetweenLists) {
    // Eleven entities in every list: indices 0 and 10 poll, and each list is followed by one.
    for (int i = 0; i < 11; ++i) {
        AddText(u"t", 10, 10);
        AddDim(u"d");
        AddLine(1, 1, 2, 2);
        AddEnt(jg.EntCirc).cr = 1;
        AddEnt(jg.EntArc).cr = 1;
        AddEnt(jg.EntPnt);
        AddEnt(jg.EntMark);
        AddEnt(jg.EntSld2);
        AddEnt(jg.EntSld3);
        AddEnt(jg.EntSld4);
        AddEnt(jg.EntSldC);
        AddEnt(jg.EntSldE);
        AddEnt(jg.EntSldO);
        AddEnt(jg.EntSldG);
    }
    struct Case {
        bool draw;
        int polls;
    } cases[] = {
        // pictures 2 + 1; seven solid lists 3 each; lines, circles, arcs 3 each; points and
        // marks 3 each; texts 2 + 1; dimensions 2 (no poll after the last list).
        {true, 3 + 21 + 9 + 6 + 3 + 2},
        // Without drawing, the picture walk and the walks of points and marks are skipped; the
        // polls after the point and mark lists remain.
        {false, 1 + 21 + 9 + 2 + 3 + 2},
    };
    for (const Case& c : cases) {
        PollCounter counter;
        counter.Install();
        Search(u"T", false, c.draw);
        jg.GLDrawALL_Kevra(canvas, V);
        EXPECT_EQ(counter.polls, c.polls) << c.draw;
        EXPECT_EQ(jg.b_out1, 11);
        EXPECT_EQ(jg.b_out2, 0);
    }
}

TEST_F(Pass, EscapeDuringLineTwelveStopsAtIndexTwenty) {
    for (int i = 0; i < 25; ++i) AddLine(1, 1 + i, 40, 1 + i);
    AddEnt(jg.EntCirc) = {{0, 0, 0, 2, 1, 0, 0}, 25, 25, 5};
    AddText(u"KEY");
    AddDim(u"KEY");
    Search(u"key", false);
    // Escape goes down while line 12 is being drawn and stays down.
    platform::SetEscapeProbeForTesting([this] { return canvas.Count(CanvasOp::LineTo) >= 13; });
    jg.GLDrawALL_Kevra(canvas, V);
    // Lines 0 .. 20 (one segment each), then the poll at index 20 ends the pass.
    EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 21u);
    EXPECT_EQ(canvas.Count(CanvasOp::PutText), 0u);
    EXPECT_EQ(jg.b_out1, 0);
    EXPECT_EQ(jg.b_out2, 0);
}

TEST_F(Pass, AnAbortLeavesThePartialCounts) {
    for (int i = 0; i < 25; ++i) AddText(u"KEY");
    for (int i = 0; i < 5; ++i) AddDim(u"KEY");
    Search(u"KEY", false, false);  // without drawing: 1 + 7 + 3 + 2 polls before the texts
    struct Case {
        int stopAt;
        int out1, out2;
    } cases[] = {
        {14, 1, 0},   // the poll at text 0
        {15, 11, 0},  // at text 10
        {16, 21, 0},  // at text 20
        {17, 25, 0},  // between texts and dimensions
        {18, 25, 1},  // at dimension 0
        {0, 25, 5},   // never
    };
    for (const Case& c : cases) {
        PollCounter counter{0, c.stopAt};
        counter.Install();
        jg.GLDrawALL_Kevra(canvas, V);
        EXPECT_EQ(jg.b_out1, c.out1) << c.stopAt;
        EXPECT_EQ(jg.b_out2, c.out2) << c.stopAt;
    }
}

TEST_F(Pass, MatchRule) {
    struct Case {
        std::u16string keyword;
        bool exact;
        int texts, dims;
    } cases[] = {
        // texts: "ABC", "a b c", "BB", "", "　 ", "^@BMplan.bmp,10,10"; dims: "ABC", "  ", "12"
        // ABC, a b c (blanks dropped, widened), BB counted once, and the picture's ^@BM
        {u"B", false, 4, 1},        {u"B", true, 0, 0},
        {u"ａｂｃ", true, 2, 1},     // ABC and a b c normalise to ＡＢＣ
        {u"b c", false, 2, 1},       // the keyword loses its blank too
        {u"", false, 0, 0},          // an empty keyword never matches a substring
        {u"  ", false, 0, 0},        // blanks only: empty after normalising
        {u"", true, 2, 1},           // exact and empty: the empty and blanks-only strings
        {u"PLAN.BMP", false, 1, 0},  // a picture's text is searched like any other
        {u"12", false, 0, 1},        // a dimension is counted in its own counter only
        {u"ABCD", false, 0, 0},
    };
    for (const std::u16string s : {u"ABC", u"a b c", u"BB", u"", u"　 ", u"^@BMplan.bmp,10,10"})
        AddText(s);
    for (const std::u16string s : {u"ABC", u"  ", u"12"}) AddDim(s);
    for (const Case& c : cases) {
        for (bool draw : {true, false}) {
            Search(c.keyword, c.exact, draw);
            jg.GLDrawALL_Kevra(canvas, V);
            EXPECT_EQ(jg.b_out1, c.texts) << platform::ToUtf8(c.keyword) << c.exact << draw;
            EXPECT_EQ(jg.b_out2, c.dims) << platform::ToUtf8(c.keyword) << c.exact << draw;
        }
    }
}

TEST_F(Pass, DrawSwitchOffDrawsNothingAndStillCounts) {
    AddText(u"^@BMplan.bmp,20,10");
    AddText(u"KEY");
    AddDim(u"KEY");
    AddLine(1, 1, 40, 40);
    AddEnt(jg.EntPnt) = {{0, 0, 0, 2, 1, 0, 0}, 5, 5};
    AddEnt(jg.EntSld3) = {{0, 0, 0, 10, 1, 0, 0}, 0x11, 2, 2, 12, 2, 12, 12};
    Search(u"KEY", false, false);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(DrawingCalls(canvas), 0u);
    EXPECT_EQ(jg.b_out1, 1);
    EXPECT_EQ(jg.b_out2, 1);
    // The same model drawn: everything appears and the counts are the same.
    Search(u"KEY", false, true);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_GT(DrawingCalls(canvas), 0u);
    EXPECT_EQ(jg.b_out1, 1);
    EXPECT_EQ(jg.b_out2, 1);
}

TEST_F(Pass, EmptyModelDrawsNothing) {
    jg.b_out1 = 7;
    jg.b_out2 = 7;
    Search(u"", true);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(DrawingCalls(canvas), 0u);
    EXPECT_EQ(jg.b_out1, 0);
    EXPECT_EQ(jg.b_out2, 0);
}

TEST_F(Pass, SearchFormsFollowTheModel) {
    AddText(u"alpha");
    AddDim(u"beta");
    Search(u"ALPHA", false, false);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(jg.b_out1, 1);
    EXPECT_EQ(jg.TextSearchForm(0), u"ＡＬＰＨＡ");
    EXPECT_EQ(jg.DimSearchForm(0), u"ＢＥＴＡ");
    // Another keyword on the same forms.
    Search(u"beta", false, false);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(jg.b_out1, 0);
    EXPECT_EQ(jg.b_out2, 1);
    // Entities added later are normalised when they are reached.
    AddText(u"Beta gamma");
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(jg.b_out1, 1);
    // A drawing read afresh with the same number of texts is not judged by the old forms.
    jg.DataInit();
    AddText(u"gamma");
    AddText(u"delta");
    AddDim(u"gamma");
    Search(u"gamma", false, false);
    jg.GLDrawALL_Kevra(canvas, V);
    EXPECT_EQ(jg.b_out1, 1);
    EXPECT_EQ(jg.b_out2, 1);
}

}  // namespace
}  // namespace kevra
