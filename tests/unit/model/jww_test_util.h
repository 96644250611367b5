// Helpers for the tests of the drawing-file reader and writer: the real samples, whole-model
// comparison with a tolerance for the reals that pass through a conversion, and byte patching.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/jgdata.h"
#include "model_dump.h"
#include "platform/platform.h"

namespace kevra::testing {

// Jw_cad's own files, kept outside the project (names in UTF-8 as their authors wrote them).
inline const char* const kJwwSampleNames[] = {
    "Test1.jww",         "木造平面例.jww",          "敷地図.jww",
    "blocks-two.jww",    "blocks-copied.jww",       "平面-1200.jws",
    "平面-注意書き.jws", "文字部品-図面　名称.jws", "文字部品-東、西、南、北.jws"};

inline std::u16string JwwSample(const char* name) {
    return platform::FromUtf8(std::string(KEVRA_JWW_SAMPLES) + "/" + name);
}

// False on a machine without the samples: the tests that read them are skipped there.
inline bool HaveJwwSamples() {
    return platform::FileExists(JwwSample("Test1.jww"));
}

// Splits a model dump into its tokens (separators: blank, comma, slash, bar, equals, brackets).
inline std::vector<std::string> DumpTokens(const std::string& dump) {
    std::vector<std::string> out(1);
    for (char c : dump) {
        if (std::strchr(" ,/|=[]\n", c)) {
            if (!out.back().empty()) out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

inline bool AsReal(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Two models hold the same entities in the same order. Reals may differ by 1e-9 relative (at
// least 1e-9 absolute): angles pass between degrees and radians, and a text's end between a vector
// and a point, on the way through a file.
inline void ExpectSameEntities(const TJGdata& a, const TJGdata& b) {
    ASSERT_EQ(a.EntN(), b.EntN());
    const std::vector<std::string> ta = DumpTokens(DumpEntities(a));
    const std::vector<std::string> tb = DumpTokens(DumpEntities(b));
    ASSERT_EQ(ta.size(), tb.size());
    for (std::size_t i = 0; i < ta.size(); ++i) {
        double x, y;
        if (ta[i] != tb[i] && AsReal(ta[i], x) && AsReal(tb[i], y)) {
            EXPECT_NEAR(x, y, std::max(1e-9, 1e-9 * std::fabs(x))) << "token " << i;
        } else {
            EXPECT_EQ(ta[i], tb[i]) << "token " << i;
        }
    }
}

// The same entities and the same tables of layers, scales and text types.
inline void ExpectSameModel(const TJGdata& a, const TJGdata& b) {
    EXPECT_EQ(a.Zusun, b.Zusun);
    EXPECT_EQ(a.LGrpScale, b.LGrpScale);
    EXPECT_EQ(a.LGrpStat, b.LGrpStat);
    EXPECT_EQ(a.LayStat, b.LayStat);
    EXPECT_EQ(a.LGrpName, b.LGrpName);
    EXPECT_EQ(a.LayName, b.LayName);
    EXPECT_EQ(a.CurLGrp, b.CurLGrp);
    EXPECT_EQ(a.CurLay, b.CurLay);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(a.Mojisyu[k].w, b.Mojisyu[k].w);
        EXPECT_EQ(a.Mojisyu[k].h, b.Mojisyu[k].h);
        EXPECT_EQ(a.Mojisyu[k].d, b.Mojisyu[k].d);
        EXPECT_EQ(a.Mojisyu[k].c, b.Mojisyu[k].c);
    }
    ExpectSameEntities(a, b);
}

// Little-endian stores into a byte string, for fixtures with a fault put in.
inline void PutU16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
    PutU16(s, at, v & 0xFFFF);
    PutU16(s, at + 2, v >> 16);
}

}  // namespace kevra::testing
