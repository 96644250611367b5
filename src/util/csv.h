// Fields and records of RFC 4180 CSV, as kevra-find --csv writes them and the window's lists save
// them: the text is quoted only when it has to be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// One field: quoted when it holds a comma, a quote, CR or LF, its quotes doubled; as it is
// otherwise. Code units are kept (a lone surrogate becomes U+FFFD when the text goes to UTF-8).
std::u16string CsvQuote(std::u16string_view text);

// One record: the fields quoted and joined by commas, without its line end (CR LF in a file).
std::u16string CsvRecord(const std::vector<std::u16string>& fields);

}  // namespace kevra
