// A whole headless run of the main scene, as `jiachu --headless --seconds 600` plays it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/headless.h"

namespace {

void BM_HeadlessRun600s(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  app::HeadlessOptions options;
  options.seconds = 600;
  options.dataDir = pattern;
  options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
  for (auto _ : state) {
    const app::HeadlessResult result = app::RunHeadless(options);
    if (result.exitCode != 0) state.SkipWithError(result.error.c_str());
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_HeadlessRun600s)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
