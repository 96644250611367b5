// The search of one file and the window's load under a cap on the address space (a child process
// with RLIMIT_AS): drawing files that claim gigabytes, zeros past a real drawing or a count of
// objects over zeros, are read or refused within the memory of what they hold, never by running
// out of it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/file_search.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"

#if defined(__SANITIZE_ADDRESS__)
#define KEVRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEVRA_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef KEVRA_ADDRESS_SANITIZER
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

namespace kevra {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kClaimed = std::uintmax_t{2} << 30;  // 2 GB, sparse
constexpr rlim_t kRoom = rlim_t{512} << 20;                   // address space beyond the start

// The process's address space now, from /proc (0 when it cannot be told).
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            rlim_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// Runs check in a child whose address space may grow by kRoom; true when it returned true there
// (a std::bad_alloc ends the child with a signal, which is false).
bool WithinRoom(const std::function<bool()>& check) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlim_t limit = AddressSpace() + kRoom;
        const rlimit cap{limit, limit};
        if (limit == kRoom || setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SparseFile {
  public:
    SparseFile(const char* name, const std::string& bytes)
        : path_(fs::temp_directory_path() / name) {
        std::ofstream(path_, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        fs::resize_file(path_, kClaimed);
    }
    ~SparseFile() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    std::u16string path() const { return path_.u16string(); }

  private:
    fs::path path_;
};

// A drawing file with one text 洋室.
std::string OneText() {
    TJGdata d;
    TJwwEntText t;
    t.fo = u"<ＭＳ ゴシック>";
    t.st = u"洋室";
    t.mw = t.mh = 3;
    t.x1 = 10;
    t.x2 = 30;
    d.SetEntNo(kEntText, 0);
    d.EntText.push_back(t);
    return WriteJwwBytes(d);
}

// An empty drawing whose entity list claims as many objects as 2 GB can hold at the fewest bytes
// per object (its count 0xFFFF and 32 bits of count, where an empty list has 16 bits of 0).
std::string ClaimingObjects() {
    std::string bytes = WriteJwwBytes(TJGdata{});
    const std::size_t at = bytes.size() - 8;  // the counts of the list and the definitions, images
    bytes.resize(at);
    const std::uint32_t claimed = static_cast<std::uint32_t>((kClaimed - at - 6) / 15);
    bytes += "\xFF\xFF";
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(claimed >> (8 * k));
    return bytes;
}

TEST(SearchMemory, FilesClaimingGigabytesAreReadOrRefusedWithinTheMemoryOfWhatTheyHold) {
    // Still compiled there, so that the helpers above are used in every build.
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than any cap leaves";
    ASSERT_TRUE(WithinRoom([] { return true; }));
    const TFileSearchRequest request{u"洋室", false, false, true};

    // A drawing, then zeros to 2 GB that the reader never reaches.
    const SparseFile padded("kevra_padded.jww", OneText());
    EXPECT_TRUE(WithinRoom([&] {
        const TFileSearchResult r = SearchDrawingFile(padded.path(), request);
        return r.read && r.texts == 1 && r.hits.size() == 1 && r.hits[0].st == u"洋室";
    }));
    EXPECT_TRUE(WithinRoom([&] {
        TJGdata d;
        return OpenDrawingFile(padded.path(), d).ok && d.EntTextN() == 1;
    }));

    // A count of objects that the zeros after it cannot be.
    const SparseFile claiming("kevra_claiming.jww", ClaimingObjects());
    EXPECT_TRUE(WithinRoom([&] {
        const TFileSearchResult r = SearchDrawingFile(claiming.path(), request);
        return !r.read && r.why.find("null object") != std::string::npos;
    }));
    EXPECT_TRUE(WithinRoom([&] {
        TJGdata d;
        const TDrawingFileResult r = OpenDrawingFile(claiming.path(), d);
        return !r.ok && r.failure == TDrawingFileFailure::Damaged && d.EntN() == 0;
    }));
}

}  // namespace
}  // namespace kevra
