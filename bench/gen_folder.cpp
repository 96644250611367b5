// gen_folder: writes a folder of synthetic drawings for the benchmarks of searches over many files.
//   gen_folder mixed DIR [COUNT]   COUNT drawing files (.jww) and COUNT exchange files (default
//                                  300 each), 10 to 100,000 entities, log-distributed; every
//                                  tenth file holds one to three texts "目印 n" besides its own
//   gen_folder empty DIR COUNT     COUNT drawing files without an entity, the smallest the writer
//                                  makes
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange_gen.h"
#include "model/jgdata.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace {

bool Save(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) return false;
    if (!ok) std::fprintf(stderr, "gen_folder: cannot write %s\n", path.c_str());
    return ok;
}

std::string AsJww(const std::string& exchange) {
    kevra::TJGdata d;
    d.ReadTempText(kevra::platform::DecodeText(exchange));
    return kevra::WriteJwwBytes(d);
}

// Entities of file i of count: 10 · 10^(4 u) for u spread evenly over [0, 1], in a shuffled order.
int EntitiesOf(int i, int count) {
    const int k = static_cast<int>((static_cast<long long>(i) * 7919) % count);
    const double u = count > 1 ? static_cast<double>(k) / (count - 1) : 0;
    return static_cast<int>(std::lround(10 * std::pow(10.0, 4 * u)));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 300;
    if ((mode != "mixed" && mode != "empty") || argc < 3 || argc > 4 ||
        (mode == "empty" && argc != 4) || count < 1 || count > 1000000) {
        std::fputs("usage: gen_folder mixed DIR [COUNT] | gen_folder empty DIR COUNT\n", stderr);
        return 2;
    }
    const std::string dir = argv[2];
    char name[32];
    if (mode == "empty") {
        const std::string bytes = kevra::WriteJwwBytes(kevra::TJGdata{});
        for (long i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "/e%06ld.jww", i);
            if (!Save(dir + name, bytes)) return 1;
        }
        return 0;
    }
    for (int i = 0; i < 2 * count; ++i) {
        std::string bytes = kevra::bench::MakeExchangeFile(
            EntitiesOf(i / 2, static_cast<int>(count)), static_cast<std::uint64_t>(i + 1));
        if (i / 2 % 10 == 0) {
            for (int k = 0; k <= i / 2 % 3; ++k)
                bytes += "ch " + std::to_string(1000 * k) + " 0 1000 0 \"\x96\xDA\x88\xF3 " +
                         std::to_string(k) + "\r\n";  // 目印 k
        }
        const bool jww = i % 2 == 0;
        std::snprintf(name, sizeof name, jww ? "/d%04d.jww" : "/x%04d.txt", i / 2);
        if (!Save(dir + name, jww ? AsJww(bytes) : bytes)) return 1;
    }
    return 0;
}
