// gen_jww: writes a synthetic Jw_cad drawing file (version 700) for benchmarks: the drawing of the
// synthetic exchange file of the same size and seed, through the drawing object and the writer;
// or one of two drawings of blocks: COUNT insertions of a block of 99 lines and a text, with a
// text of the drawing's own ("図面名称"), or a part file of LEVELS definitions each inserting the
// next twice above one text of CHARS characters.
//   gen_jww [--texts] ENTITIES OUTPUT [SEED]   (--texts: short texts only, MakeTextsFile)
//   gen_jww --repeated COUNT OUTPUT
//   gen_jww --doubling LEVELS CHARS OUTPUT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange_gen.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace {

bool Count(const char* s, long most, long& n) {
    char* end = nullptr;
    n = std::strtol(s, &end, 10);
    return *end == 0 && n >= 0 && n <= most;
}

int Usage() {
    std::fputs(
        "usage: gen_jww [--texts] ENTITIES OUTPUT [SEED]\n"
        "       gen_jww --repeated COUNT OUTPUT\n"
        "       gen_jww --doubling LEVELS CHARS OUTPUT\n",
        stderr);
    return 2;
}

std::string Blocks(int argc, char** argv) {
    long a = 0, b = 0;
    if (std::strcmp(argv[1], "--repeated") == 0 && argc == 4 && Count(argv[2], 1000000, a)) {
        kevra::TJGdata top;
        top.Zusun = true;
        top.SetEntNo(kevra::kEntText, 0);
        kevra::TJwwEntText& t = top.EntText.emplace_back();
        t.mw = t.mh = 5, t.x2 = 20, t.y1 = -20, t.fo = u"<ＭＳ ゴシック>", t.st = u"図面名称";
        return kevra::WriteJwwBytes(
            top, kevra::RepeatedBlock(static_cast<int>(a), kevra::LinesAndText(99, u"樹木"), 3));
    }
    if (std::strcmp(argv[1], "--doubling") == 0 && argc == 5 && Count(argv[2], 64, a) &&
        Count(argv[3], 10000000, b)) {
        kevra::TJwwWriteOptions o = kevra::DoublingBlocks(
            static_cast<std::uint32_t>(a),
            kevra::LinesAndText(0, std::u16string(static_cast<std::size_t>(b), u'字')));
        o.part = true;
        return kevra::WriteJwwBytes(kevra::TJGdata{}, o);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // --texts: a drawing of short texts only (MakeTextsFile) instead of the usual mix.
    const bool texts = argc > 1 && std::string(argv[1]) == "--texts";
    if (texts) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 5) return Usage();
    std::string bytes;
    const char* output = argv[argc - 1];
    if (argv[1][0] == '-') {
        bytes = Blocks(argc, argv);
        if (bytes.empty()) return Usage();
    } else {
        long n = 0;
        if (argc > 4 || !Count(argv[1], 10000000, n)) {
            std::fputs("gen_jww: ENTITIES must be a count from 0 to 10000000\n", stderr);
            return 2;
        }
        output = argv[2];
        const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
        kevra::TJGdata d;
        d.ReadTempText(kevra::platform::DecodeText(
            (texts ? kevra::bench::MakeTextsFile : kevra::bench::MakeExchangeFile)(
                static_cast<int>(n), seed)));
        bytes = kevra::WriteJwwBytes(d);
    }
    std::FILE* f = std::fopen(output, "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "gen_jww: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
