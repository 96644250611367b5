// Hit marks: red rings on the base points of the texts and dimension texts that match the keyword.
#include <algorithm>

#include "common/abort.h"
#include "graphics/canvas.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"

namespace kevra {

namespace {

void Ring(Canvas& C, const TView& V, double mr, double s, const TJwwEntText& t) {
    C.SetPenColor(clRed);
    C.SetPenStyle(PenStyle::Solid);
    C.SetPenWidth(3);
    WorldEllipse(C, V, t.x1 / s, t.y1 / s, mr, 1.0, 0.0);
}

}  // namespace

void TJGdata::GLDrawMarking2(Canvas& C, const TView& V, double mr) {
    if (CheckDrawAbort()) return;
    const int nText = EntTextN();
    for (int i = 0; i < nText; ++i) {
        if (TextMatches(i)) Ring(C, V, mr, GetLGrpScale(EntText[i].att.LGrp), EntText[i]);
        if (i % 10 == 0 && CheckDrawAbort()) return;
    }
    if (CheckDrawAbort()) return;
    const int nDim = EntDimN();
    for (int i = 0; i < nDim; ++i) {
        const TJwwEntText& t = EntDim[i].txt;
        if (DimMatches(i)) Ring(C, V, mr, GetLGrpScale(t.att.LGrp), t);
        if (i % 10 == 0 && CheckDrawAbort()) return;
    }
}

}  // namespace kevra
