// kevra-find on the process's standard output and error, with their write errors.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kevra-find/find_cli.h"
#include "kevra-find/folder_search.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace {

// The first failed write to standard output: its errno, 0 while none failed. After it nothing
// more is written there (what follows would have a hole before it).
int g_outError = 0;

void Write(std::string_view out, std::string_view err) {
    if (!out.empty() && g_outError == 0) {
        errno = 0;
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
            std::fflush(stdout) != 0)
            g_outError = errno != 0 ? errno : EIO;
    }
    if (!err.empty()) {
        std::fwrite(err.data(), 1, err.size(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace

int RunKevraFindOnConsole(const std::vector<std::u16string>& args) {
    TFindIo io;
    io.write = Write;
    io.interrupt = [] { return &platform::CatchInterrupt(); };
    io.progress = StderrIsTerminal();
    std::string out, err;
    const int code = RunKevraFind(args, out, err, io);
    Write(out, err);
    if (g_outError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        g_outError = errno != 0 ? errno : EIO;
    if (g_outError != 0) {
        Write({}, std::string("kevra-find: write error: ") + std::strerror(g_outError) + "\n");
        return 2;
    }
    return code;
}

}  // namespace kevra::tools
