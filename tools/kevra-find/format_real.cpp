// Printing reals for kevra-find's reports.
#include <charconv>
#include <cmath>

#include "kevra-find/find_cli.h"

namespace kevra::tools {

std::string FormatReal(double value) {
    if (value == 0) return "0";
    char buf[400];  // fixed notation of an integral value below 1e16 needs 17 characters
    std::to_chars_result r;
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e16) {
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, value);
    }
    return std::string(buf, r.ptr);
}

}  // namespace kevra::tools
