// kevra-find run in the test's process: its exit status and what it wrote to each output.
#pragma once

#include <string>
#include <vector>

#include "kevra-find/find_cli.h"

namespace kevra::testing {

struct FindRun {
    int code;
    std::string out, err;
};

inline FindRun Find(const std::vector<std::u16string>& args) {
    FindRun r;
    r.code = tools::RunKevraFind(args, r.out, r.err);
    return r;
}

}  // namespace kevra::testing
