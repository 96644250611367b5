// The CP932 encoder against the decoding table it is built from: every unit that some byte
// sequence decodes to encodes to the lowest such sequence, and nothing else encodes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/textcodec.h"

namespace kevra {
namespace {

// The bytes of a sequence read as a number: a single byte b, or lead << 8 | trail.
unsigned SequenceValue(const char (&b)[2], int n) {
    const unsigned first = static_cast<unsigned char>(b[0]);
    return n == 1 ? first : first << 8 | static_cast<unsigned char>(b[1]);
}

TEST(Cp932Encode, EveryDecodedUnitEncodesToTheLowestSequenceThatDecodesToIt) {
    const platform::Cp932Table& t = platform::GetCp932Table();
    // The lowest sequence of each unit, from the table itself.
    std::vector<unsigned> lowest(0x10000, 0xFFFFFFFFu);
    auto offer = [&](char16_t c, unsigned value) {
        if (c == u'\uFFFD') return;
        if (value < lowest[c]) lowest[c] = value;
    };
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        if (t.single[lead] != 0) continue;
        for (unsigned trail = 0; trail <= 0xFF; ++trail)
            offer(t.pair[lead - 0x80][trail], lead << 8 | trail);
    }
    // A single byte is lower than any pair: offered last with values below 0x100.
    for (unsigned b = 0; b <= 0xFF; ++b)
        if (t.single[b] != 0 || b == 0) offer(t.single[b], b);

    int encodable = 0;
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const char16_t c = static_cast<char16_t>(u);
        char b[2];
        const int n = platform::EncodeCp932Unit(c, b);
        if (lowest[u] == 0xFFFFFFFFu) {
            EXPECT_EQ(n, 0) << "U+" << std::hex << u;
            continue;
        }
        ++encodable;
        ASSERT_GT(n, 0) << "U+" << std::hex << u;
        EXPECT_EQ(SequenceValue(b, n), lowest[u]) << "U+" << std::hex << u;
        // And the bytes decode back to the unit, whatever follows them.
        EXPECT_EQ(platform::DecodeCp932(std::string(b, static_cast<std::size_t>(n)) + "A"),
                  std::u16string(1, c) + u"A")
            << "U+" << std::hex << u;
    }
    // ASCII, half-width katakana, JIS X 0208 and the extensions: some seven and a half thousand.
    EXPECT_GT(encodable, 7000);
}

TEST(Cp932Encode, KnownCharactersAndRefusals) {
    struct Case {
        char16_t c;
        std::string_view bytes;  // empty: none
    };
    const Case cases[] = {
        {u'A', "A"},
        {u'\\', "\\"},
        {u'\0', std::string_view("\0", 1)},
        {u'ｱ', "\xB1"},
        {u'あ', "\x82\xA0"},
        {u'≒', "\x81\xE0"},   // also 0x8790 (NEC row 13): the lower one
        {u'ⅰ', "\xEE\xEF"},   // the NEC-selected IBM extension's, also 0xFA40
        {u'髙', "\xEE\xE0"},  // outside JIS X 0208: 0xEEE0 and 0xFBFC, the lower one
        {u'é', ""},
        {u'\uFFFD', ""},
        {u'\xD83D', ""},
    };
    for (const Case& k : cases) {
        char b[2];
        const int n = platform::EncodeCp932Unit(k.c, b);
        EXPECT_EQ(std::string(b, static_cast<std::size_t>(n)), k.bytes)
            << "U+" << std::hex << static_cast<unsigned>(k.c);
    }
    std::string out = "x";
    std::size_t bad = 99;
    EXPECT_TRUE(platform::EncodeCp932(u"窓ｶﾞA", out, &bad));
    EXPECT_EQ(out,
              "x\x91\x8B\xB6\xDE"
              "A");
    EXPECT_FALSE(platform::EncodeCp932(u"ab€c😀", out, &bad));
    EXPECT_EQ(out,
              "x\x91\x8B\xB6\xDE"
              "A");      // left as it was
    EXPECT_EQ(bad, 2u);  // CP932 has no euro sign (0x80 is U+0080)
}

}  // namespace
}  // namespace kevra
