// Special-text codes: whole strings such as "%j" or "$F1" that a text shows as today's date, the
// drawing file's date, its name and folders, the era, the scale or a few fixed texts.
#pragma once

#include <string>

namespace kevra {

// Replaces s by its value when the whole of s is a special-text code and returns true; a string
// beginning with "%%" (a user variable, none of which is defined) also returns true and stays as
// written. Any other string stays as written and gives false. A date code with a spread count
// ("$j3": 1 to 9 half-width cells) widens the gap sp so that the cells are spread over the gaps of
// the date; w is the run's advance size. The context comes from the text-variable values of
// common/gval.h, today's date and the locale from the platform clock and locale.
bool ExpandSpecialText(std::u16string& s, double w, double& sp);

}  // namespace kevra
