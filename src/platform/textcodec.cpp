// Byte-order-mark detection, UTF-8, UTF-16 and CP932 decoding, and line splitting.
#include "platform/textcodec.h"

namespace kevra::platform {

namespace {
constexpr char16_t kReplacement = 0xFFFD;
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8: return "utf-8";
        case TextEncoding::Utf16LE: return "utf-16le";
        case TextEncoding::Utf16BE: return "utf-16be";
        case TextEncoding::Cp932: return "cp932";
    }
    return "cp932";
}

void FillCp932Table(Cp932Table& table, bool (*isLead)(unsigned char),
                    char16_t (*convert)(const char* bytes, int length)) {
    for (int b = 0; b < 256; ++b) {
        if (isLead(static_cast<unsigned char>(b))) {
            table.single[b] = 0;
        } else if (b < 0x80) {
            table.single[b] = static_cast<char16_t>(b);
        } else {
            const char c = static_cast<char>(b);
            table.single[b] = convert(&c, 1);
        }
    }
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            char16_t u = kReplacement;
            const bool isTrail = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
            if (table.single[lead] == 0 && isTrail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                u = convert(two, 2);
            }
            table.pair[lead - 0x80][trail] = u;
        }
    }
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        uint32_t min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);  // stray continuation or invalid lead byte
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < extra && j < n && (p[j] & 0xC0) == 0x80) {
            cp = (cp << 6) | (p[j] & 0x3F);
            ++j;
            ++got;
        }
        if (got < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A maximal ill-formed prefix becomes one replacement character.
            out.push_back(kReplacement);
            i = j;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i = j;
    }
    return out;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    const std::size_t units = bytes.size() / 2;
    out.resize(units);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t k = 0; k < units; ++k) {
        const unsigned a = p[2 * k], b = p[2 * k + 1];
        out[k] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    if (bytes.size() % 2) out.push_back(kReplacement);  // a lone last byte
    return out;
}

std::u16string DecodeCp932(std::string_view bytes) {
    const Cp932Table& t = GetCp932Table();
    std::u16string out;
    out.resize(bytes.size());
    std::size_t o = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned c = p[i];
        const char16_t s = t.single[c];
        if (s != 0 || c == 0) {
            out[o++] = s;
            continue;
        }
        // A lead byte: a valid trail makes one character; otherwise the lead alone is replaced and
        // the next byte is read afresh (so a line end after a lead byte is never swallowed).
        if (i + 1 < n) {
            const char16_t u = t.pair[c - 0x80][p[i + 1]];
            if (u != kReplacement) {
                out[o++] = u;
                ++i;
                continue;
            }
        }
        out[o++] = kReplacement;
    }
    out.resize(o);
    return out;
}

void SplitLines(TextLines& file) {
    const std::u16string& s = file.text;
    const std::size_t n = s.size();
    file.lines.clear();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c != u'\r' && c != u'\n') continue;
        file.lines.push_back({start, i - start});
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) file.lines.push_back({start, n - start});
}

TextLines DecodeText(std::string_view bytes) {
    TextLines file;
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        file.encoding = TextEncoding::Utf8;
        file.text = DecodeUtf8(bytes.substr(3));
    } else if (starts("\xFF\xFE")) {
        file.encoding = TextEncoding::Utf16LE;
        file.text = DecodeUtf16(bytes.substr(2), false);
    } else if (starts("\xFE\xFF")) {
        file.encoding = TextEncoding::Utf16BE;
        file.text = DecodeUtf16(bytes.substr(2), true);
    } else {
        file.encoding = TextEncoding::Cp932;
        file.text = DecodeCp932(bytes);
    }
    SplitLines(file);
    return file;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) { return DecodeUtf8(text); }

}  // namespace kevra::platform
