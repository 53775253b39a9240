// A whole headless run of the main scene, as `jiachu --headless --seconds 600` plays it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/headless.h"
#include "app/registration.h"
#include "config/file_checks.h"
#include "platform/engine.h"
#include "platform/resources.h"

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

// The start of a run alone: the main scene and its first frame, where the game reads every packed
// file before it starts (the first frame is to stay under 150 ms).
void BM_HeadlessFirstFrame(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  app::HeadlessOptions options;
  options.seconds = 1.0 / 60;
  options.dataDir = pattern;
  options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
  for (auto _ : state) {
    const app::HeadlessResult result = app::RunHeadless(options);
    if (result.exitCode != 0) state.SkipWithError(result.error.c_str());
  }
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_HeadlessFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The check of every packed file of the shipped tree, on an engine that has read none yet.
void BM_CheckPackedFiles(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineOptions options;
    options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
    options.settings = std::make_unique<engine::MemorySettings>();
    options.logToFile = false;
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterComponents(engine->registry());
    state.ResumeTiming();
    benchmark::DoNotOptimize(filecheck::CheckPackedFiles());
    state.PauseTiming();
    const bool clean = engine->resources().problems().empty();
    engine.reset();
    state.ResumeTiming();
    if (!clean) state.SkipWithError("the shipped files have problems");
  }
}
BENCHMARK(BM_CheckPackedFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
