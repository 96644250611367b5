// Hostile numbers in the graphics primitives: every world routine, curved solid, symbol and picture
// frame with each extreme value in each argument, under ordinary and extreme views. None may trap,
// overflow an integer conversion or do more than its fixed amount of work (72 chords an ellipse).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/image_frame.h"
#include "graphics/point_mark.h"
#include "graphics/round_solid.h"
#include "graphics/unitgra.h"
#include "util/myfunc.h"
#include "view_fixture.h"

namespace kevra {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kExtremes[] = {0.0,    -0.0, 4.9e-324,     -1e-300,       1e-12, 7.5,
                            -7.5,   1e9,  2147483648.0, -2147483649.0, 1e300, 1e308,
                            -1e308, kInf, -kInf,        kNan};

// The views the routines meet: ordinary, zoomed far in and far out, far from the origin, and one
// that a degenerate extent produces.
struct View {
    double x1, y1, x2, y2, scale;
    int w, h;
};
const View kViews[] = {
    {0, 0, 50, 50, 2, 100, 100},
    {-1e-9, -1e-9, 1e-9, 1e-9, 5e10, 100, 100},
    {-1e8, -1e8, 1e8, 1e8, 5e-7, 100, 100},
    {1e300, 1e300, 1e300 + 1e285, 1e300 + 1e285, 1e-283, 100, 100},
    {-5e-11, -5e-11, 5e-11, 5e-11, 9e11, 100, 100},
};

class HostileGraphics : public testing::ViewFixture {
  protected:
    // The pieces drawn since the last check (a line drawn with both ends counts one segment and
    // one pixel), which must stay below twice `most`.
    void ExpectAtMost(std::size_t most, const char* what) {
        const std::size_t n = canvas.Segments().size() + canvas.Count(CanvasOp::SetPixel) +
                              canvas.Count(CanvasOp::Rectangle);
        most *= 2;
        EXPECT_LE(n, most) << what;
        canvas.ClearCalls();
    }
};

TEST_F(HostileGraphics, WorldRoutinesWithExtremeArguments) {
    for (const View& v : kViews) {
        SetView(v.x1, v.y1, v.x2, v.y2, v.scale, v.w, v.h);
        for (double a : kExtremes) {
            for (double b : {0.0, 1.0, 1e308, -kInf, kNan}) {
                WorldLine(canvas, V, a, b, b, a);
                WorldLine(canvas, V, 10, 10, a, b);
                ExpectAtMost(2, "lines");
                WorldRect(canvas, V, a, a, b, b);
                ExpectAtMost(4, "rectangle");
                WorldEllipse(canvas, V, a, 25, 10, 1, b);
                WorldEllipse(canvas, V, 25, 25, a, b, 0.5);
                ExpectAtMost(2 * 72, "ellipses");
                WorldEllipseArc(canvas, V, 25, 25, 10, 0.5, 0, a, b);
                WorldEllipseArc(canvas, V, 25, b, a, 1, a, 0, 1);
                ExpectAtMost(2 * 72, "arcs");
                const TGraph_Point run[] = {{a, b}, {10, 10}, {b, a}, {40, 5}};
                WorldPolyline(canvas, V, run);
                ExpectAtMost(4, "polyline");
                const TGraph_Point area[] = {{a, 10}, {40, b}, {20, 40}};
                WorldPolygon(canvas, V, area);
                ExpectAtMost(8, "polygon");
            }
            PixLine(canvas, INT_MIN, RoundHalfAway(a), INT_MAX, INT_MIN);
            PixRect(canvas, INT_MIN, INT_MIN, INT_MAX, RoundHalfAway(a));
            ExpectAtMost(4, "pixels");
            EXPECT_EQ(V.WorldToPixX(kNan), V.WorldToPixX(ViewX1));  // the rounding's NaN rule
        }
    }
}

TEST_F(HostileGraphics, CurvedSolidsSymbolsAndFramesWithExtremeArguments) {
    const std::vector<std::u16string> references = {
        u"^@BMa.bmp,1e308,1e308",
        u"^@BMa.bmp,-1e308,5",
        u"^@BMa.bmp,nan,inf",
        u"^@BMa.bmp,1e309,1",
        u"^@BM,,,,,,,,",
        u"^@BMa.bmp,2147483648,0.5",
        u"^@BM" + std::u16string(100000, u','),
    };
    for (const View& v : kViews) {
        SetView(v.x1, v.y1, v.x2, v.y2, v.scale, v.w, v.h);
        for (double a : kExtremes) {
            for (int kind : {kSolidKindC, kSolidKindE, kSolidKindO, kSolidKindG}) {
                for (double flag : {0.0, 5.0, 100.0, 7.0, a}) {
                    DrawRoundSolid(canvas, V, kind, 25, 25, a, 0.5, 0, 0, 1, flag);
                    DrawRoundSolid(canvas, V, kind, a, 25, 10, a, a, a, a, flag);
                    DrawRoundSolid(canvas, V, kind, 25, 25, 1e300, 1, 0, a, 1e308, 1e300);
                    // At most 146 points a solid, drawn as a polygon or as its outline.
                    ExpectAtMost(3 * 2 * 150, "curved solids");
                }
            }
            for (int code : {INT_MIN, -8, -7, -1, 0, 1, 5, 11, 12, INT_MAX}) {
                DrawPointMark(canvas, V, code, a, 25, 0, 1, 2, 0);
                DrawPointMark(canvas, V, code, 25, 25, a, a, 2, INT_MAX);
                DrawPointMark(canvas, V, code, 25, 25, 1, 1e308, INT_MIN, INT_MIN);
                ExpectAtMost(3 * 2 * 150, "symbols");
            }
            for (const std::u16string& r : references) {
                GLDrawImage(canvas, V, r, a, 10, 2, 1);
                GLDrawImage(canvas, V, r, 10, 10, 2, a);
                ExpectAtMost(2 * 8, "picture frames");
            }
        }
    }
}

}  // namespace
}  // namespace kevra
