// kevra-find --info: what an exchange file holds, as read by the drawing object.
#include <string>

#include "common/gval.h"
#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra::tools {

int RunInfo(const std::u16string& path, std::string& out, std::string& err) {
    const platform::ReadResult r = platform::ReadTextFile(path);
    if (r.status != platform::ReadStatus::Ok) {
        err += "error: cannot read " + platform::ToUtf8(path) + "\n";
        return 1;
    }
    TJGdata d;
    d.ReadTempText(r.file);
    // The extent as the program computes it at its first fit, from values that start at 0.
    ExtMinX = ExtMinY = ExtMaxX = ExtMaxY = 0;
    d.GetMinMaxZahyo();

    auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    auto count = [&line](const char* key, int n) { line(key, std::to_string(n)); };
    line("encoding", platform::EncodingName(r.file.encoding));
    count("entities", d.EntN);
    count("lines", d.EntLineN);
    count("circles", d.EntCircN);
    count("arcs", d.EntArcN);
    count("texts", d.EntTextN);
    count("points", d.EntPntN);
    count("marks", d.EntMarkN);
    count("dimensions", d.EntDimN);
    count("blocks", d.EntBlkN);
    count("solids2", d.EntSld2N);
    count("solids3", d.EntSld3N);
    count("solids4", d.EntSld4N);
    count("solidsC", d.EntSldCN);
    count("solidsE", d.EntSldEN);
    count("solidsO", d.EntSldON);
    count("solidsG", d.EntSldGN);
    count("indicated-points", d.IPointN);
    line("zusun", d.Zusun ? "1" : "0");
    std::string scales;
    for (double s : d.LGrpScale) {
        if (!scales.empty()) scales += ' ';
        scales += FormatReal(s);
    }
    line("scales", scales);
    line("extent", FormatReal(ExtMinX) + ' ' + FormatReal(ExtMinY) + ' ' + FormatReal(ExtMaxX) +
                       ' ' + FormatReal(ExtMaxY));
    return 0;
}

}  // namespace kevra::tools
