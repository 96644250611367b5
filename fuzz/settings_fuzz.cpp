// Fuzz target of the settings file: any bytes decoded like the file and parsed into the settings.
// The sizes read are at least the minimum, and what the window would write reads back as the same
// settings (with the history cut to its first 50 non-empty entries and the keyword on one line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/datfile.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kevra;
    const platform::TextLines file =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    const TDatSettings s = ParseDatLines(file);
    if (s.Fmw < kDatMinSize || s.Fmh < kDatMinSize) std::abort();
    for (const std::u16string& h : s.history) {
        if (h.empty()) std::abort();
    }

    // Written as the window writes it (UTF-8 with a mark, CR LF), then read again.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::u16string& line : DatFileLines(s)) {
        bytes += platform::ToUtf8(line);
        bytes += "\r\n";
    }
    const TDatSettings back = ParseDatLines(platform::DecodeText(bytes));
    // Lone surrogates have no UTF-8 form and come back as U+FFFD; line ends inside the keyword or
    // a history entry (none can come from a file, whose lines they end) would split it.
    auto writable = [](const std::u16string& t) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const char16_t u = t[i];
            if (u == u'\r' || u == u'\n') return false;
            if (u >= 0xD800 && u <= 0xDFFF) {
                const bool pair =
                    u <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF;
                if (!pair) return false;
                ++i;
            }
        }
        return true;
    };
    bool clean = writable(s.keyw);
    for (const std::u16string& h : s.history) clean = clean && writable(h);
    if (!clean) return 0;
    TDatSettings expect = s;
    if (expect.history.size() > static_cast<std::size_t>(kDatMaxHistory))
        expect.history.resize(kDatMaxHistory);
    if (!(back == expect)) std::abort();
    return 0;
}
