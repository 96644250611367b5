// What the window opens from the command line or a drop, and its texts when a file cannot be read.
#include "app/openfile.h"

#include <string>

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

// The run of digits at text[i] onwards, copied as they stand (no number of the file is too large
// to be shown); empty when there is none.
std::u16string DigitsAt(std::string_view text, std::size_t i) {
    std::u16string digits;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits.size() < 24; ++i)
        digits += static_cast<char16_t>(text[i]);
    return digits;
}

// The digits that follow the first `after` in text.
std::u16string NumberAfter(std::string_view text, std::string_view after) {
    const std::size_t i = text.find(after);
    return i == std::string_view::npos ? std::u16string() : DigitsAt(text, i + after.size());
}

// What the reader's English reason says, in Japanese, by the shape of its wording (the byte
// offset taken off). A wording not met here gets a general line rather than English.
std::u16string DamageWhat(std::string_view what) {
    const auto starts = [what](std::string_view p) { return what.substr(0, p.size()) == p; };
    const auto has = [what](std::string_view p) { return what.find(p) != std::string_view::npos; };
    if (starts("file cut short")) return u"ファイルが途中で切れています";
    if (starts("the length of") && has("past the end"))
        return u"文字列の長さがファイルの終わりを越えています";
    if (starts("count of")) return u"個数がファイルの残りに収まりません";
    if (has("could not be read") || has("cannot read")) return u"ファイルを最後まで読めません";
    if (starts("unknown class")) {
        // The class name as the file spells it, when it is plain ASCII letters and digits.
        const std::size_t open = what.find('"'), close = what.rfind('"');
        std::u16string name;
        if (open != std::string_view::npos && close > open + 1 && close - open <= 65) {
            for (char c : what.substr(open + 1, close - open - 1)) {
                const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                   (c >= '0' && c <= '9') || c == '_';
                if (!plain) {
                    name.clear();
                    break;
                }
                name += static_cast<char16_t>(c);
            }
        }
        return name.empty() ? u"知らない種類の図形があります"
                            : u"知らない種類の図形（" + name + u"）があります";
    }
    if (has("declared twice")) return u"同じ種類の宣言が二度あります";
    if (starts("reference to object")) return u"同じ図形が二度出てきます（この形は読めません）";
    if (starts("null object")) return u"図形の一覧に空の項目があります";
    if (starts("class reference")) return u"宣言されていない種類の図形があります";
    if (starts("a block definition inside")) return u"図形の一覧の中にブロック定義があります";
    if (starts("an entity among the block")) return u"ブロック定義の一覧の中に図形があります";
    if (starts("two block definitions")) return u"同じ番号のブロック定義が二つあります";
    if (starts("block insertion")) return u"ファイルにないブロック定義を挿入しています";
    if (starts("blocks expand")) {
        const std::u16string n = NumberAfter(what, "more than ");
        return n.empty() ? u"ブロックを展開すると図形が多すぎます"
                         : u"ブロックを展開すると図形が " + n + u" 個を超えます";
    }
    if (starts("not a Jw_cad")) return u"Jw_cad の図面ファイルでも部品ファイルでもありません";
    if (starts("unsupported version")) {
        const std::u16string v = NumberAfter(what, "version ");
        return v.empty() ? u"読めない版です" : u"読めない版（" + v + u"）です";
    }
    return u"ファイルの中身が正しくありません";
}

}  // namespace

std::u16string DamageDetailText(std::string_view detail) {
    // The reader puts the byte offset in front ("offset N: what") or at the end ("what at byte
    // N"); either way it is kept.
    std::u16string offset;
    std::string_view what = detail;
    constexpr std::string_view kFront = "offset ", kBack = " at byte ";
    if (what.substr(0, kFront.size()) == kFront) {
        offset = DigitsAt(what, kFront.size());
        const std::size_t colon = what.find(": ");
        if (!offset.empty() && colon != std::string_view::npos) what = what.substr(colon + 2);
    } else if (const std::size_t at = what.rfind(kBack); at != std::string_view::npos) {
        offset = DigitsAt(what, at + kBack.size());
        if (!offset.empty()) what = what.substr(0, at);
    }
    std::u16string text = DamageWhat(what);
    if (!offset.empty()) text += u"（先頭から " + offset + u" バイトの位置）";
    return text;
}

std::u16string CaptionForFile(std::u16string_view path) {
    return ShownName(path) + u" - " + std::u16string(form1::kCaption);
}

TOpenOutcome OpenOutcomeOf(TDrawingFileFailure failure) {
    switch (failure) {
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

TOpenOutcome OpenOutcomeOf(const TDrawingFileResult& result, int entities) {
    if (!result.ok) return OpenOutcomeOf(result.failure);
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
            if (!detail.empty()) reason += u"：" + DamageDetailText(detail);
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
