// The design tables: loading them at start-up, the look-ups the kitchen makes on every tap and
// every piece, and a bag change as the kitchen makes it (decode, change, encode, durable write).
//
// Targets for the median: Init over all shipped tables <= 20 ms; the look-ups of one tap <= 1 us;
// one bag add or remove with SQLite settings <= 100 us.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "config/cfg_manager.h"
#include "core/player_manager.h"
#include "platform/engine.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& dataDir = {}) {
  engine::EngineOptions options;
  options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
  options.dataDir = dataDir;
  if (dataDir.empty()) options.settings = std::make_unique<engine::MemorySettings>();
  options.logToFile = false;
  return std::make_unique<engine::Engine>(std::move(options));
}

CfgManager* LoadedCfg() {
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  return cfg;
}

// From the files: every iteration gets a fresh engine, so nothing is cached between runs.
void BM_CfgManagerInit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = MakeEngine();
    auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
    state.ResumeTiming();
    cfg->Init(PlayerData::StartingSkills());
    state.PauseTiming();
    if (!cfg->DataOk()) state.SkipWithError("the shipped data has problems");
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CfgManagerInit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One tap: the ingredient's type for the cut chips and the two face chances.
void BM_TapLookups(benchmark::State& state) {
  auto game = MakeEngine();
  const CfgManager* cfg = LoadedCfg();
  int32_t food = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfg->GetFoodType(food));
    int32_t good = 0, bad = 0;
    cfg->GetRate(good, bad);
    benchmark::DoNotOptimize(good + bad);
    food = food % 6 + 1;
  }
}
BENCHMARK(BM_TapLookups)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One finished piece: its experience, the next piece's points and particles, the level threshold.
void BM_PieceLookups(benchmark::State& state) {
  auto game = MakeEngine();
  const CfgManager* cfg = LoadedCfg();
  int32_t food = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cfg->GetFoodExp(food));
    benchmark::DoNotOptimize(cfg->GetFoodHealth(food));
    benchmark::DoNotOptimize(cfg->GetFoodParticleType(food));
    benchmark::DoNotOptimize(cfg->GetPlayerLevelExp(food * 7).Exp);
    food = food % 6 + 1;
  }
}
BENCHMARK(BM_PieceLookups)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The bag as a player holds it mid-game, six ingredients, on SQLite in a temp folder.
void BagBench(benchmark::State& state, bool add) {
  TempFolder folder;
  if (folder.path().empty()) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  {
    auto game = MakeEngine(folder.path());
    PlayerManager player;
    // Enough broccoli that removing never runs out (a refused removal writes nothing).
    engine::Settings::SetString("PlayerFoodBag", "6:14;5:31;4:9;3:100000000;2:8;1:20;");
    for (auto _ : state) {
      if (add) {
        player.BagFoodAdd(3, 1);
      } else {
        benchmark::DoNotOptimize(player.BagFoodRemove(3, 1));
      }
    }
  }
}
void BM_BagFoodAdd(benchmark::State& state) { BagBench(state, true); }
void BM_BagFoodRemove(benchmark::State& state) { BagBench(state, false); }
BENCHMARK(BM_BagFoodAdd)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BagFoodRemove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
