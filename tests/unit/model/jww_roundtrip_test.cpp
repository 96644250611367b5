// The drawing-file writer against the reader: a model with every kind of entity (dimensions
// included, which no real file holds) comes back the same from each layout the reader knows, and
// every real sample read, written and read again gives the same model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "jww_test_util.h"
#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace kevra {
namespace {

using testing::ExpectSameModel;

template <class T>
T& Add(TJGdata& d, int kind, std::vector<T>& list) {
    d.SetEntNo(kind, TJGdata::Count(list));
    return list.emplace_back();
}

TJwwEntAttr Att(int group, int layer, int pen, int ltp = 1, int wid = 0) {
    TJwwEntAttr a;
    a.LGrp = group, a.Lay = layer, a.Col = pen, a.Ltp = ltp, a.Wid = wid;
    return a;
}

// Every kind, with the values a file can carry: layer groups, pens, own colours, face marks,
// vertical writing, marks, dimensions, all four curved solids and a block record.
std::unique_ptr<TJGdata> EveryKind() {
    auto d = std::make_unique<TJGdata>();
    d->Zusun = true;
    d->LGrpScale[0] = 100;
    d->LGrpScale[3] = 50;
    d->LGrpStat[3] = 2;
    d->LayStat[3 * 16 + 4] = 3;
    d->LGrpName[3] = u"平面";
    d->LayName[3 * 16 + 4] = u"壁 layer";
    d->CurLGrp = 3;
    d->CurLay = 4;
    d->Mojisyu[5] = {4, 5, 0.5, 6};

    auto& l = Add(*d, kEntLine, d->EntLine);
    l.att = Att(3, 4, 2, 2, 35);
    l.CrvNo = 7;
    l.x1 = -1.5, l.y1 = 2.25, l.x2 = 1e5, l.y2 = -3e-7;
    auto& c = Add(*d, kEntCircle, d->EntCirc);
    c.att = Att(0, 1, 3);
    c.cx = 10, c.cy = 20, c.cr = 5;
    auto& a = Add(*d, kEntArc, d->EntArc);
    a.att = Att(0, 1, 4);
    a.cx = 1, a.cy = 2, a.cr = 3, a.sa = 30, a.ea = 300, a.he = 0.5, a.ka = 15;
    auto& e = Add(*d, kEntArc, d->EntArc);
    e.att = Att(0, 2, 4);
    e.cr = 4, e.sa = 10, e.ea = 370, e.he = 0.25, e.ka = -30;  // a whole ellipse
    auto& t = Add(*d, kEntText, d->EntText);
    t.att = Att(3, 4, 6);
    t.cn = 5, t.mw = 4, t.mh = 5, t.md = 0.5;
    t.x1 = 3, t.y1 = 4, t.x2 = 20, t.y2 = 10;
    t.fo = u"<ＭＳ 明朝>!/";
    t.st = u"洋室 F-2406";
    auto& v = Add(*d, kEntText, d->EntText);
    v.att = Att(0, 0, 1);
    v.no = 1;
    v.mw = v.mh = 2.5;
    v.x1 = -7, v.y2 = -10;
    v.fo = u"<@ＭＳ ゴシック>/";
    v.st = u"縦書き";
    auto& p = Add(*d, kEntPnt, d->EntPnt);
    p.att = Att(1, 0, 5, 1, 3);
    p.px = 8, p.py = 9;
    auto& m = Add(*d, kEntMark, d->EntMark);
    m.att = Att(1, 0, 5);
    m.px = -8, m.py = 9, m.bai = 2, m.ang = 45, m.cod = 3;
    auto& dim = Add(*d, kEntDim, d->EntDim);
    dim.att = Att(2, 3, 1);
    dim.lin.att = Att(2, 3, 7, 1, 0);
    dim.lin.x1 = 0, dim.lin.y1 = -10, dim.lin.x2 = 36.4, dim.lin.y2 = -10;
    dim.txt.att = Att(2, 3, 8);
    dim.txt.no = 2;
    dim.txt.cn = 2;
    dim.txt.mw = dim.txt.mh = 2.5;
    dim.txt.x1 = 15, dim.txt.y1 = -9, dim.txt.x2 = 7.5;
    dim.txt.fo = u"<ＭＳ ゴシック>";
    dim.txt.st = u"3,640";
    auto& b = Add(*d, kEntBlk, d->EntBlk);
    b.att = Att(0, 0, 1);
    b.px = 50, b.py = 60;
    b.nam = u"部品@@SfigorgFlag@@4";
    auto& s2 = Add(*d, kEntSld2, d->EntSld2);
    s2.att = Att(0, 0, 2);
    s2.x1 = 1, s2.y1 = 1, s2.x2 = 2, s2.y2 = 3;
    auto& s3 = Add(*d, kEntSld3, d->EntSld3);
    s3.att = Att(0, 0, 10);
    s3.Color = 0x00FF8040;
    s3.x1 = 0, s3.y1 = 0, s3.x2 = 4, s3.y2 = 0, s3.x3 = 0, s3.y3 = 4;
    auto& s4 = Add(*d, kEntSld4, d->EntSld4);
    s4.att = Att(0, 0, 3);
    s4.x1 = 0, s4.y1 = 0, s4.x2 = 4, s4.y2 = 0, s4.x3 = 4, s4.y3 = 4, s4.x4 = 0, s4.y4 = 5;
    int code = 101;
    for (auto* list : {&d->EntSldC, &d->EntSldE}) {
        auto& r = Add(*d, list == &d->EntSldC ? kEntSldC : kEntSldE, *list);
        r.att = Att(0, 0, 10, code);
        r.Color = 0x123456;
        r.cx = 1, r.cy = 2, r.cr = 3, r.he = 0.5, r.ka = 0.25, r.sa = 1, r.da = -2, r.fl = 5;
        code = 111;
    }
    code = 105;
    for (auto* list : {&d->EntSldO, &d->EntSldG}) {
        auto& r = Add(*d, list == &d->EntSldO ? kEntSldO : kEntSldG, *list);
        r.att = Att(0, 0, 4, code);
        r.cx = -1, r.cy = -2, r.cr = 3, r.he = 1, r.ka = 0, r.sa = 0, r.da = 6.283185307179586;
        r.ri = 1.5;
        code = 106;
    }
    return d;
}

TEST(JwwRoundTrip, EveryKindComesBackFromEveryLayout) {
    const auto d = EveryKind();
    struct Case {
        std::uint32_t version;
        bool part;
        bool wide;
    };
    for (const Case c : {Case{700, false, false}, Case{700, false, true}, Case{600, false, false},
                         Case{420, false, false}, Case{351, false, false}, Case{300, false, false},
                         Case{230, false, false}, Case{200, false, false}, Case{700, true, false},
                         Case{351, true, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.version << (c.part ? " part" : "") << (c.wide ? " wide" : ""));
        TJwwWriteOptions o;
        o.version = c.version;
        o.part = c.part;
        o.wideStrings = c.wide;
        const std::string bytes = WriteJwwBytes(*d, o);
        TJGdata back;
        const TJwwReadResult r = ReadJwwBytes(bytes, back);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.offset, bytes.size());
        EXPECT_EQ(r.format, c.part ? TJwwFormat::Part : TJwwFormat::Drawing);
        auto expected = EveryKind();
        if (c.version < 351) {
            // Entities have no line width before version 351.
            for (auto& e : expected->EntLine) e.att.Wid = 0;
            for (auto& e : expected->EntPnt) e.att.Wid = 0;
        }
        if (c.part) {
            // A part file holds the scales, not the layer tables or the text types.
            EXPECT_EQ(back.LGrpScale, d->LGrpScale);
            testing::ExpectSameEntities(*expected, back);
            continue;
        }
        ExpectSameModel(*expected, back);
    }
}

// Written and read once, the model is the one built: nothing is lost on the first pass either.
TEST(JwwRoundTrip, TheModelBuiltIsTheModelRead) {
    const auto d = EveryKind();
    TJGdata back;
    ASSERT_TRUE(ReadJwwBytes(WriteJwwBytes(*d), back).ok);
    ExpectSameModel(*d, back);
    ASSERT_EQ(back.EntDimN(), 1);
    EXPECT_EQ(back.EntDim[0].txt.st, u"3,640");
    EXPECT_EQ(back.EntDim[0].txt.no, 2);
    EXPECT_EQ(back.EntDim[0].lin.att.Col, 7);
}

// A dimension of an SXF drawing brings its extension lines and end points along as lines and
// points placed after it.
TEST(JwwRoundTrip, SxfDimensionPartsBecomeLinesAndPoints) {
    TJGdata d;
    d.Zusun = true;
    auto& dim = Add(d, kEntDim, d.EntDim);
    dim.lin.x2 = 10;
    dim.txt.st = u"1,000";
    std::string bytes = WriteJwwBytes(d);
    // The SXF mode word follows the value text's string; set it and give the first extension
    // line an end.
    const std::size_t text =
        bytes.find(std::string("\x05"
                               "1,000",
                               6));
    ASSERT_NE(text, std::string::npos);
    const std::size_t mode = text + 6;
    testing::PutU16(bytes, mode, 1);
    const std::size_t lineEnd = mode + 2 + 4 + 1 + 2 * 5 + 16;  // base, then start
    const double ten = 10;
    std::memcpy(&bytes[lineEnd], &ten, 8);
    TJGdata back;
    const TJwwReadResult r = ReadJwwBytes(bytes, back);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(back.EntDimN(), 1);
    EXPECT_EQ(back.EntLineN(), 2);
    EXPECT_EQ(back.EntPntN(), 4);
    EXPECT_EQ(back.EntLine[0].x2, 10);
    EXPECT_EQ(back.EntNo[1].yn, kEntLine);
}

TEST(JwwRoundTrip, SamplesReadWrittenAndReadAgainAreTheSame) {
    if (!testing::HaveJwwSamples()) GTEST_SKIP();
    int seen = 0;
    for (const char* name : testing::kJwwSampleNames) {
        SCOPED_TRACE(name);
        const std::string_view ext =
            std::string_view(name).substr(std::string_view(name).size() - 4);
        TJGdata first;
        ASSERT_TRUE(ReadJwwFile(testing::JwwSample(name), first).ok);
        TJwwWriteOptions o;
        o.part = ext == ".jws";
        TJGdata second;
        const TJwwReadResult r = ReadJwwBytes(WriteJwwBytes(first, o), second);
        ASSERT_TRUE(r.ok) << r.error;
        ExpectSameModel(first, second);
        ++seen;
    }
    EXPECT_EQ(seen, 9);
}

}  // namespace
}  // namespace kevra
