// Entry point of kevra-find: converts the arguments to UTF-16 and runs the tool on the console
// (a search of many files writes as it goes, with Ctrl+C caught so that it stops between whole
// lines).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kevra-find/find_cli.h"
#include "platform/names.h"
#include "platform/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Finish(const std::vector<std::u16string>& args) {
    const int code = kevra::tools::RunKevraFindOnConsole(args);
    if (code == 130) {
        // Stopped by Ctrl+C: a worker may still wait in the system (a server gone away). The
        // output is written; the process ends now, without waiting for it or unwinding under it.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace

#ifdef _WIN32
// Windows: wide arguments (UTF-16 already); bytes go out unchanged, LF not turned into CR LF.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        std::u16string a;
        for (const wchar_t* p = argv[i]; *p; ++p) a.push_back(static_cast<char16_t>(*p));
        args.push_back(std::move(a));
    }
    return Finish(args);
}
#else
// POSIX: arguments are bytes; those that are no UTF-8 (a file name in CP932) survive the trip
// to UTF-16 and back to the system.
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(kevra::platform::DecodeSystemName(argv[i]));
    return Finish(args);
}
#endif
