// A compact text form of a drawing object's entities for tests.
#include "model_dump.h"

#include <charconv>

#include "platform/platform.h"

namespace kevra::testing {

namespace {

// Uses std::to_chars without a precision, which yields the shortest digits that read back to the
// same double. Forty characters are ample, as that form of a double needs at most 24. The buffer
// gets no terminating zero, so the returned end pointer sets the length. Negative zero prints as
// "-0" and so differs from "0" in a dump.
std::string Num(double v) {
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Num never returns an empty string, so an empty out marks the first value and no comma leads or
// trails. {1, 2.5} gives "1,2.5".
std::string Nums(std::initializer_list<double> vs) {
    std::string out;
    for (double v : vs) {
        if (!out.empty()) out += ',';
        out += Num(v);
    }
    return out;
}

// The field order is part of the expected strings in the tests. In "a=0/1/10/3/2/5/0" the group is
// 1, the layer 10, the colour 3, the line type 2 and the width 5.
std::string Att(const TJwwEntAttr& a) {
    return "a=" + std::to_string(a.IPNo) + '/' + std::to_string(a.LGrp) + '/' +
           std::to_string(a.Lay) + '/' + std::to_string(a.Col) + '/' + std::to_string(a.Ltp) + '/' +
           std::to_string(a.Wid) + '/' + std::to_string(a.Attr);
}

// Also prints the line held inside a dimension, so both carry their own attributes and curve
// number.
std::string Line(const TJwwEntLine& e) {
    return "L " + Att(e.att) + ' ' + std::to_string(e.CrvNo) + ' ' + Nums({e.x1, e.y1, e.x2, e.y2});
}

// Font and string come last and unescaped, since both may hold blanks; the bar marks where the
// font ends.
std::string Text(const TJwwEntText& e) {
    return "T " + Att(e.att) + ' ' + std::to_string(e.no) + ' ' + std::to_string(e.cc) + ' ' +
           std::to_string(e.cn) + ' ' + Nums({e.mw, e.mh, e.md}) + ' ' +
           Nums({e.x1, e.y1, e.x2, e.y2}) + ' ' + platform::ToUtf8(e.fo) + '|' +
           platform::ToUtf8(e.st);
}

// One template serves the four circular solids because they share these field names. The caller
// formats the last value, which is the integer fl for some kinds and the real ri for others.
template <class T>
std::string Circular(const char* tag, const T& e, std::string last) {
    return std::string(tag) + ' ' + Att(e.att) + ' ' + std::to_string(e.Color) + ' ' +
           Nums({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}) + ' ' + last;
}

}  // namespace

// yn picks the entity table and no is the zero-based slot in it. Access goes through at(), so a
// slot outside the table throws; a negative no turns into a huge index and throws too.
std::string DumpEntity(const TJGdata& d, int yn, int no) {
    const auto i = static_cast<std::size_t>(no);
    switch (yn) {
        case kEntLine:
            return Line(d.EntLine.at(i));
        case kEntCircle: {
            const auto& e = d.EntCirc.at(i);
            return "C " + Att(e.att) + ' ' + Nums({e.cx, e.cy, e.cr});
        }
        // Here the two angles come before he and ka, while Circular prints he and ka first.
        case kEntArc: {
            const auto& e = d.EntArc.at(i);
            return "A " + Att(e.att) + ' ' + Nums({e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka});
        }
        case kEntText:
            return Text(d.EntText.at(i));
        case kEntPnt: {
            const auto& e = d.EntPnt.at(i);
            return "P " + Att(e.att) + ' ' + Nums({e.px, e.py});
        }
        case kEntMark: {
            const auto& e = d.EntMark.at(i);
            return "M " + Att(e.att) + ' ' + Nums({e.px, e.py, e.bai, e.ang}) + ' ' +
                   std::to_string(e.cod);
        }
        // Three attribute sets appear: the dimension's own, its line's and its text's. They can
        // differ, for example when the pen changes between the line and the value.
        case kEntDim: {
            const auto& e = d.EntDim.at(i);
            return "D " + Att(e.att) + " [" + Line(e.lin) + "] [" + Text(e.txt) + ']';
        }
        case kEntBlk: {
            const auto& e = d.EntBlk.at(i);
            return "B " + Att(e.att) + ' ' + Nums({e.px, e.py}) + ' ' + platform::ToUtf8(e.nam);
        }
        case kEntSld2: {
            const auto& e = d.EntSld2.at(i);
            return "S2 " + Att(e.att) + ' ' + std::to_string(e.Color) + ' ' +
                   Nums({e.x1, e.y1, e.x2, e.y2});
        }
        case kEntSld3: {
            const auto& e = d.EntSld3.at(i);
            return "S3 " + Att(e.att) + ' ' + std::to_string(e.Color) + ' ' +
                   Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
        }
        case kEntSld4: {
            const auto& e = d.EntSld4.at(i);
            return "S4 " + Att(e.att) + ' ' + std::to_string(e.Color) + ' ' +
                   Nums({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
        }
        case kEntSldC:
            return Circular("SC", d.EntSldC.at(i), std::to_string(d.EntSldC.at(i).fl));
        case kEntSldE:
            return Circular("SE", d.EntSldE.at(i), std::to_string(d.EntSldE.at(i).fl));
        case kEntSldO:
            return Circular("SO", d.EntSldO.at(i), Num(d.EntSldO.at(i).ri));
        case kEntSldG:
            return Circular("SG", d.EntSldG.at(i), Num(d.EntSldG.at(i).ri));
        // An unknown kind touches no table and prints its number, so it shows up as a difference
        // in a comparison.
        default:
            return "? " + std::to_string(yn);
    }
}

// Walks the entity index and not the tables, which keeps the order across kinds.
std::string DumpEntities(const TJGdata& d) {
    std::string out;
    for (int k = 0; k < d.EntN(); ++k) {
        const TJwwEntNo& e = d.EntNo.at(static_cast<std::size_t>(k));
        // The break goes before every entity but the first, so an empty model gives an empty
        // string and the text has no final line end. Expected strings in the tests rely on both.
        if (k) out += '\n';
        out += DumpEntity(d, e.yn, e.no);
    }
    return out;
}

}  // namespace kevra::testing
