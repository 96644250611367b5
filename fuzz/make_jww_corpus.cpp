// Writes the seed corpus of the drawing-file fuzz target: small drawing and part files of several
// versions with every kind of entity, block definitions nested, turned, mirrored and cyclic, and
// an SXF dimension; and hostile ones: definitions each inserting the next twice above a long text,
// nesting deeper than the reader follows, many insertions of one block, an image count without
// its images, drawing and part files cut within their magic, and entity lists whose count claims
// more objects than the file holds: past what its bytes could hold, and within that but past the
// objects there. Run: make_jww_corpus fuzz/corpus/jww
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "model/jgdata.h"
#include "model/jww_archive.h"
#include "model/jww_writer.h"

using namespace kevra;

namespace {

template <class T>
T& Add(TJGdata& d, int kind, std::vector<T>& list) {
    d.SetEntNo(kind, static_cast<int>(list.size()));
    return list.emplace_back();
}

std::shared_ptr<TJGdata> EveryKind() {
    auto d = std::make_shared<TJGdata>();
    d->Zusun = true;
    d->LGrpScale[0] = 100;
    d->LayName[1] = u"壁";
    auto& l = Add(*d, kEntLine, d->EntLine);
    l.att.Col = 2, l.x2 = 10, l.CrvNo = 1;
    auto& c = Add(*d, kEntCircle, d->EntCirc);
    c.cr = 5;
    auto& a = Add(*d, kEntArc, d->EntArc);
    a.cr = 3, a.sa = 30, a.ea = 300, a.he = 0.5, a.ka = 15;
    auto& t = Add(*d, kEntText, d->EntText);
    t.mw = t.mh = 3, t.x2 = 6, t.fo = u"<ＭＳ 明朝>!/", t.st = u"洋室";
    auto& p = Add(*d, kEntPnt, d->EntPnt);
    p.px = 1;
    auto& m = Add(*d, kEntMark, d->EntMark);
    m.bai = 1, m.cod = 3, m.ang = 45;
    auto& dim = Add(*d, kEntDim, d->EntDim);
    dim.lin.x2 = 36.4, dim.txt.st = u"3,640", dim.txt.x2 = 7.5;
    auto& s4 = Add(*d, kEntSld4, d->EntSld4);
    s4.att.Col = 10, s4.Color = 0xFF, s4.x2 = 4, s4.x3 = 4, s4.y3 = 4, s4.y4 = 5;
    auto& sc = Add(*d, kEntSldC, d->EntSldC);
    sc.cr = 2, sc.he = 1, sc.da = 1, sc.fl = 5;
    auto& so = Add(*d, kEntSldG, d->EntSldG);
    so.cr = 2, so.he = 0.5, so.da = 6, so.ri = 1;
    return d;
}

// The offset of the entity list's count in a version-700 file: right before its first tag, the
// new-class tag 0xFFFF and the schema 700.
std::size_t EntityCountAt(const std::string& bytes) {
    const std::size_t tag = bytes.find(std::string("\xFF\xFF\xBC\x02", 4));
    return tag == std::string::npos || tag < 2 ? std::string::npos : tag - 2;
}

void PutLE(std::string& bytes, std::size_t at, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
}

void Save(const std::string& dir, const char* name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    const auto every = EveryKind();
    TJwwWriteOptions o;
    Save(dir, "drawing-700", WriteJwwBytes(*every, o));
    o.version = 420;
    o.wideStrings = true;
    Save(dir, "drawing-420-wide", WriteJwwBytes(*every, o));
    o.version = 230;
    o.wideStrings = false;
    Save(dir, "drawing-230", WriteJwwBytes(*every, o));
    o = TJwwWriteOptions{};
    o.part = true;
    Save(dir, "part-700", WriteJwwBytes(*every, o));
    o.version = 351;
    Save(dir, "part-351", WriteJwwBytes(*every, o));

    // Blocks: a turned and mirrored insertion of a definition that inserts another, a cycle.
    TJGdata empty;
    o = TJwwWriteOptions{};
    o.part = true;
    TJwwWriteInsert inner, back, top;
    inner.number = 2, inner.px = 5, inner.rad = 1.5707963267948966;
    back.number = 1;
    o.defs.push_back({1, u"outer@@SfigorgFlag@@4", every, {inner}});
    o.defs.push_back({2, u"inner@@SfigorgFlag@@4", every, {back}});
    top.number = 1, top.px = 10, top.sx = -2, top.sy = 3, top.rad = 0.5;
    o.inserts = {top, top};
    Save(dir, "part-blocks", WriteJwwBytes(empty, o));

    // Blocks that expand past any budget from a few KB, and nesting past the depth followed.
    o = DoublingBlocks(32, LinesAndText(1, std::u16string(1000, u'字')));
    o.part = true;
    Save(dir, "part-doubling", WriteJwwBytes(empty, o));
    o = DoublingBlocks(40, LinesAndText(3, u"深"));
    o.defs[20].inserts.resize(1);  // 2^20 ways down, each cut at the depth followed
    Save(dir, "drawing-too-deep", WriteJwwBytes(empty, o));
    Save(dir, "drawing-repeated", WriteJwwBytes(*every, RepeatedBlock(500, every, 30)));
    // One embedded image announced and no byte for it; a file of five bytes.
    std::string images = WriteJwwBytes(*every);
    images[images.size() - 4] = 1;
    Save(dir, "drawing-image-missing", images);
    Save(dir, "drawing-cut-magic", images.substr(0, 5));
    Save(dir, "part-cut-magic", std::string(jww::kPartMagic.substr(0, 7)));

    // Entity lists claiming more than there is: 2^31 − 1 objects (the 16-bit count 0xFFFF, then
    // 32 bits), and as many as the bytes after the count could hold at 15 bytes an object where
    // the file holds four objects.
    o = TJwwWriteOptions{};
    o.part = true;  // a part file: the header of a drawing alone is some 14 KB
    const std::string few = WriteJwwBytes(*LinesAndText(3, u"数"), o);
    const std::size_t count = EntityCountAt(few);
    if (count == std::string::npos) return 1;
    std::string huge = few;
    PutLE(huge, count, 0xFFFF, 2);
    huge.insert(count + 2, std::string("\xFF\xFF\xFF\x7F", 4));
    Save(dir, "part-count-huge", huge);
    std::string over = few;
    PutLE(over, count,
          static_cast<std::uint32_t>(std::min<std::size_t>(0xFFFE, (few.size() - count - 2) / 15)),
          2);
    Save(dir, "part-count-over-objects", over);
    return 0;
}
