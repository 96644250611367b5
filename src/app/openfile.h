// What the window opens besides JWC_TEMP.TXT: a file named on the command line or dropped on the
// window (a drawing file, a part file or an exchange file, told apart by its first bytes), and what
// the window says when it cannot be read. The host only hands over the paths and shows the texts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/drawing_file.h"

namespace kevra {

// The paths of a drop (or of the command line) sorted by what the window does with them.
struct TDropRequest {
    std::u16string file;                  // the first path that names no folder; empty: none
    std::vector<std::u16string> folders;  // the folders, in order (nothing opens them yet)
};

// Sorts the paths given (in the toolkit's order, empty ones skipped): the first that is no folder
// is the file to open, the others are left alone (several files dropped: the first is opened and
// nothing is said of the rest); the folders go apart, so that a folder search can take them.
TDropRequest SortDroppedPaths(const std::vector<std::u16string>& paths,
                              const std::function<bool(std::u16string_view)>& isFolder);

// The window's title for a drawing read from a file: "<name> - Kevra－文字探し", the name as
// FileNameOf (text/file_names.h) gives it.
std::u16string CaptionForFile(std::u16string_view path);

// What opening a file gave the window.
enum class TOpenOutcome {
    Drawing,      // a drawing with at least one entity
    Empty,        // a drawing or part file without any entity: shown empty, without a message
    NotADrawing,  // read as text, it gave no entity: not one of the three kinds (or an empty one)
    Missing,      // no file at the path
    Unreadable,   // the file could not be opened or read to its end
    Damaged,      // a drawing or part file cut short, damaged or of an unknown version
};

// The outcome of OpenDrawingFile, with the entities it read.
TOpenOutcome OpenOutcomeOf(const TDrawingFileResult& result, int entities);
// The outcome of a file that gave no drawing, by why (None reads as Unreadable).
TOpenOutcome OpenOutcomeOf(TDrawingFileFailure failure);

// True for the outcomes that leave the window with an empty drawing and a message.
bool IsOpenFailure(TOpenOutcome outcome);

// The first line of the message box when a file cannot be read, before its name.
inline constexpr std::u16string_view kCannotOpenText = u"図面ファイルを読めません: ";

// Why, in one Japanese line; `detail` is the reader's English reason, which names the byte offset
// of a damaged drawing file and is added in Japanese then (DamageDetailText).
std::u16string OpenFailureReason(TOpenOutcome outcome, std::string_view detail);

// The reader's English reason for a damaged drawing file ("offset N: what" or "what at byte N")
// in Japanese, the offset kept: "<what>（先頭から N バイトの位置）". A wording it does not know
// reads as a general "the contents are wrong"; without an offset nothing is said of the place.
std::u16string DamageDetailText(std::string_view detail);

// The message box's text for a file that cannot be read: "図面ファイルを読めません: <name>",
// a line end, the reason. Empty for an outcome that is no failure.
std::u16string CannotOpenMessage(std::u16string_view path, TOpenOutcome outcome,
                                 std::string_view detail);

// The report list after opening a file: nothing for a drawing, one line saying why the view is
// empty otherwise (replaced by the first search, as at start-up).
inline constexpr std::u16string_view kFileEmptyText = u"図形がありません";
inline constexpr std::u16string_view kFileUnreadableText = u"図面ファイルを読めません";
std::vector<std::u16string> OpenedFileReportLines(TOpenOutcome outcome);

}  // namespace kevra
