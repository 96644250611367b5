// kevra-find --replace, --replace-table and --undo: texts replaced across drawing and part files,
// previewed, applied file by file with a backup of each, and undone.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/file_search.h"
#include "app/replace_files.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "model/jww_replace.h"
#include "platform/names.h"
#include "platform/platform.h"

namespace kevra::tools {

namespace fs = std::filesystem;

namespace {

// Jw_cad's backup of a drawing: a drawing file itself, but never ours to change.
bool IsBakName(const fs::path& name) {
    return IsJwcadBackupName(platform::FromFsPath(name));
}

// True when `path` lies inside `folder`, element by element.
bool Inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

std::string WhereText(const TReplaceWhere& where) {
    if (where.block.empty()) return "main";
    return "block " + EscapeForLine(where.block) + " (×" + std::to_string(where.insertions) + ")";
}

// "where<TAB>index<TAB>before<TAB>after<TAB>rules": a change as the lines and the journal show it.
std::string ChangeFields(const TReplaceChange& c) {
    std::string s = WhereText(c.where) + "\t" + std::to_string(c.where.index) + "\t" +
                    EscapeForLine(c.before) + "\t" + EscapeForLine(c.after) + "\t";
    for (std::size_t i = 0; i < c.rules.size(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(c.rules[i] + 1);
    }
    return s;
}

// What one file's reading and planning hands on, in the order of the paths.
struct TPlannedFile {
    bool refused = false;
    std::vector<std::string> changes;  // ChangeFields of each change
    std::vector<int> perRule;          // texts each rule changed
    std::size_t skipped = 0;
    // For --apply: the file as read, and the new one.
    std::string original, replaced;
    TFileStamp stamp;
    TReplacePlan plan;
};

TFileReport Refused(const TFoundFile& file, const std::string& why) {
    TFileReport r;
    r.outcome = TFileReport::Outcome::Searched;
    r.err = "kevra-find: " + DisplayPath(file.path) + ": " + why + "\n";
    auto planned = std::make_shared<TPlannedFile>();
    planned->refused = true;
    r.data = std::move(planned);
    return r;
}

TFileReport Unreadable(const TFoundFile& file, const std::string& why) {
    TFileReport r;
    r.outcome = TFileReport::Outcome::Unreadable;
    r.err = "warning: cannot read " + DisplayPath(file.path) + ": " + why + "\n";
    return r;
}

// An exchange file holds Jw_cad's selection, which Jw_cad itself reads back: it is never
// changed. One named, or one found with a text that a rule would change, is refused.
TFileReport ExchangeFile(const TFoundFile& file, const TReplaceRequest& request) {
    const std::u16string path = platform::FromFsPath(file.path);
    int texts = 0;
    for (const TReplaceRule& rule : request.options.rules) {
        const TFileSearchResult found = SearchDrawingFile(
            path, {rule.keyword, request.options.exact, request.options.wildcard, false});
        if (!found.read)
            return Unreadable(file, found.why.empty() ? WhyUnreadable(path) : found.why);
        texts += found.texts + found.dims;
    }
    if (!file.named && texts == 0) {
        TFileReport r;
        r.outcome = TFileReport::Outcome::Searched;
        return r;
    }
    return Refused(file, "an exchange file (Jw_cad writes its selection back itself), " +
                             std::to_string(texts) + " matching texts left as they are");
}

// The absolute form of a path, for comparing places; the path itself when there is none.
fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    const fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
}

TFileReport PlanFile(const TFoundFile& file, TFileKind kind, const TReplaceRequest& request,
                     const fs::path& backupRoot) {
    const std::u16string path = platform::FromFsPath(file.path);
    if (file.named && (IsBakName(file.path.filename()) ||
                       IsReplaceWorkName(platform::FromFsPath(file.path.filename())) ||
                       Inside(Absolute(file.path), backupRoot)))
        return Refused(file, "a backup or temporary file, never changed");
    if (kind == TFileKind::Exchange) return ExchangeFile(file, request);
    if (kind == TFileKind::Other) return Refused(file, "not a drawing or part file");
    auto planned = std::make_shared<TPlannedFile>();
    // The stamp before the bytes: a change after it shows in either.
    const std::optional<TFileStamp> stamp = StampOf(path);
    if (!stamp || platform::ReadFileBytes(path, planned->original) != platform::ReadStatus::Ok)
        return Unreadable(file, WhyUnreadable(path));
    planned->stamp = *stamp;
    planned->plan = PlanJwwReplace(planned->original, request.options);
    const TReplacePlan& plan = planned->plan;
    if (plan.refused) return Refused(file, plan.reason);
    TFileReport r;
    r.outcome = TFileReport::Outcome::Searched;
    const std::string shown = DisplayPath(file.path);
    planned->perRule.assign(request.options.rules.size(), 0);
    for (const TReplaceChange& c : plan.changes) {
        planned->changes.push_back(ChangeFields(c));
        r.out += shown + "\t" + planned->changes.back() + "\n";
        for (int rule : c.rules) {
            if (rule >= 0 && rule < static_cast<int>(planned->perRule.size()))
                ++planned->perRule[rule];
        }
    }
    for (const TReplaceSkip& s : plan.skipped) {
        r.err += "skipped\t" + shown + "\t" + WhereText(s.where) + "\t" +
                 std::to_string(s.where.index) + "\t" + EscapeForLine(s.text) + "\t" +
                 (s.dimension ? "a dimension text" : s.reason) + "\n";
    }
    planned->skipped = plan.skipped.size();
    r.hit = !plan.changes.empty() && !plan.bytes.empty();
    if (!request.apply || !r.hit) {
        // Only the counts go on; the bytes are dropped here, on the worker.
        planned->original.clear();
        planned->plan = {};
        planned->plan.skipped.clear();
    }
    r.data = std::move(planned);
    return r;
}

// The whole run's counts.
struct TReplaceCounts {
    std::size_t files = 0, texts = 0, skipped = 0, refused = 0;
    std::vector<long long> perRule;
};

}  // namespace

int RunReplace(const std::vector<std::u16string>& paths, const TReplaceRequest& request, int jobs,
               std::string& out, std::string& err, const TFindIo& io) {
    const std::u16string backupRoot = request.backupDir ? *request.backupDir : DefaultBackupRoot();
    const fs::path backupAbs = Absolute(platform::ToFsPath(backupRoot));
    // Below the folders given, no backup folder, no run's temporary file, no backup of Jw_cad's
    // and nothing in the backup root is read, let alone changed (named, they are refused).
    const auto keep = [backupAbs](const TFoundFile& file) {
        if (file.named) return true;
        if (IsBakName(file.path.filename()) || Inside(Absolute(file.path), backupAbs)) return false;
        // The walk leaves out runs' folders and temporaries itself.
        return true;
    };

    // Owned by the per-file function, which a worker left running after Ctrl+C still holds.
    auto shared = std::make_shared<std::pair<TReplaceRequest, fs::path>>(request, backupAbs);
    const std::atomic<bool>* cancel = io.interrupt ? io.interrupt() : nullptr;
    TReplaceCounts counts;
    counts.perRule.assign(request.options.rules.size(), 0);
    std::optional<TReplaceRun> run;
    bool runFailed = false;

    const TTakeReport take = [&](const TFoundFile& file, TFileReport&& report,
                                 const TWrite& write) {
        auto* held = std::any_cast<std::shared_ptr<TPlannedFile>>(&report.data);
        TPlannedFile* planned = held ? held->get() : nullptr;
        if (!planned) {
            if (!report.out.empty() || !report.err.empty()) write(report.out, report.err);
            return;
        }
        if (planned->refused) ++counts.refused;
        counts.skipped += planned->skipped;
        if (!report.hit || !request.apply) {
            if (report.hit) {
                ++counts.files;
                counts.texts += planned->changes.size();
                for (std::size_t i = 0; i < planned->perRule.size(); ++i)
                    counts.perRule[i] += planned->perRule[i];
            }
            write(report.out, report.err);
            return;
        }
        write({}, report.err);
        // Ctrl+C: the file in hand is finished, the next is not begun.
        if (runFailed || (cancel && cancel->load())) return;
        if (!run) {
            std::string why;
            run = TReplaceRun::Begin(backupRoot, why);
            if (!run) {
                runFailed = true;
                write({}, "kevra-find: cannot make a backup folder in " +
                              DisplayPath(platform::ToFsPath(backupRoot)) + ": " + why +
                              "; nothing replaced\n");
                return;
            }
            write("replace: backup in " + DisplayPath(platform::ToFsPath(run->Folder())) + "\n",
                  {});
        }
        // The run clears the file's folder of killed runs' temporaries before it first writes
        // there (TReplaceRun::ReplaceFile).
        const TReplacePlan& plan = planned->plan;
        const std::string& original = planned->original;
        const TReplaceFileResult result = run->ReplaceFile(
            platform::FromFsPath(file.path), original, planned->stamp, plan.bytes,
            [&](std::string_view readBack) { return VerifyJwwReplace(original, readBack, plan); },
            planned->changes);
        if (result.outcome != TReplaceOutcome::Replaced) {
            ++counts.refused;
            write({}, "kevra-find: " + DisplayPath(file.path) + ": " + result.reason + "\n");
            return;
        }
        ++counts.files;
        counts.texts += planned->changes.size();
        for (std::size_t i = 0; i < planned->perRule.size(); ++i)
            counts.perRule[i] += planned->perRule[i];
        write(report.out, {});
    };

    const bool table = request.table;
    const auto finish = [&](const TSearchSummary&, const TWrite& write) {
        std::string s;
        if (table) {
            for (std::size_t i = 0; i < counts.perRule.size(); ++i) {
                const TReplaceRule& rule = request.options.rules[i];
                s += "replace: rule " + std::to_string(i + 1) + ", texts " +
                     std::to_string(counts.perRule[i]) + "\t" + EscapeForLine(rule.keyword) + "\t" +
                     EscapeForLine(rule.replacement) + "\n";
            }
        }
        s += "replace: files " + std::to_string(counts.files) + ", texts " +
             std::to_string(counts.texts) + ", skipped " + std::to_string(counts.skipped) +
             ", refused " + std::to_string(counts.refused) + "\n";
        write(s, {});
    };

    const TSearchSummary summary = RunOverPaths(
        paths, jobs, request.quiet, out, err, io,
        [shared](const TFoundFile& file, TFileKind kind, const std::atomic<bool>&) {
            return PlanFile(file, kind, shared->first, shared->second);
        },
        take, finish, keep,
        // With --apply each file waiting to be written holds its old and new bytes: only a few
        // are read ahead of the one being written, enough to keep the threads busy.
        request.apply ? static_cast<std::size_t>(jobs) + 2 : 0);
    if (summary.cancelled) {
        // The files above are replaced, whole; every other is as it was. The counts say so.
        finish(summary, [&](std::string_view o, std::string_view e) {
            if (io.write) return io.write(o, e);
            out += o;
            err += e;
        });
        return 130;
    }
    if (counts.texts > 0) return 0;
    if (runFailed || counts.refused > 0 || (summary.error && !request.quiet)) return 2;
    return 1;
}

int RunUndo(const std::u16string& runFolder, std::string& out, std::string& err) {
    const TUndoResult undo = UndoReplaceRun(runFolder);
    if (!undo.ok) {
        err +=
            "kevra-find: " + DisplayPath(platform::ToFsPath(runFolder)) + ": " + undo.error + "\n";
        return 2;
    }
    std::size_t restored = 0, refused = 0, asBefore = 0;
    for (const TUndoFile& f : undo.files) {
        const std::string shown = DisplayPath(platform::ToFsPath(f.path));
        if (f.restored) {
            ++restored;
            out += "restored\t" + shown + "\n";
        } else if (f.asBefore) {
            // Undone before, or never swapped in: nothing to do, and no fault.
            ++asBefore;
            out += "as before\t" + shown + "\n";
        } else {
            ++refused;
            err += "kevra-find: " + shown + ": " + f.reason + "\n";
        }
    }
    out += "undo: restored " + std::to_string(restored) + ", as before " +
           std::to_string(asBefore) + ", refused " + std::to_string(refused) + "\n";
    if (undo.damagedLines > 0) {
        err += "kevra-find: " + DisplayPath(platform::ToFsPath(runFolder)) + ": " +
               std::to_string(undo.damagedLines) + " journal lines cannot be read\n";
        return 2;
    }
    if (refused > 0) return 2;
    return restored > 0 ? 0 : 1;
}

}  // namespace kevra::tools
