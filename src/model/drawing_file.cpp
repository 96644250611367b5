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
        r.error = status == platform::ReadStatus::Missing ? "no such file" : "cannot read the file";
        return r;
    }
    r.format = DetectJwwFormat(head);
    if (r.format == TJwwFormat::None) {
        r.ok = d.OpenTempFile(path);
        if (!r.ok) r.error = "cannot read the file";
        return r;
    }
    r.jww = ReadJwwFile(path, d);
    r.ok = r.jww.ok;
    if (r.ok)
        d.ZumenFile = std::u16string(path);
    else
        r.error = r.jww.error;
    return r;
}

}  // namespace kevra
