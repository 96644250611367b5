// Argument parsing and dispatch of kevra-find.
#include "kevra-find/find_cli.h"

#include <string_view>

#include "kevra-find/find_commands.h"

namespace kevra::tools {

namespace {

constexpr const char* kUsage =
    "usage: kevra-find --info FILE\n"
    "       kevra-find --help\n"
    "\n"
    "  --info FILE   read the exchange file FILE and print its encoding, entity counts,\n"
    "                indicated points, layer-group scales and drawing extent\n"
    "  --help        print this text\n";

enum class Mode { None, Help, Info };

struct Options {
    Mode mode = Mode::None;
    std::vector<std::u16string> operands;  // arguments that are no option, in order
    bool bad = false;                      // an unknown option or a mode given twice
};

Options Parse(const std::vector<std::u16string>& args) {
    Options o;
    auto setMode = [&o](Mode m) {
        if (o.mode != Mode::None && o.mode != m) o.bad = true;
        o.mode = m;
    };
    bool optionsEnded = false;
    for (const std::u16string& a : args) {
        const std::u16string_view arg = a;
        if (!optionsEnded && arg.starts_with(u"-") && arg.size() > 1) {
            if (arg == u"--") {
                optionsEnded = true;
            } else if (arg == u"--help" || arg == u"-h") {
                setMode(Mode::Help);
            } else if (arg == u"--info") {
                setMode(Mode::Info);
            } else {
                o.bad = true;
            }
            continue;
        }
        o.operands.push_back(a);
    }
    return o;
}

}  // namespace

int RunKevraFind(const std::vector<std::u16string>& args, std::string& out, std::string& err) {
    const Options o = Parse(args);
    if (o.mode == Mode::Help && !o.bad) {
        out += kUsage;
        return 0;
    }
    if (!o.bad && o.mode == Mode::Info && o.operands.size() == 1) {
        return RunInfo(o.operands[0], out, err);
    }
    err += kUsage;
    return 2;
}

}  // namespace kevra::tools
