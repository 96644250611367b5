// Synthetic exchange files for benchmarks.
#include "exchange_gen.h"

#include <charconv>
#include <cstddef>

namespace kevra::bench {

namespace {

// Words of drawing texts in CP932: full-width Japanese (some with 0x5C as trail byte: 表, ソ)
// and half-width katakana.
constexpr const char* kWords[] = {
    "\x90\xA1\x96\x40",                                                  // 寸法
    "\x95\xBD\x96\xCA\x90\x7D",                                          // 平面図
    "\x97\xA7\x96\xCA\x90\x7D",                                          // 立面図
    "\x92\x66\x96\xCA\x90\x7D",                                          // 断面図
    "\x88\xEA\x8A\x4B",                                                  // 一階
    "\x93\xF1\x8A\x4B",                                                  // 二階
    "\x8C\xBA\x8A\xD6",                                                  // 玄関
    "\x8B\x8F\x8A\xD4",                                                  // 居間
    "\x91\xE4\x8F\x8A",                                                  // 台所
    "\x97\x81\x8E\xBA",                                                  // 浴室
    "\x97\x6D\x8E\xBA",                                                  // 洋室
    "\x98\x61\x8E\xBA",                                                  // 和室
    "\x98\x4C\x89\xBA",                                                  // 廊下
    "\x8A\x4B\x92\x69",                                                  // 階段
    "\x8E\xFB\x94\x5B",                                                  // 収納
    "\x8A\x4F\x95\xC7",                                                  // 外壁
    "\x92\x8C",                                                          // 柱
    "\x97\xC0",                                                          // 梁
    "\x8A\xEE\x91\x62",                                                  // 基礎
    "\x90\x7D\x96\xCA",                                                  // 図面
    "\x95\x94\x89\xAE",                                                  // 部屋
    "\x93\x53\x8B\xD8\x83\x52\x83\x93\x83\x4E\x83\x8A\x81\x5B\x83\x67",  // 鉄筋コンクリート
    "\x96\xD8\x91\xA2",                                                  // 木造
    "\x95\x5C\x8E\xA6",                                                  // 表示
    "\x83\x5C\x83\x74\x83\x40",                                          // ソファ
    "\x81\x69\x91\xAA\x92\xE8\x96\xCA\x82\x53\x82\x8D\x81\x6A",          // （測定面４ｍ）
    "\x90\x5E\x96\x6B",                                                  // 真北
    "\xC3\xBD\xC4",                                                      // ﾃｽﾄ
    "\xB6\xC0\xB6\xC5",                                                  // ｶﾀｶﾅ
    "\xC4\xDE\xB1",                                                      // ﾄﾞｱ
    "\xCF\xC4\xDE",                                                      // ﾏﾄﾞ
};
// The eight entries match the literal 8 in WriteWords, so adding or removing one means changing
// that bound too.
constexpr const char* kHalfWidth[] = {"W=900", "H=2100",  "FL+500", "A-01",
                                      "No.12", "CH=2400", "1:100",  "GL"};
// Repeats serve as weights: a uniform pick among the seven gives "ch" three times in seven and
// each other keyword once in seven. Both file makers draw with a literal 7, which has to follow
// the length of this array.
constexpr const char* kTextKeywords[] = {"ch", "ch", "ch", "cz", "ck", "cs", "cv"};

// splitmix64: small, fast, and the same sequence everywhere (unlike the standard distributions).
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next() {
        // The state only steps by a constant and the lines below scramble a copy of it. The
        // arithmetic relies on unsigned 64-bit wraparound, which is what makes the sequence the
        // same everywhere.
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive, since zero would divide by zero. The bias of the
    // modulo is negligible for the small ranges used here.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // The top 53 bits of a draw, as many as a double holds exactly, are scaled to a fraction from
    // 0 to just under 1. With lo = -3000 and hi = 3000, a fraction of 0.75 gives 1500.
    double Real(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }

  private:
    // The whole state of the generator. A copied Rng would repeat the draws of its source, which
    // is why WriteWords takes it by reference.
    std::uint64_t s_;
};

class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer& S(const char* s) {
        out_ += s;
        return *this;
    }
    // A blank, then the value with up to 15 significant digits, as drawing programs write them.
    Writer& R(double v) {
        char buf[32];
        out_ += ' ';
        // to_chars ignores the locale, so the decimal sign is always a point, and the general
        // format drops trailing zeros: 100 becomes " 100" and 2.5 becomes " 2.5".
        out_.append(buf,
                    std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
        return *this;
    }
    Writer& I(long long v) {
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
        return *this;
    }
    Writer& Hex(int v) {
        // One digit only: the mask keeps the index inside the string, so 11 gives "b" and 16 would
        // wrap to "0".
        out_ += "0123456789abcdef"[v & 15];
        return *this;
    }
    void End() { out_ += "\r\n"; }

  private:
    std::string& out_;
};

// Header as a drawing program writes it.
void WriteHeader(Writer& w) {
    w.S("hq").End();
    w.S("file=C:\\jww\\").S(kWords[1]).S(".jww").End();
    w.S("hk 0").End();
    w.S("hs");
    // Sixteen values on one line: 100 for the first two, 50 for the other fourteen.
    for (int g = 0; g < 16; ++g) w.R(g < 2 ? 100 : 50);
    w.End();
    w.S("hcw 2 2.5 3 4 5 6 7 8 9 10").End();
    w.S("hch 2 2.5 3 4 5 6 7 8 9 10").End();
    w.S("hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1").End();
    w.S("hcc      1      1      2      2      3      3      4      4      5      5").End();
    w.S("hn 0 0 0 0").End();
    // Starting attributes, so that the first entities have some before the random attribute lines
    // begin.
    w.S("lg0").End();
    w.S("ly0").End();
    w.S("lc2").End();
    w.S("lt1").End();
    w.S("cn2").End();
    w.S("cn\"$<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>").End();  // <ＭＳ ゴシック>
    w.S("#").End();
}

// One to three words, now and then a half-width one after a blank.
void WriteWords(Writer& w, Rng& rng) {
    const int words = 1 + rng.Below(3);
    for (int k = 0; k < words; ++k) {
        // No draw is made for the first word. Between words a blank comes one time in three;
        // otherwise they run together.
        if (k) w.S(rng.Below(3) ? "" : " ");
        w.S(kWords[rng.Below(static_cast<int>(std::size(kWords)))]);
    }
    if (rng.Below(3) == 0) w.S(" ").S(kHalfWidth[rng.Below(8)]);
}

// A dimension: its line from (x, y), len long, and its value.
void WriteDimension(Writer& w, double x, double y, double len) {
    // The three lines written here count as one entity for both callers. For x = 0, y = 0, len =
    // 1000 they are "msg", then " 0 0 1000 0", then "cs 500 100 100 0 "1000". The quote is never
    // closed, and the value loses its fraction: 1234.9 is written as 1234.
    w.S("msg").End();
    w.R(x).R(y).R(x + len).R(y).End();
    w.S("cs")
        .R(x + len / 2)
        .R(y + 100)
        .R(len / 10)
        .R(0)
        .S(" \"")
        .I(static_cast<long long>(len))
        .End();
}

}  // namespace

std::string MakeExchangeFile(int entities, std::uint64_t seed) {
    std::string out;
    // Only a guess at the final size, to avoid repeated growth; a longer file still works. The
    // test for a positive count matters because a negative one would turn into a huge unsigned
    // size and make reserve throw.
    out.reserve(static_cast<std::size_t>(entities > 0 ? entities : 0) * 52 + 1024);
    Writer w(out);
    Rng rng(seed);
    WriteHeader(w);

    // Shares rng with all the other draws, so adding, removing or reordering a single draw changes
    // every byte that follows for the same seed.
    auto coord = [&] { return rng.Real(-50000, 50000); };
    int made = 0;
    // Every pass adds at least one entity, so the loop ends. Zero or a negative count leaves just
    // the header.
    while (made < entities) {
        // Attribute changes now and then, as the selection crosses layers and pens.
        if (rng.Below(40) == 0) {
            // Reached in about one pass in forty, with the five kinds of change equally likely.
            switch (rng.Below(5)) {
                case 0:
                    w.S("lg").Hex(rng.Below(2)).End();
                    break;
                case 1:
                    w.S("ly").Hex(rng.Below(16)).End();
                    break;
                case 2:
                    w.S("lc").I(1 + rng.Below(8)).End();
                    break;
                case 3:
                    w.S("lt").I(1 + rng.Below(6)).End();
                    break;
                default:
                    w.S("lw").I(rng.Below(40)).End();
                    break;
            }
        }
        // The bounds below are cumulative, so each kind's share is the difference to the previous
        // one: 64 lines, 6 polylines, 12 texts, and so on. These are shares of passes, not of
        // entities: a polyline adds 3 to 8, so a hundred passes make about 127 entities.
        const int kind = rng.Below(100);
        if (kind < 64) {  // a line
            const double x = coord(), y = coord();
            w.R(x).R(y).R(x + rng.Real(-3000, 3000)).R(y + rng.Real(-3000, 3000)).End();
            ++made;
        } else if (kind < 70) {  // a polyline of a few segments
            const int n = 3 + rng.Below(6);
            double x = coord(), y = coord();
            w.S("pl").End();
            // Each segment counts as an entity, and the second condition keeps the total exact:
            // with two entities left, a polyline of six segments stops after two. The closing "#"
            // is written either way.
            for (int k = 0; k < n && made < entities; ++k, ++made) {
                const double nx = x + rng.Real(-2000, 2000), ny = y + rng.Real(-2000, 2000);
                w.R(x).R(y).R(nx).R(ny).End();
                // The next segment starts where this one ended, which keeps the polyline
                // connected.
                x = nx, y = ny;
            }
            w.S("#").End();
        } else if (kind < 82) {  // a text
            if (rng.Below(5) == 0) {
                if (rng.Below(2)) {
                    w.S("cn").I(1 + rng.Below(10)).End();
                } else {
                    w.S("cn0").R(2.5).R(2.5).R(0).R(1 + rng.Below(8)).End();
                }
            }
            // The draws happen in the order written, keyword first, because C++17 evaluates a
            // chain of calls from left to right. The repeatable output depends on that.
            w.S(kTextKeywords[rng.Below(7)]).R(coord()).R(coord()).R(rng.Real(500, 8000)).R(0);
            w.S(" \"");
            WriteWords(w, rng);
            w.End();
            ++made;
        } else if (kind < 86) {  // a circle
            w.S("ci").R(coord()).R(coord()).R(rng.Real(10, 5000)).End();
            ++made;
        } else if (kind < 90) {  // an arc, sometimes elliptic and tilted
            // One arc in four is flat. The others write 1 and 0 in the last two fields without
            // drawing. The two angles are drawn independently, so the second may be the smaller.
            const bool flat = rng.Below(4) == 0;
            w.S("ci")
                .R(coord())
                .R(coord())
                .R(rng.Real(10, 5000))
                .R(rng.Real(0, 360))
                .R(rng.Real(0, 360))
                .R(flat ? rng.Real(0.2, 1) : 1)
                .R(flat ? rng.Real(0, 180) : 0)
                .End();
            ++made;
        } else if (kind < 93) {  // a dimension: line and value
            const double x = coord(), y = coord(), len = rng.Real(100, 20000);
            WriteDimension(w, x, y, len);
            ++made;
        } else if (kind < 96) {  // a solid
            // The number covers all 24-bit values. Nothing writes the former colour back; the next
            // "lc" line comes from a later random change.
            if (rng.Below(10) == 0) w.S("lc10 ").I(rng.Below(0x1000000)).End();
            const double x = coord(), y = coord();
            switch (rng.Below(3)) {
                case 0:
                    w.S("sl").R(x).R(y).R(x + 500).R(y).R(x + 250).R(y + 400).End();
                    break;
                case 1:
                    w.S("sl").R(x).R(y).R(x + 800).R(y).R(x + 800).R(y + 600).R(x).R(y + 600).End();
                    break;
                default:
                    // The angle here runs to 6.28, just under 2π, while the arcs above use 0 to
                    // 360. The S(" ") keeps the integer apart: without it, 6.28 followed by 1
                    // would read as 6.281.
                    w.S("sc")
                        .R(x)
                        .R(y)
                        .R(rng.Real(100, 2000))
                        .R(1)
                        .R(0)
                        .R(0)
                        .R(rng.Real(0.5, 6.28))
                        .S(" ")
                        .I(rng.Below(3))
                        .End();
                    break;
            }
            ++made;
        } else {  // a point or a mark
            if (rng.Below(8) == 0) w.S("pn").I(1 + rng.Below(8)).End();
            // Two in three are plain points of two numbers; the rest carry three more fields.
            if (rng.Below(3)) {
                w.S("pt").R(coord()).R(coord()).End();
            } else {
                w.S("pt")
                    .R(coord())
                    .R(coord())
                    .R(1)
                    .R(rng.Real(0, 360))
                    .S(" ")
                    .I(1 + rng.Below(9))
                    .End();
            }
            ++made;
        }
    }
    return out;
}

std::string MakeTextsFile(int texts, std::uint64_t seed) {
    std::string out;
    out.reserve(static_cast<std::size_t>(texts > 0 ? texts : 0) * 64 + 1024);
    Writer w(out);
    Rng rng(seed);
    WriteHeader(w);
    // Coordinates of a few digits, as on a drawing laid out on a grid: the lines stay short.
    auto coord = [&] { return static_cast<double>(rng.Below(200000) - 100000) / 10; };
    // Dimensions take the place of texts: the continue below still advances made, so exactly
    // `texts` items are written, about one in twenty a dimension.
    for (int made = 0; made < texts; ++made) {
        if (rng.Below(20) == 0) {
            // A dimension's line and value.
            const double x = coord(), y = coord(), len = 10 + rng.Below(20000);
            // len is a whole number from 10 to 20009, so the value written as an integer loses
            // nothing.
            WriteDimension(w, x, y, len);
            continue;
        }
        if (rng.Below(50) == 0) w.S("cn").I(1 + rng.Below(10)).End();
        w.S(kTextKeywords[rng.Below(7)]).R(coord()).R(coord()).R(100 + rng.Below(4000)).R(0);
        w.S(" \"");
        WriteWords(w, rng);
        w.End();
    }
    return out;
}

}  // namespace kevra::bench
