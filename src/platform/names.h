// Names and files as the system has them: paths without loss whatever bytes their names hold, the
// identity of a folder, and the first bytes of a file with the reason when it cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kevra::platform {

// Names as the system spells them <-> UTF-16, without loss. On POSIX a file name or an argument is
// bytes, mostly UTF-8 but not always (CP932 names as an archive leaves them, Latin-1): each byte
// that is no part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF (0xDC00 + the byte) and
// turns back into that byte, so that every name reaches the system as it came. A lone surrogate
// outside that range has no bytes and becomes U+FFFD. (ToUtf8 and FromUtf8 are for texts, and
// lossy.)
std::u16string DecodeSystemName(std::string_view bytes);
std::string EncodeSystemName(std::u16string_view name);
// The platform's own path (bytes on POSIX, UTF-16 on Windows) <-> UTF-16, without loss.
std::filesystem::path ToFsPath(std::u16string_view path);
std::u16string FromFsPath(const std::filesystem::path& path);

// What tells a file or folder apart from every other at the moment: device and inode on POSIX,
// volume serial number and file index on Windows. Links are followed (a junction is its target).
struct FileId {
    std::uint64_t volume = 0, index = 0;
    bool operator==(const FileId&) const = default;
};
// Nothing when the path cannot be examined; why, when given, then says why.
std::optional<FileId> FileIdOf(const std::filesystem::path& path, std::string* why = nullptr);

// The first n bytes of a file (fewer when it is shorter) and its length when opened; why says why
// not when it is not Ok (the system's reason, or "not a regular file" for a pipe or a device, which
// every reader refuses unopened).
ReadStatus ReadFileHead(std::u16string_view path, std::size_t n, std::string& head,
                        std::uint64_t& size, std::string& why);

// Longest line TextLineReader reads, in code units (64 Mi, 128 MB of buffer): far beyond any line
// an exchange file holds (a text, a list of numbers; the reader is kept able to take texts of tens
// of millions of characters), small enough that an endless stream without a line end (a file of
// zeros) ends as a failed read (failed() true) instead of taking all memory.
constexpr std::size_t kLongestTextLine = std::size_t{64} << 20;

}  // namespace kevra::platform
