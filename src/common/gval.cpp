// Storage of the program-wide values.
#include "common/gval.h"

#include "attributes/graattr.h"

namespace kevra {

// Defines the variables declared extern in gval.h, so that the units including it share one copy
// of each. View and extent start at zero, so ViewScale needs a real value before anything divides
// by it.
double ViewX1 = 0, ViewY1 = 0, ViewX2 = 0, ViewY2 = 0, ViewScale = 0;
int ViewWidth = 0, ViewHeight = 0;
double PrevView[5] = {0, 0, 0, 0, 0};

double ExtMinX = 0, ExtMinY = 0, ExtMaxX = 0, ExtMaxY = 0;

std::u16string ExeDir;

std::u16string VarFileName;
std::u16string VarTimeText = u"0:00";
std::u16string VarM1Text = u"%m1";
std::u16string VarM2Text = u"%m2";
double VarScale = 1.0;
double VarScaleDivisor = 1.0;
platform::DateTime VarFileDate;

std::vector<TGraph_Point> WorldPts;
int WorldPtN = 0;
std::vector<TPixPoint> PixPts;
int PixPtN = 0;

bool CheckDrawAbort() { return platform::EscapeKeyDown(); }

}  // namespace kevra
