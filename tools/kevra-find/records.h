// Records of kevra-find --list and --tally in the three forms it writes: tab-separated lines
// escaped as every other line, RFC 4180 CSV for spreadsheets, and one JSON object per line.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kevra-find/find_commands.h"

namespace kevra::tools {

// A field of CSV, UTF-8: quoted when it holds a comma, a quote, CR or LF, the quotes doubled. A
// lone surrogate (which has no UTF-8 form; a file name's byte that is no UTF-8) becomes U+FFFD.
std::string CsvField(std::u16string_view text);

// A JSON string with its quotes: quote and backslash escaped, control characters (C0, DEL, C1)
// as \u00XX, a lone surrogate as \uDXXX (UTF-8 cannot carry it; the escape stays valid JSON and
// keeps the code unit), everything else as UTF-8.
std::string JsonString(std::u16string_view text);

// The UTF-8 byte-order mark a CSV file starts with, so that a spreadsheet takes it as UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One record after another in one of the formats. Fields are added in the order of the column
// names given; End closes the record.
class TRecordWriter {
  public:
    TRecordWriter(TRecordFormat format, std::initializer_list<std::string_view> columns)
        : format_(format), columns_(columns) {}

    // What precedes the first record: for CSV the byte-order mark and the header row; nothing
    // for the other forms.
    std::string Header() const;

    void Text(std::u16string_view text);
    void Path(const std::filesystem::path& path);
    // A number already formatted (std::to_string).
    void Number(std::string_view number);
    // A real as FormatReal writes it; in JSON a value that is no finite number is null.
    void Real(double value);
    // A list of names: a JSON array, elsewhere the names joined by " > ", or `none` when empty.
    void Chain(const std::vector<std::u16string>& names, std::u16string_view none);

    // Appends the record built so far to out and starts the next.
    void End(std::string& out);

  private:
    void Raw(std::string_view value);                       // a field already in the record's form
    std::string Formatted(std::u16string_view text) const;  // a text in the record's form
    TRecordFormat format_;
    std::vector<std::string_view> columns_;
    std::string row_;
    std::size_t field_ = 0;
    // The last path written and its field.
    std::filesystem::path path_;
    std::string pathField_;
    bool pathKept_ = false;
};

}  // namespace kevra::tools
