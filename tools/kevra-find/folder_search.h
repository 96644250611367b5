// kevra-find's side of searching many files: the walk, the sniff and the pool are the core's
// (model/folder_search.h), named here as the tool has always named them; the progress line on a
// terminal is the tool's own.
#pragma once

#include <string>

#include "model/folder_search.h"

namespace kevra::tools {

using kevra::DisplayPath;
using kevra::EscapeForLine;
using kevra::kSniffBytes;
using kevra::RunFilePool;
using kevra::SearchPaths;
using kevra::SniffFileKind;
using kevra::TFileKind;
using kevra::TFileReport;
using kevra::TFoundFile;
using kevra::TPerFile;
using kevra::TPoolOptions;
using kevra::TProgress;
using kevra::TSearchSummary;
using kevra::TSink;
using kevra::TWalkResult;
using kevra::WalkPaths;

// True when standard error is a terminal (the progress line is shown only then).
bool StderrIsTerminal();
// The progress line for a terminal: a carriage return, "files: done / total, x.x MB/s" and blanks
// enough to cover a longer line before it. MB is 10^6 bytes.
std::string ProgressLine(const TProgress& p);
// Blanks over the progress line, the cursor back at the start of the line.
std::string ClearProgressLine();

}  // namespace kevra::tools
