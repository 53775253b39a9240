#include "app/headless.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/app_identity.h"
#include "app/bot.h"
#include "app/registration.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "kitchen/enum_panel.h"
#include "kitchen/kitchen_stats.h"
#include "kitchen/main_click_panel.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "ui/base_button.h"

namespace app {
namespace {

// The local clock of a headless run follows the frames: ten minutes of play are ten minutes
// later, however fast they were played.
class SimulatedTimeSource final : public engine::TimeSource {
 public:
  explicit SimulatedTimeSource(engine::TimePoint start) : start_(start) {}
  engine::TimePoint Now() const override {
    const double elapsed = engine::Engine::Current().time().unscaledTime;
    return start_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
  }

 private:
  engine::TimePoint start_;
};

// Before the first frame, so the kitchen opens with a full bag: the ingredient table is read
// ahead of the game manager's own start-up (which reads it again).
void FillBag(int count) {
  auto* cfg = engine::GameObject::FindObjectOfType<CfgManager>(true);
  PlayerManager* player = Player();
  if (cfg == nullptr || player == nullptr) return;
  cfg->LoadFoodData();
  PlayerManager::FoodBag bag;
  for (const auto& [id, food] : cfg->FoodDataDic) bag.Set(id, PlayerManager::bagFood(id, count));
  player->BagFood(bag);
}

// The kitchen panel's cooking state, as its buttons show it.
std::string KitchenState() {
  MainClickPanel* kitchen = GameManager::Instance()->mianClickPanel.Get();
  if (kitchen == nullptr) return "None";
  auto shown = [](const engine::Ref<BaseButton>& b) { return b && b->gameObject().activeSelf(); };
  if (kitchen->CookingIE) return shown(kitchen->mainClickBtn) ? "Cutting" : "Paused";
  return shown(kitchen->buyFood) ? "OutOfIngredients" : "WaitingForDish";
}

}  // namespace

std::string StartGame(engine::Engine& game, const std::filesystem::path& assetsDir, int fillBag) {
  if (!engine::SceneManager::LoadSceneNow("MainScene"))
    return "cannot load the scene MainScene from " + assetsDir.string();
  if (fillBag >= 0) FillBag(fillBag);
  game.RunFrame();
  GameManager* starter = engine::GameObject::FindObjectOfType<GameManager>();
  if (starter != nullptr && !starter->StartupError().empty())
    return "the game cannot start: " + starter->StartupError();
  // Without a game manager (the part that holds it broken, say) nobody checked the files; what the
  // scene's build met is reason enough not to go on.
  if (const auto& problems = engine::Resources::Cache().problems(); starter == nullptr && !problems.empty()) {
    std::string error = "the game cannot start: packed files have problems:";
    for (const std::string& problem : problems) error += "\n  " + problem;
    return error;
  }
  return {};
}

HeadlessResult RunHeadless(const HeadlessOptions& options) {
  HeadlessResult result;
  std::shared_ptr<engine::ConsoleSink> console;
  if (options.verbose) {
    console = std::make_shared<engine::ConsoleSink>();
    engine::Log::AddSink(console);
  }
  {
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.generatedAssetsDir = options.generatedAssetsDir;
    engineOptions.dataDir = options.dataDir;
    engineOptions.logFileName = kAppLogFileName;
    engineOptions.logMaxBytes = options.logMaxBytes;
    engineOptions.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / options.framesPerSecond);
    engineOptions.timeSource = std::make_unique<SimulatedTimeSource>(std::chrono::system_clock::now());
    engineOptions.seed = options.seed;
    engine::Engine game(std::move(engineOptions));
    RegisterComponents(game.registry());

    if (!game.settingsProblem().empty()) {
      result.exitCode = 1;
      result.error = "cannot open the stored settings: " + game.settingsProblem();
    } else {
      const auto frames =
          std::max<int64_t>(static_cast<int64_t>(std::llround(options.seconds * options.framesPerSecond)), 0);
      // The first frame starts the game; on broken design data it goes no further.
      if (frames > 0) {
        result.error = StartGame(game, options.assetsDir, options.fillBag);
      } else if (!engine::SceneManager::LoadSceneNow("MainScene")) {
        result.error = "cannot load the scene MainScene from " + options.assetsDir.string();
      }
      if (!result.error.empty()) result.exitCode = 1;
      std::unique_ptr<Bot> bot;
      if (options.bot) bot = std::make_unique<Bot>(options.seed);
      if (result.exitCode == 0) {
        const int64_t rest = frames - std::min<int64_t>(frames, 1);
        if (bot) {
          for (int64_t i = 0; i < rest; ++i) {
            bot->BeforeFrame();
            game.RunFrame();
          }
        } else {
          game.RunFrames(rest);
        }
      }

      auto& summary = result.summary;
      // Frame steps add up with rounding; a millisecond is as fine as a summary needs.
      summary["seconds"] = std::round(game.time().unscaledTime * 1000.0) / 1000.0;
      summary["frames"] = game.time().frameCount;
      if (PlayerManager* player = Player()) {
        PlayerData& record = player->PlayerData();
        summary["level"] = record.playerLevel.Data();
        summary["exp"] = record.playerExp.Data();
        summary["gold"] = record.playerGold.Data();
        summary["stamina"] = record.playerHp.Data();
        summary["diamond"] = record.playerDiamond.Data();
        summary["coupon"] = record.playerCoupon.Data();
        summary["knife_level"] = record.playerChangeKnifeLevel.Data();
        summary["gather_level"] = record.playerChangeGatherLevel.Data();
        const auto dishes = PlayerData::DecodeDishSet(record.playerFoodEnumBag.Data().value_or(""));
        summary["dishes_unlocked"] = dishes ? dishes->size() : 0;
        summary["bag"] = record.playerFoodBag.Data().value_or("");
      }
      const KitchenStats& kitchen = KitchenStats::Current();
      summary["taps"] = kitchen.taps;
      summary["pieces_cut"] = kitchen.piecesCut;
      summary["dishes_cooked"] = kitchen.dishesCooked;
      summary["dishes_served"] = kitchen.dishesServed;
      summary["kitchen_state"] = KitchenState();
      // What the kitchen holds between the bag and the gold, restored at the next start.
      if (MainClickPanel* panel = GameManager::Instance()->mianClickPanel.Get(); panel && panel->enumPanel) {
        const KitchenRecord held = panel->enumPanel->Snapshot();
        int64_t pieces = 0;
        for (const auto& [id, count] : held.PiecesOut()) pieces += count;
        int64_t unpaid = 0;
        for (const int32_t gold : held.gold) unpaid += gold;
        summary["kitchen_pieces"] = pieces;
        summary["kitchen_dishes"] = held.cooking.size();
        summary["kitchen_unpaid_gold"] = unpaid;
      }
      summary["tutorial"] = GuideCanvas::Progress();
      if (bot) {
        summary["upgrades"] = bot->stats().upgrades;
        summary["fights_won"] = bot->stats().fightsWon;
        summary["fights_lost"] = bot->stats().fightsLost;
      }
    }
    // The engine goes here: every OnDestroy runs and writes its timestamps.
  }
  if (console) engine::Log::RemoveSink(console);
  return result;
}

}  // namespace app
