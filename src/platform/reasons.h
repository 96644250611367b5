// The system's reason for a failed file operation, as one line of plain English on every system.
#pragma once

#include <string>
#include <system_error>

namespace kevra::platform {

// "No such file or directory": no line break and no final stop, whatever the system's language
// (Windows' own messages come in the language of the installation and end in CR LF, so the common
// errors take the C library's words and the rest the system's English message).
std::string ReasonText(const std::error_code& ec);

}  // namespace kevra::platform
