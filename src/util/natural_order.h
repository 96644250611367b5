// Names ordered as Explorer orders them: runs of digits by their value ("図2" before "図10"),
// letters without regard to case.
#pragma once

#include <string_view>

namespace kevra {

// Negative, zero or positive as a sorts before, with or after b. A run of digits (ASCII or
// full-width, which may be mixed) compares by its value, so "図2" < "図10" and "図２" < "図10";
// equal values with more leading zeros come after ("7" < "07"). Other characters compare by
// their upper-case form (UpperChar: "abc" and "ABC" are equal there), a digit run before any
// other character. Names equal by these rules are ordered by their code units, so that only
// equal names compare equal and a sort is the same on every run.
int CompareNatural(std::u16string_view a, std::u16string_view b);

}  // namespace kevra
