// What the window opens from the command line or a drop, and its texts when a file cannot be read.
#include "app/openfile.h"

#include "app/form1_layout.h"
#include "platform/platform.h"
#include "text/file_names.h"

namespace kevra {

TDropRequest SortDroppedPaths(const std::vector<std::u16string>& paths,
                              const std::function<bool(std::u16string_view)>& isFolder) {
    TDropRequest r;
    for (const std::u16string& p : paths) {
        if (p.empty()) continue;
        if (isFolder && isFolder(p))
            r.folders.push_back(p);
        else if (r.file.empty())
            r.file = p;
    }
    return r;
}

namespace {

// The file's name, or the whole path when no name can be taken from it (a path of blanks).
std::u16string ShownName(std::u16string_view path) {
    std::u16string name = FileNameOf(path);
    return name.empty() ? std::u16string(path) : name;
}

}  // namespace

std::u16string CaptionForFile(std::u16string_view path) {
    return ShownName(path) + u" - " + std::u16string(form1::kCaption);
}

TOpenOutcome OpenOutcomeOf(const TDrawingFileResult& result, int entities) {
    if (!result.ok) {
        switch (result.failure) {
            case TDrawingFileFailure::Missing:
                return TOpenOutcome::Missing;
            case TDrawingFileFailure::Damaged:
                return TOpenOutcome::Damaged;
            case TDrawingFileFailure::Unreadable:
            case TDrawingFileFailure::None:
                return TOpenOutcome::Unreadable;
        }
        return TOpenOutcome::Unreadable;
    }
    if (entities > 0) return TOpenOutcome::Drawing;
    // Any file reads as an exchange file; one that gives nothing at all is taken for another kind
    // of file (a picture, a document) rather than for an empty selection, which Jw_cad hands
    // over as JWC_TEMP.TXT and nobody opens by hand.
    return result.format == TJwwFormat::None ? TOpenOutcome::NotADrawing : TOpenOutcome::Empty;
}

bool IsOpenFailure(TOpenOutcome outcome) {
    return outcome != TOpenOutcome::Drawing && outcome != TOpenOutcome::Empty;
}

std::u16string OpenFailureReason(TOpenOutcome outcome, std::string_view detail) {
    switch (outcome) {
        case TOpenOutcome::Missing:
            return u"ファイルがありません";
        case TOpenOutcome::Unreadable:
            return u"ファイルを開けないか、最後まで読めません";
        case TOpenOutcome::NotADrawing:
            return u"Jw_cad の図面ファイル（.jww）、部品ファイル（.jws）、外部変形のファイル"
                   u"（JWC_TEMP.TXT）のどれでもないか、図形が一つもありません";
        case TOpenOutcome::Damaged: {
            std::u16string reason = u"ファイルが途中で切れているか、壊れているか、読めない版です";
            if (!detail.empty()) reason += u"（" + platform::FromUtf8(detail) + u"）";
            return reason;
        }
        case TOpenOutcome::Drawing:
        case TOpenOutcome::Empty:
            break;
    }
    return {};
}

std::u16string CannotOpenMessage(std::u16string_view path, TOpenOutcome outcome,
                                 std::string_view detail) {
    if (!IsOpenFailure(outcome)) return {};
    return std::u16string(kCannotOpenText) + ShownName(path) + u"\n" +
           OpenFailureReason(outcome, detail);
}

std::vector<std::u16string> OpenedFileReportLines(TOpenOutcome outcome) {
    switch (outcome) {
        case TOpenOutcome::Drawing:
            return {};
        case TOpenOutcome::Empty:
            return {std::u16string(kFileEmptyText)};
        default:
            return {std::u16string(kFileUnreadableText)};
    }
}

}  // namespace kevra
