// The text-variable context: what the special-text codes of a drawing's texts show for the file
// name, the time, the two user texts, the scale and the file's date. Built once for a drawing
// (TextVarsOf in the model) and passed to the text engine with it.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kevra {

struct TTextVars {
    std::u16string VarFileName;          // path of the drawing the selection comes from
    std::u16string VarTimeText = u"0:00";
    std::u16string VarM1Text = u"%m1";
    std::u16string VarM2Text = u"%m2";
    double VarScale = 1.0;         // scale denominator of the current layer group
    double VarScaleDivisor = 1.0;  // what "divided" scale codes divide it by
    platform::DateTime VarFileDate;  // the drawing file's date (two-second resolution)
};

}  // namespace kevra
