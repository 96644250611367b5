// The progress line of kevra-find on a terminal.
#include "kevra-find/folder_search.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kevra::tools {

// Tells whether standard error is a terminal, and builds the strings that draw and wipe a progress
// line in place there.
bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

namespace {
constexpr std::size_t kProgressWidth = 60;  // characters a progress line is padded to
}

std::string ProgressLine(const TProgress& p) {
    const double rate = p.seconds > 0 ? static_cast<double>(p.bytes) / 1e6 / p.seconds : 0.0;
    char text[96];
    std::snprintf(text, sizeof text, "files: %zu / %zu, %.1f MB/s", p.done, p.total, rate);
    std::string line = "\r";
    line += text;
    // The 1 stands for the carriage return: "files: 3 / 10, 2.5 MB/s" is 23 characters, so 37
    // blanks follow to make 60.
    if (line.size() < kProgressWidth + 1) line.append(kProgressWidth + 1 - line.size(), ' ');
    return line;
}

std::string ClearProgressLine() {
    return "\r" + std::string(kProgressWidth, ' ') + "\r";
}

}  // namespace kevra::tools
