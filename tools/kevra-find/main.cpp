// Entry point of kevra-find: converts the arguments to UTF-16, runs the tool, writes its output
// (a search of many files as it goes, with Ctrl+C caught so that it stops between whole lines).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void Write(std::string_view out, std::string_view err) {
    if (!out.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    if (!err.empty()) {
        std::fwrite(err.data(), 1, err.size(), stderr);
        std::fflush(stderr);
    }
}

int Finish(const std::vector<std::u16string>& args) {
    kevra::tools::TFindIo io;
    io.write = Write;
    io.interrupt = [] { return &kevra::platform::CatchInterrupt(); };
    io.progress = kevra::tools::StderrIsTerminal();
    std::string out, err;
    const int code = kevra::tools::RunKevraFind(args, out, err, io);
    Write(out, err);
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
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(kevra::platform::FromUtf8(argv[i]));
    return Finish(args);
}
#endif
