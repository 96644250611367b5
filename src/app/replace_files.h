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

namespace kevra {

// What a file looked like when it was read: a replacement is refused when it no longer does.
struct TFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the system's modification time, in its own units
};
std::optional<TFileStamp> StampOf(std::u16string_view path);

// Lower-case hexadecimal SHA-256 of bytes.
std::string Sha256Hex(std::string_view bytes);

// Where runs keep their backups unless told otherwise: Kevra\backup under the user's local
// application data on Windows; kevra/backup under the XDG state folder elsewhere.
std::u16string DefaultBackupRoot();

// True for a name the folder walk must not enter or search: a backup folder of runs, a temporary
// file a run writes beside a drawing.
bool IsReplaceWorkName(std::u16string_view name);

enum class TReplaceOutcome {
    Replaced,
    Changed,       // the file changed since it was read (size, time or bytes)
    ReadOnly,      // the file or its folder cannot be written
    CheckFailed,   // the written copy did not read back as planned; the original is untouched
    WriteFailed,   // the copy could not be written, flushed or swapped in
};

struct TReplaceFileResult {
    TReplaceOutcome outcome = TReplaceOutcome::WriteFailed;
    std::string reason;  // English, one line; empty when replaced
};

// One run of replacements: its folder inside the backup root, named after the local date and time
// it began, holding each original under its path and a journal (each file's path, original and new
// SHA-256, and the changes).
class TReplaceRun {
  public:
    // Creates the run's folder; nothing (and why) when it cannot be created.
    static std::optional<TReplaceRun> Begin(std::u16string_view backupRoot, std::string& error);

    const std::u16string& Folder() const { return folder_; }

    // Replaces the file at path, read earlier as `original` with `stamp`, by `replaced`. check is
    // given the bytes read back from the written copy and returns "" when they are as planned, or
    // what differs. journalChanges is recorded as given (one line per change).
    TReplaceFileResult ReplaceFile(std::u16string_view path, std::string_view original,
                                   const TFileStamp& stamp, std::string_view replaced,
                                   const std::function<std::string(std::string_view)>& check,
                                   const std::vector<std::string>& journalChanges);

  private:
    std::u16string folder_;
};

// Removes the temporary files that a run killed before its end left in folder.
void CleanReplaceLeftovers(std::u16string_view folder);

struct TUndoFile {
    std::u16string path;
    bool restored = false;
    std::string reason;  // English, one line, when not restored (changed since the run, ...)
};

// Puts back every file of the run in runFolder whose content is still the run's new content, and
// lists the others. ok false with error when the run's folder or journal cannot be read.
struct TUndoResult {
    bool ok = false;
    std::string error;
    std::vector<TUndoFile> files;
};
TUndoResult UndoReplaceRun(std::u16string_view runFolder);

}  // namespace kevra
