// View navigation arithmetic, the key table and the both-button drag directions.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "app/host.h"
#include "app/viewnav.h"

namespace kevra {
namespace {

// The fixture is the view under test, with a drawing extent to fit.
class ViewNav : public ::testing::Test, public TView {
  protected:
    // Sets a view of width × height pixels showing [x1, x1 + width / scale] × [y1, ...].
    void SetView(int width, int height, double scale, double x1, double y1) {
        ViewWidth = width;
        ViewHeight = height;
        ViewScale = scale;
        ViewX1 = x1;
        ViewY1 = y1;
        // The far edges follow from the pixel size: 400 pixels at scale 2 span 200 units, so a
        // view starting at 10 ends at 210. The tests check that this relation between edges, size
        // and scale still holds after each operation.
        ViewX2 = x1 + width / scale;
        ViewY2 = y1 + height / scale;
    }

    void SetExtent(double x1, double y1, double x2, double y2) { Ext = {x1, y1, x2, y2}; }

    double CentreX() const { return (ViewX1 + ViewX2) / 2; }
    double CentreY() const { return (ViewY1 + ViewY2) / 2; }

    TExtent Ext;
};

TEST_F(ViewNav, FitEmptySelectionFillsNinetyPercentInTheLimitingDirection) {
    SetExtent(-100, -100, 100, 100);
    FitViewToExtent(Ext, 400, 300);
    EXPECT_EQ(ViewWidth, 400);
    EXPECT_EQ(ViewHeight, 300);
    // The extent is 200 units each way. Width would allow 400 / 200 = 2 and height 300 / 200 =
    // 1.5; the smaller one wins and the margin makes it 1.35.
    EXPECT_DOUBLE_EQ(ViewScale, 300.0 / 200 * 0.9);
    EXPECT_DOUBLE_EQ(CentreX(), 0);
    EXPECT_DOUBLE_EQ(CentreY(), 0);
    EXPECT_DOUBLE_EQ((ViewY2 - ViewY1) * ViewScale, 300);
    EXPECT_DOUBLE_EQ((ViewX2 - ViewX1) * ViewScale, 400);
}

TEST_F(ViewNav, FitOfAPointExtentUsesTheTinyWidthGuard) {
    SetExtent(5, 5, 5, 5);
    FitViewToExtent(Ext, 100, 100);
    // A zero width is taken as 1e-10, which gives a scale of 9e11. Dividing by the real width
    // would give infinity and leave the edges unusable.
    EXPECT_DOUBLE_EQ(ViewScale, 100 / 1e-10 * 0.9);
    EXPECT_DOUBLE_EQ(CentreX(), 5);
    EXPECT_TRUE(std::isfinite(ViewX1));
}

TEST_F(ViewNav, ZoomInThenOutAtTheCentreReturnsToTheSameView) {
    SetView(400, 300, 2, 10, 20);
    const double cx = CentreX(), cy = CentreY();
    ZoomViewAtPoint(400 / 2, 300 / 2, 1.5);
    EXPECT_DOUBLE_EQ(ViewScale, 3);
    EXPECT_NEAR(CentreX(), cx, 1e-9);
    EXPECT_NEAR(CentreY(), cy, 1e-9);
    // 1 / 1.5 has no exact binary form, so the way back is compared with a tolerance.
    ZoomViewAtPoint(400 / 2, 300 / 2, 1 / 1.5);
    EXPECT_NEAR(ViewScale, 2, 1e-12);
    EXPECT_NEAR(ViewX1, 10, 1e-9);
    EXPECT_NEAR(ViewX2, 210, 1e-9);
    EXPECT_NEAR(ViewY1, 20, 1e-9);
    EXPECT_NEAR(ViewY2, 170, 1e-9);
    EXPECT_EQ(ViewWidth, 400);  // untouched by a zoom at a point
}

TEST_F(ViewNav, ZoomAtACornerKeepsThePointUnderIt) {
    for (const auto& [px, py] : {std::pair{0, 0}, {400, 300}, {400, 0}, {37, 251}}) {
        // The view is set afresh on each pass, because the previous zoom has changed scale and
        // edges.
        SetView(400, 300, 2, 10, 20);
        const TGraph_Point before = PixelToView(px, py);
        // For pixel (0, 0), the top left, the point is (10, 170). At scale 3 the window is 133.3
        // by 100 units, so the left edge stays at 10, the top at 170, and the bottom rises from 20
        // to 70.
        ZoomViewAtPoint(px, py, 1.5);
        const TGraph_Point after = PixelToView(px, py);
        EXPECT_NEAR(after.x, before.x, 1e-9) << px << "," << py;
        EXPECT_NEAR(after.y, before.y, 1e-9) << px << "," << py;
        EXPECT_DOUBLE_EQ(ViewScale, 3);
        // The window keeps the view's proportions.
        EXPECT_NEAR((ViewX2 - ViewX1) * ViewScale, 400, 1e-9);
    }
}

TEST_F(ViewNav, PixelToViewHasYUpwardsWithoutRounding) {
    SetView(100, 100, 4, 0, 0);
    // Pixel rows count down from the top edge, which is at 100 / 4 = 25 units. Column 2 is
    // therefore x = 0.5 and row 1 is y = 24.75.
    const TGraph_Point p = PixelToView(2, 1);
    EXPECT_DOUBLE_EQ(p.x, 0.5);
    EXPECT_DOUBLE_EQ(p.y, 25 - 0.25);
}

TEST_F(ViewNav, BoxZoomFillsTheViewWithoutMargin) {
    SetView(100, 100, 1, 0, 0);
    // The box is 10 by 5 units, given by its upper left and lower right corners. The width allows
    // 400 / 10 = 40, the height 80; the smaller is taken, so the width fits exactly and y runs
    // from -2.5 to 7.5.
    ZoomViewToBox(400, 400, {0, 5}, {10, 0});
    EXPECT_EQ(ViewWidth, 400);
    EXPECT_DOUBLE_EQ(ViewScale, 40);
    EXPECT_DOUBLE_EQ(CentreX(), 5);
    EXPECT_DOUBLE_EQ(CentreY(), 2.5);
    EXPECT_DOUBLE_EQ(ViewX1, 0);
    EXPECT_DOUBLE_EQ(ViewX2, 10);
}

TEST_F(ViewNav, BoxZoomOnADegenerateBoxCountsItAsAThousandth) {
    SetView(100, 100, 1, 0, 0);
    ZoomViewToBox(100, 50, {3, 3}, {3, 3});
    EXPECT_DOUBLE_EQ(ViewScale, 50 / 0.001);
    EXPECT_DOUBLE_EQ(CentreX(), 3);
}

TEST_F(ViewNav, ZoomOutHalvesTheScaleWhateverTheBox) {
    for (const double size : {0.5, 10.0, 1000.0}) {
        SetView(400, 300, 2, 0, 0);
        // The box supplies only the centre. With size 0.5 that is (50.25, 49.75), and the scale
        // goes from 2 to 1 as it does for the other sizes.
        ZoomViewOutAtBox(400, 300, {50, 50}, {50 + size, 50 - size});
        EXPECT_DOUBLE_EQ(ViewScale, 1);
        EXPECT_DOUBLE_EQ(CentreX(), 50 + size / 2);
        EXPECT_DOUBLE_EQ(CentreY(), 50 - size / 2);
    }
}

TEST_F(ViewNav, PanKeepsTheScaleAndCentresThePoint) {
    SetView(400, 300, 2, 0, 0);
    // The window stays 200 units wide, so x runs from -130 to 70 afterwards.
    PanViewToPoint(400, 300, {-30, 70});
    EXPECT_DOUBLE_EQ(ViewScale, 2);
    EXPECT_DOUBLE_EQ(CentreX(), -30);
    EXPECT_DOUBLE_EQ(CentreY(), 70);
    EXPECT_DOUBLE_EQ(ViewX2 - ViewX1, 200);
}

TEST_F(ViewNav, ExchangeWithThePreviousViewTwiceRestoresBoth) {
    SetView(400, 300, 2, 0, 0);
    // The save has to come before the zoom, or the exchange could not bring back the view at scale
    // 2.
    SavePrevView();
    ZoomViewToBox(400, 300, {0, 0}, {10, 10});
    // Copied before the exchange overwrites the live fields; they are needed again to check the
    // second exchange.
    const double zoomed[5] = {ViewScale, ViewX1, ViewY1, ViewX2, ViewY2};
    ExchangePrevView();
    EXPECT_DOUBLE_EQ(ViewScale, 2);
    EXPECT_DOUBLE_EQ(ViewX1, 0);
    EXPECT_DOUBLE_EQ(ViewX2, 200);
    // The exchange swaps instead of copying: the zoomed scale now sits in PrevView, which is what
    // lets a second call restore it.
    EXPECT_DOUBLE_EQ(PrevView[0], zoomed[0]);
    ExchangePrevView();
    EXPECT_DOUBLE_EQ(ViewScale, zoomed[0]);
    EXPECT_DOUBLE_EQ(ViewX1, zoomed[1]);
    EXPECT_DOUBLE_EQ(ViewY1, zoomed[2]);
    EXPECT_DOUBLE_EQ(ViewX2, zoomed[3]);
    EXPECT_DOUBLE_EQ(ViewY2, zoomed[4]);
}

TEST_F(ViewNav, ArrowsMoveByHalfTheWindowOrATenthWithShift) {
    struct Case {
        TViewKeyAction arrow;
        bool shift;
        // The expected move in view units. The window starts at (0, 0), so these are also the new
        // ViewX1 and ViewY1.
        double dx, dy;
    };
    // Window 200 × 150 units.
    const Case cases[] = {
        {TViewKeyAction::ShowLeft, false, -100, 0}, {TViewKeyAction::ShowRight, false, 100, 0},
        {TViewKeyAction::ShowUp, false, 0, 75},     {TViewKeyAction::ShowDown, false, 0, -75},
        {TViewKeyAction::ShowRight, true, 20, 0},   {TViewKeyAction::ShowDown, true, 0, -15},
    };
    for (const Case& c : cases) {
        SetView(400, 300, 2, 0, 0);
        // Half of 200 by 150 is 100 and 75, a tenth is 20 and 15. Up is positive because view y
        // grows upwards.
        ShowViewSide(*this, c.arrow, c.shift);
        EXPECT_DOUBLE_EQ(ViewX1, c.dx);
        EXPECT_DOUBLE_EQ(ViewX2, 200 + c.dx);
        EXPECT_DOUBLE_EQ(ViewY1, c.dy);
        EXPECT_DOUBLE_EQ(ViewY2, 150 + c.dy);
        EXPECT_DOUBLE_EQ(ViewScale, 2);
    }
}

TEST_F(ViewNav, CentreOnExtentKeepsTheScale) {
    SetView(400, 300, 8, 1000, 1000);
    SetExtent(0, 0, 100, 40);
    // At scale 8 the window is 50 units wide, half the extent's width. It is not enlarged to fit;
    // x just runs from 25 to 75.
    CentreViewOnExtent(Ext);
    EXPECT_DOUBLE_EQ(ViewScale, 8);
    EXPECT_DOUBLE_EQ(CentreX(), 50);
    EXPECT_DOUBLE_EQ(CentreY(), 20);
    EXPECT_DOUBLE_EQ(ViewX2 - ViewX1, 50);
}

TEST_F(ViewNav, ResizeKeepsCentreAndScale) {
    SetView(400, 300, 2, 0, 0);
    // The centre (100, 75) is kept while the spans follow the new size: 600 / 2 = 300 units gives
    // x from -50 to 250, and 100 / 2 = 50 gives y from 50 to 100.
    ResizeView(600, 100);
    EXPECT_EQ(ViewWidth, 600);
    EXPECT_EQ(ViewHeight, 100);
    EXPECT_DOUBLE_EQ(ViewScale, 2);
    EXPECT_DOUBLE_EQ(CentreX(), 100);
    EXPECT_DOUBLE_EQ(CentreY(), 75);
    EXPECT_DOUBLE_EQ(ViewX2 - ViewX1, 300);
    EXPECT_DOUBLE_EQ(ViewY2 - ViewY1, 50);
}

TEST(ViewKeys, TheKeyTable) {
    struct Case {
        int key;
        // Both false means the cursor is over neither area. Zooming, centring and fitting still
        // work there, the arrows do not.
        bool overSide, overView;
        TViewKeyAction action;
        // Kept apart from the action because a key can be consumed without doing anything, as
        // Delete and Escape are away from the side panel.
        bool consumed;
    };
    using A = TViewKeyAction;
    const Case cases[] = {
        {vkPrior, false, true, A::ZoomIn, true},
        {vkPrior, false, false, A::ZoomIn, true},  // cursor anywhere but the side panel
        {vkNext, false, true, A::ZoomOut, true},
        {vkEnd, false, true, A::CentreExtent, true},
        {vkInsert, false, false, A::CentreExtent, true},
        {vkHome, false, true, A::FitAll, true},
        {vkLeft, false, true, A::ShowLeft, true},
        {vkRight, false, true, A::ShowRight, true},
        {vkUp, false, true, A::ShowUp, true},
        {vkDown, false, true, A::ShowDown, true},
        {vkLeft, false, false, A::None, false},  // arrows need the cursor over the view
        {vkDown, false, false, A::None, false},
        {vkDelete, false, true, A::None, true},
        {vkEscape, false, false, A::None, true},
        {vkReturn, false, true, A::None, false},
        {'A', false, true, A::None, false},
        // Over the side panel every key goes on to the focused control.
        {vkPrior, true, false, A::None, false},
        {vkHome, true, false, A::None, false},
        {vkRight, true, false, A::None, false},
        {vkDelete, true, false, A::None, false},
        {vkEscape, true, false, A::None, false},
    };
    for (const Case& c : cases) {
        const TViewKeyDecision d = DecideViewKey(c.key, c.overSide, c.overView);
        EXPECT_EQ(d.action, c.action) << "key " << c.key << " side " << c.overSide;
        EXPECT_EQ(d.consumed, c.consumed) << "key " << c.key << " side " << c.overSide;
    }
}

TEST(ViewDrag, BothButtonDirectionsAndTheFivePixelRule) {
    struct Case {
        TGraph_Point ps, pr;
        TBothButtonAction action;
    };
    using A = TBothButtonAction;
    // Scale 1: five pixels are five units. View y grows upwards.
    const Case cases[] = {
        {{0, 0}, {200, 3}, A::PanToPress},   // 3 px in y, 200 in x
        {{0, 0}, {5, -100}, A::PanToPress},  // exactly 5 px in x
        {{0, 0}, {-5, 5}, A::PanToPress},
        {{0, 0}, {5.5, -5.5}, A::ZoomToBox},    // towards lower right
        {{0, 0}, {-50, 50}, A::ZoomOutAtBox},   // towards upper left
        {{0, 0}, {50, 50}, A::FitAll},          // towards upper right
        {{0, 0}, {-50, -50}, A::PreviousView},  // towards lower left
    };
    for (const Case& c : cases) {
        // A direction counts only when both distances exceed five pixels; otherwise the drag pans.
        // The signs of x and y then choose: plus and minus zoom to the box, minus and plus zoom
        // out, two pluses fit all, two minuses go to the previous view.
        EXPECT_EQ(DecideBothButtonDrag(c.ps, c.pr, 1.0), c.action) << c.pr.x << "," << c.pr.y;
    }
    // At scale 10 the same five pixels are half a unit.
    EXPECT_EQ(DecideBothButtonDrag({0, 0}, {0.6, -0.6}, 10.0), A::ZoomToBox);
    // 0.4 units are 4 pixels here, so this pans although y travels 200 pixels: one short direction
    // is enough.
    EXPECT_EQ(DecideBothButtonDrag({0, 0}, {0.4, -20}, 10.0), A::PanToPress);
}

}  // namespace
}  // namespace kevra
