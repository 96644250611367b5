// Replaced drawings put on disk: the compare, the temporary beside the file, the read-back check,
// the backup and journal of the run, the swap, the clean-up of killed runs' temporaries and undo.
#include "app/replace_files.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/names.h"
#include "platform/platform.h"

namespace kevra {

namespace fs = std::filesystem;

namespace {

// Widens each byte to one UTF-16 unit without decoding it, so the text must be plain ASCII;
// digits, hex hashes and time stamps meet that.
std::u16string Ascii(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

// The name is meant to be relative: fs::path's operator/ drops the folder when the right side is
// absolute.
std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    return platform::FromFsPath(platform::ToFsPath(folder) / platform::ToFsPath(name));
}

// Also takes out "." and ".." by text alone, without following links, so that one file named in
// different relative ways gets one spelling in the journal. When the system cannot make the path
// absolute, it is returned as given.
std::u16string Absolute(std::u16string_view path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(platform::ToFsPath(path), ec);
    return ec ? std::u16string(path) : platform::FromFsPath(abs.lexically_normal());
}

TReplaceFileResult Result(TReplaceOutcome outcome, std::string reason = {}) {
    return {outcome, std::move(reason)};
}

// Wall-clock time, because the value goes into temporaries' names and is compared by later
// processes; such a clock can be set back, which CleanReplaceLeftovers allows for.
std::int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- The journal's JSON lines ----

// A JSON string of UTF-16 text, without loss: a lone surrogate becomes its \u escape.
void JsonString(std::string& out, std::u16string_view s) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the units not yet written, none of which needs an escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            ++i;  // a pair: one character, written as UTF-8 with the run
            continue;
        }
        // Valid pairs have been stepped over above, so a surrogate that gets here has no partner
        // and could not be written as UTF-8.
        const bool lone = c >= 0xD800 && c <= 0xDFFF;
        if (!lone && c >= 0x20 && c != 0x7F && c != u'"' && c != u'\\') continue;
        // Everything before the unit to be escaped goes out in one piece. For a"b the quote at
        // index 1 first writes a, then its escape, and run becomes 2, so the b is left for the
        // call after the loop.
        out += platform::ToUtf8(s.substr(run, i - run));
        run = i + 1;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\n') {
            out += "\\n";
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
        }
    }
    out += platform::ToUtf8(s.substr(run));
    out += '"';
}

// One line of the journal read back: its strings (as UTF-16), numbers (as written) and arrays of
// strings.
struct TJsonLine {
    // Numbers are kept here too, as their digits, so a number and a string of the same digits
    // cannot be told apart afterwards.
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<std::u16string>> arrays;
    // An absent key reads like an empty string; callers compare with the value they expect and
    // need no separate test.
    std::u16string Get(const std::string& key) const {
        const auto it = strings.find(key);
        return it == strings.end() ? std::u16string() : it->second;
    }
};

// A recursive-descent reader for the small part of JSON that the journal uses. One position moves
// forward over the text and is not put back after a failure, so a reader serves for a single
// Object() call. It holds only a view: the text must outlive it.
class TJsonReader {
  public:
    explicit TJsonReader(std::string_view text) : s_(text) {}

    // A flat object whose values are strings, numbers or arrays of strings, and nothing after it.
    std::optional<TJsonLine> Object() {
        TJsonLine line;
        if (!Take('{')) return std::nullopt;
        if (!Take('}')) {
            do {
                std::u16string key;
                // A trailing comma fails here, since after each comma another key must follow:
                // {"a":1,} is refused.
                if (!String(key) || !Take(':')) return std::nullopt;
                const std::string k = platform::ToUtf8(key);
                Blanks();
                if (at_ < s_.size() && s_[at_] == '[') {
                    ++at_;
                    std::vector<std::u16string>& items = line.arrays[k];
                    if (!Take(']')) {
                        do {
                            items.emplace_back();
                            if (!String(items.back())) return std::nullopt;
                        } while (Take(','));
                        if (!Take(']')) return std::nullopt;
                    }
                } else if (at_ < s_.size() && s_[at_] == '"') {
                    if (!String(line.strings[k])) return std::nullopt;
                } else {
                    // A number is any run of digits and minus signs, not checked further. A
                    // fraction such as 1.5 stops at the point, which is neither a comma nor a
                    // closing brace, so the line is refused; so are true, false and null, at which
                    // the run is empty.
                    const std::size_t start = at_;
                    while (at_ < s_.size() &&
                           ((s_[at_] >= '0' && s_[at_] <= '9') || s_[at_] == '-'))
                        ++at_;
                    if (at_ == start) return std::nullopt;
                    line.strings[k] = Ascii(s_.substr(start, at_ - start));
                }
            } while (Take(','));
            if (!Take('}')) return std::nullopt;
        }
        // Text left over after the object makes the whole line unreadable, so two records run
        // together on one line are not taken for the first of them.
        Blanks();
        if (at_ != s_.size()) return std::nullopt;
        return line;
    }

  private:
    // The line feed is missing from the set because ReadJournalLines has already split there; the
    // carriage return is in it so that lines ended by CR LF still read.
    void Blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
    }
    // Skips blanks even when the character then does not match, and consumes the character only
    // when it does, so callers can try one token after another.
    bool Take(char c) {
        Blanks();
        if (at_ >= s_.size() || s_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Appends the decoded text to out; on failure out may already hold a part of it. Blanks are
    // skipped only before the opening quote, those inside the string are kept.
    bool String(std::u16string& out) {
        if (!Take('"')) return false;
        std::size_t run = at_;  // start of the bytes not yet decoded
        // The bytes between two escapes are decoded together, so that a character of several UTF-8
        // bytes is never cut. Searching byte by byte for the quote and the backslash is sound, as
        // neither value occurs inside such a character.
        auto flush = [&] { out += platform::DecodeSystemName(s_.substr(run, at_ - run)); };
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '"') {
                flush();
                ++at_;
                return true;
            }
            if (c != '\\') {
                ++at_;
                continue;
            }
            // What stands before the escape has to be appended first, or the characters would
            // change their order.
            flush();
            if (++at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += static_cast<char16_t>(e);
                    break;
                case 'n':
                    out += u'\n';
                    break;
                case 't':
                    out += u'\t';
                    break;
                case 'r':
                    out += u'\r';
                    break;
                case 'b':
                    out += u'\b';
                    break;
                case 'f':
                    out += u'\f';
                    break;
                case 'u': {
                    if (at_ + 4 > s_.size()) return false;
                    unsigned unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = s_[at_++];
                        unit <<= 4;
                        if (h >= '0' && h <= '9') {
                            unit |= static_cast<unsigned>(h - '0');
                        } else if (h >= 'a' && h <= 'f') {
                            unit |= static_cast<unsigned>(h - 'a' + 10);
                        } else if (h >= 'A' && h <= 'F') {
                            unit |= static_cast<unsigned>(h - 'A' + 10);
                        } else {
                            return false;
                        }
                    }
                    // Added as a bare unit without looking for a partner. A lone surrogate escaped
                    // by JsonString thus comes back as it was, and a pair written as two escapes
                    // joins up by itself.
                    out += static_cast<char16_t>(unit);
                    break;
                }
                default:
                    return false;
            }
            run = at_;
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// The journal's lines that read, in order; lines that do not are counted. A last line without its
// line end is the trace of a kill in the middle of an append: not a line at all.
std::vector<TJsonLine> ReadJournalLines(std::string_view bytes, std::size_t& damaged) {
    std::vector<TJsonLine> lines;
    damaged = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) break;
        const std::string_view text = bytes.substr(start, end - start);
        start = end + 1;
        // Blank lines are neither kept nor counted as damaged.
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (auto line = TJsonReader(text).Object()) {
            lines.push_back(std::move(*line));
        } else {
            // Reading goes on after a damaged line, so one bad record does not cost the records
            // behind it; undo passes the count on to its caller.
            ++damaged;
        }
    }
    return lines;
}

std::u16string JournalPath(std::u16string_view runFolder) {
    return Join(runFolder, kReplaceJournalName);
}

std::string RecordLine(std::string_view state, std::u16string_view path,
                       const std::vector<std::pair<std::string, std::u16string>>& fields) {
    // The object is left open: the caller adds further members if it has any and must then close
    // it with a brace and a line end. The state and the field keys are written without escaping,
    // so they must be plain words; the path and the values may hold any text.
    std::string line = "{\"state\":\"";
    line += state;
    line += "\",\"path\":";
    JsonString(line, path);
    for (const auto& [key, value] : fields) {
        line += ",\"" + key + "\":";
        JsonString(line, value);
    }
    return line;
}

// ---- Writing beside a file and swapping it in ----

// The file as it is now against what was read: nothing when it is the same.
std::optional<TReplaceFileResult> CompareWithRead(std::u16string_view path,
                                                  std::string_view original,
                                                  const TFileStamp& stamp,
                                                  platform::FileStamp& now) {
    // The cheap comparisons come first and the file is read only when they pass. The stamp handed
    // back in now is the one ReplaceFile later tests for write permission and gives to SwapIn.
    const auto current = platform::FileStampOf(path);
    if (!current) return Result(TReplaceOutcome::Changed, "the file is gone or no longer a file");
    now = *current;
    if (now.size != stamp.size)
        return Result(TReplaceOutcome::Changed, "its size changed since it was read");
    if (now.modified != stamp.modified)
        return Result(TReplaceOutcome::Changed, "its modification time changed since it was read");
    // Equal size and time do not prove equal contents: a program can rewrite a file at the same
    // length and set its time back. Hence the full comparison.
    std::string bytes;
    if (platform::ReadFileBytes(path, bytes) != platform::ReadStatus::Ok)
        return Result(TReplaceOutcome::Changed, "it can no longer be read");
    if (bytes != original)
        return Result(TReplaceOutcome::Changed, "its bytes changed since it was read");
    return std::nullopt;
}

// Writes bytes to a new temporary beside the file, with the file's permissions, flushed, and reads
// it back from the disk for the check. Replaced with the temporary's path when it passed; otherwise
// the temporary is gone.
TReplaceFileResult WriteBeside(std::u16string_view path, std::string_view bytes,
                               const std::function<std::string(std::string_view)>& check,
                               std::u16string& temp) {
    // The temporary takes the file's own folder, so both lie on the same file system and the swap
    // needs no copy across volumes.
    const fs::path file = platform::ToFsPath(path);
    TReplaceTempName name;
    name.original = platform::FromFsPath(file.filename());
    name.pid = platform::CurrentProcessId();
    name.seconds = SecondsSince1970();
    platform::WriteResult written;
    // Only a name already taken leads to another try; any other failure ends the loop at once.
    // After 100 taken names the status is still Exists, which is reported below as WriteFailed.
    for (name.n = 1; name.n <= 100; ++name.n) {
        temp = platform::FromFsPath(file.parent_path() /
                                    platform::ToFsPath(MakeReplaceTempName(name)));
        written = platform::WriteNewFileFlushed(temp, bytes, path);
        if (written.status != platform::WriteStatus::Exists) break;
    }
    // A folder that refuses new files is reported as ReadOnly, like a file that cannot be written,
    // and not as a failed write.
    if (written.status == platform::WriteStatus::Denied)
        return Result(TReplaceOutcome::ReadOnly, "its folder cannot be written: " + written.why);
    if (!written.ok())
        return Result(TReplaceOutcome::WriteFailed, "cannot write beside it: " + written.why);
    std::string back;
    std::string problem;
    if (platform::ReadFileBytes(temp, back) != platform::ReadStatus::Ok) {
        problem = "the written copy cannot be read back";
    } else if (back != bytes) {
        problem = "the written copy reads back different from what was written";
    } else if (check) {
        // The check sees the bytes read from the disk, not those in memory. It answers with a
        // description of the problem, and an empty answer means passed; without a check the byte
        // comparison alone decides.
        problem = check(back);
    }
    if (!problem.empty()) {
        platform::DeleteFileAt(temp);
        return Result(TReplaceOutcome::CheckFailed, problem);
    }
    // At this point Replaced only means that the temporary is ready; the file itself is untouched
    // until SwapIn.
    return Result(TReplaceOutcome::Replaced);
}

// Swaps the temporary in for the file if the file is still as it was at `before`; the temporary is
// gone either way.
TReplaceFileResult SwapIn(std::u16string_view path, std::u16string_view temp,
                          const platform::FileStamp& before) {
    // A second look just before the swap, because writing the temporary, the backup and the
    // journal takes time in which another program may save the file. Only size and time are
    // compared here, not the bytes.
    const auto now = platform::FileStampOf(path);
    if (!now || now->size != before.size || now->modified != before.modified) {
        platform::DeleteFileAt(temp);
        return Result(TReplaceOutcome::Changed, "it changed while the new copy was written");
    }
    const platform::WriteResult swapped = platform::SwapFileIn(temp, path);
    if (!swapped.ok()) {
        platform::DeleteFileAt(temp);
        return Result(TReplaceOutcome::WriteFailed, "cannot swap the new copy in: " + swapped.why);
    }
    return Result(TReplaceOutcome::Replaced);
}

// Why a file is never replaced, whatever its permissions; empty when it may be.
std::string NeverReplaced(std::u16string_view absolutePath) {
    // Expects an absolute path, since the walk below can only meet the folders that the path
    // spells out.
    const fs::path p = platform::ToFsPath(absolutePath);
    const std::u16string name = platform::FromFsPath(p.filename());
    if (IsReplaceWorkName(name)) return "a replacement run's temporary file";
    if (IsJwcadBackupName(name)) return "Jw_cad's backup file (.BAK), never replaced";
    // Tests each folder above the file, so a file deep inside a backup folder is found as well.
    for (fs::path up = p.parent_path(); !up.empty(); up = up.parent_path()) {
        if (IsReplaceBackupFolder(platform::FromFsPath(up)))
            return "inside a replacement run's backup folder";
        // The root is its own parent; without this the loop would never end for an absolute path.
        if (up == up.parent_path()) break;
    }
    return {};
}

// A copy of the original's bytes in the run's folder, at its path there or, when that is taken (a
// file replaced twice in a run), with .2, .3, ... added; flushed and read back. The path relative
// to the run's folder, or nothing with why.
std::optional<std::u16string> KeepBackup(std::u16string_view runFolder,
                                         std::u16string_view absolutePath,
                                         std::string_view original, std::string& why) {
    const bool windows = fs::path::preferred_separator == '\\';
    const std::u16string relative = ReplaceBackupRelativePath(absolutePath, windows);
    const fs::path target = platform::ToFsPath(runFolder) / platform::ToFsPath(relative);
    const platform::WriteResult folders =
        platform::CreateFolders(platform::FromFsPath(target.parent_path()));
    // The relative path repeats the original's folders, so the folders in between must exist
    // before the first write.
    if (!folders.ok()) {
        why = "cannot make the backup's folder: " + folders.why;
        return std::nullopt;
    }
    // The first try uses the plain name: for files/a.jww the names are files/a.jww, files/a.jww.2,
    // files/a.jww.3 and so on. An earlier backup is stepped past and never overwritten, because
    // undo needs every one of them.
    for (int k = 1; k <= 1000; ++k) {
        std::u16string rel = relative;
        if (k > 1) rel += u"." + Ascii(std::to_string(k));
        const std::u16string at = Join(runFolder, rel);
        const platform::WriteResult written = platform::WriteNewFileFlushed(at, original);
        if (written.status == platform::WriteStatus::Exists) continue;
        if (!written.ok()) {
            why = "cannot write the backup: " + written.why;
            return std::nullopt;
        }
        std::string back;
        if (platform::ReadFileBytes(at, back) != platform::ReadStatus::Ok || back != original) {
            why = "the backup reads back different from the original";
            return std::nullopt;
        }
        // Relative, so that the run's folder can be moved and undone from its new place: undo
        // joins this path to the folder it is given.
        return rel;
    }
    why = "no free name for the backup";
    return std::nullopt;
}

// The last two decimal digits with a leading zero: 7 gives 07, 123 gives 23. The value must not be
// negative.
std::string TwoDigits(int v) {
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}

}  // namespace

// Only the size and the modification time are carried over; whether the file is writable is asked
// afresh in ReplaceFile.
std::optional<TFileStamp> StampOf(std::u16string_view path) {
    const auto stamp = platform::FileStampOf(path);
    if (!stamp) return std::nullopt;
    return TFileStamp{stamp->size, stamp->modified};
}

// An empty result means that the system names no state folder; TReplaceRun::Begin refuses an empty
// root with an error.
std::u16string DefaultBackupRoot() {
    const std::u16string state = platform::UserStateFolder();
    if (state.empty()) return {};
    const bool windows = fs::path::preferred_separator == '\\';
    return Join(state, windows ? u"Kevra\\backup" : u"kevra/backup");
}

bool IsReplaceWorkName(std::u16string_view name) {
    return IsReplaceTempName(name);
}

bool IsJwcadBackupName(std::u16string_view name) {
    if (name.size() < 4) return false;
    const std::u16string_view ext = name.substr(name.size() - 4);
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return ext[0] == u'.' && lower(ext[1]) == u'b' && lower(ext[2]) == u'a' &&
           lower(ext[3]) == u'k';
}

// Maps an absolute path to a place under "files" that keeps its folders, so that files of the same
// name from different folders do not collide. C:\work\a.jww gives files\C\work\a.jww,
// \\server\share\a.jww gives files\UNC\server\share\a.jww, and /work/a.jww gives files/work/a.jww.
std::u16string ReplaceBackupRelativePath(std::u16string_view absolutePath, bool windowsStyle) {
    const char16_t sep = windowsStyle ? u'\\' : u'/';
    std::u16string p(absolutePath);
    std::u16string root;
    if (windowsStyle) {
        for (char16_t& c : p)
            if (c == u'/') c = u'\\';
        if (p.starts_with(u"\\\\?\\UNC\\")) {
            root = u"UNC";
            p.erase(0, 8);
        } else {
            if (p.starts_with(u"\\\\?\\") || p.starts_with(u"\\\\.\\")) p.erase(0, 4);
            if (p.starts_with(u"\\\\")) {
                root = u"UNC";
                p.erase(0, 2);
            } else if (p.size() >= 2 && p[1] == u':') {
                // The drive letter is kept without its colon, which Windows does not allow in a
                // folder's name.
                root = p.substr(0, 1);
                p.erase(0, 2);
            }
        }
    }
    // The path's names below the root; "." and ".." dropped, so that nothing lands outside.
    std::u16string out = u"files";
    if (!root.empty()) out += sep + root;
    std::size_t start = 0;
    // Empty parts, from a leading or doubled separator, are skipped. When no separator is left,
    // end is the text's size, so start passes it and the loop stops after the last name.
    while (start <= p.size()) {
        std::size_t end = p.find(sep, start);
        if (end == std::u16string::npos) end = p.size();
        const std::u16string_view part = std::u16string_view(p).substr(start, end - start);
        if (!part.empty() && part != u"." && part != u"..") {
            out += sep;
            out += part;
        }
        start = end + 1;
    }
    return out;
}

// Makes the run's own folder and starts its journal before any drawing is touched. On failure the
// result is empty and error says why.
std::optional<TReplaceRun> TReplaceRun::Begin(std::u16string_view backupRoot, std::string& error) {
    if (backupRoot.empty()) {
        error = "no folder for backups";
        return std::nullopt;
    }
    // Made absolute once, so that a later change of the working folder does not move the run's
    // backups.
    const std::u16string root = Absolute(backupRoot);
    const platform::WriteResult made = platform::CreateFolders(root);
    if (!made.ok()) {
        error = "cannot make the backup folder " + platform::ToUtf8(root) + ": " + made.why;
        return std::nullopt;
    }
    const platform::DateTime now = platform::LocalNow();
    const std::string stamp = std::to_string(now.year) + TwoDigits(now.month) + TwoDigits(now.day) +
                              "-" + TwoDigits(now.hour) + TwoDigits(now.minute) +
                              TwoDigits(now.second);
    TReplaceRun run;
    for (int k = 1;; ++k) {
        if (k > 1000) {
            error = "no free name for the run's folder in " + platform::ToUtf8(root);
            return std::nullopt;
        }
        const std::string name = k == 1 ? stamp : stamp + "-" + std::to_string(k);
        run.folder_ = Join(root, Ascii(name));
        // Creating the folder is also the claim to its name: when it exists already, from a run
        // begun in the same second, the next name gets -2, then -3, up to -1000.
        const platform::WriteResult folder = platform::CreateFolder(run.folder_);
        if (folder.status == platform::WriteStatus::Exists) continue;
        if (!folder.ok()) {
            error =
                "cannot make the run's folder " + platform::ToUtf8(run.folder_) + ": " + folder.why;
            return std::nullopt;
        }
        break;
    }
    // UndoReplaceRun accepts a folder only if the first readable line of its journal has this
    // "kevra" value, so the header must be written before any record.
    const std::string header = "{\"kevra\":\"replace-run\",\"version\":1,\"began\":\"" +
                               std::to_string(now.year) + "-" + TwoDigits(now.month) + "-" +
                               TwoDigits(now.day) + "T" + TwoDigits(now.hour) + ":" +
                               TwoDigits(now.minute) + ":" + TwoDigits(now.second) + "\"}\n";
    const platform::WriteResult journal =
        platform::AppendFileFlushed(JournalPath(run.folder_), header);
    if (!journal.ok()) {
        error = "cannot write the run's journal: " + journal.why;
        // The journal goes first because fs::remove deletes a folder only when it is empty. A
        // failure here is ignored; the error already set is the one that counts.
        platform::DeleteFileAt(JournalPath(run.folder_));
        std::error_code ec;
        fs::remove(platform::ToFsPath(run.folder_), ec);
        return std::nullopt;
    }
    return run;
}

// The order of the steps is what makes a run undoable: compare, write and check the temporary,
// keep the backup, record the plan, and only then swap. A failure before the swap removes the
// temporary and leaves the file as it was, and a kill at any point after the swap finds the backup
// and the plan already on disk.
TReplaceFileResult TReplaceRun::ReplaceFile(
    std::u16string_view path, std::string_view original, const TFileStamp& stamp,
    std::string_view replaced, const std::function<std::string(std::string_view)>& check,
    const std::vector<std::string>& journalChanges) {
    const std::u16string file = Absolute(path);
    if (std::string never = NeverReplaced(file); !never.empty())
        return Result(TReplaceOutcome::ReadOnly, never);
    platform::FileStamp now;
    if (auto changed = CompareWithRead(file, original, stamp, now)) return *changed;
    if (!now.writable) return Result(TReplaceOutcome::ReadOnly, "the file is read-only");

    const std::u16string folder = platform::FromFsPath(platform::ToFsPath(file).parent_path());
    // Each folder is cleaned once per run, before this run's first temporary is written there.
    if (std::find(cleaned_.begin(), cleaned_.end(), folder) == cleaned_.end()) {
        CleanReplaceLeftovers(folder);
        cleaned_.push_back(folder);
    }
    std::u16string temp;
    if (TReplaceFileResult staged = WriteBeside(file, replaced, check, temp);
        staged.outcome != TReplaceOutcome::Replaced) {
        return staged;
    }

    std::string why;
    const auto backup = KeepBackup(folder_, file, original, why);
    if (!backup) {
        platform::DeleteFileAt(temp);
        return Result(TReplaceOutcome::WriteFailed, why);
    }
    // Undo works from this record alone: "original" tells it that a file is already as before and
    // that the backup is intact, "new" that the file still holds what the run wrote.
    std::string line = RecordLine("planned", file,
                                  {{"backup", *backup},
                                   {"original", Ascii(Sha256Hex(original))},
                                   {"new", Ascii(Sha256Hex(replaced))}});
    line += ",\"size\":" + std::to_string(replaced.size()) + ",\"changes\":[";
    for (std::size_t i = 0; i < journalChanges.size(); ++i) {
        if (i > 0) line += ',';
        JsonString(line, platform::DecodeSystemName(journalChanges[i]));
    }
    line += "]}\n";
    const std::u16string journal = JournalPath(folder_);
    // Without a plan on disk undo would not know of the file, so a record that cannot be written
    // stops the replacement.
    if (const platform::WriteResult planned = platform::AppendFileFlushed(journal, line);
        !planned.ok()) {
        platform::DeleteFileAt(temp);
        return Result(TReplaceOutcome::WriteFailed, "cannot write the journal: " + planned.why);
    }

    if (beforeSwap_) beforeSwap_(temp);
    const TReplaceFileResult swapped = SwapIn(file, temp, now);
    if (swapped.outcome != TReplaceOutcome::Replaced) {
        // The planned record stays in the journal. Undo does not read this one; it finds the
        // file's hash equal to the original and reports it as already as before.
        platform::AppendFileFlushed(
            journal, RecordLine("kept", file, {{"reason", Ascii(swapped.reason)}}) + "}\n");
        return swapped;
    }
    // Only a record: undo goes by the file's hash, so a run killed before this line is undone
    // all the same.
    platform::AppendFileFlushed(journal, RecordLine("replaced", file, {}) + "}\n");
    return swapped;
}

// Removes temporaries by the process id and the time in their names, and returns how many went.
// One whose process has ended goes after more than 60 seconds; any other, this process's own
// included, after more than 900. The longer limit is needed since a system reuses process ids, so
// a dead run's id may seem to be running.
std::size_t CleanReplaceLeftovers(std::u16string_view folder) {
    constexpr std::int64_t kGoneAge = 60, kAnyAge = 15 * 60;  // seconds
    const std::int64_t now = SecondsSince1970();
    std::size_t removed = 0;
    std::error_code ec;
    // The error-code forms do not throw: a folder that cannot be listed ends the loop with what
    // has been removed so far.
    for (fs::directory_iterator it(platform::ToFsPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const auto parts = ParseReplaceTempName(platform::FromFsPath(it->path().filename()));
        std::error_code tec;
        // The link test is separate because is_regular_file follows links and would accept one
        // that points to a file.
        if (!parts || it->is_symlink(tec) || !it->is_regular_file(tec)) continue;
        // The distance in either direction, so a name stamped in the future, after the clock was
        // set back, still grows old.
        const std::int64_t age =
            now >= parts->seconds ? now - parts->seconds : parts->seconds - now;
        const bool gone =
            parts->pid != platform::CurrentProcessId() && !platform::ProcessRunning(parts->pid);
        if ((gone && age > kGoneAge) || age > kAnyAge) {
            if (platform::DeleteFileAt(platform::FromFsPath(it->path()))) ++removed;
        }
    }
    return removed;
}

TUndoResult UndoReplaceRun(std::u16string_view runFolder) {
    TUndoResult result;
    std::string bytes;
    const platform::ReadStatus read = platform::ReadFileBytes(JournalPath(runFolder), bytes);
    if (read != platform::ReadStatus::Ok) {
        result.error = read == platform::ReadStatus::Missing
                           ? "no journal in " + platform::ToUtf8(runFolder)
                           : "cannot read the journal in " + platform::ToUtf8(runFolder);
        return result;
    }
    const std::vector<TJsonLine> lines = ReadJournalLines(bytes, result.damagedLines);
    // The test is on the first line that reads, so a journal whose header is damaged is refused as
    // a whole.
    if (lines.empty() || lines.front().Get("kevra") != u"replace-run") {
        result.error = "not a replacement run's journal: " + platform::ToUtf8(runFolder);
        return result;
    }
    // True once the journal is accepted, even if no file can be restored; each file's own outcome
    // is in its entry.
    result.ok = true;
    // The originals of each path's records so far: a file replaced twice in the run and already
    // put back to its first content is as before for its later records too.
    std::map<std::u16string, std::vector<std::string>> originals;
    for (const TJsonLine& line : lines)
        if (line.Get("state") == u"planned")
            originals[line.Get("path")].push_back(platform::ToUtf8(line.Get("original")));
    // Last record first, so that a file replaced twice goes back step by step. With contents A,
    // then B, then C, the later record finds C and restores B, and the earlier one then finds B,
    // its "new", and restores A.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->Get("state") != u"planned") continue;
        TUndoFile& f = result.files.emplace_back();
        f.path = it->Get("path");
        std::vector<std::string>& chain = originals[f.path];
        // Copied before the pop, so that it holds this record's original and those before it. In
        // the example above a file already at A matches [A, B] for the later record and [A] for
        // the earlier one. The chain cannot be empty here, as the loop above added one entry for
        // each planned record.
        const std::vector<std::string> upToHere = chain;
        chain.pop_back();  // this record's own; the records before it come next
        const std::string original = platform::ToUtf8(it->Get("original"));
        const std::string replaced = platform::ToUtf8(it->Get("new"));
        // The stamp before the read: a change after it stops the swap.
        const auto stamp = platform::FileStampOf(f.path);
        std::string current;
        const platform::ReadStatus status = platform::ReadFileBytes(f.path, current);
        if (!stamp || status == platform::ReadStatus::Missing) {
            f.reason = "missing";
            continue;
        }
        if (status != platform::ReadStatus::Ok) {
            f.reason = "cannot be read";
            continue;
        }
        const std::string hash = Sha256Hex(current);
        if (std::find(upToHere.begin(), upToHere.end(), hash) != upToHere.end()) {
            f.asBefore = true;
            f.reason = "already as before";
            continue;
        }
        // Neither an earlier content nor what the run wrote: someone has worked on the file since,
        // and restoring would lose that work.
        if (hash != replaced) {
            f.reason = "changed since the run";
            continue;
        }
        std::string kept;
        // The backup's hash is tested before anything is written, so a damaged backup never takes
        // the place of a file that still reads.
        if (platform::ReadFileBytes(Join(runFolder, it->Get("backup")), kept) !=
                platform::ReadStatus::Ok ||
            Sha256Hex(kept) != original) {
            f.reason = "backup missing or damaged";
            continue;
        }
        if (!stamp->writable) {
            f.reason = "the file is read-only";
            continue;
        }
        std::u16string temp;
        TReplaceFileResult done = WriteBeside(
            f.path, kept,
            [&original](std::string_view back) {
                return Sha256Hex(back) == original
                           ? std::string()
                           : std::string("the restored copy reads back different");
            },
            temp);
        // SwapIn runs only when the temporary passed its check; otherwise done keeps WriteBeside's
        // outcome and reason, and the file stays as it is.
        if (done.outcome == TReplaceOutcome::Replaced) done = SwapIn(f.path, temp, *stamp);
        f.restored = done.outcome == TReplaceOutcome::Replaced;
        f.reason = done.reason;
    }
    return result;
}

}  // namespace kevra
