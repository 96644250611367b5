// Opening a drawing of any format the program reads, chosen by the file's first bytes.
#include "model/drawing_file.h"

#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra {

TDrawingFileResult OpenDrawingFile(std::u16string_view path, TJGdata& d) {
    TDrawingFileResult r;
    std::string head;
    const platform::ReadStatus status = platform::ReadFileHead(path, 8, head);
    if (status != platform::ReadStatus::Ok) {
        d.DataInit();
        const bool missing = status == platform::ReadStatus::Missing;
        r.error = missing ? "no such file" : "cannot read the file";
        r.failure = missing ? TDrawingFileFailure::Missing : TDrawingFileFailure::Unreadable;
        return r;
    }
    r.format = DetectJwwFormat(head);
    if (r.format == TJwwFormat::None) {
        r.ok = d.OpenTempFile(path);
        if (!r.ok) {
            r.error = "cannot read the file";
            r.failure = TDrawingFileFailure::Unreadable;
        }
        return r;
    }
    // Read here rather than by ReadJwwFile, so that a file gone or locked since its first bytes
    // were read is told apart from a damaged one.
    std::string bytes;
    const platform::ReadStatus whole = platform::ReadFileBytes(path, bytes);
    if (whole != platform::ReadStatus::Ok) {
        d.DataInit();
        const bool missing = whole == platform::ReadStatus::Missing;
        r.error = missing ? "no such file" : "cannot read the file";
        r.failure = missing ? TDrawingFileFailure::Missing : TDrawingFileFailure::Unreadable;
        r.jww.error = r.error;
        return r;
    }
    r.jww = ReadJwwBytes(bytes, d);
    r.ok = r.jww.ok;
    if (r.ok) {
        d.ZumenFile = std::u16string(path);
    } else {
        r.error = r.jww.error;
        r.failure = TDrawingFileFailure::Damaged;
    }
    return r;
}

}  // namespace kevra
