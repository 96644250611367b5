// The one CP932 table that both builds decode with is the code page Windows itself converts with:
// every single byte and every lead and trail pair, against MultiByteToWideChar.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/textcodec.h"

namespace kevra::platform {
namespace {

char16_t WindowsDecodes(const char* bytes, int length) {
    wchar_t out[4];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, length, out, 4);
    return n == 1 ? static_cast<char16_t>(out[0]) : char16_t(0xFFFD);
}

// The five single bytes that Windows maps by its best-fit table (0x80 to U+0080, 0xA0 and
// 0xFD-0xFF to U+F8F0-U+F8F3) are converted otherwise by Wine, under which this runs: the table
// keeps Windows' values for them (checked on every platform by the decoding test).
bool BestFitByte(int b) {
    return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

TEST(Cp932Table, IsWindowsCodePage932) {
    const Cp932Table& t = GetCp932Table();
    int differences = 0;
    // Bytes below 0x80 are ASCII (and 0 is NUL, though the table's mark for a lead byte is 0 too).
    for (int b = 0x80; b < 256; ++b) {
        if (BestFitByte(b)) continue;
        const bool lead = IsDBCSLeadByteEx(932, static_cast<BYTE>(b)) != 0;
        EXPECT_EQ(t.single[b] == 0, lead) << std::hex << b;
        if (lead) continue;
        const char c = static_cast<char>(b);
        if (t.single[b] != WindowsDecodes(&c, 1) && ++differences < 20)
            ADD_FAILURE() << "byte " << std::hex << b << ": " << int(t.single[b]);
    }
    for (int lead = 0x81; lead < 0x100; ++lead) {
        if (t.single[lead] != 0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t want = WindowsDecodes(two, 2);
            if (t.pair[lead - 0x80][trail] != want && ++differences < 20)
                ADD_FAILURE() << "pair " << std::hex << lead << " " << trail << ": "
                              << int(t.pair[lead - 0x80][trail]) << " against " << int(want);
        }
    }
    EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace kevra::platform
