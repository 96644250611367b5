// Picture frames of image references: placement, size fields, and what is not a reference.
#include <gtest/gtest.h>

#include <string>

#include "graphics/image_frame.h"
#include "graphics/unitgra.h"
#include "view_fixture.h"

namespace kevra {
namespace {

class ImageFrame : public testing::ViewFixture {
protected:
    // [0, 200] × [0, 200] at one pixel per unit.
    void SetUp() override {
        ViewFixture::SetUp();
        SetView(0, 0, 200, 200, 1, 200, 200);
    }
};

TEST_F(ImageFrame, RectangleFromStartPointAndSize) {
    struct Case {
        const char16_t* st;
        double x1, y1, f;
        int32_t l, t, r, b;  // the canvas rectangle expected
    } cases[] = {
        {u"^@BMplan.bmp,100,50", 10, 20, 1, 10, 180, 110, 130},
        // The start point is divided by the layer-group scale, the size is not.
        {u"^@BMplan.bmp,100,50", 1000, 2000, 100, 10, 180, 110, 130},
        // No height: a square.
        {u"^@BMplan.bmp,100", 10, 20, 1, 10, 180, 110, 80},
        // Further fields change nothing.
        {u"^@BMplan.bmp,100,50,7,x", 10, 20, 1, 10, 180, 110, 130},
        // A negative size runs the other way.
        {u"^@BMa,-5,-8", 50, 50, 1, 50, 150, 45, 158},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.st, c.st + 4));
        RecordingCanvas rc;
        GLDrawImage(rc, V, c.st, c.x1, c.y1, 2, c.f);
        auto rects = rc.CallsOf(CanvasOp::Rectangle);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0].a[0], c.l);
        EXPECT_EQ(rects[0].a[1], c.t);
        EXPECT_EQ(rects[0].a[2], c.r);
        EXPECT_EQ(rects[0].a[3], c.b);
    }
}

TEST_F(ImageFrame, HatchedInThePenColour) {
    GLDrawImage(canvas, V, u"^@BMplan.bmp,100,50", 10, 20, 6, 1);
    auto rects = canvas.CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    const CanvasState& s = rects[0].state;
    EXPECT_EQ(s.penColor, 0xFF0000u);
    EXPECT_EQ(s.penStyle, PenStyle::Solid);
    EXPECT_EQ(s.penWidth, 0);
    EXPECT_EQ(s.brushColor, 0xFF0000u);
    EXPECT_EQ(s.brushStyle, BrushStyle::BDiagonal);
}

TEST_F(ImageFrame, NotAReferenceDrawsNothing) {
    const char16_t* texts[] = {
        u"^@BMplan.bmp",          // no comma
        u"^@bmplan.bmp,100,50",   // lower case prefix
        u" ^@BMplan.bmp,100,50",  // not at the start
        u"plan.bmp,100,50",
        u"",
    };
    for (const char16_t* st : texts) GLDrawImage(canvas, V, st, 10, 20, 2, 1);
    EXPECT_EQ(canvas.Calls().size(), 0u);
}

TEST_F(ImageFrame, SizesThatReadAsZero) {
    // "100 " does not read as a number: the width is 0 and the frame is a vertical line.
    GLDrawImage(canvas, V, u"^@BMplan.bmp,100 ,50", 10, 20, 2, 1);
    auto segs = canvas.Segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].x1, 10);
    EXPECT_EQ(segs[0].y1, 180);
    EXPECT_EQ(segs[0].x2, 10);
    EXPECT_EQ(segs[0].y2, 130);
    EXPECT_EQ(canvas.Count(CanvasOp::Rectangle), 0u);
    // Both zero: nothing to see, only the pen and brush set-up.
    RecordingCanvas zero;
    GLDrawImage(zero, V, u"^@BMplan.bmp,abc", 10, 20, 2, 1);
    EXPECT_EQ(zero.Segments().size(), 0u);
    EXPECT_EQ(zero.Count(CanvasOp::Rectangle), 0u);
    EXPECT_EQ(zero.Count(CanvasOp::Polygon), 0u);
}

TEST_F(ImageFrame, PartlyVisibleFrameIsAHatchedPolygon) {
    GLDrawImage(canvas, V, u"^@BMbig.png,300,100", 100, 50, 3, 1);
    auto polys = canvas.CallsOf(CanvasOp::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].pts, (std::vector<TPixPoint>{{100, 150}, {400, 150}, {400, 50}, {100, 50}}));
    EXPECT_EQ(polys[0].state.brushStyle, BrushStyle::BDiagonal);
    // Wholly outside: nothing.
    RecordingCanvas out;
    GLDrawImage(out, V, u"^@BMbig.png,300,100", 300, 50, 3, 1);
    EXPECT_EQ(out.Count(CanvasOp::Polygon) + out.Count(CanvasOp::Rectangle), 0u);
}

// A divisor of 0 puts the frame at infinity; a frame of ±1e308 reaches the view only at a corner
// point: nothing is drawn for either.
TEST_F(ImageFrame, ZeroDivisorAndHugeFramesDrawNothing) {
    GLDrawImage(canvas, V, u"^@BMa,10,10", 5, 0, 2, 0);
    GLDrawImage(canvas, V, u"^@BMa,1e308,1e308", -1e308, -1e308, 2, 1);
    EXPECT_EQ(DrawnWithinView(canvas), 0u);
}

}  // namespace
}  // namespace kevra
