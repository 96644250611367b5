// Putting replaced drawings on disk so that a user's file is never lost, cut or mixed: each file is
// written beside itself, flushed, read back and checked, backed up into the run's folder, and only
// then swapped in for the original in one step; a journal in the run's folder lets the run be
// undone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/replace_names.h"
#include "util/sha256.h"

namespace kevra {

// What a file looked like when it was read: a replacement is refused when it no longer does.
struct TFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the system's modification time, in its own units
};
std::optional<TFileStamp> StampOf(std::u16string_view path);

// Sha256Hex (lower-case hexadecimal SHA-256 of bytes): util/sha256.h.

// Where runs keep their backups unless told otherwise: Kevra\backup under the user's local
// application data on Windows; kevra/backup under the XDG state folder elsewhere.
std::u16string DefaultBackupRoot();

// True for the name of a temporary file a run writes beside a drawing (MakeReplaceTempName,
// model/replace_names.h), which the folder walk never searches and a run never replaces. A run's
// backup folder is known by its name and the journal in it: IsReplaceBackupFolder (the walk never
// enters one, and a file inside one is never replaced).
bool IsReplaceWorkName(std::u16string_view name);

// Jw_cad's own backup of a drawing (*.BAK, any case): searched like any drawing, never replaced.
bool IsJwcadBackupName(std::u16string_view name);

// Where a run keeps the original of the file at absolutePath, relative to its folder: "files" and
// the path below it, the root's name made a folder. POSIX style: /a/b.jww -> files/a/b.jww.
// Windows style: C:\a\b.jww -> files\C\a\b.jww, \\server\share\x -> files\UNC\server\share\x
// (the \\?\ prefix of long paths dropped).
std::u16string ReplaceBackupRelativePath(std::u16string_view absolutePath, bool windowsStyle);

enum class TReplaceOutcome {
    Replaced,
    Changed,      // the file changed since it was read (size, time or bytes)
    ReadOnly,     // the file or its folder cannot be written; or a file never replaced (a Jw_cad
                  // .BAK, a run's temporary, a file inside a run's backup folder)
    CheckFailed,  // the written copy did not read back as planned; the original is untouched
    WriteFailed,  // the copy could not be written, flushed or swapped in
};

struct TReplaceFileResult {
    TReplaceOutcome outcome = TReplaceOutcome::WriteFailed;
    std::string reason;  // English, one line; empty when replaced
};

// One run of replacements: its folder inside the backup root, named after the local date and time
// it began, holding each original under its path and a journal (each file's path, original and new
// SHA-256, and the changes).
//
// The journal, kevra-run.journal, is UTF-8 text, one JSON object per line, each line ended by LF
// and appended with a flush, so that a kill in the middle of an append leaves at most a last line
// without its LF, which a reader ignores. Strings are JSON strings; a lone surrogate of a path (a
// POSIX name's byte that is no UTF-8) is written as its \uDCxx escape. The lines:
//   {"kevra":"replace-run","version":1,"began":"2026-12-15T06:45:12"}       first, made by Begin
//   {"state":"planned","path":P,"backup":B,"original":H0,"new":H1,"size":N,"changes":[...]}
//       before a file is swapped: B is the original's copy relative to the run's folder, H0 and H1
//       the SHA-256 of the original and of the new content
//   {"state":"replaced","path":P}             after the swap
//   {"state":"kept","path":P,"reason":R}      the swap did not happen after all
// Undo trusts no state: it goes by each file's current hash.
class TReplaceRun {
  public:
    // Creates the run's folder; nothing (and why) when it cannot be created.
    static std::optional<TReplaceRun> Begin(std::u16string_view backupRoot, std::string& error);

    const std::u16string& Folder() const { return folder_; }

    // Replaces the file at path, read earlier as `original` with `stamp`, by `replaced`. check is
    // given the bytes read back from the written copy and returns "" when they are as planned, or
    // what differs. journalChanges is recorded as given (one line per change).
    //
    // In order: the file's stamp and bytes compared with what was read (else Changed); the new
    // bytes written to a temporary beside it (MakeReplaceTempName) with the original's permission
    // bits, flushed, read back from the disk and checked (else CheckFailed, the temporary removed);
    // the original's bytes copied into the run's folder (ReplaceBackupRelativePath), flushed and
    // read back; the journal's "planned" line; the stamp compared once more; the temporary swapped
    // in for the file in one step (platform::SwapFileIn). A failure at any step leaves the
    // original as it was and no temporary. The first file a run writes in a folder first clears
    // that folder of the leftovers of killed runs (CleanReplaceLeftovers).
    TReplaceFileResult ReplaceFile(std::u16string_view path, std::string_view original,
                                   const TFileStamp& stamp, std::string_view replaced,
                                   const std::function<std::string(std::string_view)>& check,
                                   const std::vector<std::string>& journalChanges);

    // Called with the temporary's path right before the swap: a test's way to plant a fault
    // (the temporary removed, the original changed) at the last moment.
    void SetBeforeSwapForTesting(std::function<void(std::u16string_view temp)> hook) {
        beforeSwap_ = std::move(hook);
    }

  private:
    std::u16string folder_;
    std::vector<std::u16string> cleaned_;  // folders whose leftovers this run has removed
    std::function<void(std::u16string_view)> beforeSwap_;
};

// Removes the temporary files that a run killed before its end left in folder (not below it), and
// returns how many. A temporary is taken for a leftover when the process named in it is no longer
// running on this machine and the name is more than a minute old, or when the name is more than
// 15 minutes old whatever the process (its id may have been reused, or it is another machine's on
// a shared folder). Removing one that a live run still writes would only make that run's swap
// fail, never touch the drawing: the swap renames the temporary, which is then missing.
std::size_t CleanReplaceLeftovers(std::u16string_view folder);

struct TUndoFile {
    std::u16string path;
    bool restored = false;
    // Not restored because it already holds the original's content (undone before, or never
    // swapped): no fault.
    bool asBefore = false;
    // English, one line, when not restored: "already as before", "changed since the run",
    // "missing", "backup missing or damaged", or why writing it failed.
    std::string reason;
};

// Puts back every file of the run in runFolder whose content is still the run's new content, and
// lists the others, last replaced first (a file replaced twice goes back step by step). A file is
// put back as ReplaceFile writes one: a temporary beside it from the backup, whose hash is checked
// against the journal's, flushed and read back, then swapped in. ok false with error when the
// run's folder or journal cannot be read.
struct TUndoResult {
    bool ok = false;
    std::string error;
    std::vector<TUndoFile> files;
    std::size_t damagedLines = 0;  // journal lines that did not read (a last line cut is not one)
};
TUndoResult UndoReplaceRun(std::u16string_view runFolder);

}  // namespace kevra
