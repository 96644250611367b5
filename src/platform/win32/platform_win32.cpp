// Win32 platform services: files, clock, locale, the asynchronous Escape key.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "platform/names.h"
#include "platform/platform.h"
#include "platform/reasons.h"
#include "platform/textcodec.h"

namespace kevra::platform {

namespace {

// While one of these is set, LocalNow, UserLocaleFormat or EscapeKeyDown answers from it instead
// of asking Windows. They have no lock, so they must not be set while another thread may read
// them.
std::optional<DateTime> g_now;
std::optional<LocaleFormat> g_locale;
std::function<bool()> g_escapeProbe;

// Copies unit by unit, since wchar_t is 16 bits here, so even an unpaired surrogate in a name
// reaches Windows unchanged. The copy also supplies the terminating null that a view does not
// promise.
std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// The caller passes the error code in, already fetched, because building the text makes system
// calls that can change GetLastError. A null why means that no reason is wanted.
void SetWhy(std::string* why, DWORD error) {
    if (why) *why = ReasonText(std::error_code(static_cast<int>(error), std::system_category()));
}

// The C library's number for the Windows errors a file operation commonly meets (0: none).
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        // A file that another program holds open or locked gets the same words as one whose access
        // is refused.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
            return EINVAL;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return 0;
    }
}

// wDayOfWeek counts from 0 for Sunday, the order in which UserLocaleFormat fills shortDayNames.
DateTime FromSystemTime(const SYSTEMTIME& st) {
    DateTime d;
    d.year = st.wYear;
    d.month = st.wMonth;
    d.day = st.wDay;
    d.hour = st.wHour;
    d.minute = st.wMinute;
    d.second = st.wSecond;
    d.millisecond = st.wMilliseconds;
    d.dayOfWeek = st.wDayOfWeek;
    return d;
}

}  // namespace

// Tries three sources in turn: the C library's words, the system's message (English first), and
// last the bare number, so the result is not empty for a system error.
std::string ReasonText(const std::error_code& ec) {
    if (ec.category() != std::system_category()) return ec.message();
    const DWORD error = static_cast<DWORD>(ec.value());
    // For example, ERROR_PATH_NOT_FOUND becomes ENOENT and returns here with the C library's text;
    // an error that maps to 0 goes on to FormatMessageW.
    if (const int e = ErrnoOf(error)) return std::generic_category().message(e);
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own buffer in text, hence the cast
    // of &text and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as they are, since
    // no arguments are passed for them.
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                             reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (n == 0) {
        // The English messages may not be installed; language 0 lets Windows choose one that is.
        n = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    }
    // If both calls failed, n is 0 and text is null, which gives an empty line and leads to the
    // numbered fallback.
    std::u16string line(text, text + n);
    if (text) LocalFree(text);
    while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n' || line.back() == u' ' ||
                             line.back() == u'.'))
        line.pop_back();
    // Breaks inside a longer message become spaces, each CR and LF by itself, to keep the promise
    // of one line.
    for (char16_t& c : line)
        if (c == u'\r' || c == u'\n') c = u' ';
    return line.empty() ? "system error " + std::to_string(error) : ToUtf8(line);
}

// On any result but Ok, handle stays -1 and size 0, and there is nothing to close. On Ok the
// caller owns the handle and gives it back through CloseFileHandle.
ReadStatus OpenFileForReading(std::u16string_view path, std::intptr_t& handle, std::uint64_t& size,
                              std::string* why) {
    handle = -1;
    size = 0;
    if (path.empty()) {
        SetWhy(why, ERROR_FILE_NOT_FOUND);
        return ReadStatus::Missing;
    }
    const std::wstring wpath = Wide(path);
    // The attributes are asked for first because CreateFileW, opened this way, refuses a folder
    // with "access denied", which would pass for Unreadable instead of Missing.
    const DWORD attrs = GetFileAttributesW(wpath.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        SetWhy(why, e);
        return (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || e == ERROR_INVALID_NAME ||
                e == ERROR_BAD_NETPATH)
                   ? ReadStatus::Missing
                   : ReadStatus::Unreadable;
    }
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        SetWhy(why, ERROR_DIRECTORY);
        return ReadStatus::Missing;
    }
    // Sharing for writing lets the open succeed while another program has the file open to write.
    // Deletion is not shared, so the file cannot be deleted or renamed while it is being read.
    HANDLE h = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetWhy(why, GetLastError());
        return ReadStatus::Unreadable;
    }
    // A pipe or a device (CON, NUL, a named pipe) is no drawing: it could wait or pour out bytes
    // for ever.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        if (why) *why = "not a regular file";
        return ReadStatus::Unreadable;
    }
    handle = reinterpret_cast<std::intptr_t>(h);
    // A failed size query is not an error: the size stays 0 and the file is still Ok, so a size of
    // 0 does not prove that the file is empty.
    LARGE_INTEGER length{};
    if (GetFileSizeEx(h, &length) && length.QuadPart > 0)
        size = static_cast<std::uint64_t>(length.QuadPart);
    return ReadStatus::Ok;
}

// Identifies the file itself and not its spelling: two paths that lead to the same file give the
// same volume serial number and file index.
std::optional<FileId> FileIdOf(const std::filesystem::path& path, std::string* why) {
    // No access asked for, only the handle's information; a folder needs backup semantics.
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetWhy(why, GetLastError());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    // Fetched before CloseHandle, which may overwrite it; it has a meaning only when ok is false.
    const DWORD e = GetLastError();
    CloseHandle(h);
    if (!ok) {
        SetWhy(why, e);
        return std::nullopt;
    }
    return FileId{info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::ptrdiff_t ReadFileBlock(std::intptr_t handle, char* buffer, std::size_t size) {
    // ReadFile takes a 32-bit count. Without the cap, a size of exactly 4 GiB would be cast to 0
    // and the empty read would look like the end of the file. A caller may therefore get less than
    // it asked for and must read on until 0.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), buffer, want, &read, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(read);
}

void CloseFileHandle(std::intptr_t handle) {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

void AdviseLargePages(void*, std::size_t) {
    // Large pages on Windows need a privilege users do not hold; ordinary pages it is.
}

std::uint64_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    // Windows checks this field to learn the structure's version, and the call fails unless it is
    // set beforehand. A result of 0 means the amount is unknown.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
}

namespace {

// Turns a Windows error into the result of the write functions below. A sharing violation counts
// as Failed, not Denied, although its text is the one for a refused access.
WriteResult Failure(DWORD error) {
    WriteResult r;
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            r.status = WriteStatus::Exists;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            r.status = WriteStatus::Denied;
            break;
        default:
            r.status = WriteStatus::Failed;
            break;
    }
    SetWhy(&r.why, error);
    return r;
}

// True for a folder as well as a file. An error of any kind reads as absent, even one that only
// kept the attributes from being read.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The file's data and its entry in the folder to the disk (after ReplaceFileW, which has no
// write-through of its own).
void FlushFile(const std::wstring& path) {
    // FlushFileBuffers needs a handle with write access. Failures are passed over, because by now
    // the replacement has already taken place.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(h);
    CloseHandle(h);
}

}  // namespace

std::optional<FileStamp> FileStampOf(std::u16string_view path) {
    if (path.empty()) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // The raw file time in UTC, in steps of 100 nanoseconds, so it does not shift with the time
    // zone and two stamps can be compared exactly.
    stamp.modified =
        static_cast<std::int64_t>((std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                                  data.ftLastWriteTime.dwLowDateTime);
    // Reflects only the read-only attribute; the user's access rights may still forbid writing.
    stamp.writable = !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    return stamp;
}

WriteResult WriteNewFileFlushed(std::u16string_view path, std::string_view bytes,
                                std::u16string_view) {
    if (path.empty()) return Failure(ERROR_FILE_NOT_FOUND);
    const std::wstring wpath = Wide(path);
    // CREATE_NEW makes the check and the creation one step: an existing file is left untouched and
    // reported as Exists. Nothing is shared, so no other program can open the file half written.
    HANDLE h = CreateFileW(wpath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    DWORD error = 0;
    // Writes pieces of at most 1 GiB, so 2.5 GiB takes at least three rounds. Empty bytes skip the
    // loop and leave an empty file.
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, want, &written, nullptr)) {
            error = GetLastError();
        } else if (written == 0) {
            // A write that succeeds without taking any bytes would otherwise repeat for ever.
            error = ERROR_WRITE_FAULT;
        }
        done += written;
    }
    if (error == 0 && !FlushFileBuffers(h)) error = GetLastError();
    // CloseHandle stands first in the condition so that it runs in every case; an earlier error is
    // kept over one from closing.
    if (!CloseHandle(h) && error == 0) error = GetLastError();
    if (error != 0) {
        // Only after the close, since the unshared handle would block the deletion. The file is
        // certain to be the one made above, because CREATE_NEW succeeded.
        DeleteFileW(wpath.c_str());
        return Failure(error);
    }
    return {WriteStatus::Ok, {}};
}

// Puts source under the name of target. An existing target goes through ReplaceFileW, which
// carries its attributes and access rights over to the new contents; otherwise, or when that fails
// for a reason a rename may get past, the file is moved.
WriteResult SwapFileIn(std::u16string_view source, std::u16string_view target) {
    if (source.empty() || target.empty()) return Failure(ERROR_FILE_NOT_FOUND);
    const std::wstring from = Wide(source), to = Wide(target);
    if (Exists(to)) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr)) {
            FlushFile(to);
            return {WriteStatus::Ok, {}};
        }
        const DWORD error = GetLastError();
        // In use by another program, or not ours to write: a rename would meet the same.
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
            error == ERROR_ACCESS_DENIED) {
            return Failure(error);
        }
        // Other failures (a volume or file system without it) leave both files under their names,
        // or, with ERROR_UNABLE_TO_MOVE_REPLACEMENT, the target removed and the source still
        // there: the rename below puts the source in its place either way.
    }
    // The target is looked up again because the failed replacement may have removed it.
    // WRITE_THROUGH makes the call wait until the move is on the disk. Copying is not allowed for,
    // so a move to another volume fails.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (Exists(to) ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(from.c_str(), to.c_str(), flags)) return Failure(GetLastError());
    return {WriteStatus::Ok, {}};
}

WriteResult AppendFileFlushed(std::u16string_view path, std::string_view bytes) {
    if (path.empty()) return Failure(ERROR_FILE_NOT_FOUND);
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    LARGE_INTEGER size{}, zero{};
    DWORD error = 0;
    // Besides moving to the end, this stores the old length in size, the point to which a partly
    // written append is cut back.
    if (!SetFilePointerEx(h, zero, &size, FILE_END)) error = GetLastError();
    DWORD written = 0;
    // The append is a single write, so larger input is refused instead of being split as in
    // WriteNewFileFlushed.
    if (error == 0 && bytes.size() > (1u << 30)) error = ERROR_INVALID_PARAMETER;
    if (error == 0 &&
        (!WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
         written != bytes.size())) {
        error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (error == 0 && !FlushFileBuffers(h)) error = GetLastError();
    if (error != 0 && SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h))
        FlushFileBuffers(h);
    CloseHandle(h);
    return error == 0 ? WriteResult{WriteStatus::Ok, {}} : Failure(error);
}

// Makes the missing parents too, and a folder that is already there counts as success, unlike in
// CreateFolder.
WriteResult CreateFolders(std::u16string_view path) {
    if (path.empty()) return Failure(ERROR_PATH_NOT_FOUND);
    // NTFS keeps its folders in its journal: nothing to flush.
    std::error_code ec;
    std::filesystem::create_directories(ToFsPath(path), ec);
    if (ec) {
        WriteResult r;
        r.status = ec == std::errc::permission_denied ? WriteStatus::Denied : WriteStatus::Failed;
        r.why = ReasonText(ec);
        return r;
    }
    // Makes sure that what stands at the path is a folder and not a file of that name.
    if (!FolderExists(path)) return Failure(ERROR_DIRECTORY);
    return {WriteStatus::Ok, {}};
}

// Makes one level only. A name already taken, by a file or a folder, gives Exists, so of several
// callers creating the same folder just one gets Ok.
WriteResult CreateFolder(std::u16string_view path) {
    if (path.empty()) return Failure(ERROR_PATH_NOT_FOUND);
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr)) return Failure(GetLastError());
    return {WriteStatus::Ok, {}};
}

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessRunning(std::uint32_t pid) {
    if (pid == 0) return false;
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    // Being refused access shows that the process exists; other errors are taken to mean there is
    // none.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // The exit code is needed because an ended process can still be opened while someone holds a
    // handle to it. If the code cannot be read, the process is taken to be running.
    const bool running = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

std::u16string UserStateFolder() {
    PWSTR known = nullptr;
    std::u16string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known)) && known)
        folder.assign(known, known + wcslen(known));
    // Needed whether or not the call succeeded; freeing null does nothing.
    CoTaskMemFree(known);
    if (!folder.empty()) return folder;
    wchar_t buf[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf, 32768);
    // If the buffer is too small, n is the size needed, so only a value below 32768 is the length
    // of a text. An empty result means that neither source gave a folder.
    return n > 0 && n < 32768 ? std::u16string(buf, buf + n) : std::u16string();
}

bool FileExists(std::u16string_view path) {
    if (path.empty()) return false;
    const DWORD attrs = GetFileAttributesW(Wide(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(std::u16string_view path) {
    if (path.empty()) return false;
    const DWORD attrs = GetFileAttributesW(Wide(path).c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(std::u16string_view path) {
    return !path.empty() && DeleteFileW(Wide(path).c_str());
}

// Gives local time, as LocalNow does. Folders get an answer here too, unlike in FileStampOf.
std::optional<DateTime> FileModifiedTime(std::u16string_view path) {
    if (path.empty()) return std::nullopt;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    FILETIME local{};
    SYSTEMTIME st{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !FileTimeToSystemTime(&local, &st)) {
        return std::nullopt;
    }
    return FromSystemTime(st);
}

std::u16string ProgramPath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A path that does not fit is cut off and n equals the buffer's size, so only a smaller n
        // is a full length. The buffer then grows from 260 to 520, 1040 and so on.
        if (n < buf.size()) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    return std::u16string(buf.begin(), buf.end());
}

DateTime LocalNow() {
    if (g_now) return *g_now;
    SYSTEMTIME st{};
    GetLocalTime(&st);
    return FromSystemTime(st);
}

LocaleFormat UserLocaleFormat() {
    if (g_locale) return *g_locale;
    LocaleFormat f;
    wchar_t buf[16];
    // The count includes the terminating null, so more than 1 means at least one character, of
    // which the first is used. On failure the default in LocaleFormat stays.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, buf, 16) > 1) f.dateSeparator = buf[0];
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, buf, 16) > 1) f.timeSeparator = buf[0];
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 16) > 1)
        f.decimalSeparator = buf[0];
    // LOCALE_SABBREVDAYNAME1 is Monday; the list here starts on Sunday.
    for (int i = 0; i < 7; ++i) {
        // For i = 0, (0 + 6) % 7 = 6 picks the seventh name, Sunday; for i = 1 the remainder is 0,
        // Monday.
        const LCTYPE type = static_cast<LCTYPE>(LOCALE_SABBREVDAYNAME1 + (i + 6) % 7);
        wchar_t name[32];
        const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, name, 32);
        if (n > 1) f.shortDayNames[i] = std::u16string(name, name + n - 1);
    }
    return f;
}

bool EscapeKeyDown() {
    if (g_escapeProbe) return g_escapeProbe();
    // The high bit says that the key is down now; the rest of the state is masked off. This works
    // without reading the message queue, so a long computation can ask in between.
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

namespace {
// Relaxed order is enough, as the flag announces no other data. Nothing here sets it back to
// false.
std::atomic<bool> g_interrupted{false};
// Windows calls this on a thread of its own; returning TRUE keeps the process alive.
BOOL WINAPI OnConsoleCtrl(DWORD type) {
    // FALSE passes other events, such as the closing of the console, to the next handler, which by
    // default ends the process.
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    g_interrupted.store(true, std::memory_order_relaxed);
    return TRUE;
}
}  // namespace

// The reference stays valid for the whole run, so a caller can keep it and poll it instead of
// calling again.
const std::atomic<bool>& CatchInterrupt() {
    SetConsoleCtrlHandler(OnConsoleCtrl, TRUE);
    return g_interrupted;
}

// An empty optional or an empty function in these three brings back the system's own answer.
void SetNowForTesting(std::optional<DateTime> now) { g_now = now; }
void SetLocaleForTesting(std::optional<LocaleFormat> locale) { g_locale = std::move(locale); }
void SetEscapeProbeForTesting(std::function<bool()> probe) { g_escapeProbe = std::move(probe); }

}  // namespace kevra::platform
