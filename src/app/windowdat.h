// The main window's own settings file beside the program, "kevra-window.dat": what kevra.dat has
// no line for. Line 1: 1 when the window closed maximised (kevra.dat then holds the place it is
// restored to), 0 otherwise. Line 2: 1 when the search command takes the keyword as a wildcard
// pattern. A missing line reads as 0, so a file of an older version (one line) still reads.
// Written as the main settings file is (UTF-8 with a byte-order mark, CR LF, replaced in one step).
#pragma once

#include <string>
#include <string_view>

namespace kevra {

inline constexpr std::u16string_view kWindowDatName = u"kevra-window.dat";

struct TWindowSettings {
    bool maximized = false;
    bool wildcard = false;
    bool operator==(const TWindowSettings&) const = default;
};

// What the file at path says; all off when it is missing, unreadable or empty.
TWindowSettings LoadWindowSettings(std::u16string_view path);
// Replaces the file; false when writing failed (the previous file then stays as it was).
bool SaveWindowSettings(std::u16string_view path, const TWindowSettings& settings);

}  // namespace kevra
