// The first frame's daily work for a returning player: the offline gold counted against its stamp
// and the online ticks started (goal: 200 µs with the settings stored on disk). The daily task
// refresh belongs beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/offline_gold.h"
#include "platform/clock.h"
#include "platform/engine.h"

namespace {

std::filesystem::path DailyBenchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-daily-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void BM_FirstFrameOfflineGold(benchmark::State& state) {
  const auto data = DailyBenchFolder();
  {
    engine::EngineOptions options;
    options.dataDir = data;
    options.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / 60);
    engine::Engine game(std::move(options));
    if (!game.settingsProblem().empty()) state.SkipWithError(game.settingsProblem().c_str());
    for (auto _ : state) {
      engine::Settings::SetString(OfflineGold::OFFLINE_TIME,
                                  engine::LocalClock::Format(engine::LocalClock::Now() - std::chrono::minutes(200)));
      engine::Settings::SetInt("OffGoldNum", 0);
      auto* idle = engine::GameObject::Create("GameManager")->AddComponent<OfflineGold>();
      const auto start = std::chrono::steady_clock::now();
      idle->Init({10, 1, 1200});
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      engine::Destroy(&idle->gameObject());
      game.RunFrame();
    }
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_FirstFrameOfflineGold)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
