// Japanese era of a date.
#include "text/era_date.h"

#include <cstdint>

#include "util/myfunc.h"

namespace kevra {

TEraDate EraDate(const platform::DateTime& date) {
    // 64-bit so that a nonsense year from a damaged clock cannot overflow.
    const int64_t y = date.year;
    const int64_t d = y * 10000 + int64_t{date.month} * 100 + date.day;
    TEraDate era;
    int64_t year0 = 0;
    if (d >= 19890108) {
        era.Name = u"平成";
        year0 = y - 1988;
    } else if (d >= 19261225) {
        era.Name = u"昭和";
        year0 = y - 1925;
    } else if (d >= 19120730) {
        era.Name = u"大正";
        year0 = y - 1911;
    } else if (d >= 18681023) {
        era.Name = u"明治";
        year0 = y - 1867;
    } else {
        return era;
    }
    era.Year0 = IntToText(static_cast<int>(year0));
    if (d >= 20190501) {
        era.Name = u"令和";
        era.Year = IntToText(static_cast<int>(y - 2018));
    } else {
        era.Year = era.Year0;
    }
    return era;
}

}  // namespace kevra
