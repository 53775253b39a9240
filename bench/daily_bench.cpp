// The first frame's daily work for a returning player: the offline gold counted against its stamp
// and the online ticks started, and the task book read with its daily refresh (goal for each:
// 200 µs with the settings stored on disk).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/offline_gold.h"
#include "core/player_manager.h"
#include "core/task_data.h"
#include "platform/clock.h"
#include "platform/engine.h"

namespace {

// An engine on a manual clock over settings in a folder of its own, removed afterwards; a settings
// problem ends the benchmark.
class DailyBenchGame {
 public:
  explicit DailyBenchGame(benchmark::State& state) : folder_(MakeFolder()) {
    engine::EngineOptions options;
    options.dataDir = folder_;
    options.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / 60);
    game_ = std::make_unique<engine::Engine>(std::move(options));
    if (!game_->settingsProblem().empty()) state.SkipWithError(game_->settingsProblem().c_str());
  }
  ~DailyBenchGame() {
    game_.reset();
    std::filesystem::remove_all(folder_);
  }
  DailyBenchGame(const DailyBenchGame&) = delete;
  DailyBenchGame& operator=(const DailyBenchGame&) = delete;

  void RunFrame() { game_->RunFrame(); }

 private:
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-daily-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> game_;
};

void BM_FirstFrameOfflineGold(benchmark::State& state) {
  DailyBenchGame game(state);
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
BENCHMARK(BM_FirstFrameOfflineGold)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A full book (the main line well on, the daily three half done) read on the first start of a new
// day: every entry passes through the book and the daily three start again.
void BM_DayTaskRefreshFullBook(benchmark::State& state) {
  DailyBenchGame game(state);
  std::string book = "[";
  for (const int32_t chain : {1, 2, 3, 7, 8, 9})
    for (int32_t sub = 1; sub <= (chain < 7 ? 3 : 1); ++sub)
      book += (book.size() > 1 ? "," : "") + std::string("{\"task_chain_id\":") + std::to_string(chain) +
              ",\"task_sub_id\":" + std::to_string(chain * 100 + sub) +
              ",\"progress\":7,\"award_is_get\":" + (sub < 3 ? "1" : "0") + "}";
  book += "]";
  PlayerManager player;
  for (auto _ : state) {
    player.TaskData(book);
    engine::Settings::SetString(TaskData::DayTaskTimeKey,
                                engine::LocalClock::Format(engine::LocalClock::Now() - std::chrono::hours(24)));
    player.dayTasks = std::make_unique<TaskData>(&player);
    const auto start = std::chrono::steady_clock::now();
    player.dayTasks->GetTaskDataFromDB();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (player.dayTasks->taskDatas().size() != 12) state.SkipWithError("the book lost entries");
    game.RunFrame();
  }
}
BENCHMARK(BM_DayTaskRefreshFullBook)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
