// The kitchen on the shipped main scene with settings in SQLite, as the game runs it.
// Goals (medians): one tap 10 us or less; one finished piece with its stored writes 300 us or
// less; one game second of cutting (60 frames, four taps a second and the automatic taps) 1 ms or
// less.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/registration.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "kitchen/enum_panel.h"
#include "kitchen/guset.h"
#include "kitchen/main_click_panel.h"
#include "platform/engine.h"
#include "platform/internal/world.h"
#include "platform/log.h"
#include "ui/base_button.h"
#include "ui/progress.h"

namespace {

class Kitchen {
 public:
  explicit Kitchen(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-kitchen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("mkdtemp failed");
      return;
    }
    dir_ = pattern;
    engine::EngineOptions options;
    options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
    options.dataDir = dir_;
    options.logToFile = false;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterComponents(engine_->registry());
    if (!engine_->world().LoadSceneNow("MainScene")) {
      state.SkipWithError("no main scene");
      return;
    }
    engine_->RunFrame();
    GameManager* gm = GameManager::Instance();
    kitchen = gm->mianClickPanel.Get();
    if (kitchen == nullptr || !kitchen->enumPanel) {
      state.SkipWithError("no kitchen in the main scene");
      return;
    }
    gm->cfgManager->goodCutRate = -1;  // no faces: they pause the kitchen at random
    gm->cfgManager->badCutRate = -1;
    PlayerManager::FoodBag bag;
    for (int32_t id = 1; id <= 6; ++id) bag.Set(id, PlayerManager::bagFood(id, 1 << 28));
    gm->playerManager->BagFood(bag);
    kitchen->TryContinueCooking();
    ok = true;
  }
  ~Kitchen() {
    engine_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // One dish that never ends, so every finished piece takes the same path.
  void EndlessDish() {
    EnumPanel& queue = *kitchen->enumPanel;
    auto dish = std::make_shared<FoodEnumData>();
    dish->EnumID = 1;
    dish->EnumName = "清炒白菜";
    FoodData food;
    food.FoodID = 1;
    dish->NeedFoodData.emplace_back(1 << 28, food);
    queue.foodEnumDatas.clear();
    queue.thisEnumData = nullptr;
    queue.FoodEnumDataAdd(dish, FamilyType::Wife);
  }
  bool Cutting(benchmark::State& state) {
    if (!kitchen->CookingIE) state.SkipWithError("the kitchen does not cut");
    return kitchen->CookingIE;
  }
  engine::Engine& engine() { return *engine_; }
  MainClickPanel* kitchen = nullptr;
  bool ok = false;

 private:
  std::string dir_;
  std::unique_ptr<engine::Engine> engine_;
};

void BM_KitchenTap(benchmark::State& state) {
  Kitchen k(state);
  if (!k.ok) return;
  k.EndlessDish();
  if (!k.Cutting(state)) return;
  MainClickPanelData data;
  data.clickMaxValue = 1 << 30;  // no piece finishes: taps only
  k.kitchen->StartSet(data);
  k.kitchen->StartCooking();
  int n = 0;
  for (auto _ : state) {
    k.kitchen->OnTap();
    if (++n % 15 == 0) {  // a person's four taps a second: let the frames run between them
      state.PauseTiming();
      k.engine().RunFrames(15);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_KitchenTap)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KitchenFinishedPiece(benchmark::State& state) {
  Kitchen k(state);
  if (!k.ok) return;
  k.EndlessDish();
  if (!k.Cutting(state)) return;
  int n = 0;
  for (auto _ : state) {
    k.kitchen->progressParent->AddProgress(1 << 30, true);
    if (++n % 10 == 0) {
      state.PauseTiming();
      k.engine().RunFrames(30);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_KitchenFinishedPiece)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KitchenGameSecond(benchmark::State& state) {
  Kitchen k(state);
  if (!k.ok) return;
  if (!k.kitchen->CookingIE) k.EndlessDish();  // nobody at the table to order
  if (!k.Cutting(state)) return;
  k.kitchen->clickWithTime = 50;  // an automatic tap every 2 s
  k.kitchen->StartClick();
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      if (frame % 15 == 0 && k.kitchen->mainClickBtn && k.kitchen->mainClickBtn->gameObject().activeSelf())
        k.kitchen->OnTap();
      k.engine().RunFrame();
    }
  }
}
BENCHMARK(BM_KitchenGameSecond)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
