// The drawing-file reader on Jw_cad's own files (every sample to its last byte, with its counts
// and texts), on faulty files (each refused with the offset of the fault), and on block
// definitions (placement, nesting, mirroring, cycles and blow-up).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "jww_test_util.h"
#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace kevra {
namespace {

using testing::HaveJwwSamples;
using testing::JwwSample;
using testing::PutU16;
using testing::PutU32;

constexpr double kPi = 3.14159265358979323846;

// --- Real files ----------------------------------------------------------------------------------

struct SampleCase {
    const char* name;  // UTF-8, as the file is named
    TJwwFormat format;
    std::uint32_t version;
    int lines, circles, arcs, texts, points, blocks;
    int definitions;
    std::int64_t expanded;
    const char* text;  // one text the drawing holds, with its start point
    double tx, ty;
};

// Counts as Jw_cad shows them; the block entities are the texts, lines and circles that the
// drawing's insertions place.
const SampleCase kSamples[] = {
    {"Test1.jww", TJwwFormat::Drawing, 600, 1642, 0, 4, 36, 4, 0, 0, 0, "５ｍラインの書き方",
     42.4286, 145.483},
    {"木造平面例.jww", TJwwFormat::Drawing, 600, 751, 3, 17, 9, 0, 0, 0, 0, "リビングルーム",
     -19.6595, -43.8205},
    {"敷地図.jww", TJwwFormat::Drawing, 600, 9, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {"blocks-two.jww", TJwwFormat::Drawing, 700, 2, 2, 0, 6, 0, 2, 2, 4, "View_Direct2d = 1", 0,
     -1000},
    {"blocks-copied.jww", TJwwFormat::Drawing, 700, 8, 0, 0, 6, 0, 1, 1, 8,
     "Printer_Orientation = 0", 0, -1000},
    {"平面-1200.jws", TJwwFormat::Part, 700, 375, 4, 0, 0, 18, 1, 37, 397, nullptr, 0, 0},
    {"平面-注意書き.jws", TJwwFormat::Part, 700, 0, 0, 0, 4, 0, 1, 94, 4, "※壁離れ300mm以上の箇所",
     -193.902, -97.715},
    {"文字部品-図面　名称.jws", TJwwFormat::Part, 700, 6, 0, 0, 1, 0, 0, 24, 0,
     "Ｘ－Ｘ2019　断面図", -165.375, 113.64},
    {"文字部品-東、西、南、北.jws", TJwwFormat::Part, 700, 16, 0, 0, 8, 0, 0, 14, 0, "西 立 面 図",
     520.603, -42.5093},
};

TEST(JwwSamples, EveryFileReadsToItsLastByteWithItsCountsAndTexts) {
    if (!HaveJwwSamples()) GTEST_SKIP() << "no samples at " << KEVRA_JWW_SAMPLES;
    int seen = 0;
    for (const SampleCase& c : kSamples) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        ASSERT_EQ(platform::ReadFileBytes(JwwSample(c.name), bytes), platform::ReadStatus::Ok);
        TJGdata d;
        // Through the path, as kevra-find opens it.
        const TJwwReadResult r = ReadJwwFile(JwwSample(c.name), d);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.offset, bytes.size());
        EXPECT_EQ(r.format, c.format);
        EXPECT_EQ(DetectJwwFormat(bytes), c.format);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.definitions, c.definitions);
        EXPECT_EQ(r.insertions, c.blocks);
        EXPECT_EQ(r.expanded, c.expanded);
        EXPECT_EQ(r.cycles, 0);
        EXPECT_EQ(r.images, 0u);
        EXPECT_TRUE(d.Zusun);
        EXPECT_EQ(d.EntLineN(), c.lines);
        EXPECT_EQ(d.EntCircN(), c.circles);
        EXPECT_EQ(d.EntArcN(), c.arcs);
        EXPECT_EQ(d.EntTextN(), c.texts);
        EXPECT_EQ(d.EntPntN(), c.points);
        EXPECT_EQ(d.EntBlkN(), c.blocks);
        EXPECT_EQ(d.EntMarkN() + d.EntDimN() + d.EntSld2N() + d.EntSld3N() + d.EntSld4N() +
                      d.EntSldCN() + d.EntSldEN() + d.EntSldON() + d.EntSldGN(),
                  0);
        EXPECT_EQ(d.EntN(), c.lines + c.circles + c.arcs + c.texts + c.points + c.blocks);
        if (c.text) {
            const std::u16string want = platform::FromUtf8(c.text);
            bool found = false;
            for (const TJwwEntText& t : d.EntText) {
                if (t.st != want) continue;
                found = true;
                EXPECT_NEAR(t.x1, c.tx, 1e-3);
                EXPECT_NEAR(t.y1, c.ty, 1e-3);
                EXPECT_EQ(t.fo, u"<ＭＳ ゴシック>");
            }
            EXPECT_TRUE(found) << c.text;
        }
        ++seen;
    }
    EXPECT_EQ(seen, 9);
}

// The drawing's paper is A3 at 1:100: its coordinates are paper millimetres (a 16 m dimension
// spans 160), its first layer group's scale 100, and the current layer group and layer are kept.
TEST(JwwSamples, CoordinatesArePaperMillimetresAndScalesAreTheLayerGroups) {
    if (!HaveJwwSamples()) GTEST_SKIP();
    TJGdata d;
    ASSERT_TRUE(ReadJwwFile(JwwSample("Test1.jww"), d).ok);
    EXPECT_EQ(d.LGrpScale[0], 100);
    EXPECT_EQ(d.LGrpScale[1], 1);
    EXPECT_EQ(d.CurLGrp, 0);
    EXPECT_EQ(d.CurLay, 10);
    bool span = false, value = false;
    for (const TJwwEntLine& l : d.EntLine)
        span = span || (std::fabs(l.y1 + 168.718) < 1e-3 && std::fabs(l.x2 - l.x1 - 160) < 1e-3);
    for (const TJwwEntText& t : d.EntText) value = value || t.st == u"16,000";
    EXPECT_TRUE(span);
    EXPECT_TRUE(value);
    // Texts keep their own sizes and pens: text type 10 at 10 × 10 with spacing 1, pen 5.
    EXPECT_EQ(d.EntText[0].cn, 10);
    EXPECT_EQ(d.EntText[0].mw, 10);
    EXPECT_EQ(d.EntText[0].md, 1);
    EXPECT_EQ(d.EntText[0].att.Col, 5);
}

// Parts placed by insertions meet the lines around them only when placed by scale, then turn,
// then move: in the stair plan nearly every line end meets another.
TEST(JwwSamples, NestedInsertionsOfThePartFileMeetTheirNeighbours) {
    if (!HaveJwwSamples()) GTEST_SKIP();
    TJGdata d;
    ASSERT_TRUE(ReadJwwFile(JwwSample("平面-1200.jws"), d).ok);
    std::vector<std::pair<double, double>> ends;
    for (const TJwwEntLine& l : d.EntLine) {
        ends.emplace_back(l.x1, l.y1);
        ends.emplace_back(l.x2, l.y2);
    }
    int meeting = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (std::size_t j = 0; j < ends.size(); ++j) {
            if (i != j && std::fabs(ends[i].first - ends[j].first) < 1e-3 &&
                std::fabs(ends[i].second - ends[j].second) < 1e-3) {
                ++meeting;
                break;
            }
        }
    }
    EXPECT_GE(meeting * 100, static_cast<int>(ends.size()) * 90)
        << meeting << " of " << ends.size();
}

// --- Faulty files --------------------------------------------------------------------------------

// A small drawing with one entity of each class the model has.
std::unique_ptr<TJGdata> SmallDrawing() {
    auto d = std::make_unique<TJGdata>();
    d->Zusun = true;
    auto line = [&](double x1, double y1, double x2, double y2) {
        TJwwEntLine e;
        e.att.Col = 1;
        e.att.Ltp = 1;
        e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        d->SetEntNo(kEntLine, d->EntLineN());
        d->EntLine.push_back(e);
    };
    line(0, 0, 10, 0);
    TJwwEntText t;
    t.att.Col = 2;
    t.fo = u"<ＭＳ 明朝>";
    t.st = u"洋室";
    t.mw = t.mh = 3;
    t.x2 = 6;
    d->SetEntNo(kEntText, d->EntTextN());
    d->EntText.push_back(t);
    return d;
}

// The entity list's count sits right after the header; in a version-700 drawing the header of
// the writer's empty tables is this long.
std::size_t ListOffset(const std::string& bytes, std::size_t entities) {
    // The count, then the first tag: the new-class tag 0xFFFF and the schema 700.
    const std::string tag = std::string("\xFF\xFF\xBC\x02", 4);
    const std::size_t at = bytes.find(tag);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(bytes[at - 2]), entities);
    return at - 2;
}

TEST(JwwErrors, EveryCutOfAFileIsRefusedAtOrBeforeTheCut) {
    const std::string whole = WriteJwwBytes(*SmallDrawing());
    TJGdata d;
    ASSERT_TRUE(ReadJwwBytes(whole, d).ok);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const TJwwReadResult r = ReadJwwBytes(std::string_view(whole).substr(0, n), d);
        ASSERT_FALSE(r.ok) << n;
        EXPECT_LE(r.offset, n);
        EXPECT_NE(r.error.find("offset " + std::to_string(r.offset) + ":"), std::string::npos);
        EXPECT_EQ(d.EntN(), 0);
    }
}

TEST(JwwErrors, AFileReadABlockAtATimeReadsAsItsBytesInMemory) {
    // Long enough for several blocks, with strings across their ends and one longer than a block.
    auto drawing = SmallDrawing();
    for (int i = 0; i < 6000; ++i) {
        TJwwEntText t = drawing->EntText[0];
        t.st = std::u16string(static_cast<std::size_t>(i % 40), u'字') + u"|" +
               std::u16string(static_cast<std::size_t>(i % 7), u'a');
        t.x1 = i;
        drawing->SetEntNo(kEntText, drawing->EntTextN());
        drawing->EntText.push_back(t);
        TJwwEntLine l = drawing->EntLine[0];
        l.y2 = i;
        drawing->SetEntNo(kEntLine, drawing->EntLineN());
        drawing->EntLine.push_back(l);
    }
    drawing->EntText[3000].st = std::u16string(300000, u'長');
    // Strings across block ends that are longer than the room kept in front of a block.
    for (int i = 100; i < 6000; i += 200) drawing->EntText[i].st = std::u16string(20000, u'中');
    const std::string whole = WriteJwwBytes(*drawing);
    ASSERT_GT(whole.size(), 1u << 20);
    // The whole file, cuts about the block ends and in the long text, and a spread of others.
    std::vector<std::size_t> cuts = {whole.size(), 0, 3, 8, 12};
    for (std::size_t block = 1; block <= whole.size() >> 18; ++block)
        for (std::size_t d = 0; d < 24; d += 5) cuts.push_back((block << 18) - 12 + d);
    for (std::size_t n = 1000; n < whole.size(); n += whole.size() / 23) cuts.push_back(n);
    const std::string path = ::testing::TempDir() + "kevra_jww_blocks.jww";
    for (const std::size_t n : cuts) {
        SCOPED_TRACE(n);
        const std::string_view bytes = std::string_view(whole).substr(0, n);
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        TJGdata fromBytes;
        const TJwwReadResult b = ReadJwwBytes(bytes, fromBytes);
        // Read between the parsing's steps, and read ahead on a thread of its own.
        for (const std::uint64_t readAheadFrom : {kJwwReadAheadFrom, std::uint64_t{0}}) {
            SCOPED_TRACE(readAheadFrom);
            TJwwLimits limits;
            limits.readAheadFrom = readAheadFrom;
            TJGdata fromFile;
            const TJwwReadResult a = ReadJwwFile(platform::FromUtf8(path), fromFile, limits);
            EXPECT_EQ(a.ok, n == whole.size());
            EXPECT_EQ(a.ok, b.ok);
            EXPECT_EQ(a.offset, b.offset);
            EXPECT_EQ(a.error, b.error);
            EXPECT_EQ(testing::DumpEntities(fromFile), testing::DumpEntities(fromBytes));
        }
    }
    std::remove(path.c_str());
}

TEST(JwwErrors, FaultsAreNamedWithTheirOffsets) {
    const std::string good = WriteJwwBytes(*SmallDrawing());
    const std::size_t list = ListOffset(good, 2);
    const std::size_t firstTag = list + 2;
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t offset;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", "", 0, "not a Jw_cad drawing"});
    cases.push_back({"exchange file", "hs 1 1 1\n", 0, "not a Jw_cad drawing"});
    {
        std::string b = good;
        PutU32(b, 8, 199);
        cases.push_back({"old version", b, 8, "unsupported version 199"});
        PutU32(b, 8, 701);
        cases.push_back({"new version", b, 8, "unsupported version 701"});
    }
    {
        std::string b = good;
        b.replace(firstTag + 6, 8, "CDataXyz");
        cases.push_back({"unknown class", b, firstTag, "unknown class \"CDataXyz\""});
    }
    {
        std::string b = good;
        PutU16(b, list, 0xFFFF);
        b.insert(list + 2, std::string("\xFF\xFF\xFF\x7F", 4));
        cases.push_back({"huge count", b, list, "count of the entity list (2147483647)"});
    }
    {
        std::string b = good;
        PutU16(b, firstTag, 0x0001);
        cases.push_back({"object read before", b, firstTag, "reference to object 1"});
        PutU16(b, firstTag, 0);
        cases.push_back({"null object", b, firstTag, "null object"});
        PutU16(b, firstTag, 0x8005);
        cases.push_back({"unknown class index", b, firstTag, "class reference 5"});
    }
    {
        // The text's string (the last string of the list) says it is longer than the file.
        std::string b = good;
        const std::size_t at = b.rfind(std::string("\xFF\xFE\xFF\x02", 4));
        ASSERT_NE(at, std::string::npos);
        b[at + 3] = static_cast<char>(0xF0);
        cases.push_back({"long string", b, at, "runs past the end of the file"});
    }
    {
        // Version 700 ends with the count of embedded images; one announced, no byte for it.
        std::string b = good;
        PutU32(b, b.size() - 4, 1);
        cases.push_back({"image without bytes", b, good.size() - 4, "1 embedded images announced"});
        b += std::string(3, '\0');
        PutU32(b, good.size() - 4, 4);
        cases.push_back({"images of too few bytes", b, good.size() - 4, "4 embedded images"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata d;
        const TJwwReadResult r = ReadJwwBytes(c.bytes, d);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_EQ(d.EntN(), 0);
    }
}

TEST(JwwErrors, MissingFileAndMissingDefinition) {
    TJGdata d;
    const TJwwReadResult missing = ReadJwwFile(u"/no/such/drawing.jww", d);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "no such file");

    // An insertion of a definition the file does not hold is refused at the insertion.
    TJwwWriteOptions o;
    TJwwWriteInsert ins;
    ins.number = 7;
    o.inserts.push_back(ins);
    const std::string b = WriteJwwBytes(*SmallDrawing(), o);
    const TJwwReadResult r = ReadJwwBytes(b, d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("definition 7, which the file does not hold"), std::string::npos);
    EXPECT_EQ(b.substr(r.offset, 2), std::string("\xFF\xFF", 2));  // the insertion's new class
}

// --- Blocks --------------------------------------------------------------------------------------

std::shared_ptr<TJGdata> BodyWithLineAndText() {
    auto d = std::make_shared<TJGdata>();
    TJwwEntLine l;
    l.x2 = 1;  // (0, 0)–(1, 0)
    d->SetEntNo(kEntLine, d->EntLineN());
    d->EntLine.push_back(l);
    TJwwEntText t;
    t.fo = u"<ＭＳ ゴシック>";
    t.st = u"部品内の文字";
    t.mw = 2, t.mh = 3, t.md = 0.5;
    t.x1 = 1, t.y1 = 0, t.x2 = 4, t.y2 = 0;
    d->SetEntNo(kEntText, d->EntTextN());
    d->EntText.push_back(t);
    TJwwEntMark m;
    m.py = 1, m.bai = 1, m.cod = 2;  // pointing along x
    d->SetEntNo(kEntMark, d->EntMarkN());
    d->EntMark.push_back(m);
    return d;
}

TEST(JwwBlocks, InsertionScalesThenTurnsThenMoves) {
    TJGdata empty;
    TJwwWriteOptions o;
    o.defs.push_back({1, u"part@@SfigorgFlag@@4", BodyWithLineAndText(), {}});
    TJwwWriteInsert ins;
    ins.number = 1, ins.px = 10, ins.py = 20, ins.sx = 2, ins.sy = 3, ins.rad = kPi / 2;
    o.inserts.push_back(ins);
    TJGdata d;
    const TJwwReadResult r = ReadJwwBytes(WriteJwwBytes(empty, o), d);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.expanded, 3);
    ASSERT_EQ(d.EntBlkN(), 1);
    EXPECT_EQ(d.EntBlk[0].nam, u"part@@SfigorgFlag@@4");
    EXPECT_EQ(d.EntBlk[0].px, 10);
    ASSERT_EQ(d.EntLineN(), 1);
    // (1, 0) → (2, 0) → (0, 2) → (10, 22).
    EXPECT_NEAR(d.EntLine[0].x1, 10, 1e-12);
    EXPECT_NEAR(d.EntLine[0].y1, 20, 1e-12);
    EXPECT_NEAR(d.EntLine[0].x2, 10, 1e-12);
    EXPECT_NEAR(d.EntLine[0].y2, 22, 1e-12);
    ASSERT_EQ(d.EntTextN(), 1);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.st, u"部品内の文字");
    EXPECT_NEAR(t.x1, 10, 1e-12);
    EXPECT_NEAR(t.y1, 22, 1e-12);
    EXPECT_NEAR(t.x2, 0, 1e-12);
    EXPECT_NEAR(t.y2, 8, 1e-12);
    // Widths and spacing follow the run (x factor 2), heights the cross direction (y factor 3).
    EXPECT_NEAR(t.mw, 4, 1e-12);
    EXPECT_NEAR(t.md, 1, 1e-12);
    EXPECT_NEAR(t.mh, 9, 1e-12);
    // (0, 1) → (0, 3) → (−3, 0) → (7, 20); the x axis turns to 90°; the size grows by √(2·3).
    ASSERT_EQ(d.EntMarkN(), 1);
    EXPECT_NEAR(d.EntMark[0].px, 7, 1e-12);
    EXPECT_NEAR(d.EntMark[0].py, 20, 1e-12);
    EXPECT_NEAR(d.EntMark[0].ang, 90, 1e-12);
    EXPECT_NEAR(d.EntMark[0].bai, std::sqrt(6.0), 1e-12);
}

TEST(JwwBlocks, NestedInsertionsComposeFromTheInnermostOutwards) {
    TJGdata empty;
    TJwwWriteOptions o;
    TJwwWriteInsert inner;
    inner.number = 1, inner.px = 5, inner.sx = 1, inner.rad = kPi / 2;  // (1, 0) → (5, 1)
    o.defs.push_back({1, u"inner", BodyWithLineAndText(), {}});
    o.defs.push_back({2, u"outer", nullptr, {inner}});
    TJwwWriteInsert outer;
    outer.number = 2, outer.px = 100, outer.sx = 2, outer.sy = 2;  // (5, 1) → (110, 2)
    o.inserts.push_back(outer);
    TJGdata d;
    ASSERT_TRUE(ReadJwwBytes(WriteJwwBytes(empty, o), d).ok);
    ASSERT_EQ(d.EntLineN(), 1);
    EXPECT_NEAR(d.EntLine[0].x1, 110, 1e-12);
    EXPECT_NEAR(d.EntLine[0].y1, 0, 1e-12);
    EXPECT_NEAR(d.EntLine[0].x2, 110, 1e-12);
    EXPECT_NEAR(d.EntLine[0].y2, 2, 1e-12);
    ASSERT_EQ(d.EntBlkN(), 1);  // only the insertion of the entity list is a block record
    EXPECT_EQ(d.EntBlk[0].nam, u"outer");
}

// A mirrored insertion turns an arc's sweep around: the quarter from 0° to 90° about (1, 0)
// becomes the quarter from 90° to 180° about (−1, 0); a circle stays a circle, a stretched one
// becomes a whole ellipse.
TEST(JwwBlocks, MirroredAndStretchedCurves) {
    auto body = std::make_shared<TJGdata>();
    TJwwEntArc a;
    a.cx = 1, a.cr = 1, a.sa = 0, a.ea = 90, a.he = 1;
    body->SetEntNo(kEntArc, body->EntArcN());
    body->EntArc.push_back(a);
    TJwwEntCircle c;
    c.cr = 2;
    body->SetEntNo(kEntCircle, body->EntCircN());
    body->EntCirc.push_back(c);
    TJGdata empty;
    TJwwWriteOptions o;
    o.defs.push_back({1, u"curves", body, {}});
    TJwwWriteInsert mirror;
    mirror.number = 1, mirror.sx = -1;
    TJwwWriteInsert stretch;
    stretch.number = 1, stretch.sx = 3;
    o.inserts = {mirror, stretch};
    TJGdata d;
    ASSERT_TRUE(ReadJwwBytes(WriteJwwBytes(empty, o), d).ok);
    ASSERT_EQ(d.EntArcN(), 3);
    ASSERT_EQ(d.EntCircN(), 1);
    const TJwwEntArc& m = d.EntArc[0];
    EXPECT_NEAR(m.cx, -1, 1e-12);
    EXPECT_NEAR(m.cr, 1, 1e-12);
    EXPECT_NEAR(m.he, 1, 1e-12);
    // The same points, whatever the frame: the ends at angles sa and ea.
    auto at = [](const TJwwEntArc& e, double deg, double& x, double& y) {
        const double t = deg * kPi / 180, k = e.ka * kPi / 180;
        const double u = e.cr * std::cos(t), v = e.cr * e.he * std::sin(t);
        x = e.cx + u * std::cos(k) - v * std::sin(k);
        y = e.cy + u * std::sin(k) + v * std::cos(k);
    };
    double x, y;
    at(m, m.sa, x, y);
    EXPECT_NEAR(x, -1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    at(m, m.ea, x, y);
    EXPECT_NEAR(x, -2, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(d.EntCirc[0].cr, 2, 1e-12);
    // Stretched 3 × 1: the circle of radius 2 is an ellipse with semi-axes 6 and 2.
    const TJwwEntArc& e = d.EntArc[2];
    EXPECT_NEAR(e.cr, 6, 1e-12);
    EXPECT_NEAR(e.he, 1.0 / 3, 1e-12);
    EXPECT_NEAR(std::fmod(std::fabs(e.ea - e.sa), 360), 0, 1e-9);
}

TEST(JwwBlocks, CyclesDepthAndBlowUpAreLeftOutAndCounted) {
    auto body = BodyWithLineAndText();
    TJGdata empty;
    {
        // 1 inserts 2, 2 inserts 1 and itself: each definition placed once per way in.
        TJwwWriteOptions o;
        TJwwWriteInsert to1, to2;
        to1.number = 1, to2.number = 2;
        o.defs.push_back({1, u"a", body, {to2}});
        o.defs.push_back({2, u"b", body, {to1, to2}});
        o.inserts = {to1};
        TJGdata d;
        const TJwwReadResult r = ReadJwwBytes(WriteJwwBytes(empty, o), d);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.cycles, 2);
        EXPECT_EQ(d.EntLineN(), 2);
        EXPECT_EQ(d.EntTextN(), 2);
        EXPECT_EQ(JwwLeftOutWarning(r), "2 block insertions left out (2 inside their own blocks)");
    }
    {
        // Thirty definitions each inserting the next twice: 2^29 placements if nothing bounded
        // it. What fits in the budget is kept, the rest left out and counted.
        TJwwLimits limits;
        limits.maxExpandedBytes = std::uint64_t{1} << 20;
        TJGdata d;
        const TJwwReadResult r =
            ReadJwwBytes(WriteJwwBytes(empty, DoublingBlocks(30, body)), d, limits);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(r.overBudget, 0);
        EXPECT_LE(r.overBudget, 2 * 30);  // the insertions of the definitions open at the stop
        EXPECT_EQ(r.cycles + r.tooDeep, 0);
        EXPECT_GT(d.EntTextN(), 100);
        EXPECT_EQ(d.EntN(), r.expanded + 1);  // and the top insertion's record
        EXPECT_LT(d.EntN() * sizeof(TJwwEntLine), limits.maxExpandedBytes);
        EXPECT_EQ(d.EntText.back().st, u"部品内の文字");
        const std::string warning = JwwLeftOutWarning(r, limits);
        EXPECT_NE(warning.find(std::to_string(r.overBudget) + " block insertions left out"),
                  std::string::npos)
            << warning;
        EXPECT_NE(warning.find("1 MB"), std::string::npos) << warning;
    }
    {
        // Nested deeper than the bound: the deepest insertions are left out like cycles.
        TJwwWriteOptions o;
        const std::uint32_t levels = kJwwMaxBlockDepth + 3;
        for (std::uint32_t k = 1; k <= levels; ++k) {
            TJwwWriteInsert next;
            next.number = k + 1;
            o.defs.push_back({k, u"deep", body,
                              k == levels ? std::vector<TJwwWriteInsert>{} : std::vector{next}});
        }
        TJwwWriteInsert top;
        top.number = 1;
        o.inserts = {top};
        TJGdata d;
        const TJwwReadResult r = ReadJwwBytes(WriteJwwBytes(empty, o), d);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.tooDeep, 1);
        EXPECT_EQ(r.cycles, 0);
        EXPECT_EQ(d.EntLineN(), kJwwMaxBlockDepth);
        EXPECT_EQ(JwwLeftOutWarning(r), "1 block insertion left out (1 nested deeper than 32)");
    }
}

// Doubling definitions above one long text: each copy of the text is charged its bytes, so the
// copies kept stay within the budget whatever the text's length; with a budget of a quarter of a
// megabyte, texts of 30,000 characters are placed a few times, not millions.
TEST(JwwBlocks, LongTextsAreChargedTheirBytes) {
    TJGdata empty;
    for (const std::size_t chars : {std::size_t{1000}, std::size_t{30000}}) {
        SCOPED_TRACE(chars);
        const auto bottom = LinesAndText(0, std::u16string(chars, u'字'));
        TJwwWriteOptions o = DoublingBlocks(32, bottom);
        o.part = true;
        const std::string bytes = WriteJwwBytes(empty, o);
        EXPECT_LT(bytes.size(), 2 * chars + 8000);
        TJwwLimits limits;
        limits.maxExpandedBytes = std::uint64_t{256} << 10;
        TJGdata d;
        const TJwwReadResult r = ReadJwwBytes(bytes, d, limits);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(r.overBudget, 0);
        ASSERT_GT(d.EntTextN(), 0);
        std::uint64_t held = 0;
        for (const TJwwEntText& t : d.EntText) held += 2 * t.st.size();
        EXPECT_LE(held, limits.maxExpandedBytes);
        EXPECT_GE(held, limits.maxExpandedBytes / 4);  // not refused, not cut to nothing
    }
}

// A plausible large drawing: 41,000 insertions of a block of 100 entities (a site plan's trees,
// 2.5 MB) is read whole under the program's own budget, its own text beside them.
TEST(JwwBlocks, ManyInsertionsOfOneBlockAreReadWhole) {
    TJGdata top;
    top.SetEntNo(kEntText, 0);
    TJwwEntText& t = top.EntText.emplace_back();
    t.fo = u"<ＭＳ ゴシック>";
    t.st = u"図面名称";
    t.mw = t.mh = 5, t.x2 = 20;
    const std::string bytes =
        WriteJwwBytes(top, RepeatedBlock(41000, LinesAndText(99, u"樹木"), 3));
    EXPECT_LT(bytes.size(), 3u << 20);
    TJGdata d;
    const TJwwReadResult r = ReadJwwBytes(bytes, d);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(JwwInsertionsLeftOut(r), 0);
    EXPECT_EQ(r.expanded, 41000 * 100);
    EXPECT_EQ(d.EntLineN(), 41000 * 99);
    ASSERT_EQ(d.EntTextN(), 41001);
    EXPECT_EQ(d.EntText[0].st, u"図面名称");
    EXPECT_EQ(JwwLeftOutWarning(r), "");
}

}  // namespace
}  // namespace kevra
