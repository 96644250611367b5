// Reading and writing the lines of the settings file.
#include "app/datfile.h"

#include <algorithm>

#include "util/myfunc.h"

namespace kevra {

namespace {

// The decimal separator of the user's number format when it differs from "." and could not be
// mistaken for another part of a number; 0 otherwise.
char16_t ForeignDecimalSeparator() {
    const char16_t sep = platform::UserLocaleFormat().decimalSeparator;
    const bool numberChar = (sep >= u'0' && sep <= u'9') || sep == u'+' || sep == u'-' ||
                            sep == u'e' || sep == u'E' || sep == u' ' || sep == u'.' || sep == 0;
    return numberChar ? 0 : sep;
}

std::u16string Replaced(std::u16string text, char16_t from, char16_t to) {
    if (from == 0) return text;
    for (char16_t& c : text) {
        if (c == from) c = to;
    }
    return text;
}

}  // namespace

TDatSettings ParseDatLines(const platform::TextLines& file) {
    TDatSettings s;
    const char16_t foreignSep = ForeignDecimalSeparator();
    for (std::size_t i = 0; i < file.size(); ++i) {
        const std::u16string_view line = file.line(i);
        switch (i + 1) {
            case 1:
                s.Fmx = TextToInt(line);
                break;
            case 2:
                s.Fmy = TextToInt(line);
                break;
            case 3:
                s.Fmw = TextToInt(line);
                break;
            case 4:
                s.Fmh = TextToInt(line);
                break;
            case 5:
                s.P4h = TextToInt(line);
                break;
            case 6:
                s.grd = TextToInt(line);
                break;
            // A file written where the decimal separator is not "." may hold "2,5".
            case 7:
                s.grdn = TextToReal(Replaced(std::u16string(line), foreignSep, u'.'));
                break;
            case 8:
                s.chA = TextToBool(line);
                break;
            case 9:
                s.keyw = std::u16string(line);
                break;
            default:
                if (!line.empty()) s.history.emplace_back(line);
                break;
        }
    }
    if (s.Fmw < kDatMinSize) s.Fmw = kDatMinSize;
    if (s.Fmh < kDatMinSize) s.Fmh = kDatMinSize;
    return s;
}

std::vector<std::u16string> DatFileLines(const TDatSettings& s) {
    std::vector<std::u16string> lines;
    lines.reserve(9 + kDatMaxHistory);
    lines.push_back(IntToText(s.Fmx));
    lines.push_back(IntToText(s.Fmy));
    lines.push_back(IntToText(s.Fmw));
    lines.push_back(IntToText(s.Fmh));
    lines.push_back(IntToText(s.P4h));
    lines.push_back(IntToText(s.grd));
    // RealToText uses the locale's separator, which TextToReal does not read back.
    lines.push_back(Replaced(RealToText(s.grdn), ForeignDecimalSeparator(), u'.'));
    lines.push_back(BoolToText(s.chA));
    lines.push_back(s.keyw);
    const std::size_t n = std::min<std::size_t>(s.history.size(), kDatMaxHistory);
    for (std::size_t i = 0; i < n; ++i) {
        if (!s.history[i].empty()) lines.push_back(s.history[i]);
    }
    return lines;
}

std::optional<TDatSettings> LoadDatSettings(std::u16string_view path) {
    if (!FileExistsAt(path)) return std::nullopt;
    const platform::ReadResult r = platform::ReadTextFile(path);
    if (r.status != platform::ReadStatus::Ok) return std::nullopt;
    return ParseDatLines(r.file);
}

bool SaveDatSettings(std::u16string_view path, const TDatSettings& settings) {
    // Written beside and renamed over the old file: a failure (disk full, no rights) leaves the
    // previous settings and history in place instead of deleting or truncating them.
    return platform::WriteTextFileAtomic(path, DatFileLines(settings));
}

std::u16string DatFilePath(std::u16string_view programPath) {
    std::size_t dot = std::u16string_view::npos;
    for (std::size_t i = programPath.size(); i-- > 0;) {
        const char16_t c = programPath[i];
        if (c == u'\\' || c == u'/' || c == u':') break;
        if (c == u'.') {
            dot = i;
            break;
        }
    }
    std::u16string path(programPath.substr(0, dot));
    path += u".dat";
    return path;
}

}  // namespace kevra
