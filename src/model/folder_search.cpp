// The walk of files and folders, the kind of a file from its first bytes, and the ordered pool of
// threads for searching many files.
#include "model/folder_search.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace kevra {

namespace fs = std::filesystem;

namespace {

bool IsLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}

// The first bytes of a file and its length; nothing when it cannot be opened or read.
struct THead {
    std::string bytes;
    std::uintmax_t size = 0;
};
std::optional<THead> ReadHead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    THead head;
    const std::streamoff end = in.tellg();  // -1 for what cannot seek (a pipe named)
    head.size = end > 0 ? static_cast<std::uintmax_t>(end) : 0;
    in.seekg(0);
    head.bytes.assign(kSniffBytes, '\0');
    in.read(head.bytes.data(), static_cast<std::streamsize>(head.bytes.size()));
    if (in.bad()) return std::nullopt;
    head.bytes.resize(static_cast<std::size_t>(in.gcount()));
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

std::string WarningWithReason(const fs::path& path, std::string_view what,
                              const std::error_code& ec) {
    std::string line = Warning(path, what);
    line.pop_back();
    line += ": " + ec.message() + "\n";
    return line;
}

// The walk below one folder given. `stack` holds the folders still to read, each with the index
// of its parent in `seen` (the folders entered so far), so that the folders above any folder can
// be followed up to the one given.
void WalkFolder(const fs::path& top, const std::atomic<bool>& cancel, TWalkResult& r) {
    struct Seen {
        fs::path path;
        std::size_t parent;  // index in seen; npos for the folder given
    };
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<Seen> seen{{top, kNone}};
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
                // A folder that is one of those above it would be walked for ever.
                bool loop = false;
                for (std::size_t up = at; up != kNone && !loop; up = seen[up].parent) {
                    std::error_code qec;
                    loop = fs::equivalent(e.path(), seen[up].path, qec) && !qec;
                }
                if (loop) {
                    r.warnings += Warning(e.path(), "loop, folder not entered again:");
                    continue;
                }
                seen.push_back({e.path(), at});
                stack.push_back(seen.size() - 1);
            } else if (type == fs::file_type::regular) {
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

TFileReport Unreadable(const fs::path& path, std::string_view what) {
    TFileReport report;
    report.outcome = TFileReport::Outcome::Unreadable;
    report.err = Warning(path, what);
    return report;
}

// One file on a worker: its kind, then the caller's function.
TFileReport SearchOne(const TFoundFile& file, const TPerFile& perFile,
                      const std::atomic<bool>& cancel, std::uintmax_t& size) {
    const std::optional<THead> head = ReadHead(file.path);
    if (!head) return Unreadable(file.path, "cannot read");
    size = head->size;
    const TFileKind kind = SniffFileKind(head->bytes);
    if (kind == TFileKind::Other && !file.named) return {};
    try {
        return perFile(file, kind, cancel);
    } catch (const std::exception& ex) {
        return Unreadable(file.path, std::string("cannot search (") + ex.what() + "):");
    } catch (...) {
        return Unreadable(file.path, "cannot search");
    }
}

}  // namespace

TFileKind SniffFileKind(std::string_view head) {
    if (head.starts_with("JwwData.")) return TFileKind::Drawing;
    if (head.starts_with("JwsData.")) return TFileKind::Part;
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

std::string DisplayPath(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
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

TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options) {
    return RunFilePool(
        files, perFile,
        [&sink](const TFoundFile&, TFileReport&& report) {
            if (!report.out.empty() || !report.err.empty()) sink(report.out, report.err);
        },
        options);
}

TSearchSummary RunFilePool(const std::vector<TFoundFile>& files, const TPerFile& perFile,
                           const TReportSink& sink, const TPoolOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    static const std::atomic<bool> kNever{false};
    const std::atomic<bool>& cancel = options.cancel ? *options.cancel : kNever;

    const std::size_t n = files.size();
    const std::size_t jobs = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(options.jobs, 1)), 1, std::max<std::size_t>(n, 1));
    const std::size_t window = std::max(options.window ? options.window : 32 * jobs, jobs);

    // Reports land in slot i % window; file i may be taken only while i < written + window, so a
    // slot is free again by the time the file that reuses it is taken.
    struct Slot {
        bool ready = false;
        TFileReport report;
    };
    std::vector<Slot> slots(window);
    std::mutex m;
    std::condition_variable taken;     // workers: the window moved, or stop
    std::condition_variable finished;  // the writer: a report is ready
    std::size_t next = 0, written = 0, done = 0;
    std::uintmax_t bytes = 0;
    bool stop = false;

    auto worker = [&] {
        std::unique_lock lock(m);
        for (;;) {
            taken.wait(lock, [&] { return stop || next >= n || next < written + window; });
            if (stop || next >= n) return;
            const std::size_t i = next++;
            lock.unlock();
            std::uintmax_t size = 0;
            TFileReport report = cancel.load(std::memory_order_relaxed)
                                     ? TFileReport{}
                                     : SearchOne(files[i], perFile, cancel, size);
            lock.lock();
            slots[i % window] = {true, std::move(report)};
            ++done;
            bytes += size;
            finished.notify_one();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(jobs);
    for (std::size_t t = 0; t < jobs && n > 0; ++t) threads.emplace_back(worker);

    TSearchSummary summary;
    auto progressNow = [&](std::size_t doneNow, std::uintmax_t bytesNow) {
        if (!options.progress) return;
        options.progress(
            {doneNow, n, bytesNow, std::chrono::duration<double>(Clock::now() - start).count()});
    };
    constexpr auto kTick = std::chrono::milliseconds(100);
    auto lastProgress = start;
    while (written < n) {
        std::unique_lock lock(m);
        // Woken by each finished file; every tick at least, to see a cancel and show progress.
        finished.wait_for(lock, kTick, [&] {
            return slots[written % window].ready || cancel.load(std::memory_order_relaxed);
        });
        if (cancel.load(std::memory_order_relaxed)) {
            summary.cancelled = true;
            break;
        }
        const std::size_t doneNow = done;
        const std::uintmax_t bytesNow = bytes;
        std::optional<TFileReport> report;
        const std::size_t at = written;
        if (slots[written % window].ready) {
            Slot& s = slots[written % window];
            report = std::move(s.report);
            s = Slot{};
            ++written;
            taken.notify_all();
        }
        lock.unlock();
        if (report) {
            switch (report->outcome) {
                case TFileReport::Outcome::Skipped:
                    break;
                case TFileReport::Outcome::Searched:
                    ++summary.searched;
                    if (report->hit) ++summary.withHits;
                    break;
                case TFileReport::Outcome::Unreadable:
                    ++summary.unreadable;
                    summary.error = true;
                    break;
            }
            sink(files[at], std::move(*report));
        }
        if (Clock::now() - lastProgress >= kTick) {
            lastProgress = Clock::now();
            progressNow(doneNow, bytesNow);
        }
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    taken.notify_all();
    for (std::thread& t : threads) t.join();
    progressNow(done, bytes);
    return summary;
}

TSearchSummary SearchPaths(const std::vector<fs::path>& paths, const TPerFile& perFile,
                           const TSink& sink, const TPoolOptions& options) {
    static const std::atomic<bool> kNever{false};
    const TWalkResult walk = WalkPaths(paths, options.cancel ? *options.cancel : kNever);
    if (!walk.warnings.empty()) sink({}, walk.warnings);
    TSearchSummary summary = RunFilePool(walk.files, perFile, sink, options);
    summary.error = summary.error || walk.error;
    if (options.cancel && options.cancel->load()) summary.cancelled = true;
    return summary;
}

int TSearchSummary::ExitStatus() const {
    if (cancelled) return 130;
    if (withHits > 0) return 0;
    return error ? 2 : 1;
}

std::string TSearchSummary::Line() const {
    return "files: searched " + std::to_string(searched) + ", with hits " +
           std::to_string(withHits) + ", unreadable " + std::to_string(unreadable) + "\n";
}

}  // namespace kevra
