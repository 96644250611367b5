// Image references: a text entity whose string is "^@BM" + file name + "," + width [+ "," + height
// + further fields] stands for a picture of that size (view units) with its lower left corner at
// the text's start point.
#pragma once

#include <string>
#include <string_view>

namespace kevra {

// True when the text begins with "^@BM" (case matters) and holds at least one comma.
bool IsImageText(std::u16string_view text);

// Reads an image reference: the name up to the first comma, the width from the first field, the
// height from the second (the width when there is no second field). Fields are plain decimal
// numbers; anything else, a trailing blank included, reads as 0. A text that is no image
// reference gives an empty name and a size of 0 by 0.
void ParseImageText(std::u16string_view text, std::u16string& name, double& width, double& height);

}  // namespace kevra
