// The main window's own settings file beside the program, "kevra-window.dat": what kevra.dat has
// no line for. One line: 1 when the window closed maximised (kevra.dat then holds the place it is
// restored to), 0 otherwise. Written as the main settings file is (UTF-8 with a byte-order mark,
// CR LF, replaced in one step).
#pragma once

#include <string>
#include <string_view>

namespace kevra {

inline constexpr std::u16string_view kWindowDatName = u"kevra-window.dat";

// Whether the file at path says maximised; false when it is missing, unreadable or empty.
bool LoadWindowMaximized(std::u16string_view path);
// Replaces the file; false when writing failed (the previous file then stays as it was).
bool SaveWindowMaximized(std::u16string_view path, bool maximized);

}  // namespace kevra
