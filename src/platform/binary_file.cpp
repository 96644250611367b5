// Whole files as bytes and CP932 strings outside text files, for the binary drawing formats.
#include <iterator>

#include "platform/names.h"
#include "platform/platform.h"
#include "platform/textcodec.h"

namespace kevra::platform {

FileBytesReader::~FileBytesReader() {
    if (file_ != -1) CloseFileHandle(file_);
}

ReadStatus FileBytesReader::Open(std::u16string_view path) {
    if (file_ != -1) CloseFileHandle(file_);
    file_ = -1;
    const ReadStatus status = OpenFileForReading(path, file_, size_);
    if (status != ReadStatus::Ok) file_ = -1;
    return status;
}

std::ptrdiff_t FileBytesReader::Read(char* buffer, std::size_t n) {
    return file_ == -1 ? -1 : ReadFileBlock(file_, buffer, n);
}

ReadStatus ReadFileBytes(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    std::intptr_t file = -1;
    std::uint64_t size = 0;
    const ReadStatus status = OpenFileForReading(path, file, size);
    if (status != ReadStatus::Ok) return status;
    // The size at opening is a hint only: the file may grow or shrink while it is read. The bytes
    // are read straight into the string, which takes room for the size at opening (and a block
    // more, so that the end of the file is seen without growing it).
    constexpr std::size_t kBlock = 256 * 1024;
    std::size_t have = 0;
    if (size < (std::uint64_t{1} << 40)) {
        const std::size_t room = static_cast<std::size_t>(size) + kBlock;
        bytes.reserve(room);
        AdviseLargePages(bytes.data(), room);
    }
    for (;;) {
        // A block at a time, so that the zeros resize writes are still cached when read() fills
        // them.
        bytes.resize(have + kBlock);
        const std::ptrdiff_t n = ReadFileBlock(file, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            CloseFileHandle(file);
            bytes.clear();
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    CloseFileHandle(file);
    bytes.resize(have);
    return ReadStatus::Ok;
}

ReadStatus ReadFileHead(std::u16string_view path, std::size_t n, std::string& head) {
    std::uint64_t size = 0;
    std::string why;
    return ReadFileHead(path, n, head, size, why);
}

ReadStatus ReadFileHead(std::u16string_view path, std::size_t n, std::string& head,
                        std::uint64_t& size, std::string& why) {
    head.clear();
    std::intptr_t file = -1;
    const ReadStatus status = OpenFileForReading(path, file, size, &why);
    if (status != ReadStatus::Ok) return status;
    head.resize(n);
    std::size_t got = 0;
    while (got < n) {
        const std::ptrdiff_t r = ReadFileBlock(file, head.data() + got, n - got);
        if (r < 0) {
            CloseFileHandle(file);
            head.clear();
            why = "read failed";
            return ReadStatus::Unreadable;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    CloseFileHandle(file);
    head.resize(got);
    return ReadStatus::Ok;
}

namespace {

// Decodes into out, which has room for bytes.size() units; the units written.
std::size_t DecodeCp932Into(std::string_view bytes, char16_t* out) {
    static const Cp932Table& t = GetCp932Table();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t o = 0;
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        const char16_t s = t.single[c];
        if (s != 0 || c == 0) {
            out[o++] = s;
            ++i;
            continue;
        }
        // A lead byte: with a valid trail one character, else the lead alone is replaced.
        if (i + 1 < n) {
            const char16_t u = t.pair[c - 0x80][p[i + 1]];
            if (u != u'\uFFFD') {
                out[o++] = u;
                i += 2;
                continue;
            }
        }
        out[o++] = u'\uFFFD';
        ++i;
    }
    return o;
}

}  // namespace

std::u16string DecodeCp932(std::string_view bytes) {
    // A short string (most of a drawing's) is decoded on the stack and copied at its length in
    // characters, not bytes: one of a few double-byte characters then fits in the string itself,
    // with nothing on the heap.
    char16_t local[256];
    if (bytes.size() <= std::size(local))
        return std::u16string(local, DecodeCp932Into(bytes, local));
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeCp932Into(bytes, out.data()));
    return out;
}

}  // namespace kevra::platform
