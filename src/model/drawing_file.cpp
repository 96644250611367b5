// Opening a drawing of any format the program reads, chosen by the file's first bytes.
#include "model/drawing_file.h"

#include "model/jgdata.h"
#include "model/jww_archive.h"
#include "platform/platform.h"

namespace kevra {

namespace {

// A file that could not be opened or read: missing, or there and unreadable.
TDrawingFileResult& NotRead(TDrawingFileResult& r, bool missing, TJGdata& d) {
    d.DataInit();
    r.ok = false;
    r.error = missing ? "no such file" : "cannot read the file";
    r.failure = missing ? TDrawingFileFailure::Missing : TDrawingFileFailure::Unreadable;
    return r;
}

// The format a file's name claims: .jww or .jws, in any case.
TJwwFormat FormatByName(std::u16string_view path) {
    if (path.size() < 4 || path[path.size() - 4] != u'.') return TJwwFormat::None;
    char ext[3];
    for (int k = 0; k < 3; ++k) {
        const char16_t c = path[path.size() - 3 + static_cast<std::size_t>(k)];
        ext[k] = c >= u'A' && c <= u'Z' ? static_cast<char>(c - u'A' + 'a')
                 : c < 0x80             ? static_cast<char>(c)
                                        : '\0';
    }
    const std::string_view e(ext, 3);
    if (e == "jww") return TJwwFormat::Drawing;
    if (e == "jws") return TJwwFormat::Part;
    return TJwwFormat::None;
}

}  // namespace

TDrawingFileHead SniffDrawingFile(std::u16string_view path, std::string_view head) {
    TDrawingFileHead r;
    r.format = DetectJwwFormat(head);
    if (r.format != TJwwFormat::None || head.size() >= jww::kDrawingMagic.size()) return r;
    const TJwwFormat named = FormatByName(path);
    const bool drawing = !head.empty() && jww::kDrawingMagic.starts_with(head);
    const bool part = !head.empty() && jww::kPartMagic.starts_with(head);
    if (named == TJwwFormat::None && !drawing && !part) return r;
    r.format = named != TJwwFormat::None ? named : drawing ? TJwwFormat::Drawing : TJwwFormat::Part;
    r.cut = "offset 0: file cut short in the magic (" + std::to_string(head.size()) +
            " bytes, 8 needed)";
    return r;
}

TDrawingFileResult OpenDrawingFile(std::u16string_view path, TJGdata& d) {
    TDrawingFileResult r;
    std::string head;
    const platform::ReadStatus status = platform::ReadFileHead(path, 8, head);
    if (status != platform::ReadStatus::Ok)
        return NotRead(r, status == platform::ReadStatus::Missing, d);
    const TDrawingFileHead kind = SniffDrawingFile(path, head);
    r.format = kind.format;
    if (!kind.cut.empty()) {
        d.DataInit();
        r.error = kind.cut;
        r.failure = TDrawingFileFailure::Damaged;
        r.jww.format = r.format;
        r.jww.error = r.error;
        return r;
    }
    if (r.format == TJwwFormat::None) {
        r.ok = d.OpenTempFile(path);
        if (!r.ok) {
            r.error = "cannot read the file";
            r.failure = TDrawingFileFailure::Unreadable;
        }
        return r;
    }
    // Opened here rather than by ReadJwwFile, so that a file gone or locked since its first bytes
    // were read is told apart from a damaged one. Read a block at a time as it is parsed: the
    // memory a drawing takes is that of what it holds, whatever the file's length.
    platform::FileBytesReader file;
    const platform::ReadStatus opened = file.Open(path);
    if (opened != platform::ReadStatus::Ok) {
        r.jww.error = NotRead(r, opened == platform::ReadStatus::Missing, d).error;
        return r;
    }
    r.jww = ReadJwwFrom(file, d);
    r.ok = r.jww.ok;
    if (r.ok) {
        d.ZumenFile = std::u16string(path);
    } else if (r.jww.unreadable) {
        r.jww.error = NotRead(r, false, d).error;
    } else {
        r.error = r.jww.error;
        r.failure = TDrawingFileFailure::Damaged;
    }
    return r;
}

}  // namespace kevra
