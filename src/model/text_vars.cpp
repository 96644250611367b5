// The text-variable context of a drawing, as the window and the command-line tool both set it up
// after reading the drawing.
#include "common/textvars.h"
#include "model/jgdata.h"
#include "util/myfunc.h"

namespace kevra {

TTextVars TextVarsOf(const TJGdata& d) {
    TTextVars v;
    v.VarFileName = d.ZumenFile;
    v.VarScale = d.CurLGrp >= 0 && d.CurLGrp < 16 ? d.LGrpScale[d.CurLGrp] : 1.0;
    // The date of the drawing file: its modification time at the two-second resolution of a
    // packed date-time, or now when there is no such file.
    if (!d.ZumenFile.empty() && FileExistsAt(d.ZumenFile)) {
        if (const auto t = platform::FileModifiedTime(d.ZumenFile)) {
            v.VarFileDate = *t;
            v.VarFileDate.second -= v.VarFileDate.second % 2;
            v.VarFileDate.millisecond = 0;
            return v;
        }
    }
    v.VarFileDate = platform::LocalNow();
    return v;
}

}  // namespace kevra
