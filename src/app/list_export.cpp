// Copying and saving a window's list: tab-separated text and CSV.
#include "app/list_export.h"

#include "platform/platform.h"
#include "util/csv.h"

namespace kevra {

namespace {

void AppendTabLine(std::u16string& out, const std::vector<std::u16string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += u'\t';
        for (char16_t c : cells[i]) out += c == u'\t' || c == u'\r' || c == u'\n' ? u' ' : c;
    }
    out += u"\r\n";
}

}  // namespace

std::u16string TabSeparatedText(const TListTable& table) {
    std::u16string out;
    AppendTabLine(out, table.headings);
    for (const auto& row : table.rows) AppendTabLine(out, row);
    return out;
}

std::vector<std::u16string> CsvLines(const TListTable& table) {
    std::vector<std::u16string> lines;
    lines.reserve(table.rows.size() + 1);
    lines.push_back(CsvRecord(table.headings));
    for (const auto& row : table.rows) lines.push_back(CsvRecord(row));
    return lines;
}

bool SaveCsvFile(std::u16string_view path, const TListTable& table) {
    // WriteTextFileAtomic writes the byte-order mark and ends each line with CR LF. A line break
    // inside a quoted cell stays as the text has it, which RFC 4180 allows.
    return !path.empty() && platform::WriteTextFileAtomic(path, CsvLines(table));
}

}  // namespace kevra
