// Spacing markers at the end of a text: "･" and "・" hand their width over to the gaps between the
// other characters; a caret and a digit ("^2") narrow the characters.
#pragma once

#include <string>

namespace kevra {

// Takes the markers off the end of s and adjusts the advance size w and the gap sp (paper
// units). U is TextWidthUnits of s before any change. For a text followed by an optional "^1" to
// "^9", any number of "・" and one "･", in this order, exactly these marks are removed; other
// orders remove code units by count, as the marker scan found them.
void ApplyTextMarkers(std::u16string& s, int U, double& w, double& sp);

}  // namespace kevra
