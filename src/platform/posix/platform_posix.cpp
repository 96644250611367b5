// POSIX platform services for native builds: files, clock, locale, keyboard (always up).
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/names.h"
#include "platform/platform.h"
#include "platform/reasons.h"
#include "platform/textcodec.h"

#if defined(__linux__) && !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25  // Linux 6.1 on; older C library headers do not name it
#endif

namespace kevra::platform {

namespace {

std::optional<DateTime> g_now;
std::optional<LocaleFormat> g_locale;
std::function<bool()> g_escapeProbe;

// A name's bytes as they came: the conversion to UTF-16 kept even those that are no UTF-8.
std::string NativePath(std::u16string_view path) {
    return EncodeSystemName(path);
}

void SetWhy(std::string* why, int error) {
    if (why) *why = std::generic_category().message(error);
}

DateTime FromTm(const std::tm& tm, int ms) {
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

}  // namespace

std::string ReasonText(const std::error_code& ec) {
    return ec.message();  // the C library's words, one line
}

ReadStatus OpenFileForReading(std::u16string_view path, std::intptr_t& handle, std::uint64_t& size,
                              std::string* why) {
    handle = -1;
    size = 0;
    if (path.empty()) {
        SetWhy(why, ENOENT);
        return ReadStatus::Missing;
    }
    const std::string native = NativePath(path);
    // Opened without waiting, and examined once open, so that what the name stands for cannot
    // change between the look and the open: opening a pipe would otherwise wait for a writer (for
    // ever, deaf to Ctrl+C), and a device such as /dev/zero would pour out bytes without end.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        SetWhy(why, e);
        return (e == ENOENT || e == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        SetWhy(why, errno);
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) {
            SetWhy(why, EISDIR);
            return ReadStatus::Missing;
        }
        if (why) *why = "not a regular file";
        return ReadStatus::Unreadable;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    handle = fd;
    size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return ReadStatus::Ok;
}

std::optional<FileId> FileIdOf(const std::filesystem::path& path, std::string* why) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        SetWhy(why, errno);
        return std::nullopt;
    }
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::ptrdiff_t ReadFileBlock(std::intptr_t handle, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t r = ::read(static_cast<int>(handle), buffer, size);
        if (r >= 0) return r;
        if (errno != EINTR) return -1;
    }
}

void CloseFileHandle(std::intptr_t handle) {
    ::close(static_cast<int>(handle));
}

void AdviseLargePages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // Transparent huge pages for the pages of the range; the system uses them for the whole
    // 2 MB blocks of the mapping that the advice covers.
    constexpr std::uintptr_t kPage = 4096, kLarge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(p) & ~(kPage - 1);
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(p) + bytes + kPage - 1) & ~(kPage - 1);
    if (bytes == 0 || ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0)
        return;
#ifdef MADV_COLLAPSE
    // A fresh block from the allocator starts at a large page with the allocator's few bytes of
    // bookkeeping, written before the advice: that first page is an ordinary one, and the rest of
    // its 2 MB would follow as ordinary pages too, 512 faults instead of one. Made a large page
    // now (only advice, like the rest: older systems refuse it).
    if (begin % kLarge == 0 && end - begin >= kLarge)
        ::madvise(reinterpret_cast<void*>(begin), kLarge, MADV_COLLAPSE);
#endif
#else
    (void)p;
    (void)bytes;
#endif
}

std::uint64_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long size = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

bool WriteTextFileAtomic(std::u16string_view path, const std::vector<std::u16string>& lines) {
    if (path.empty()) return false;
    std::string bytes = "\xEF\xBB\xBF";
    for (const auto& line : lines) {
        bytes += ToUtf8(line);
        bytes += "\r\n";
    }
    const std::string target = NativePath(path);
    const std::string temp = target + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool FileExists(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFileAt(std::u16string_view path) {
    return !path.empty() && ::unlink(NativePath(path).c_str()) == 0;
}

std::optional<DateTime> FileModifiedTime(std::u16string_view path) {
    if (path.empty()) return std::nullopt;
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0) return std::nullopt;
    std::tm tm{};
    const time_t t = st.st_mtim.tv_sec;
    if (!::localtime_r(&t, &tm)) return std::nullopt;
    return FromTm(tm, static_cast<int>(st.st_mtim.tv_nsec / 1000000));
}

std::u16string ProgramPath() {
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    buf.resize(static_cast<std::size_t>(n));
    return DecodeSystemName(buf);
}

DateTime LocalNow() {
    if (g_now) return *g_now;
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    return FromTm(tm, static_cast<int>(ts.tv_nsec / 1000000));
}

LocaleFormat UserLocaleFormat() {
    if (g_locale) return *g_locale;
    // Native builds stand for a Japanese Windows user: its separators and weekday names.
    LocaleFormat f;
    f.shortDayNames = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    return f;
}

bool EscapeKeyDown() {
    return g_escapeProbe ? g_escapeProbe() : false;
}

namespace {
// Set by the signal handler: a lock-free atomic store is all a handler may safely do here.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void OnInterrupt(int) {
    g_interrupted.store(true, std::memory_order_relaxed);
}
}  // namespace

const std::atomic<bool>& CatchInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // reads and writes in progress go on rather than fail
    sigaction(SIGINT, &sa, nullptr);
    return g_interrupted;
}

void SetNowForTesting(std::optional<DateTime> now) {
    g_now = now;
}
void SetLocaleForTesting(std::optional<LocaleFormat> locale) {
    g_locale = std::move(locale);
}
void SetEscapeProbeForTesting(std::function<bool()> probe) {
    g_escapeProbe = std::move(probe);
}

}  // namespace kevra::platform
