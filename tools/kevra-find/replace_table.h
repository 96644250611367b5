// The table of keywords and replacements that kevra-find --replace-table reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/jww_replace.h"

namespace kevra::tools {

// A table's rules in their order, or why the table is refused (error, naming the line, from 1).
struct TReplaceTable {
    std::vector<TReplaceRule> rules;
    std::string error;  // English, one line; empty when the table was read
};

// Reads a table from a file's bytes. Encoding: a byte-order mark says which (UTF-8, UTF-16);
// without one, bytes that are well-formed UTF-8 are UTF-8 and others CP932. Each line that is not
// blank holds two columns, the keyword and its replacement: separated by a tab when the table's
// first line holds a tab, else by a comma with CSV quoting ("a,b" is one field, "" inside quotes a
// quote). The first line is a header, and skipped, when its two columns are keyword,replacement,
// search,replace or 検索,置換 (letter case and blanks around them aside). A line with other than
// two columns, an empty keyword or an unclosed quote refuses the whole table; so does a table with
// no rule.
TReplaceTable ParseReplaceTable(std::string_view bytes);

}  // namespace kevra::tools
