// Loading synthetic exchange files of 10 k, 100 k and 1 M entities: the whole load from disk, its
// parts (decoding, reading the lines into the model), the extent, and a plain line count of the
// same bytes as the floor; and the same drawings as Jw_cad drawing files.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "common/view.h"
#include "exchange_gen.h"
#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_writer.h"
#include "platform/platform.h"

namespace {

const std::string& Bytes(int entities) {
    static std::map<int, std::string> cache;
    auto it = cache.find(entities);
    if (it == cache.end())
        it = cache.emplace(entities, kevra::bench::MakeExchangeFile(entities, 1)).first;
    return it->second;
}

const std::string& FilePath(int entities) {
    static std::map<int, std::string> paths;
    auto it = paths.find(entities);
    if (it == paths.end()) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("kevra_load_bench_" + std::to_string(entities) + ".txt");
        const std::string& bytes = Bytes(entities);
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        it = paths.emplace(entities, path.string()).first;
    }
    return it->second;
}

void SetCounters(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate);
}

// Floor: counting line ends, as wc -l does.
void BM_CountLines(benchmark::State& state) {
    const std::string& bytes = Bytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while ((p = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
    }
    SetCounters(state, bytes.size());
}

// CP932 to UTF-16 and the line spans.
void BM_DecodeText(benchmark::State& state) {
    const std::string& bytes = Bytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto lines = kevra::platform::DecodeText(bytes);
        benchmark::DoNotOptimize(lines.lines.data());
    }
    SetCounters(state, bytes.size());
}

// Tokenising and interpreting decoded lines into a fresh model.
void BM_ReadTempText(benchmark::State& state) {
    const std::string& bytes = Bytes(static_cast<int>(state.range(0)));
    const kevra::platform::TextLines lines = kevra::platform::DecodeText(bytes);
    for (auto _ : state) {
        auto d = std::make_unique<kevra::TJGdata>();
        d->ReadTempText(lines);
        benchmark::DoNotOptimize(d->EntN());
        state.PauseTiming();
        d.reset();  // freeing a million records is not part of loading
        state.ResumeTiming();
    }
    SetCounters(state, bytes.size());
}

// Reading lines as a file is read, from bytes in memory: lines of plain numbers straight from the
// bytes, the rest decoded and split (against BM_ReadTempText, which decodes every line).
void BM_ReadTempLines(benchmark::State& state) {
    const std::string& bytes = Bytes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto d = std::make_unique<kevra::TJGdata>();
        kevra::platform::TextLineReader in;
        in.OpenBytes(bytes);
        d->ReadTempLines(in);
        benchmark::DoNotOptimize(d->EntN());
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    SetCounters(state, bytes.size());
}

// The same drawing as a Jw_cad drawing file, read from disk a block at a time.
void BM_ReadJwwFile(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() /
                      ("kevra_load_bench_" + std::to_string(entities) + ".jww");
    std::string bytes;
    {
        kevra::TJGdata d;
        d.ReadTempText(kevra::platform::DecodeText(Bytes(entities)));
        bytes = kevra::WriteJwwBytes(d);
    }
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::u16string name = kevra::platform::FromUtf8(path.string());
    for (auto _ : state) {
        auto d = std::make_unique<kevra::TJGdata>();
        const bool ok = kevra::ReadJwwFile(name, *d).ok;
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    SetCounters(state, bytes.size());
}

// 41,000 insertions of a block of 99 lines and a text, 4.1 M entities once expanded, from a file
// of 2.5 MB.
void BM_ReadJwwBlocks(benchmark::State& state) {
    const std::string bytes = kevra::WriteJwwBytes(
        kevra::TJGdata{}, kevra::RepeatedBlock(static_cast<int>(state.range(0)),
                                               kevra::LinesAndText(99, u"樹木"), 3));
    for (auto _ : state) {
        auto d = std::make_unique<kevra::TJGdata>();
        const bool ok = kevra::ReadJwwBytes(bytes, *d).ok;
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    SetCounters(state, bytes.size());
}

// The whole load as the program does it: read the file, decode, interpret.
void BM_OpenTempFile(benchmark::State& state) {
    const std::u16string path =
        kevra::platform::FromUtf8(FilePath(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto d = std::make_unique<kevra::TJGdata>();
        d->OpenTempFile(path);
        benchmark::DoNotOptimize(d->EntN());
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    SetCounters(state, Bytes(static_cast<int>(state.range(0))).size());
}

void BM_GetMinMaxZahyo(benchmark::State& state) {
    kevra::TJGdata d;
    d.ReadTempText(kevra::platform::DecodeText(Bytes(static_cast<int>(state.range(0)))));
    for (auto _ : state) {
        const kevra::TExtent e = d.GetMinMaxZahyo();
        benchmark::DoNotOptimize(e.ExtMaxX);
    }
    SetCounters(state, 0);
}

#define KEVRA_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CountLines) KEVRA_SIZES;
BENCHMARK(BM_DecodeText) KEVRA_SIZES;
BENCHMARK(BM_ReadTempText) KEVRA_SIZES;
BENCHMARK(BM_ReadTempLines) KEVRA_SIZES;
BENCHMARK(BM_OpenTempFile) KEVRA_SIZES;
BENCHMARK(BM_ReadJwwFile) KEVRA_SIZES;
BENCHMARK(BM_ReadJwwBlocks)->Arg(41000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetMinMaxZahyo) KEVRA_SIZES;

}  // namespace

BENCHMARK_MAIN();
