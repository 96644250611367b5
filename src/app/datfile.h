// The settings file beside the program (".dat"): window placement, search-panel height, grid,
// exact-match option, last keyword and keyword history, one value per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kevra {

// The values the file holds, with the defaults used when the file or a line is missing.
struct TDatSettings {
    int Fmx = 50;                         // window left, screen pixels
    int Fmy = 50;                         // window top
    int Fmw = 480;                        // outer width; at least kDatMinSize once read from a file
    int Fmh = 480;                        // outer height; likewise
    int P4h = 300;                        // height of the search area
    int grd = 0;                          // 1: grid on
    double grdn = 10.0;                   // grid spacing, view units
    bool chA = true;                      // exact match
    std::u16string keyw;                  // last keyword (may be empty)
    std::vector<std::u16string> history;  // keyword history, most recent first

    bool operator==(const TDatSettings&) const = default;
};

inline constexpr int kDatMinSize = 320;    // smallest width and height taken from a file
inline constexpr int kDatMaxHistory = 50;  // history lines written at most

// Fields from the lines of a file: lines 1 to 9 are the values, every non-empty line from line 10
// on is a history entry (no limit on reading). Missing lines keep their defaults; width and height
// are raised to kDatMinSize.
TDatSettings ParseDatLines(const platform::TextLines& file);

// The lines to write: the nine values, then the first kDatMaxHistory history entries with the
// empty ones among them skipped. The grid spacing is written with "." as the decimal point
// whatever the locale, so that it reads back as the same value.
std::vector<std::u16string> DatFileLines(const TDatSettings& settings);

// Reads the file at path: nothing when it is missing or cannot be read (the caller keeps the
// defaults).
std::optional<TDatSettings> LoadDatSettings(std::u16string_view path);

// Replaces the file at path in one step. False when writing failed; the previous file, if any,
// then stays as it was, so the settings and history are not lost.
bool SaveDatSettings(std::u16string_view path, const TDatSettings& settings);

// The file's path: the program's path with its extension replaced by ".dat".
std::u16string DatFilePath(std::u16string_view programPath);

}  // namespace kevra
