// The command-line tool kevra-find as a function of its arguments, so that tests can run it and
// each platform's main only converts arguments and writes the two outputs.
#pragma once

#include <string>
#include <vector>

namespace kevra::tools {

// Runs kevra-find (modes: --info, search, --render, --help; see the usage text). `args` are the
// arguments after the program name. Standard output and standard error go to `out` and `err` as
// UTF-8 with LF line ends. Returns the exit code: 0 done, 1 a file could not be read or written,
// 2 wrong arguments, or rendering asked of a build without the GDI canvas.
int RunKevraFind(const std::vector<std::u16string>& args, std::string& out, std::string& err);

// A real in the shortest form that reads back to the same double; integral values (below 1e16)
// without exponent or fraction, so 100 is "100", not "1e+02". -0 prints as "0".
std::string FormatReal(double value);

}  // namespace kevra::tools
