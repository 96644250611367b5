// Japanese era of a date, for the era special texts.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kevra {

struct TEraDate {
    std::u16string Year0;  // era year counted without the era that began on 2019-05-01
    std::u16string Name;   // era name, 令和 from 2019-05-01 on
    std::u16string Year;   // era year in the era of Name
};

// Dates before 1868-10-23 have no era: all three texts are empty.
TEraDate EraDate(const platform::DateTime& date);

}  // namespace kevra
