// Drawing files read ahead on a thread of their own while two readers parse at once, whole and
// cut short: each gives what its bytes in memory give. Built natively and under ThreadSanitizer,
// which reports any data race between the parser and the thread that reads for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace kevra {
namespace {

// Several blocks of lines and texts, with strings longer than a block's front room and one
// longer than a block.
std::string ManyBlocks() {
    TJGdata d;
    d.Zusun = true;
    for (int i = 0; i < 4000; ++i) {
        TJwwEntLine l;
        l.att.Col = 1 + i % 9;
        l.x2 = i;
        d.SetEntNo(kEntLine, d.EntLineN());
        d.EntLine.push_back(l);
        TJwwEntText t;
        t.fo = u"<ＭＳ ゴシック>";
        t.st = std::u16string(static_cast<std::size_t>(i % 300 == 7 ? 9000 : i % 30), u'字');
        t.x1 = i;
        d.SetEntNo(kEntText, d.EntTextN());
        d.EntText.push_back(t);
    }
    d.EntText[2000].st = std::u16string(200000, u'長');
    return WriteJwwBytes(d);
}

struct TSeen {
    bool ok = false;
    std::uint64_t offset = 0;
    std::string error;
    std::vector<double> ends;
    std::vector<std::u16string> texts;
    bool operator==(const TSeen&) const = default;
};

TSeen Seen(const TJwwReadResult& r, const TJGdata& d) {
    TSeen s{r.ok, r.offset, r.error, {}, {}};
    for (const TJwwEntLine& l : d.EntLine) s.ends.push_back(l.x2);
    for (const TJwwEntText& t : d.EntText) s.texts.push_back(t.st);
    return s;
}

TEST(ReadAhead, TwoReadersAtOnceReadWhatTheBytesHold) {
    const std::string whole = ManyBlocks();
    ASSERT_GT(whole.size(), std::size_t{1} << 20);
    const std::string dir = ::testing::TempDir();
    const std::size_t cuts[] = {whole.size(), whole.size() / 3, 262144 + 100};
    std::vector<std::string> paths;
    std::vector<TSeen> expected;
    for (const std::size_t n : cuts) {
        paths.push_back(dir + "kevra_read_ahead_" + std::to_string(n) + ".jww");
        std::ofstream(paths.back(), std::ios::binary)
            .write(whole.data(), static_cast<std::streamsize>(n));
        TJGdata d;
        const TJwwReadResult r = ReadJwwBytes(std::string_view(whole).substr(0, n), d);
        expected.push_back(Seen(r, d));
    }
    ASSERT_TRUE(expected[0].ok);
    ASSERT_FALSE(expected[1].ok);

    TJwwLimits limits;
    limits.readAheadFrom = 0;
    std::vector<std::vector<TSeen>> got(2);
    std::vector<std::thread> threads;
    for (auto& mine : got) {
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round) {
                for (const std::string& path : paths) {
                    TJGdata d;
                    const TJwwReadResult r = ReadJwwFile(platform::FromUtf8(path), d, limits);
                    mine.push_back(Seen(r, d));
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (const auto& mine : got) {
        ASSERT_EQ(mine.size(), 3 * paths.size());
        for (std::size_t k = 0; k < mine.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(mine[k] == expected[k % paths.size()]);
            EXPECT_EQ(mine[k].error, expected[k % paths.size()].error);
        }
    }
    for (const std::string& path : paths) std::remove(path.c_str());
}

}  // namespace
}  // namespace kevra
