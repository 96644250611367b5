// kevra-find --info: what an exchange file or a Jw_cad drawing file holds, as read by the drawing
// object.
#include <string>

#include "kevra-find/find_cli.h"
#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "model/drawing_file.h"
#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "platform/platform.h"

namespace kevra::tools {

// Reads one file into a TJGdata and reports it as "key: value" lines, the same list of counts
// whichever reader filled it. The first 8 bytes are sniffed before anything is loaded, because the
// format found there picks the reader (ReadJwwFile or ReadTempLines) and later the lines that only
// one kind of file has. Each failure returns 1 with a message added to err before out is touched,
// so a caller gets a whole report or none of it.
int RunInfo(const std::u16string& path, std::string& out, std::string& err) {
    TJGdata d;
    std::string head;
    if (platform::ReadFileHead(path, 8, head) != platform::ReadStatus::Ok) {
        err += CannotRead(path, WhyUnreadable(path));
        return 1;
    }
    // Jw_cad's own files, by their first bytes: the same report after their format and version.
    // One too short for its magic is damaged, not an empty exchange file.
    const TDrawingFileHead kind = SniffDrawingFile(path, head);
    if (!kind.cut.empty()) {
        err += CannotRead(path, kind.cut);
        return 1;
    }
    const TJwwFormat format = kind.format;
    TJwwReadResult jww;
    platform::TextLineReader in;
    if (format != TJwwFormat::None) {
        jww = ReadJwwFile(path, d);
        if (!jww) {
            err += CannotRead(path, jww.error);
            return 1;
        }
    } else if (in.Open(path) != platform::ReadStatus::Ok || !d.ReadTempLines(in)) {
        // Read as the program reads it: line by line, never the whole file at once.
        err += CannotRead(path, WhyUnreadable(path));
        return 1;
    }
    const TExtent e = d.GetMinMaxZahyo();

    // Both helpers append to the caller's out at once, so the order of the calls below is the
    // order of the report.
    auto line = [&out](const char* key, const std::string& value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    auto count = [&line](const char* key, int n) { line(key, std::to_string(n)); };
    if (format != TJwwFormat::None) {
        line("format", JwwFormatName(format));
        count("version", static_cast<int>(jww.version));
    } else {
        line("encoding", platform::EncodingName(in.encoding()));
    }
    count("entities", d.EntN());
    count("lines", d.EntLineN());
    count("circles", d.EntCircN());
    count("arcs", d.EntArcN());
    count("texts", d.EntTextN());
    count("points", d.EntPntN());
    count("marks", d.EntMarkN());
    count("dimensions", d.EntDimN());
    count("blocks", d.EntBlkN());
    count("solids2", d.EntSld2N());
    count("solids3", d.EntSld3N());
    count("solids4", d.EntSld4N());
    count("solidsC", d.EntSldCN());
    count("solidsE", d.EntSldEN());
    count("solidsO", d.EntSldON());
    count("solidsG", d.EntSldGN());
    count("indicated-points", d.IPointN);
    line("zusun", d.Zusun ? "1" : "0");
    // The scales share one line with single blanks between them. FormatReal keeps whole values in
    // fixed notation, so 1, 100000 and 0.5 give "1 100000 0.5".
    std::string scales;
    for (double s : d.LGrpScale) {
        if (!scales.empty()) scales += ' ';
        scales += FormatReal(s);
    }
    line("scales", scales);
    if (format != TJwwFormat::None) {
        count("block-definitions", jww.definitions);
        // Converted in its own type, since count takes an int and would narrow a wider total.
        line("block-entities", std::to_string(jww.expanded));
        // The lines from here to the images appear only when their value is not zero; a reader of
        // the report must take a missing one as zero.
        if (jww.cycles) count("block-cycles-left-out", jww.cycles);
        if (jww.tooDeep) count("block-insertions-too-deep-left-out", jww.tooDeep);
        if (jww.overBudget)
            line("block-insertions-over-budget-left-out", std::to_string(jww.overBudget));
        if (jww.dropped) count("unknown-solids-left-out", jww.dropped);
        if (jww.images) count("embedded-images-not-read", static_cast<int>(jww.images));
    }
    // The order is minimum x, minimum y, maximum x, maximum y.
    line("extent", FormatReal(e.ExtMinX) + ' ' + FormatReal(e.ExtMinY) + ' ' +
                       FormatReal(e.ExtMaxX) + ' ' + FormatReal(e.ExtMaxY));
    return 0;
}

}  // namespace kevra::tools
