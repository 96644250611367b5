// The command-line tool kevra-find as a function of its arguments, so that tests can run it and
// each platform's main only converts arguments and writes the two outputs.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kevra::tools {

// What a search of many files needs from the process beyond its arguments; all optional.
struct TFindIo {
    // Writes text to standard output and standard error at once, so that a long search shows
    // each file's lines as they come and holds no more than the files in flight. Empty: the text
    // is added to `out` and `err` like that of every other mode.
    std::function<void(std::string_view out, std::string_view err)> write;
    // Called when a search of many files starts: catches Ctrl+C from then on and returns the flag
    // it sets (platform::CatchInterrupt). Empty: the search is never interrupted.
    std::function<const std::atomic<bool>*()> interrupt;
    bool progress = false;  // show the progress line on standard error (a terminal); needs write
};

// Runs kevra-find (modes: --info, search, --render, --help; see the usage text). `args` are the
// arguments after the program name. Standard output and standard error go to `out` and `err` as
// UTF-8 with LF line ends (a search of many files writes through io.write when it is given).
// Returns the exit code: 0 done, 1 a file could not be read or written, 2 wrong arguments, or
// rendering asked of a build without the GDI canvas. A search of many files answers as grep does:
// 2 when a file or folder could not be read (unless -s), else 0 when a file had a hit, 1 when none
// had; 130 when interrupted.
int RunKevraFind(const std::vector<std::u16string>& args, std::string& out, std::string& err,
                 const TFindIo& io = {});

// RunKevraFind on the process's standard output and error, a search of many files writing as it
// goes, Ctrl+C caught for it (a caller that gets 130 ends the process at once: a worker may still
// be running, see TPoolOptions::cancelWait). An output that cannot be written (a full disk) ends
// with "kevra-find: write error: REASON" on standard error and exit status 2, as grep's does.
int RunKevraFindOnConsole(const std::vector<std::u16string>& args);

// A real in the shortest form that reads back to the same double; integral values (below 1e16)
// without exponent or fraction, so 100 is "100", not "1e+02". -0 prints as "0".
std::string FormatReal(double value);

}  // namespace kevra::tools
