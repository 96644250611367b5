// Decoding of text-file bytes, shared by both platform layers, and the file access that the line
// reader needs from each platform. Only the CP932 double-byte table comes from the platform's own
// converter, so both targets decode the same bytes alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kevra::platform {

// Code unit of CP932 byte b (single-byte) or of the pair (lead, trail); U+FFFD when the platform's
// converter does not map it. Filled once per process by the platform layer.
struct Cp932Table {
    char16_t single[256];     // 0 marks a lead byte
    char16_t pair[128][256];  // [lead - 0x80][trail]
};
const Cp932Table& GetCp932Table();  // platform-specific

// Fills the table from the platform's converter: isLead tells the lead bytes, convert maps one or
// two bytes to one UTF-16 unit or U+FFFD. Single bytes below 0x80 are ASCII on every platform.
void FillCp932Table(Cp932Table& table, bool (*isLead)(unsigned char),
                    char16_t (*convert)(const char* bytes, int length));

// One step of decoding a line: how far it got and how it stopped.
struct LineStep {
    std::size_t bytes = 0;  // bytes consumed, the line end included
    std::size_t units = 0;  // code units written, the line end excluded
    char16_t end = 0;       // u'\r' or u'\n' when the step ended the line, else 0
};

// Decodes bytes into `out` up to and including the first line end (CR or LF), or to the end of the
// bytes. `out` has room for bytes.size() units (no encoding makes more units than bytes). Unless
// `final`, a character whose bytes run past the end is left for the next step, so that decoding
// in pieces gives exactly what decoding everything at once gives. CR and LF never occur inside a
// CP932 or UTF-8 character, which is what lets lines be decoded one by one.
LineStep DecodeLineStep(TextEncoding encoding, std::string_view bytes, bool final, char16_t* out);

// UTF-8 as the line reader decodes it, for paths and command lines.
std::u16string DecodeUtf8(std::string_view bytes);

// Files as the line reader reads them. The handle is the platform's, widened to an integer; size is
// the file's length in bytes when it was opened. Missing: no file at the path or a folder there;
// Unreadable: it exists but cannot be opened.
ReadStatus OpenFileForReading(std::u16string_view path, std::intptr_t& handle, std::uint64_t& size);
// Bytes read (0 at the end of the file), or -1 when the read failed.
std::ptrdiff_t ReadFileBlock(std::intptr_t handle, char* buffer, std::size_t size);
void CloseFileHandle(std::intptr_t handle);

}  // namespace kevra::platform
