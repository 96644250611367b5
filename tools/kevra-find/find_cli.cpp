// Argument parsing and dispatch of kevra-find.
#include "kevra-find/find_cli.h"

#include <optional>
#include <string_view>

#include "kevra-find/find_commands.h"

namespace kevra::tools {

namespace {

constexpr const char* kUsage =
    "usage: kevra-find --info FILE\n"
    "       kevra-find [--exact] [--wildcard] [--hits] FILE KEYWORD\n"
    "       kevra-find --render OUT.png --size WxH [--exact] [--wildcard] [--mark] FILE [KEYWORD]\n"
    "       kevra-find --help\n"
    "\n"
    "  --info FILE   read the exchange file FILE and print its encoding, entity counts,\n"
    "                indicated points, layer-group scales and drawing extent\n"
    "  FILE KEYWORD  search the texts and dimension texts of FILE for KEYWORD and print the\n"
    "                report of the search command (matching texts, matching dimensions)\n"
    "  --exact       a text matches only when it equals the keyword (after normalising)\n"
    "  --wildcard    KEYWORD is a pattern: * any run of characters, ? one character,\n"
    "                # one digit, [...] one of the characters, [!...] none of them,\n"
    "                ` before any of these takes it literally\n"
    "  --hits        after the report, one line per hit: text or dimension, index, base\n"
    "                point x and y in view units, the string; tab-separated\n"
    "  --render OUT.png  draw the view of FILE fitted to a W x H view into OUT.png and print\n"
    "                the report (Windows build only)\n"
    "  --size WxH    the view size in pixels for --render, each side 1 to 16384\n"
    "  --mark        with --render, ring the hits as the search does\n"
    "  --            end of options: a file or keyword beginning with \"-\" follows\n"
    "  --help        print this text\n";

// Largest side of a rendered view, pixels.
constexpr int32_t kMaxSide = 16384;

enum class Mode { None, Help, Info, Render };

struct Options {
    Mode mode = Mode::None;
    bool exact = false, hits = false, mark = false, wildcard = false;
    std::optional<std::u16string> png;     // --render
    std::optional<std::u16string> size;    // --size
    std::vector<std::u16string> operands;  // arguments that are no option, in order
    bool bad = false;  // an unknown option, a missing value, or a mode given twice
};

Options Parse(const std::vector<std::u16string>& args) {
    Options o;
    auto setMode = [&o](Mode m) {
        if (o.mode != Mode::None && o.mode != m) o.bad = true;
        o.mode = m;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string_view arg = args[i];
        if (!optionsEnded && arg.starts_with(u"-") && arg.size() > 1) {
            auto value = [&]() -> std::optional<std::u16string> {
                if (i + 1 >= args.size()) {
                    o.bad = true;
                    return std::nullopt;
                }
                return args[++i];
            };
            if (arg == u"--") {
                optionsEnded = true;
            } else if (arg == u"--help" || arg == u"-h") {
                setMode(Mode::Help);
            } else if (arg == u"--info") {
                setMode(Mode::Info);
            } else if (arg == u"--exact") {
                o.exact = true;
            } else if (arg == u"--wildcard") {
                o.wildcard = true;
            } else if (arg == u"--hits") {
                o.hits = true;
            } else if (arg == u"--mark") {
                o.mark = true;
            } else if (arg == u"--render") {
                setMode(Mode::Render);
                if (o.png) o.bad = true;
                o.png = value();
            } else if (arg == u"--size") {
                if (o.size) o.bad = true;
                o.size = value();
            } else {
                o.bad = true;
            }
            continue;
        }
        o.operands.push_back(args[i]);
    }
    return o;
}

// "W" "x" "H" with plain decimal digits, each side 1 .. kMaxSide.
bool ParseSize(std::u16string_view s, int32_t& w, int32_t& h) {
    const std::size_t x = s.find(u'x');
    if (x == std::u16string_view::npos) return false;
    auto side = [](std::u16string_view d, int32_t& v) {
        if (d.empty() || d.size() > 5) return false;
        v = 0;
        for (char16_t c : d) {
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return v >= 1 && v <= kMaxSide;
    };
    return side(s.substr(0, x), w) && side(s.substr(x + 1), h);
}

}  // namespace

int RunKevraFind(const std::vector<std::u16string>& args, std::string& out, std::string& err) {
    const Options o = Parse(args);
    const std::size_t n = o.operands.size();
    if (!o.bad) {
        switch (o.mode) {
            case Mode::Help:
                out += kUsage;
                return 0;
            case Mode::Info:
                if (n == 1 && !o.exact && !o.hits && !o.mark && !o.size && !o.wildcard)
                    return RunInfo(o.operands[0], out, err);
                break;
            case Mode::Render: {
                RenderRequest r;
                if ((n == 1 || n == 2) && !o.hits && o.size &&
                    ParseSize(*o.size, r.width, r.height)) {
                    r.png = *o.png;
                    r.exact = o.exact;
                    r.mark = o.mark;
                    r.wildcard = o.wildcard;
                    r.file = o.operands[0];
                    if (n == 2) r.keyword = o.operands[1];
                    return RunRender(r, out, err);
                }
                break;
            }
            case Mode::None:
                if (n == 2 && !o.mark && !o.size)
                    return RunSearch(o.operands[0], o.operands[1], o.exact, o.hits, o.wildcard, out,
                                     err);
                break;
        }
    }
    err += kUsage;
    return 2;
}

}  // namespace kevra::tools
