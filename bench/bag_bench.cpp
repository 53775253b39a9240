// Reading a stored bag: a damaged or hand-edited store may hold a bag text far longer than any the
// game writes. Decoding it must stay linear in its length, and the start-up check cuts it down to
// the design's ingredients.
//
// Target for the median: 200k entries decoded or checked in <= 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/player_data.h"
#include "core/record_limits.h"

namespace {

// `entries` distinct ids, as a damaged store could hold them.
std::string LongBag(int64_t entries) {
  std::string text;
  for (int64_t i = 0; i < entries; ++i) text += std::to_string(i + 1) + ":3;";
  return text;
}

void BM_DecodeLongBag(benchmark::State& state) {
  const std::string text = LongBag(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(PlayerData::DecodeFoodBag(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeLongBag)->RangeMultiplier(10)->Range(1000, 200000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CheckLongBag(benchmark::State& state) {
  const std::string text = LongBag(state.range(0));
  const RecordLimits limits;
  for (auto _ : state) benchmark::DoNotOptimize(limits.CheckBag(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckLongBag)->RangeMultiplier(10)->Range(1000, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
