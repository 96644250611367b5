// gen_jww: writes a synthetic Jw_cad drawing file (version 700) for benchmarks: the drawing of the
// synthetic exchange file of the same size and seed, through the drawing object and the writer.
//   gen_jww [--texts] ENTITIES OUTPUT [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange_gen.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // --texts: a drawing of short texts only (MakeTextsFile) instead of the usual mix.
    const bool texts = argc > 1 && std::string(argv[1]) == "--texts";
    if (texts) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fputs("usage: gen_jww [--texts] ENTITIES OUTPUT [SEED]\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (*end != 0 || n < 0 || n > 10000000) {
        std::fputs("gen_jww: ENTITIES must be a count from 0 to 10000000\n", stderr);
        return 2;
    }
    const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
    std::string bytes;
    {
        kevra::TJGdata d;
        d.ReadTempText(kevra::platform::DecodeText(
            (texts ? kevra::bench::MakeTextsFile : kevra::bench::MakeExchangeFile)(
                static_cast<int>(n), seed)));
        bytes = kevra::WriteJwwBytes(d);
    }
    std::FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "gen_jww: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
