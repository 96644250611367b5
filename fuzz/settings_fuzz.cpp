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
#include "util/myfunc.h"

namespace {

kevra::TDatSettings RoundTrip(const kevra::TDatSettings& s) {
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::u16string& line : kevra::DatFileLines(s)) {
        bytes += kevra::platform::ToUtf8(line);
        bytes += "\r\n";
    }
    return kevra::ParseDatLines(kevra::platform::DecodeText(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kevra;
    const platform::TextLines file =
        platform::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    const TDatSettings s = ParseDatLines(file);
    if (s.Fmw < kDatMinSize || s.Fmh < kDatMinSize) std::abort();
    for (const std::u16string& h : s.history) {
        if (h.empty()) std::abort();
    }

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

    // Written as the window writes it (UTF-8 with a mark, CR LF) and read again: the same
    // settings, the history cut to its first 50 entries, the grid spacing to the 15 significant
    // digits it is written with; and a second round trip changes nothing more.
    const TDatSettings back = RoundTrip(s);
    TDatSettings expect = s;
    if (expect.history.size() > static_cast<std::size_t>(kDatMaxHistory))
        expect.history.resize(kDatMaxHistory);
    expect.grdn = back.grdn;
    if (!(back == expect)) std::abort();
    if (RealToText(back.grdn) != RealToText(s.grdn)) std::abort();
    if (!(RoundTrip(back) == back)) std::abort();
    return 0;
}
