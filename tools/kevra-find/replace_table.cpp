// Reading the rule table of kevra-find --replace-table (see replace_table.h).
#include "kevra-find/replace_table.h"

#include <optional>

#include "platform/platform.h"

namespace kevra::tools {

namespace {

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF. A CP932 text of any length almost never passes.
bool IsUtf8(std::string_view s) {
    // Each pass checks one whole character and moves i past it. An empty input passes, and so does
    // plain ASCII, so a table without any byte above 0x7F counts as UTF-8.
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n is the number of continuation bytes still to come, and min the smallest code point
        // that needs this length. E2 82 AC gives n = 2 and cp 2, then 0x82, then 0x20AC, which is
        // above 0x800 and passes.
        std::size_t n = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // The last byte needed is at i + n, so a sequence cut off by the end of the input is
        // refused here, before the loop below could read past it.
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // C0 80 comes out as cp 0, below its min of 0x80, and is refused as overlong; ED A0 80
        // comes out as the surrogate 0xD800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Besides space and tab this strips U+3000, the full-width space of Japanese text. The result is a
// view into the caller's characters, so it must not outlive them.
std::u16string_view Trimmed(std::u16string_view s) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Only A to Z are folded; any other character, such as those of the Japanese header, must match
// exactly.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Reads fields[0] and fields[1] without a check, so the caller must have made sure of two columns
// first.
bool IsHeader(const std::vector<std::u16string>& fields) {
    static const std::u16string_view kHeaders[][2] = {
        {u"keyword", u"replacement"}, {u"search", u"replace"}, {u"検索", u"置換"}};
    for (const auto& h : kHeaders) {
        if (SameIgnoringCase(Trimmed(fields[0]), h[0]) &&
            SameIgnoringCase(Trimmed(fields[1]), h[1]))
            return true;
    }
    return false;
}

// One line of the comma form: its fields, or nothing when a quote is left open or a quoted field
// has characters after its closing quote.
std::optional<std::vector<std::u16string>> CsvFields(std::u16string_view line) {
    // Starts with one empty field, and each comma outside quotes adds another, so "a," gives two
    // fields, the second empty.
    std::vector<std::u16string> fields(1);
    std::size_t i = 0;
    bool fieldStart = true;
    while (i < line.size()) {
        const char16_t c = line[i];
        // A quote opens a quoted field only as the field's very first character; after a blank or
        // any other character it is kept as an ordinary one.
        if (fieldStart && c == u'"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == u'"') {
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        fields.back() += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                fields.back() += line[i++];
            }
            // After the closing quote i is at a comma or at the end of the line. The comma is left
            // for the next pass, which starts the next field there: "a,b",c gives a,b and c.
            if (!closed || (i < line.size() && line[i] != u',')) return std::nullopt;
            fieldStart = false;
            continue;
        }
        if (c == u',') {
            fields.emplace_back();
            fieldStart = true;
        } else {
            fields.back() += c;
            fieldStart = false;
        }
        ++i;
    }
    return fields;
}

std::vector<std::u16string> TabFields(std::u16string_view line) {
    std::vector<std::u16string> fields;
    for (;;) {
        const std::size_t tab = line.find(u'\t');
        // When no tab is left, tab is npos and substr takes the rest of the line as the last
        // field. Quotes mean nothing in this form and are kept.
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::u16string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

bool Blank(std::u16string_view line) {
    return Trimmed(line).empty();
}

}  // namespace

TReplaceTable ParseReplaceTable(std::string_view bytes) {
    TReplaceTable t;
    const bool bom = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                     bytes.starts_with("\xFE\xFF");
    // DecodeText goes by the byte-order mark, so text found to be UTF-8 without one gets the mark
    // put in front; other bytes are passed as they are.
    const platform::TextLines text = platform::DecodeText(
        bom || !IsUtf8(bytes) ? std::string(bytes) : "\xEF\xBB\xBF" + std::string(bytes));
    bool tabs = false, first = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::u16string_view line = text.line(i);
        if (Blank(line)) continue;
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // The first line that is not blank settles the separator for the whole table. In a tab
        // table a later line without a tab is one field and is refused below; in a comma table a
        // later tab is part of its field.
        if (first) tabs = line.find(u'\t') != std::u16string_view::npos;
        std::vector<std::u16string> fields;
        if (tabs) {
            fields = TabFields(line);
        } else if (auto csv = CsvFields(line)) {
            fields = std::move(*csv);
        } else {
            // Rules from earlier lines are still in t.rules on this and the other early returns,
            // so a caller must look at error before using them.
            t.error = where + "a quoted field is not closed, or text follows its closing quote";
            return t;
        }
        if (fields.size() != 2) {
            t.error = where + "2 columns (keyword and replacement) expected, " +
                      std::to_string(fields.size()) + " found";
            return t;
        }
        // Only the first line that is not blank can be a header; the same words further down are
        // an ordinary rule.
        if (first && IsHeader(fields)) {
            first = false;
            continue;
        }
        first = false;
        // Only the keyword must have characters: an empty replacement is accepted. Neither field
        // is trimmed, so blanks around them belong to the rule.
        if (fields[0].empty()) {
            t.error = where + "the keyword is empty";
            return t;
        }
        t.rules.push_back({std::move(fields[0]), std::move(fields[1])});
    }
    if (t.rules.empty()) t.error = "no rule in the table";
    return t;
}

}  // namespace kevra::tools
