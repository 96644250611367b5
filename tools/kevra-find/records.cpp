// The record forms of kevra-find --list and --tally: CSV and JSON escaping, the record writer.
#include "kevra-find/records.h"

#include <cmath>
#include <cstdint>

#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "util/csv.h"

namespace kevra::tools {

namespace {

// Calls each(code point, is a lone surrogate) for every code point of text.
template <class F>
void ForEachCodePoint(std::u16string_view text, F&& each) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // A high surrogate counts as half of a pair only when a low one follows; the length is
        // tested first so that text[i + 1] is never read past the end.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i then passes
            // over the low half.
            each(0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u), false);
            ++i;
        } else {
            each(cp, cp >= 0xD800 && cp <= 0xDFFF);
        }
    }
}

// Picks one to four bytes by the size of cp: U+00E9 becomes C3 A9. Surrogates must not come here,
// as they would be encoded as three invalid bytes; JsonString escapes them before this call.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string JoinChain(const std::vector<std::u16string>& names) {
    std::u16string joined;
    for (const std::u16string& n : names) {
        if (!joined.empty()) joined += u" > ";
        joined += n;
    }
    return joined;
}

}  // namespace

std::string CsvField(std::u16string_view text) {
    // ToUtf8 turns a lone surrogate into U+FFFD.
    return platform::ToUtf8(CsvQuote(text));
}

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    ForEachCodePoint(text, [&](std::uint32_t cp, bool lone) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (lone || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            out += "\\u";
            // Four digits are enough, because this branch sees only lone surrogates and control
            // characters, all below 0x10000. 0x1F is written as 0, 0, 1, F, highest digit first.
            for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(cp >> shift) & 15];
        } else {
            AppendUtf8(out, cp);
        }
    });
    return out + "\"";
}

std::string TRecordWriter::Header() const {
    if (format_ != TRecordFormat::Csv) return {};
    std::string h(kUtf8Bom);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) h += ',';
        // The names go out unquoted, so a column name must hold no comma, quote or line break.
        h += columns_[i];
    }
    return h + "\r\n";
}

// The separator is written before a field, not after it, so End has no trailing one to remove. In
// JSON the first field also opens the object, and its key comes from the column at the same
// position: the calls must follow the column order. The value is added unescaped, so it must
// already be in the record's form.
void TRecordWriter::Raw(std::string_view value) {
    switch (format_) {
        case TRecordFormat::Lines:
            if (field_) row_ += '\t';
            break;
        case TRecordFormat::Csv:
            if (field_) row_ += ',';
            break;
        case TRecordFormat::Json:
            row_ += field_ ? ",\"" : "{\"";
            row_ += field_ < columns_.size() ? columns_[field_] : std::string_view("field");
            row_ += "\":";
            break;
    }
    row_ += value;
    ++field_;
}

std::string TRecordWriter::Formatted(std::u16string_view text) const {
    switch (format_) {
        case TRecordFormat::Lines:
            return EscapeForLine(text);
        case TRecordFormat::Csv:
            return CsvField(text);
        case TRecordFormat::Json:
            return JsonString(text);
    }
    return {};
}

void TRecordWriter::Text(std::u16string_view text) {
    Raw(Formatted(text));
}

// The flag is needed because an empty path equals the initial path_, and without it the first such
// record would take the unset pathField_, which lacks even the quotes JSON needs. Native strings
// are compared, so two spellings of one path are each written as given.
void TRecordWriter::Path(const std::filesystem::path& path) {
    // A file's records all start with its path: it is escaped once, not once per record.
    if (!pathKept_ || path.native() != path_.native()) {
        path_ = path;
        pathField_ = format_ == TRecordFormat::Lines ? DisplayPath(path)
                                                     : Formatted(platform::FromFsPath(path));
        pathKept_ = true;
    }
    Raw(pathField_);
}

void TRecordWriter::Number(std::string_view number) {
    Raw(number);
}

void TRecordWriter::Real(double value) {
    // JSON has no literal for infinity or NaN; the other forms print what FormatReal makes of
    // them.
    Raw(format_ == TRecordFormat::Json && !std::isfinite(value) ? "null" : FormatReal(value));
}

void TRecordWriter::Chain(const std::vector<std::u16string>& names, std::u16string_view none) {
    // The joined names are escaped as one text. The temporary string behind the view lives until
    // Text returns.
    if (format_ != TRecordFormat::Json) return Text(names.empty() ? none : JoinChain(names));
    std::string array = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) array += ',';
        array += JsonString(names[i]);
    }
    Raw(array + "]");
}

// The closing brace matches the one Raw wrote before the first field. Clearing row_ and field_
// together makes the next Raw start a new record; the kept path stays, since the next record often
// has the same one.
void TRecordWriter::End(std::string& out) {
    if (format_ == TRecordFormat::Json) row_ += '}';
    out += row_;
    out += format_ == TRecordFormat::Csv ? "\r\n" : "\n";
    row_.clear();
    field_ = 0;
}

}  // namespace kevra::tools
