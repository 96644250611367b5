// The main window's layout at a screen's DPI: MulDiv's rounding, the design's numbers unchanged at
// 96 DPI, and the panels and controls at 144 and 192 DPI.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "app/dpi_scale.h"
#include "app/form1_layout.h"

namespace kevra {
namespace {

using form1::TBox;

TEST(DpiScale, RoundsAsMulDivAndSaturates) {
    struct Case {
        int32_t value, dpi, scaled;
    };
    const Case cases[] = {
        {13, 96, 13},
        {13, 120, 16},
        {13, 144, 20},
        {13, 192, 26},
        {41, 144, 62},
        {3, 144, 5},
        {-3, 144, -5},
        {1, 120, 1},
        {0, 144, 0},
        {196, 144, 294},
        {613, 144, 920},
        {414, 168, 725},
        {13, 0, 13},
        {13, -1, 13},  // a failed query is 96
        {INT32_MAX, 192, INT32_MAX},
        {INT32_MIN, 192, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.dpi);
        EXPECT_EQ(ScaleForDpi(c.value, c.dpi), c.scaled);
    }
    // Back to the design's pixels: a splitter dragged on the screen.
    EXPECT_EQ(UnscaleForDpi(450, 144), 300);
    // 199 × 96 / 144 is 132.67, so the way back rounds to the nearest pixel too and does not cut
    // off the fraction.
    EXPECT_EQ(UnscaleForDpi(199, 144), 133);
    EXPECT_EQ(UnscaleForDpi(250, 96), 250);
    // A DPI of 0 counts as 96 in this direction as well, so the value comes back unchanged.
    EXPECT_EQ(UnscaleForDpi(250, 0), 250);
    // The round trip is exact because no DPI here is below 96: scaling is off by at most half a
    // screen pixel, which is less than half a design pixel once divided back. 13 at 144 DPI
    // becomes 20, and 20 becomes 13.33, then 13. Without this a stored size would drift with each
    // conversion.
    for (int32_t v = 0; v <= 2000; ++v)
        for (int32_t dpi : {96, 120, 144, 168, 192, 240, 288})
            ASSERT_EQ(UnscaleForDpi(ScaleForDpi(v, dpi), dpi), v) << v << " at " << dpi;
}

TEST(DpiScale, OnePixelPensKeepTheirWeight) {
    struct Case {
        int32_t width, dpi, pixels;
    };
    // A width below 1 counts as 1 before it is scaled, not after: 0 at 144 DPI is 1 × 1.5, rounded
    // to 2. Raising the result afterwards would leave it at 1.
    const Case cases[] = {
        {0, 96, 1},  {1, 96, 1},  {2, 96, 2},  {3, 96, 3},  {0, 120, 1},
        {1, 120, 1}, {0, 144, 2}, {1, 144, 2}, {2, 144, 3}, {3, 144, 5},
        {1, 192, 2}, {3, 192, 6}, {1, 288, 3}, {1, 0, 1},   {-1, 144, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.dpi);
        EXPECT_EQ(PenWidthForDpi(c.width, c.dpi), c.pixels);
    }
}

struct LayoutCase {
    const char* what;
    // w and h are the client area in screen pixels, but p4h is the wanted height of Panel4 in
    // design pixels: 300 is passed at each DPI and comes out as 450 at 144.
    int32_t dpi, w, h, p4h;
    // Boxes are left, top, right, bottom. Those of the side panel's children count from their
    // parent's corner, so labelN starts at 0 though panel3 starts at 417.
    TBox panel2, paintBox, panel3, labelM, labelN, panel4, splitter, memo, panel5, listBox;
    // The height Panel4 really gets, in screen pixels; less than the scaled p4h when the window is
    // too low.
    int32_t shown;
};

TEST(DpiLayout, PanelsAtEachResolution) {
    // In a low window Panel4 gives way. At 96 DPI and height 300, the bar leaves 259, LabelM 246,
    // LabelN 233 and the splitter 230, so Panel4 gets 230 of its 300 and the memo has no height.
    // Otherwise the memo takes what is left, rounding included: 64 pixels at 144 DPI, not 44 × 1.5
    // = 66.
    const LayoutCase cases[] = {
        // The design's numbers, as the window has always had them.
        {"96 dpi, design size",
         96,
         613,
         414,
         300,
         {0, 373, 613, 414},
         {0, 0, 417, 360},
         {417, 0, 613, 360},
         {0, 360, 613, 373},
         {0, 347, 196, 360},
         {0, 0, 196, 300},
         {0, 300, 196, 303},
         {0, 303, 196, 347},
         {0, 0, 196, 120},
         {0, 120, 196, 300},
         300},
        {"96 dpi, too low for the search area",
         96,
         613,
         300,
         300,
         {0, 259, 613, 300},
         {0, 0, 417, 246},
         {417, 0, 613, 246},
         {0, 246, 613, 259},
         {0, 233, 196, 246},
         {0, 0, 196, 230},
         {0, 230, 196, 233},
         {0, 233, 196, 233},
         {0, 0, 196, 120},
         {0, 120, 196, 230},
         230},
        // 150 %: the design's client area is 920 × 621; bar 62, label 20, side 294, splitter 5.
        {"144 dpi, design size",
         144,
         920,
         621,
         300,
         {0, 559, 920, 621},
         {0, 0, 626, 539},
         {626, 0, 920, 539},
         {0, 539, 920, 559},
         {0, 519, 294, 539},
         {0, 0, 294, 450},
         {0, 450, 294, 455},
         {0, 455, 294, 519},
         {0, 0, 294, 180},
         {0, 180, 294, 450},
         450},
        {"144 dpi, too low for the search area",
         144,
         920,
         450,
         300,
         {0, 388, 920, 450},
         {0, 0, 626, 368},
         {626, 0, 920, 368},
         {0, 368, 920, 388},
         {0, 348, 294, 368},
         {0, 0, 294, 343},
         {0, 343, 294, 348},
         {0, 348, 294, 348},
         {0, 0, 294, 180},
         {0, 180, 294, 343},
         343},
        // 200 %: everything doubles.
        {"192 dpi, design size",
         192,
         1226,
         828,
         300,
         {0, 746, 1226, 828},
         {0, 0, 834, 720},
         {834, 0, 1226, 720},
         {0, 720, 1226, 746},
         {0, 694, 392, 720},
         {0, 0, 392, 600},
         {0, 600, 392, 606},
         {0, 606, 392, 694},
         {0, 0, 392, 240},
         {0, 240, 392, 600},
         600},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const form1::TLayout l = form1::ComputeLayout(c.w, c.h, c.p4h, c.dpi);
        EXPECT_EQ(l.Panel2, c.panel2);
        // Panel1 has no column of its own in the table: it fills everything above the bar, so its
        // bottom must meet Panel2's top without a gap.
        EXPECT_EQ(l.Panel1, (TBox{0, 0, c.w, c.panel2.Top}));
        EXPECT_EQ(l.PaintBox1, c.paintBox);
        EXPECT_EQ(l.Panel3, c.panel3);
        EXPECT_EQ(l.LabelM, c.labelM);
        EXPECT_EQ(l.LabelN, c.labelN);
        EXPECT_EQ(l.Panel4, c.panel4);
        EXPECT_EQ(l.Splitter1, c.splitter);
        EXPECT_EQ(l.Memo1, c.memo);
        EXPECT_EQ(l.Panel5, c.panel5);
        EXPECT_EQ(l.ListBox1, c.listBox);
        EXPECT_EQ(l.Panel4Shown, c.shown);
    }
}

TEST(DpiLayout, ControlsAtEachResolution) {
    // Button1 and Button2 are placed within the bottom bar, the other controls within the search
    // panel, which is why both groups start near 0.
    const form1::TForm1Controls at96 = form1::ComputeControls(96);
    EXPECT_EQ(at96.Label1, (TBox{8, 8, 188, 21}));
    EXPECT_EQ(at96.Label2, (TBox{8, 24, 188, 37}));
    EXPECT_EQ(at96.ComboBox1, (TBox{8, 44, 184, 264}));
    EXPECT_EQ(at96.CheckBoxA, (TBox{8, 74, 113, 91}));
    EXPECT_EQ(at96.CheckBoxB, (TBox{8, 96, 120, 113}));
    EXPECT_EQ(at96.Button3, (TBox{120, 74, 185, 113}));
    EXPECT_EQ(at96.Button1, (TBox{4, 4, 89, 39}));
    EXPECT_EQ(at96.Button2, (TBox{100, 4, 230, 39}));
    EXPECT_EQ(at96.FontHeight, 13);

    const form1::TForm1Controls at144 = form1::ComputeControls(144);
    EXPECT_EQ(at144.ComboBox1, (TBox{12, 66, 276, 396}));
    EXPECT_EQ(at144.CheckBoxB, (TBox{12, 144, 180, 170}));
    EXPECT_EQ(at144.Button3, (TBox{180, 111, 278, 170}));
    EXPECT_EQ(at144.Button1, (TBox{6, 6, 134, 59}));
    EXPECT_EQ(at144.FontHeight, 20);

    const form1::TForm1Controls at192 = form1::ComputeControls(192);
    EXPECT_EQ(at192.CheckBoxA, (TBox{16, 148, 226, 182}));
    EXPECT_EQ(at192.Button3, (TBox{240, 148, 370, 226}));
    EXPECT_EQ(at192.FontHeight, 26);
}

// Each size rounds on its own: at no resolution may that push a control over its neighbour or out
// of its panel.
TEST(DpiLayout, ControlsStayInsideTheirPanelsAtEveryResolution) {
    // Steps of 6 also cover scales between the usual ones, where sizes round differently.
    for (int32_t dpi = 96; dpi <= 480; dpi += 6) {
        SCOPED_TRACE(dpi);
        const form1::TForm1Controls c = form1::ComputeControls(dpi);
        const int32_t side = ScaleForDpi(form1::kSidePanelWidth, dpi);
        const int32_t panel5 = ScaleForDpi(form1::kSearchControlsHeight, dpi);
        const int32_t bar = ScaleForDpi(form1::kButtonBarHeight, dpi);
        for (const TBox& b : {c.Label1, c.Label2, c.CheckBoxA, c.CheckBoxB, c.Button3}) {
            EXPECT_LE(b.Right, side);
            EXPECT_LE(b.Bottom, panel5);
        }
        // The combo box is left out of the loop above because its box is taller than the panel: at
        // 96 DPI it ends at 264, the panel at 120. Only its right edge is held to the side panel.
        EXPECT_LE(c.ComboBox1.Right, side);
        // The tightest pair: at 96 DPI both edges are at 120, so one pixel of extra rounding would
        // make them overlap.
        EXPECT_LE(c.CheckBoxB.Right, c.Button3.Left) << "the check box runs into 検索";
        EXPECT_LE(c.Label1.Bottom, c.Label2.Top);
        EXPECT_LE(c.Label2.Bottom, c.ComboBox1.Top);
        EXPECT_LE(c.CheckBoxA.Bottom, c.CheckBoxB.Top);
        EXPECT_LE(c.Button1.Bottom, bar);
        EXPECT_LE(c.Button1.Right, c.Button2.Left);
    }
}

}  // namespace
}  // namespace kevra
