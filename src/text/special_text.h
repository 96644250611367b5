// Special-text codes: whole strings such as "%j" or "$F1" that a text shows as today's date, the
// drawing file's date, its name and folders, the era, the scale or a few fixed texts.
#pragma once

#include <string>

#include "common/textvars.h"

namespace kevra {

// Replaces s by its value when the whole of s is a special-text code and returns true; a string
// beginning with "%%" (a user variable, none of which is defined) also returns true and stays as
// written. Any other string stays as written and gives false. A date code with a spread count
// ("$j3": 1 to 9 half-width cells) widens the gap sp so that the cells are spread over the gaps of
// the date; w is the run's advance size. The file name, scale and file date come from vars,
// today's date and the locale from the platform clock and locale.
bool ExpandSpecialText(const TTextVars& vars, std::u16string& s, double w, double& sp);

}  // namespace kevra
