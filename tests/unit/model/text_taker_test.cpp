// Reading with a text taker (the search of a file as it is read): the taker gets every text and
// dimension the full read would list, in list order, and the drawing keeps none of them; and
// entity counts that the file's bytes belie reserve no room for the entities they claim.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jww_test_util.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "model_dump.h"
#include "platform/platform.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;

// Keeps what it is given in a drawing of its own, for comparing with the lists of a full read.
class TKeepAll final : public TTextTaker {
  public:
    void Text(const TJwwEntText& e) override {
        kept.SetEntNo(kEntText, kept.EntTextN());
        kept.EntText.push_back(e);
    }
    void Dim(const TJwwEntDim& e) override {
        kept.SetEntNo(kEntDim, kept.EntDimN());
        kept.EntDim.push_back(e);
    }
    TJGdata kept;
};

std::vector<std::u16string> ReadableFiles() {
    std::vector<std::u16string> files;
    const std::string fixtures = KEVRA_FIXTURES;
    for (const char* name :
         {"/sample.JWC_TEMP.TXT", "/reader/all-rules.cp932.txt", "/reader/all-rules.utf8.txt",
          "/reader/all-rules.utf16le.txt", "/search/plan.utf8.txt"})
        files.push_back(platform::FromUtf8(fixtures + name));
    for (const char* name : testing::kJwwSampleNames) {
        const std::u16string path = testing::JwwSample(name);
        if (platform::FileExists(path)) files.push_back(path);
    }
    return files;
}

TEST(TextTaker, GetsEveryTextAndDimensionOfTheFullReadInOrderWhileTheDrawingKeepsNone) {
    int files = 0, blocks = 0;
    for (const std::u16string& path : ReadableFiles()) {
        SCOPED_TRACE(platform::ToUtf8(path));
        TJGdata full;
        ASSERT_TRUE(OpenDrawingFile(path, full));
        TKeepAll taker;
        TJGdata taking;
        taking.SetTextTaker(&taker);
        const TDrawingFileResult read = OpenDrawingFile(path, taking);
        ASSERT_TRUE(read);
        ASSERT_EQ(taker.kept.EntTextN(), full.EntTextN());
        ASSERT_EQ(taker.kept.EntDimN(), full.EntDimN());
        for (int i = 0; i < full.EntTextN(); ++i)
            ASSERT_EQ(testing::DumpEntity(taker.kept, kEntText, i),
                      testing::DumpEntity(full, kEntText, i));
        for (int i = 0; i < full.EntDimN(); ++i)
            ASSERT_EQ(testing::DumpEntity(taker.kept, kEntDim, i),
                      testing::DumpEntity(full, kEntDim, i));
        // What places the hits is read as before.
        EXPECT_EQ(taking.LGrpScale, full.LGrpScale);
        EXPECT_EQ(taking.Zusun, full.Zusun);
        // No entity and no index are kept, but the block insertions.
        EXPECT_EQ(taking.EntN(), 0);
        EXPECT_EQ(taking.EntLineN() + taking.EntCircN() + taking.EntArcN() + taking.EntTextN() +
                      taking.EntPntN() + taking.EntMarkN() + taking.EntDimN() + taking.EntSld2N() +
                      taking.EntSld3N() + taking.EntSld4N() + taking.EntSldCN() +
                      taking.EntSldEN() + taking.EntSldON() + taking.EntSldGN(),
                  0);
        EXPECT_EQ(taking.EntBlkN(), full.EntBlkN());
        ++files;
        blocks += full.EntBlkN() > 0;
    }
    EXPECT_GE(files, 5);
    if (testing::HaveJwwSamples()) {
        EXPECT_GT(blocks, 0);  // insertions expanded into the taker
    }
}

// --- Counts the bytes belie ----------------------------------------------------------------------

class TempFile {
  public:
    explicit TempFile(const char* name) : path_(fs::temp_directory_path() / name) {}
    ~TempFile() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    void Write(const std::string& bytes, std::uintmax_t length) const {
        std::ofstream(path_, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Zeros to the length claimed, without writing them: a sparse file.
        fs::resize_file(path_, length);
    }
    std::u16string path() const { return path_.u16string(); }

  private:
    fs::path path_;
};

void PutU32At(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(v >> (8 * k));
}

// An empty drawing whose entity list claims 100 million objects, with the 1.5 GB of zeros that
// the count needs to pass its check against the file's length: the first object is refused, and
// the drawing has not reserved room for the rest (800 MB of entity index alone).
TEST(JwwClaimedCounts, ACountOfObjectsOverZerosIsRefusedWithoutRoomReservedForThem) {
    std::string bytes = WriteJwwBytes(TJGdata{});
    // The end of an empty drawing: the entity list's count (16 bits, 0), the definitions' (0), the
    // image count (32 bits). The list's count becomes 0xFFFF and 32 bits of count.
    const std::size_t at = bytes.size() - 8;
    ASSERT_EQ(bytes.substr(at), std::string(8, '\0'));
    bytes.resize(at);
    bytes += "\xFF\xFF";
    bytes.resize(at + 6);
    PutU32At(bytes, at + 2, 100'000'000);
    TempFile file("kevra_claimed_count.jww");
    file.Write(bytes, bytes.size() + 100'000'000ull * 15);
    TJGdata d;
    const TJwwReadResult r = ReadJwwFile(file.path(), d);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.unreadable);
    EXPECT_EQ(r.offset, at + 6);
    EXPECT_NE(r.error.find("null object"), std::string::npos) << r.error;
    EXPECT_LT(d.ListStorageBytes(), std::size_t{1} << 20);
}

// A drawing of 70,000 lines whose count claims all that the bytes after it could hold at the
// fewest bytes per object (some 240,000): the lists are reserved for what the bytes read so far
// say the file holds, not for the count: within three times the file's length (the count
// would have them take over four times it).
TEST(JwwClaimedCounts, ListsAreReservedForWhatTheBytesHoldNotForTheCount) {
    TJGdata lines;
    for (int i = 0; i < 70'000; ++i) {
        TJwwEntLine e;
        e.x1 = i;
        e.x2 = i + 1;
        lines.SetEntNo(kEntLine, lines.EntLineN());
        lines.EntLine.push_back(e);
    }
    std::string bytes = WriteJwwBytes(lines);
    const std::string count("\xFF\xFF\x70\x11\x01\x00\xFF\xFF", 8);  // 70,000, then a new class
    const std::size_t at = bytes.find(count);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(count, at + 1), std::string::npos);
    const std::uint32_t claimed = static_cast<std::uint32_t>((bytes.size() - at - 6) / 15);
    PutU32At(bytes, at + 2, claimed);
    TempFile file("kevra_claimed_lines.jww");
    file.Write(bytes, bytes.size());
    TJGdata d;
    const TJwwReadResult r = ReadJwwFile(file.path(), d);
    EXPECT_FALSE(r);  // the definitions' count read as an object: null
    EXPECT_NE(r.error.find("null object"), std::string::npos) << r.error;
    EXPECT_LT(d.ListStorageBytes(), 3 * bytes.size());
}

}  // namespace
}  // namespace kevra
