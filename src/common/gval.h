// Program-wide values shared by the drawing code and the window: view state, drawing extent, the
// attribute tables, the program folder, the text-variable context, the shared point lists, and the
// Escape poll. Everything here lives on the one user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kevra {

class TgraAttribute;

// A world (view-unit) point.
struct TGraph_Point {
    double x = 0;
    double y = 0;
};

// A pixel of the view, (0, 0) at the upper left, y downwards.
struct TPixPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPixPoint&) const = default;
};

// View state. View units are file units divided by the layer-group scale; y grows upwards.
extern double ViewX1;     // view x at the left edge
extern double ViewY1;     // view y at the bottom edge
extern double ViewX2;     // view x at the right edge
extern double ViewY2;     // view y at the top edge
extern double ViewScale;  // pixels per view unit
extern int ViewWidth;     // paint-box size in pixels
extern int ViewHeight;
// The view before the last change: [0] scale, [1] ViewX1, [2] ViewY1, [3] ViewX2, [4] ViewY2.
extern double PrevView[5];

// Drawing extent in view units, kept between computations.
extern double ExtMinX, ExtMinY, ExtMaxX, ExtMaxY;

// The program's folder, ending in a path delimiter.
extern std::u16string ExeDir;

// Text-variable context, set once at start-up after the exchange file is read.
extern std::u16string VarFileName;
extern std::u16string VarTimeText;
extern std::u16string VarM1Text;
extern std::u16string VarM2Text;
extern double VarScale;
extern double VarScaleDivisor;
extern platform::DateTime VarFileDate;

// Shared point lists carrying polylines and polygons into the canvas.
extern std::vector<TGraph_Point> WorldPts;
extern int WorldPtN;
extern std::vector<TPixPoint> PixPts;
extern int PixPtN;

// True while Escape is held down at the moment of the call; handles no window messages.
bool CheckDrawAbort();

}  // namespace kevra
