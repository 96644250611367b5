// The search pass with drawing off over a loaded model of 1 M entities, next to its floor (a plain
// find over the same strings already normalised) and to the pass as it would cost if every text
// were normalised again at every redraw; and the worst cases of matching one very long text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_gen.h"
#include "kevra-find/find_view.h"
#include "model/jgdata.h"
#include "model/search_forms.h"
#include "platform/platform.h"
#include "util/myfunc.h"
#include "util/wildcard.h"

namespace {

constexpr int kEntities = 1000000;
constexpr std::u16string_view kKeyword = u"洋室";

const kevra::platform::TextLines& Lines() {
    static const kevra::platform::TextLines lines =
        kevra::platform::DecodeText(kevra::bench::MakeExchangeFile(kEntities, 1));
    return lines;
}

std::unique_ptr<kevra::TJGdata> Load() {
    auto d = std::make_unique<kevra::TJGdata>();
    d->ReadTempText(Lines());
    return d;
}

kevra::TJGdata& Model() {
    static const std::unique_ptr<kevra::TJGdata> d = Load();
    return *d;
}

void Counters(benchmark::State& state, const kevra::TJGdata& d, int hits) {
    const double strings = static_cast<double>(d.EntTextN()) + d.EntDimN();
    state.counters["strings"] = strings;
    state.counters["hits"] = hits;
    state.counters["strings/s"] = benchmark::Counter(
        strings * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The drawing pass with drawing off, as every redraw after the first runs it: the normalised forms
// are already held, so each text costs one find.
void BM_SearchPass(benchmark::State& state) {
    kevra::TJGdata& d = Model();
    kevra::tools::SetSearch(d, kKeyword, false, false);
    kevra::tools::CountHits(d);  // the first pass fills the forms
    for (auto _ : state) {
        kevra::tools::CountHits(d);
        benchmark::DoNotOptimize(d.b_out1);
    }
    Counters(state, d, d.b_out1 + d.b_out2);
}

// Floor: std::u16string_view::find over the same strings, normalised beforehand.
void BM_FindFloor(benchmark::State& state) {
    const kevra::TJGdata& d = Model();
    std::vector<std::u16string> forms;
    for (const kevra::TJwwEntText& t : d.EntText) forms.push_back(kevra::NormalizeSearchText(t.st));
    for (const kevra::TJwwEntDim& m : d.EntDim)
        forms.push_back(kevra::NormalizeSearchText(m.txt.st));
    const std::u16string keyword = kevra::NormalizeSearchText(kKeyword);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::u16string& f : forms)
            hits += std::u16string_view(f).find(keyword) != std::u16string_view::npos;
        benchmark::DoNotOptimize(hits);
    }
    Counters(state, d, hits);
}

// What a pass would cost if it normalised every string again: normalisation into a reused
// buffer plus the match.
void BM_NormaliseEveryPass(benchmark::State& state) {
    const kevra::TJGdata& d = Model();
    const std::u16string keyword = kevra::NormalizeSearchText(kKeyword);
    std::u16string buf;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const kevra::TJwwEntText& t : d.EntText) {
            kevra::NormalizeSearchTextInto(t.st, buf);
            hits += kevra::SearchTextMatches(buf, keyword, false);
        }
        for (const kevra::TJwwEntDim& m : d.EntDim) {
            kevra::NormalizeSearchTextInto(m.txt.st, buf);
            hits += kevra::SearchTextMatches(buf, keyword, false);
        }
        benchmark::DoNotOptimize(hits);
    }
    Counters(state, d, hits);
}

// The first pass after loading, which normalises each string once and keeps the form.
void BM_FirstSearchPass(benchmark::State& state) {
    int hits = 0;
    double strings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<kevra::TJGdata> d = Load();
        kevra::tools::SetSearch(*d, kKeyword, false, false);
        state.ResumeTiming();
        kevra::tools::CountHits(*d);
        hits = d->b_out1 + d->b_out2;
        strings = static_cast<double>(d->EntTextN()) + d->EntDimN();
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["strings"] = strings;
    state.counters["hits"] = hits;
}

// The worst cases of the matching itself on one text of a million units: a keyword of 100,000
// units that matches up to its last unit at every position (the library's scan took minutes),
// and a wildcard pattern of the longest length taken that fails only on its last token.
constexpr std::size_t kLongText = 1000000;

void BM_LongKeyword(benchmark::State& state) {
    const std::u16string text(kLongText, u'Ａ');
    const std::u16string keyword = std::u16string(99999, u'Ａ') + u'Ｂ';
    for (auto _ : state) benchmark::DoNotOptimize(kevra::SearchTextMatches(text, keyword, false));
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(kLongText) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_LongWildcard(benchmark::State& state) {
    const std::u16string text(kLongText, u'Ａ');
    const kevra::TWildcard pattern(std::u16string(kevra::kMaxWildcardUnits - 1, u'?') + u'b');
    for (auto _ : state) benchmark::DoNotOptimize(pattern.Matches(text, false));
    state.counters["units/s"] =
        benchmark::Counter(static_cast<double>(kLongText) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SearchPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormaliseEveryPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSearchPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LongKeyword)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWildcard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
