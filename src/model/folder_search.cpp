// The walk of files and folders, the kind of a file from its first bytes, and the ordered pool of
// threads for searching many files.
#include "model/folder_search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "model/drawing_file.h"
#include "model/replace_names.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "platform/reasons.h"

namespace kevra {

namespace fs = std::filesystem;

namespace {

bool IsLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}

// The first bytes of a file and its length; nothing when it cannot be opened or read, why then
// says why. What is no regular file (a pipe, a device, also behind a link) is refused unopened.
struct THead {
    std::string bytes;
    std::uintmax_t size = 0;
};
std::optional<THead> ReadHead(const fs::path& path, std::string& why) {
    THead head;
    std::uint64_t size = 0;
    if (platform::ReadFileHead(platform::FromFsPath(path), kSniffBytes, head.bytes, size, why) !=
        platform::ReadStatus::Ok)
        return std::nullopt;
    head.size = size;
    return head;
}

// The type of a folder's entry: from the folder's listing where it tells (no call to the system
// per entry), else from the entry itself, following a link. `none` when it cannot be examined.
fs::file_type TypeOf(const fs::directory_entry& e, std::error_code& ec) {
    if (e.is_directory(ec)) return fs::file_type::directory;
    if (ec) return fs::file_type::none;
    if (e.is_regular_file(ec)) return fs::file_type::regular;
    if (ec) return fs::file_type::none;
    return e.exists(ec) && !ec ? fs::file_type::unknown : fs::file_type::none;
}

// A key that sorts paths as their elements do (so "a/x" comes before "a-c/y"): the path with each
// separator turned into the smallest unit, which no name holds.
fs::path::string_type SortKey(const fs::path& p) {
    fs::path::string_type key = p.native();
    for (auto& c : key)
        if (c == '/' || c == fs::path::preferred_separator) c = 0;
    return key;
}

std::string Warning(const fs::path& path, std::string_view what) {
    std::string line = "warning: ";
    line += what;
    line += ' ';
    line += DisplayPath(path);
    line += '\n';
    return line;
}

std::string WarningWithReason(const fs::path& path, std::string_view what, std::string_view why) {
    std::string line = Warning(path, what);
    line.pop_back();
    line += ": ";
    line += why;
    line += '\n';
    return line;
}

std::string WarningWithReason(const fs::path& path, std::string_view what,
                              const std::error_code& ec) {
    return WarningWithReason(path, what, platform::ReasonText(ec));
}

// The walk below one folder given. `stack` holds the folders still to read, each with the index
// of its parent in `seen` (the folders entered so far), so that the folders above any folder can
// be followed up to the one given. A folder is known by its identity on its volume, not its path:
// comparing numbers costs nothing at any depth, where asking the system whether two long paths
// are the same folder costs a walk of both paths for every folder above.
void WalkFolder(const fs::path& top, const std::atomic<bool>& cancel, TWalkResult& r) {
    struct Seen {
        fs::path path;
        platform::FileId id;
        std::size_t parent;  // index in seen; npos for the folder given
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::string why;
    const std::optional<platform::FileId> topId = platform::FileIdOf(top, &why);
    if (!topId) {
        r.warnings += WarningWithReason(top, "cannot read folder", why);
        r.error = true;
        return;
    }
    std::vector<Seen> seen{{top, *topId, kNone}};
    std::vector<std::size_t> stack{0};
    while (!stack.empty() && !cancel.load(std::memory_order_relaxed)) {
        const std::size_t at = stack.back();
        stack.pop_back();
        const fs::path dir = seen[at].path;
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec) {
            r.warnings += WarningWithReason(dir, "cannot read folder", ec);
            r.error = true;
            continue;
        }
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (cancel.load(std::memory_order_relaxed)) return;
            const fs::directory_entry& e = *it;
            std::error_code sec;
            const bool link = e.is_symlink(sec);
            const fs::file_type type = sec ? fs::file_type::none : TypeOf(e, sec);
            if (type == fs::file_type::none) {
                // Seen in the folder but not examinable (a dangling link, a name that went
                // away): reading it as a file reports it.
                r.files.push_back({e.path(), false});
            } else if (type == fs::file_type::directory) {
                if (link) continue;  // links to folders are not followed
                // The backups a replacement run keeps are the user's old files, never searched
                // (nor replaced) as if they were drawings in use.
                if (IsReplaceBackupFolder(platform::FromFsPath(e.path()))) continue;
                // Past the system's limit on a path's length, a folder cannot be named, let
                // alone read: a warning, and the walk goes on beside it.
                const std::optional<platform::FileId> id = platform::FileIdOf(e.path(), &why);
                if (!id) {
                    r.warnings += WarningWithReason(e.path(), "cannot read folder", why);
                    r.error = true;
                    continue;
                }
                // A folder that is one of those above it would be walked for ever.
                bool loop = false;
                for (std::size_t up = at; up != kNone && !loop; up = seen[up].parent)
                    loop = seen[up].id == *id;
                if (loop) {
                    r.warnings += Warning(e.path(), "loop, folder not entered again:");
                    continue;
                }
                seen.push_back({e.path(), *id, at});
                stack.push_back(seen.size() - 1);
            } else if (type == fs::file_type::regular) {
                // A replacement run's temporary beside a drawing: being written, or left by a
                // run that was killed.
                if (IsReplaceTempName(platform::FromFsPath(e.path().filename()))) continue;
                r.files.push_back({e.path(), false});
            }
            // Pipes, sockets and devices are no drawings; opening a pipe could wait for ever.
        }
        if (ec) {
            r.warnings += WarningWithReason(dir, "cannot read folder", ec);
            r.error = true;
        }
    }
}

TFileReport Unreadable(std::string warning) {
    TFileReport report;
    report.outcome = TFileReport::Outcome::Unreadable;
    report.err = std::move(warning);
    return report;
}

// One file on a worker: its kind, then the caller's function.
TFileReport SearchOne(const TFoundFile& file, const TPerFile& perFile,
                      const std::atomic<bool>& cancel, std::uintmax_t& size) {
    std::string why;
    const std::optional<THead> head = ReadHead(file.path, why);
    if (!head) return Unreadable(WarningWithReason(file.path, "cannot read", why));
    size = head->size;
    const TFileKind kind = SniffFileKind(head->bytes, platform::FromFsPath(file.path));
    if (kind == TFileKind::Other && !file.named) return {};
    try {
        return perFile(file, kind, cancel);
    } catch (const std::exception& ex) {
        return Unreadable(WarningWithReason(file.path, "cannot search", ex.what()));
    } catch (...) {
        return Unreadable(WarningWithReason(file.path, "cannot search", "unknown failure"));
    }
}

}  // namespace

TFileKind SniffFileKind(std::string_view head, std::u16string_view name) {
    switch (SniffDrawingFile(name, head).format) {
        case TJwwFormat::Drawing:
            return TFileKind::Drawing;
        case TJwwFormat::Part:
            return TFileKind::Part;
        case TJwwFormat::None:
            break;
    }
    // The first two characters after a byte-order mark, as bytes of the encoding it names.
    auto at = [&](std::size_t i) { return i < head.size() ? head[i] : '\0'; };
    char c0, c1;
    if (head.starts_with("\xEF\xBB\xBF")) {
        c0 = at(3), c1 = at(4);
    } else if (head.starts_with("\xFF\xFE")) {
        if (at(3) != '\0' || at(5) != '\0') return TFileKind::Other;
        c0 = at(2), c1 = at(4);
    } else if (head.starts_with("\xFE\xFF")) {
        if (at(2) != '\0' || at(4) != '\0') return TFileKind::Other;
        c0 = at(3), c1 = at(5);
    } else {
        c0 = at(0), c1 = at(1);
    }
    return c0 == 'h' && IsLowerAscii(c1) ? TFileKind::Exchange : TFileKind::Other;
}

std::string EscapeForLine(std::u16string_view text, bool escapeBackslash) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&out](unsigned byte) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        const std::size_t start = i;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
            hex(cp - 0xDC00);  // a byte of a name that is no UTF-8
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (cp == '\\') {
            out += escapeBackslash ? "\\\\" : "\\";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x20 || cp == 0x7F) {
            hex(cp);
        } else if (cp >= 0x80 && cp < 0xA0) {
            hex(0xC2);  // a C1 control, as its two UTF-8 bytes
            hex(cp & 0xFF);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            out += platform::ToUtf8(text.substr(start, i + 1 - start));
        }
    }
    return out;
}

std::string DisplayPath(const fs::path& path) {
    // Backslash is the separator on Windows, where no name holds a control character; elsewhere it
    // is a character of names like any other, escaped so that an escape is never ambiguous.
    return EscapeForLine(platform::FromFsPath(path), fs::path::preferred_separator != '\\');
}

TWalkResult WalkPaths(const std::vector<fs::path>& paths, const std::atomic<bool>& cancel) {
    TWalkResult r;
    for (const fs::path& p : paths) {
        if (cancel.load(std::memory_order_relaxed)) break;
        std::error_code ec;
        if (fs::is_directory(p, ec)) {  // a link given is followed
            WalkFolder(p, cancel, r);
        } else {
            r.files.push_back({p, true});
        }
    }
    // Sorted, each path once (folders given inside one another, a file given twice); a path both
    // given and found in a folder counts as given.
    std::vector<std::pair<fs::path::string_type, std::size_t>> keys;
    keys.reserve(r.files.size());
    for (std::size_t i = 0; i < r.files.size(); ++i) keys.emplace_back(SortKey(r.files[i].path), i);
    std::sort(keys.begin(), keys.end());
    std::vector<TFoundFile> sorted;
    sorted.reserve(r.files.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        TFoundFile& f = r.files[keys[k].second];
        if (k > 0 && keys[k].first == keys[k - 1].first) {
            sorted.back().named = sorted.back().named || f.named;
        } else {
            sorted.push_back(std::move(f));
        }
    }
    r.files = std::move(sorted);
    return r;
}

namespace {

// A report sink that hands on only the text of each report.
TReportSink TextOnly(const TSink& sink) {
    return [&sink](const TFoundFile&, TFileReport&& report) {
        if (!report.out.empty() || !report.err.empty()) sink(report.out, report.err);
    };
}

}  // namespace

TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options) {
    return RunFilePool(files, perFile, TextOnly(sink), options);
}

namespace {

// What the workers share with the thread that writes. Held by the workers too, so that one left
// behind in a call to the system (see TPoolOptions::cancelWait) finds it still there.
struct TPoolState {
    std::shared_ptr<const std::vector<TFoundFile>> files;
    TPerFile perFile;
    const std::atomic<bool>* cancel = nullptr;
    std::size_t window = 0;

    // Reports land in slot i % window; file i may be taken only while i < written + window, so a
    // slot is free again by the time the file that reuses it is taken.
    struct Slot {
        bool ready = false;
        TFileReport report;
    };
    std::vector<Slot> slots;
    std::mutex m;
    std::condition_variable taken;     // workers: the window moved, or stop
    std::condition_variable finished;  // the writer: a report is ready, or a worker ended
    std::size_t next = 0, written = 0, done = 0;
    std::size_t running = 0;  // workers not yet ended
    std::uintmax_t bytes = 0;
    bool stop = false;
};

void PoolWorker(const std::shared_ptr<TPoolState>& state) {
    TPoolState& s = *state;
    const std::size_t n = s.files->size();
    std::unique_lock lock(s.m);
    for (;;) {
        s.taken.wait(lock, [&] { return s.stop || s.next >= n || s.next < s.written + s.window; });
        if (s.stop || s.next >= n) break;
        const std::size_t i = s.next++;
        lock.unlock();
        std::uintmax_t size = 0;
        TFileReport report = s.cancel->load(std::memory_order_relaxed)
                                 ? TFileReport{}
                                 : SearchOne((*s.files)[i], s.perFile, *s.cancel, size);
        lock.lock();
        s.slots[i % s.window] = {true, std::move(report)};
        ++s.done;
        s.bytes += size;
        s.finished.notify_one();
    }
    --s.running;
    s.finished.notify_all();
}

TSearchSummary RunPool(std::shared_ptr<const std::vector<TFoundFile>> owned,
                       const TPerFile& perFile, const TReportSink& sink,
                       const TPoolOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    static const std::atomic<bool> kNever{false};
    const std::vector<TFoundFile>& files = *owned;

    const std::size_t n = files.size();
    const std::size_t jobs = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(options.jobs, 1)), 1, std::max<std::size_t>(n, 1));
    const auto state = std::make_shared<TPoolState>();
    TPoolState& s = *state;
    s.files = std::move(owned);
    s.perFile = perFile;
    s.cancel = options.cancel ? options.cancel : &kNever;
    const std::atomic<bool>& cancel = *s.cancel;
    s.window = std::max(options.window ? options.window : 32 * jobs, jobs);
    s.slots.resize(s.window);

    // As many threads as the system gives, up to jobs: one it cannot make means fewer, and none at
    // all means the files are read here, one after another.
    std::vector<std::thread> threads;
    threads.reserve(jobs);
    for (std::size_t t = 0; t < jobs && n > 0; ++t) {
        {
            std::lock_guard lock(s.m);
            ++s.running;
        }
        try {
            threads.emplace_back(PoolWorker, state);
        } catch (const std::system_error&) {
            std::lock_guard lock(s.m);
            --s.running;
            break;
        }
    }

    TSearchSummary summary;
    auto progressNow = [&](std::size_t doneNow, std::uintmax_t bytesNow) {
        if (!options.progress) return;
        options.progress(
            {doneNow, n, bytesNow, std::chrono::duration<double>(Clock::now() - start).count()});
    };
    auto deliver = [&](std::size_t at, TFileReport&& report) {
        switch (report.outcome) {
            case TFileReport::Outcome::Skipped:
                break;
            case TFileReport::Outcome::Searched:
                ++summary.searched;
                if (report.hit) ++summary.withHits;
                break;
            case TFileReport::Outcome::Unreadable:
                ++summary.unreadable;
                summary.error = true;
                break;
        }
        sink(files[at], std::move(report));
    };
    constexpr auto kTick = std::chrono::milliseconds(100);
    auto lastProgress = start;
    if (threads.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            if (cancel.load(std::memory_order_relaxed)) {
                summary.cancelled = true;
                break;
            }
            std::uintmax_t size = 0;
            TFileReport report = SearchOne(files[i], perFile, cancel, size);
            s.done = i + 1;
            s.bytes += size;
            deliver(i, std::move(report));
            if (Clock::now() - lastProgress >= kTick) {
                lastProgress = Clock::now();
                progressNow(s.done, s.bytes);
            }
        }
        progressNow(s.done, s.bytes);
        return summary;
    }

    while (s.written < n) {
        std::unique_lock lock(s.m);
        // Woken by each finished file; every tick at least, to see a cancel and show progress.
        s.finished.wait_for(lock, kTick, [&] {
            return s.slots[s.written % s.window].ready || cancel.load(std::memory_order_relaxed);
        });
        if (cancel.load(std::memory_order_relaxed)) {
            summary.cancelled = true;
            break;
        }
        const std::size_t doneNow = s.done;
        const std::uintmax_t bytesNow = s.bytes;
        std::optional<TFileReport> report;
        const std::size_t at = s.written;
        if (s.slots[at % s.window].ready) {
            TPoolState::Slot& slot = s.slots[at % s.window];
            report = std::move(slot.report);
            slot = TPoolState::Slot{};
            ++s.written;
            s.taken.notify_all();
        }
        lock.unlock();
        if (report) deliver(at, std::move(*report));
        if (Clock::now() - lastProgress >= kTick) {
            lastProgress = Clock::now();
            progressNow(doneNow, bytesNow);
        }
    }
    std::unique_lock lock(s.m);
    s.stop = true;
    s.taken.notify_all();
    // After a cancel, a worker may be in a call to the system that does not end (a file on a
    // server gone away): with a bound on the wait, such a worker is left running on its own, and
    // the caller is told not to wait for it.
    bool left = false;
    if (summary.cancelled && options.cancelWait) {
        left = !s.finished.wait_for(lock, *options.cancelWait, [&] { return s.running == 0; });
    }
    const std::size_t doneNow = s.done;
    const std::uintmax_t bytesNow = s.bytes;
    lock.unlock();
    for (std::thread& t : threads) {
        if (left) {
            t.detach();
        } else {
            t.join();
        }
    }
    progressNow(doneNow, bytesNow);
    return summary;
}

}  // namespace

TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TReportSink& sink, const TPoolOptions& options) {
    // A worker left behind after a cancel still reads the list: it keeps a copy then. Otherwise the
    // caller's list outlives every worker, and is only lent.
    auto list = options.cancelWait ? std::make_shared<const std::vector<TFoundFile>>(files)
                                   : std::shared_ptr<const std::vector<TFoundFile>>(
                                         std::shared_ptr<const std::vector<TFoundFile>>(), &files);
    return RunPool(std::move(list), perFile, sink, options);
}

TSearchSummary SearchPaths(const std::vector<fs::path>& paths, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options) {
    static const std::atomic<bool> kNever{false};
    TWalkResult walk = WalkPaths(paths, options.cancel ? *options.cancel : kNever);
    if (!walk.warnings.empty()) sink({}, walk.warnings);
    TSearchSummary summary =
        RunPool(std::make_shared<const std::vector<TFoundFile>>(std::move(walk.files)), perFile,
                TextOnly(sink), options);
    summary.error = summary.error || walk.error;
    if (options.cancel && options.cancel->load()) summary.cancelled = true;
    return summary;
}

int TSearchSummary::ExitStatus(bool ignoreErrors) const {
    if (cancelled) return 130;
    if (error && !ignoreErrors) return 2;
    return withHits > 0 ? 0 : 1;
}

std::string TSearchSummary::Line() const {
    return "files: searched " + std::to_string(searched) + ", with hits " +
           std::to_string(withHits) + ", unreadable " + std::to_string(unreadable) + "\n";
}

}  // namespace kevra
