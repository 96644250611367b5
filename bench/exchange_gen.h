// Synthetic exchange files for benchmarks: CP932 bytes, CR LF, a mix of entity kinds like a
// real drawing's (mostly lines; texts in Japanese and half-width; circles, arcs, dimensions,
// solids, points), with attribute lines in between.
#pragma once

#include <cstdint>
#include <string>

namespace kevra::bench {

// The bytes of a file that holds exactly `entities` entities. The same seed gives the same bytes
// on every platform.
std::string MakeExchangeFile(int entities, std::uint64_t seed);

// The bytes of a file of `texts` short texts and nothing else (one to three words each, some
// dimensions among them): the drawing that holds the most strings for its size, where the memory
// of a search grows the fastest.
std::string MakeTextsFile(int texts, std::uint64_t seed);

}  // namespace kevra::bench
