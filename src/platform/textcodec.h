// Decoding of text-file bytes, shared by both platform layers. Only the CP932 double-byte table
// comes from the platform's own converter, so both targets decode the same bytes alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kevra::platform {

// Code unit of CP932 byte b (single-byte) or of the pair (lead, trail); U+FFFD when the platform's
// converter does not map it. Filled once per process by the platform layer.
struct Cp932Table {
    char16_t single[256];      // 0 marks a lead byte
    char16_t pair[128][256];   // [lead - 0x80][trail]
};
const Cp932Table& GetCp932Table();  // platform-specific

// Fills the table from the platform's converter: isLead tells the lead bytes, convert maps one or
// two bytes to one UTF-16 unit or U+FFFD. Single bytes below 0x80 are ASCII on every platform.
void FillCp932Table(Cp932Table& table, bool (*isLead)(unsigned char),
                    char16_t (*convert)(const char* bytes, int length));

std::u16string DecodeUtf8(std::string_view bytes);
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian);
std::u16string DecodeCp932(std::string_view bytes);
void SplitLines(TextLines& file);

}  // namespace kevra::platform
