// Small drawings of each kind kevra-find searches (exchange, drawing and part files), to be
// written into a folder tree by the tests of searches over many files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "folder_tree.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"

namespace kevra::testing {

// An exchange file (UTF-8 with a byte-order mark) with one text per string, each on a line of its
// own, and one dimension whose text is "12000".
inline std::string ExchangeFileOf(const std::vector<std::string>& texts) {
    std::string s = "\xEF\xBB\xBFhq\r\nhs 100 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n";
    int y = 0;
    for (const std::string& t : texts)
        s += "ch 0 " + std::to_string(y += 1000) + " 1000 0 \"" + t + "\r\n";
    s += "msg\r\n 0 -1000 12000 -1000\r\ncs 6000 -900 1000 0 \"12000\r\n";
    return s;
}

// A drawing file, or a part file, with one text per string, at x = 10, 20, ... (view units).
inline std::string JwwFileOf(const std::vector<std::u16string>& texts, bool part = false) {
    TJGdata d;
    d.LGrpScale[0] = 100;
    double x = 0;
    for (const std::u16string& st : texts) {
        TJwwEntText t;
        t.fo = u"<ＭＳ ゴシック>";
        t.st = st;
        t.mw = t.mh = 3;
        t.x1 = x += 10;
        t.x2 = 30;
        d.SetEntNo(kEntText, d.EntTextN());
        d.EntText.push_back(t);
    }
    TJwwWriteOptions o;
    o.part = part;
    return WriteJwwBytes(d, o);
}

// A folder of every kind for the keyword 洋室, in the order the search lists them:
//   a/b/dim.txt  exchange, no hit       a/cut.jww   drawing cut short: cannot be read
//   a/house.jww  drawing, 1 hit         a/room.jws  part file, no hit
//   empty.jww    cut within its magic: cannot be read
//   empty.txt    empty: skipped         notes.txt   no header line: skipped
//   plan.txt     exchange, 2 hits
inline void WriteMixedFolder(const TFolderTree& tree) {
    tree.Write("plan.txt", ExchangeFileOf({"洋室 (1)", "居間", "洋　室 (2)"}));
    tree.Write("a/house.jww", JwwFileOf({u"和室", u"洋室"}));
    tree.Write("a/room.jws", JwwFileOf({u"ようしつ"}, true));
    tree.Write("a/b/dim.txt", ExchangeFileOf({}));
    tree.Write("notes.txt", "洋室 のメモ\n");
    tree.Write("empty.jww", "");
    tree.Write("empty.txt", "");
    tree.Write("a/cut.jww", JwwFileOf({u"洋室"}).substr(0, 100));
}

}  // namespace kevra::testing
