// The rows of a window's list as the user takes them away: tab-separated text with the headings
// for the clipboard (a spreadsheet pastes it into cells), and a CSV file as kevra-find --csv
// writes one (RFC 4180, UTF-8 with a byte-order mark, CR LF).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// A list as shown: its headings, then its rows' cells in the same order.
struct TListTable {
    std::vector<std::u16string> headings;
    std::vector<std::vector<std::u16string>> rows;
};

// The headings line, then a line per row; cells separated by tabs, each line ended by CR LF (as
// the clipboard's text has it). A tab or line break inside a cell becomes a blank, so that a
// cell stays a cell.
std::u16string TabSeparatedText(const TListTable& table);

// The CSV records: the headings, then the rows.
std::vector<std::u16string> CsvLines(const TListTable& table);

// Writes the table as a CSV file at path (a temporary file beside it renamed over it, so a
// failure leaves what was there). False when it could not be written.
bool SaveCsvFile(std::u16string_view path, const TListTable& table);

// The name the save dialog suggests: "<base>.csv".
inline constexpr std::u16string_view kCsvExtension = u".csv";

}  // namespace kevra
