// The only door to the operating system: files, clock and locale, keyboard state.
// Implemented once per platform (platform/win32, platform/posix); outside the services here only
// the Win32 shell (shell/win32) includes OS headers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevra::platform {

// How a text file's bytes were decoded.
enum class TextEncoding {
    Utf8,     // UTF-8 byte-order mark
    Utf16LE,  // UTF-16 little-endian byte-order mark
    Utf16BE,  // UTF-16 big-endian byte-order mark
    Cp932,    // no mark: Jw_cad writes Shift_JIS (code page 932) on every locale
};

// Name used in reports ("utf-8", "utf-16le", "utf-16be", "cp932").
const char* EncodingName(TextEncoding encoding);

// A whole decoded text file: one UTF-16 buffer and the spans of its lines, so that a reader can
// take views of lines without an allocation per line.
struct TextLines {
    struct Span {
        std::size_t start = 0;   // index of the line's first code unit in `text`
        std::size_t length = 0;  // code units, without the line end
    };
    TextEncoding encoding = TextEncoding::Cp932;
    std::u16string text;  // decoded content without the byte-order mark
    std::vector<Span> lines;

    std::size_t size() const { return lines.size(); }
    std::u16string_view line(std::size_t i) const {
        return std::u16string_view(text).substr(lines[i].start, lines[i].length);
    }
};

enum class ReadStatus {
    Ok,
    Missing,     // no file at the path (or the path names a folder)
    Unreadable,  // the file exists but could not be opened or read
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    TextLines file;  // empty unless status is Ok
};

// Reads a text file line by line without holding the whole file: it reads blocks of bytes, decodes
// each line as it is asked for, and reuses its buffers, so memory stays in proportion to the
// longest line. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes are
// CP932. Lines end at CR LF, LF or CR; a last line without an end counts, an empty file has no
// line. Bytes that do not decode become U+FFFD and never stop the read.
class TextLineReader {
  public:
    // Bytes read from a file at a time: large enough that reads are few, small enough to stay in
    // the processor's second-level cache while the block is decoded.
    static constexpr std::size_t kBlockSize = 256 * 1024;

    TextLineReader();
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // Opens a file and reads its first block; the encoding is known on return when it gives Ok.
    ReadStatus Open(std::u16string_view path);
    // Reads bytes already in memory instead, without copying them; they must outlive the reader.
    void OpenBytes(std::string_view bytes);

    TextEncoding encoding() const { return encoding_; }
    // The next line without its end, as a view valid until the next call; false after the last
    // line (and from then on) or when a read fails.
    bool NextLine(std::u16string_view& line);
    // True when a read failed after Open: the lines handed out were only part of the file.
    bool failed() const { return failed_; }
    // For a caller that reads plain ASCII lines itself: the bytes from the start of the next line
    // to the end of those read so far, and whether the input ends with them. Empty for UTF-16 (and
    // when the next line's start is not known yet); in CP932 and UTF-8 a byte below 0x80 is the
    // character it stands for. A caller that takes one whole line from them hands its length, line
    // end included, to Skip; otherwise it calls NextLine, which decodes the same line as usual.
    std::string_view Ahead(bool& final);
    void Skip(std::size_t bytes);
    // The input's length in bytes as it was when opened, and how many bytes have been decoded;
    // their ratio tells a caller how much of the input is still to come.
    std::uint64_t size() const { return size_; }
    std::uint64_t position() const { return consumed_ + next_; }

  private:
    bool Refill();  // keeps the undecoded tail, reads more; false when nothing more comes
    void Close();
    void Reserve(std::size_t units);  // room for `units` more code units in the line buffer

    std::intptr_t file_ = -1;              // the platform's file handle; -1 for none
    std::vector<char> block_;              // file bytes; [next_, end_) are not decoded yet
    const unsigned char* data_ = nullptr;  // the bytes being decoded: block_ or the memory input
    std::size_t next_ = 0, end_ = 0;
    std::uint64_t size_ = 0, consumed_ = 0;  // consumed_: bytes dropped from the block before next_
    bool atEnd_ = true;                      // no byte beyond end_ will come
    bool failed_ = false;
    bool afterCr_ = false;  // the last line ended with CR, so a LF next belongs to that end
    TextEncoding encoding_ = TextEncoding::Cp932;
    // Decoded units of the current line, lineCap_ of them; left uninitialised, so that only the
    // units a line fills are ever touched.
    std::unique_ptr<char16_t[]> line_;
    std::size_t lineCap_ = 0, lineLen_ = 0;
};

// Reads a whole text file by the rules of TextLineReader (for small files such as the settings).
ReadResult ReadTextFile(std::u16string_view path);

// Decodes bytes already in memory by the same rules.
TextLines DecodeText(std::string_view bytes);

// Writes the lines as UTF-8 with a byte-order mark, each ended by CR LF, into a temporary file
// beside `path` and renames it over `path`. On failure the previous file stays as it was.
bool WriteTextFileAtomic(std::u16string_view path, const std::vector<std::u16string>& lines);

// Writing a user's file so that a kill at any moment leaves the old file or the new one, never a
// mix: a new file beside it, flushed, then swapped in by one rename.

// A regular file as it is now: its length, its modification time in the system's own units
// (nanoseconds since 1970 on POSIX, 100 ns since 1601 on Windows), and whether the user may write
// it (POSIX: the user has write access and some write bit is set, so that a file made read-only
// counts as such for root too; Windows: no read-only attribute).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool writable = false;
};
// Nothing for a missing file, a folder, a device or a file that cannot be examined.
std::optional<FileStamp> FileStampOf(std::u16string_view path);

enum class WriteStatus {
    Ok,
    Exists,  // the name is taken (a new file only)
    Denied,  // no permission: a read-only folder, a read-only volume, a file the user cannot write
    Failed,  // anything else (disk full, a device error, a name the system refuses)
};
struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    std::string why;  // the system's reason, one line of English, unless Ok
    bool ok() const { return status == WriteStatus::Ok; }
};

// Creates a new file at path (never over an existing name) holding bytes, flushed to the disk and
// closed; its cached pages are then dropped where the system allows, so that reading it back reads
// the disk. On POSIX it takes the permission bits (and, where allowed, the owner) of `like` when
// given; on Windows the swap keeps the original's attributes instead. On failure no file is left.
WriteResult WriteNewFileFlushed(std::u16string_view path, std::string_view bytes,
                                std::u16string_view like = {});

// Puts the file `source` in place of `target` in one step, on the same volume: rename() and a flush
// of the folder on POSIX; ReplaceFileW on Windows (the target keeps its attributes, security and
// creation time), MoveFileExW with write-through where that cannot be used (no target yet, a
// volume without it). On failure the target is as it was and source is still there.
WriteResult SwapFileIn(std::u16string_view source, std::u16string_view target);

// Appends bytes to the file (made when missing) in one write and flushes it. On failure the file is
// cut back to its former length, so that a record is in it whole or not at all (only a kill in
// the middle of the write can leave part of one).
WriteResult AppendFileFlushed(std::u16string_view path, std::string_view bytes);

// Makes the folder and those above it that are missing; each one made is flushed into its parent.
WriteResult CreateFolders(std::u16string_view path);
// Makes one new folder, flushed into its parent; Exists when the name is taken.
WriteResult CreateFolder(std::u16string_view path);

// This process's id, and whether a process with an id runs on this machine (true when the system
// does not tell: a process of another user may not be examined).
std::uint32_t CurrentProcessId();
bool ProcessRunning(std::uint32_t pid);

// Where programs keep a user's state that is not settings nor cache: %LOCALAPPDATA% on Windows
// (the known folder, else the environment variable); $XDG_STATE_HOME elsewhere, or ~/.local/state
// when it is unset or not absolute. Empty when none can be found.
std::u16string UserStateFolder();

// True when a file (not a folder) exists at the path, following links; false for an empty path.
bool FileExists(std::u16string_view path);
// True when a folder exists at the path, following links; false for an empty path.
bool FolderExists(std::u16string_view path);

bool DeleteFileAt(std::u16string_view path);

// A local calendar date and time.
struct DateTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
    bool operator==(const DateTime&) const = default;
};

// Last modification time of a file as local time; nothing when the file cannot be examined.
std::optional<DateTime> FileModifiedTime(std::u16string_view path);

// Full path of the running program.
std::u16string ProgramPath();

// The local date and time now (or the value a test set with SetNowForTesting).
DateTime LocalNow();

// The parts of the user's locale that texts show.
struct LocaleFormat {
    char16_t dateSeparator = u'/';
    char16_t timeSeparator = u':';
    char16_t decimalSeparator = u'.';
    std::array<std::u16string, 7> shortDayNames;  // Sunday first
};
LocaleFormat UserLocaleFormat();

// True while the Escape key is held down (the asynchronous key state). On POSIX it is always up.
bool EscapeKeyDown();

// From the first call on, the console's interrupt (Ctrl+C; on Windows Ctrl+Break too) no longer
// ends the process but sets the flag returned, which then stays set; a long command polls it and
// stops at a point where its output is whole. The flag is the process's own, as the interrupt is.
const std::atomic<bool>& CatchInterrupt();

// Test seams. Each replaces the real source until reset with an empty value.
void SetNowForTesting(std::optional<DateTime> now);
void SetLocaleForTesting(std::optional<LocaleFormat> locale);
// Called at every poll of the Escape key instead of the keyboard; returns whether Escape is down.
void SetEscapeProbeForTesting(std::function<bool()> probe);

// A file's bytes front to back, as many at a time as the caller has room for (binary formats read
// in one pass, without holding the whole file).
class FileBytesReader {
  public:
    FileBytesReader() = default;
    ~FileBytesReader();
    FileBytesReader(const FileBytesReader&) = delete;
    FileBytesReader& operator=(const FileBytesReader&) = delete;

    ReadStatus Open(std::u16string_view path);
    // The file's length in bytes when it was opened (it may change while it is read).
    std::uint64_t size() const { return size_; }
    // Bytes read into buffer, 0 at the end of the file, -1 when the read failed.
    std::ptrdiff_t Read(char* buffer, std::size_t n);

  private:
    std::intptr_t file_ = -1;  // the platform's handle; -1 for none
    std::uint64_t size_ = 0;
};

// Reads a whole file's bytes (binary formats such as Jw_cad's drawing files). Ok with the bytes,
// or why not; `bytes` is empty unless Ok.
ReadStatus ReadFileBytes(std::u16string_view path, std::string& bytes);

// Advice that the memory [p, p + bytes), not yet written, is best backed by large pages, because
// it is about to be filled in one go (a big list, a whole file): far fewer page faults. Only
// advice: where the system has no such pages, or the range holds no whole large page, nothing
// changes.
void AdviseLargePages(void* p, std::size_t bytes);

// The machine's physical memory in bytes; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// The first n bytes of a file (fewer when it is shorter), to tell formats apart.
ReadStatus ReadFileHead(std::u16string_view path, std::size_t n, std::string& head);

// CP932 bytes to UTF-16 with the table the text reader uses; a byte that does not decode becomes
// U+FFFD. Line ends are characters like any other here.
std::u16string DecodeCp932(std::string_view bytes);

// UTF-8 <-> UTF-16 for paths, command lines and console output.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace kevra::platform
