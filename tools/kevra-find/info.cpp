// kevra-find --info: what an exchange file holds, as read by the drawing object.
#include <string>

#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra::tools {

int RunInfo(const std::u16string& path, std::string& out, std::string& err) {
    // Read as the program reads it: line by line, never the whole file at once.
    platform::TextLineReader in;
    TJGdata d;
    if (in.Open(path) != platform::ReadStatus::Ok || !d.ReadTempLines(in)) {
        err += "error: cannot read " + platform::ToUtf8(path) + "\n";
        return 1;
    }
    const TExtent e = d.GetMinMaxZahyo();

    auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    auto count = [&line](const char* key, int n) { line(key, std::to_string(n)); };
    line("encoding", platform::EncodingName(in.encoding()));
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
    line("extent", FormatReal(e.ExtMinX) + ' ' + FormatReal(e.ExtMinY) + ' ' +
                       FormatReal(e.ExtMaxX) + ' ' + FormatReal(e.ExtMaxY));
    return 0;
}

}  // namespace kevra::tools
