// RFC 4180 quoting of fields and records.
#include "util/csv.h"

namespace kevra {

// Quotes the fields that need it and joins them into a record: a"b becomes "a""b", while plain or
// empty text stays as it is.
std::u16string CsvQuote(std::u16string_view text) {
    if (text.find_first_of(u",\"\r\n") == std::u16string_view::npos) return std::u16string(text);
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (c == u'"') out += u'"';
        out += c;
    }
    return out + u"\"";
}

std::u16string CsvRecord(const std::vector<std::u16string>& fields) {
    std::u16string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // An empty list and a single empty field both give an empty record.
        if (i) out += u',';
        out += CsvQuote(fields[i]);
    }
    return out;
}

}  // namespace kevra
