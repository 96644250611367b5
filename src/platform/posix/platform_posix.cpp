// POSIX platform services for native builds: files, clock, locale, keyboard (always up).
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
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

namespace {

WriteResult Failure(int error) {
    WriteResult r;
    r.status = error == EEXIST                                         ? WriteStatus::Exists
               : (error == EACCES || error == EPERM || error == EROFS) ? WriteStatus::Denied
                                                                       : WriteStatus::Failed;
    r.why = std::generic_category().message(error);
    return r;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// The folder that holds the entry at a native path.
std::string FolderOf(const std::string& native) {
    const std::size_t slash = native.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// A new entry in a folder (a file renamed in, a folder made) is on the disk only once the folder
// is.
bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot: no error
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<FileStamp> FileStampOf(std::u16string_view path) {
    if (path.empty()) return std::nullopt;
    const std::string native = NativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.writable = (st.st_mode & 0222) != 0 && ::access(native.c_str(), W_OK) == 0;
    return stamp;
}

WriteResult WriteNewFileFlushed(std::u16string_view path, std::string_view bytes,
                                std::u16string_view like) {
    if (path.empty()) return Failure(ENOENT);
    const std::string native = NativePath(path);
    struct stat model;
    const bool haveModel = !like.empty() && ::stat(NativePath(like).c_str(), &model) == 0;
    // Without a model, the mode a new file gets from the user's umask; with one, only the owner
    // may touch the file until it has the model's bits.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          haveModel ? 0600 : 0666);
    if (fd < 0) return Failure(errno);
    int error = 0;
    if (haveModel) {
        // The owner first (which clears set-id bits), then the bits; only root may give a file
        // away, so a user's own copy of another's file stays the user's.
        if (::fchown(fd, model.st_uid, model.st_gid) != 0) (void)::fchown(fd, -1, model.st_gid);
        if (::fchmod(fd, model.st_mode & 07777) != 0) error = errno;
    }
    if (error == 0 && !WriteAll(fd, bytes)) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(native.c_str());
        return Failure(error);
    }
    return {WriteStatus::Ok, {}};
}

WriteResult SwapFileIn(std::u16string_view source, std::u16string_view target) {
    if (source.empty() || target.empty()) return Failure(ENOENT);
    const std::string to = NativePath(target);
    if (::rename(NativePath(source).c_str(), to.c_str()) != 0) return Failure(errno);
    if (!SyncFolder(FolderOf(to))) return Failure(errno);
    return {WriteStatus::Ok, {}};
}

WriteResult AppendFileFlushed(std::u16string_view path, std::string_view bytes) {
    if (path.empty()) return Failure(ENOENT);
    const std::string native = NativePath(path);
    bool made = false;
    int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = true;
    }
    if (fd < 0) return Failure(errno);
    struct stat st;
    int error = ::fstat(fd, &st) == 0 ? 0 : errno;
    if (error == 0 && !WriteAll(fd, bytes)) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error != 0 && ::ftruncate(fd, st.st_size) == 0) (void)::fsync(fd);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && made && !SyncFolder(FolderOf(native))) error = errno;
    return error == 0 ? WriteResult{WriteStatus::Ok, {}} : Failure(error);
}

WriteResult CreateFolders(std::u16string_view path) {
    if (path.empty()) return Failure(ENOENT);
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    // The missing folders from the deepest existing one down.
    std::vector<std::string> missing;
    for (std::string at = native;;) {
        struct stat st;
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return Failure(ENOTDIR);
            break;
        }
        if (errno != ENOENT) return Failure(errno);
        missing.push_back(at);
        const std::string up = FolderOf(at);
        if (up == at || up == ".") break;
        at = up;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) return Failure(errno);
        if (!SyncFolder(FolderOf(*it))) return Failure(errno);
    }
    return {WriteStatus::Ok, {}};
}

WriteResult CreateFolder(std::u16string_view path) {
    if (path.empty()) return Failure(ENOENT);
    const std::string native = NativePath(path);
    if (::mkdir(native.c_str(), 0777) != 0) return Failure(errno);
    if (!SyncFolder(FolderOf(native))) return Failure(errno);
    return {WriteStatus::Ok, {}};
}

std::uint32_t CurrentProcessId() {
    return static_cast<std::uint32_t>(::getpid());
}

bool ProcessRunning(std::uint32_t pid) {
    if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::u16string UserStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return DecodeSystemName(state);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return {};
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") folder.clear();
    return DecodeSystemName(folder + "/.local/state");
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
