// TextToReal's quick path for plain decimals gives bit for bit what the general parser gives.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "util/myfunc.h"

namespace {

// The general rule on its own: optional sign, then a decimal real that std::from_chars reads
// whole and finite; anything else is 0.
double Reference(const std::string& s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size() || !((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) return 0.0;
    double v = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return 0.0;
    return negative ? -v : v;
}

std::u16string Widen(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(TextToReal, PlainDecimalsMatchTheGeneralParserBitForBit) {
    std::mt19937_64 rng(12345);
    const std::string fixed[] = {"5.",
                                 ".5",
                                 "0",
                                 "-0",
                                 "-0.0",
                                 "9007199254740992",  // 2^53: still exact
                                 "9007199254740993",  // 2^53 + 1: rounds
                                 "0.1",
                                 "0.30000000000000004",
                                 "123456789012345678",    // 18 digits
                                 "1234567890123456789",   // 19 digits
                                 "12345678901234567890",  // 20 digits
                                 "0000000000000000000000000000012.5",
                                 "1.0000000000000000000000001",
                                 "-581.936682620704",
                                 "."};
    for (const std::string& s : fixed) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(kevra::TextToReal(Widen(s))),
                  std::bit_cast<std::uint64_t>(Reference(s)))
            << s;
    }
    // Random digit strings with a point anywhere (or none), up to 24 digits, some signs.
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(rng() % 24);
        const int point = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: no point
        std::string s;
        if (rng() % 4 == 0) s += rng() % 2 ? '-' : '+';
        for (int d = 0; d < digits; ++d) {
            if (d == point) s += '.';
            s += static_cast<char>('0' + rng() % 10);
        }
        if (point == digits) s += '.';
        ASSERT_EQ(std::bit_cast<std::uint64_t>(kevra::TextToReal(Widen(s))),
                  std::bit_cast<std::uint64_t>(Reference(s)))
            << s;
    }
}
