#include "app/headless.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/app_identity.h"
#include "app/bot.h"
#include "app/registration.h"
#include "app/report.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "core/house_kit.h"
#include "core/startup.h"
#include "core/task_data.h"
#include "kitchen/enum_panel.h"
#include "kitchen/kitchen_stats.h"
#include "kitchen/main_click_panel.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse_int.h"
#include "platform/publisher_kit.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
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

// FindObjectOfType, remembered while the one found stays active: the runner asks every frame, and
// the loaded scenes hold one game manager (a second one removes itself) and one loading flow.
template <typename T>
T* FindRemembered(engine::Ref<T>& remembered) {
  if (T* found = remembered.Get();
      found != nullptr && !found->IsDestroying() && found->gameObject().activeInHierarchy())
    return found;
  T* found = engine::GameObject::FindObjectOfType<T>();
  remembered = found;
  return found;
}

// The main scene's game manager, only looked for: GameManager::Instance() (and Player(), Cfg()
// through it) would make one in the loading scene, without design tables, where it logs that the
// player record was never read and that the game cannot start. Absent before the main scene.
GameManager* SceneGameManager() {
  static engine::Ref<GameManager> manager;
  return FindRemembered(manager);
}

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
std::string KitchenState(GameManager* gm) {
  MainClickPanel* kitchen = gm != nullptr ? gm->mianClickPanel.Get() : nullptr;
  if (kitchen == nullptr) return "None";
  auto shown = [](const engine::Ref<BaseButton>& b) { return b && b->gameObject().activeSelf(); };
  if (kitchen->CookingIE) return shown(kitchen->mainClickBtn) ? "Cutting" : "Paused";
  return shown(kitchen->buyFood) ? "OutOfIngredients" : "WaitingForDish";
}

// One line of the timeline: what the report plots and sums up (report.h has the columns). The
// first comes once the main scene's game manager holds the player record. False while there is
// nothing to write.
bool WriteTimelineRow(std::ostream& out, const Bot* bot) {
  const double seconds = engine::Engine::Current().time().unscaledTime;
  GameManager* gm = SceneGameManager();
  PlayerManager* player = gm != nullptr ? gm->playerManager.get() : nullptr;
  if (player == nullptr) return false;
  PlayerData& record = player->PlayerData();
  const int64_t level = record.playerLevel.Data(), exp = record.playerExp.Data(), gold = record.playerGold.Data();
  const int64_t knife = record.playerChangeKnifeLevel.Data(), gather = record.playerChangeGatherLevel.Data();
  const auto owned = PlayerData::DecodeDishSet(record.playerFoodEnumBag.Data().value_or(""));
  const int64_t dishes = owned ? static_cast<int64_t>(owned->size()) : 0;
  int32_t missing = 0;
  if (gm->mianClickPanel && gm->mianClickPanel->enumPanel) missing = gm->mianClickPanel->enumPanel->MissingFoodID();
  const KitchenStats& kitchen = KitchenStats::Current();
  out << fmt::format("{:.2f},{},{},{},{},{},{},{},{},{},{},{},{}\n", seconds, level, exp, gold, kitchen.piecesCut,
                     kitchen.dishesServed, bot != nullptr ? bot->stats().fightsWon : 0,
                     bot != nullptr ? bot->stats().fightsLost : 0, knife, gather, dishes, KitchenState(gm), missing);
  return true;
}

}  // namespace

std::string FirstScene() {
  const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
  return scenes.empty() ? std::string("MainScene") : scenes.front();
}

std::string StartGame(engine::Engine& game, const std::filesystem::path& assetsDir, int fillBag) {
  engine::PublisherKit::Install(std::make_unique<HouseKit>());
  // The bag is filled as the main scene arrives, before its first frame starts the game.
  if (fillBag >= 0) {
    auto token = std::make_shared<char>();
    engine::SceneManager::sceneLoaded().Add(
        engine::Callback<engine::SceneInfo>::Keyed(token.get(), [token, fillBag](engine::SceneInfo scene) {
          if (scene.name == "MainScene") FillBag(fillBag);
        }));
  }
  const std::string first = FirstScene();
  if (!engine::SceneManager::LoadSceneNow(first))
    return "cannot load the scene " + first + " from " + assetsDir.string();
  game.RunFrame();
  return StartupProblem();
}

void ApplyCutOuts(const std::array<int, 4>& cutOuts) {
  const auto [top, bottom, left, right] = cutOuts;
  if (top == 0 && bottom == 0 && left == 0 && right == 0) return;
  // As insets, so that they follow a resized window; the screen takes them in points.
  const float perPoint = engine::Screen::Metrics().pixelsPerPoint();
  engine::Screen::SetSafeAreaInsets(static_cast<float>(top) / perPoint, static_cast<float>(bottom) / perPoint,
                                    static_cast<float>(left) / perPoint, static_cast<float>(right) / perPoint);
}

bool ParseCutOuts(const std::string& text, std::array<int, 4>& cutOuts) {
  std::array<int, 4> parsed{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const std::size_t comma = i + 1 < parsed.size() ? text.find(',', at) : text.size();
    if (comma == std::string::npos) return false;
    const auto value = engine::ParseInt<int>(std::string_view(text).substr(at, comma - at));
    if (!value || *value < 0) return false;
    parsed[i] = *value;
    at = comma + 1;
  }
  cutOuts = parsed;
  return true;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const auto w = engine::ParseInt<int>(std::string_view(text).substr(0, x));
  const auto h = engine::ParseInt<int>(std::string_view(text).substr(x + 1));
  // Larger than any display; SDL refuses textures past this anyway.
  constexpr int kLargest = 16384;
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) return false;
  width = *w;
  height = *h;
  return true;
}

std::string StartupProblem() {
  static engine::Ref<LoadingFlow> loading;
  std::string error;
  if (engine::SceneManager::GetActiveSceneInfo().name == "MainScene") {
    GameManager* starter = SceneGameManager();
    if (starter != nullptr) {
      error = starter->StartupError();
    } else if (const auto& problems = engine::Resources::Cache().problems(); !problems.empty()) {
      // Without a game manager (the part that holds it broken, say) nobody checked the files; what
      // the scene's build met is reason enough not to go on.
      error = "packed files have problems:";
      for (const std::string& problem : problems) error += "\n  " + problem;
    }
  } else if (LoadingFlow* flow = FindRemembered(loading)) {
    error = flow->StartupError();
  }
  return error.empty() ? std::string() : "the game cannot start: " + error;
}

void SettingsWatch::Attach(engine::Engine& game) {
  file_ = game.dataDir() / "settings.db";
  movedAside_ = game.settingsMovedAside();
  // Outlives the engine: the store's last try, in the engine's destructor, reports here too.
  game.settings().AddUnsavedListener([this](std::size_t unsaved) { unsaved_ = unsaved; });
}

void SettingsWatch::Finish(int& exitCode, std::vector<std::string>& warnings) const {
  if (!movedAside_.empty())
    warnings.push_back("the stored settings were damaged; they are kept as " + movedAside_.string() +
                       " and the game started afresh");
  if (unsaved_ == 0) return;
  warnings.push_back(std::to_string(unsaved_) + " change(s) could not be stored in " + file_.string() +
                     " (is the disk full?): the next start goes back to the progress stored before");
  if (exitCode == 0) exitCode = kExitUnsaved;
}

HeadlessResult RunHeadless(const HeadlessOptions& options) {
  HeadlessResult result;
  SettingsWatch watch;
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
    engineOptions.logGameTime = true;
    engineOptions.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / options.framesPerSecond);
    engineOptions.timeSource =
        std::make_unique<SimulatedTimeSource>(options.now.value_or(std::chrono::system_clock::now()));
    engineOptions.seed = options.seed;
    engine::Engine game(std::move(engineOptions));
    RegisterComponents(game.registry());
    ApplyCutOuts(options.cutOuts);
    watch.Attach(game);

    if (!game.settingsProblem().empty()) {
      result.exitCode = 1;
      result.error = "cannot open the stored settings: " + game.settingsProblem();
    } else {
      const auto frames =
          std::max<int64_t>(static_cast<int64_t>(std::llround(options.seconds * options.framesPerSecond)), 0);
      // The first frame opens the loading scene; on broken design data the main scene's first
      // frame ends the run.
      if (frames > 0) {
        result.error = StartGame(game, options.assetsDir, options.fillBag);
      } else if (!engine::SceneManager::LoadSceneNow(FirstScene())) {
        result.error = "cannot load the scene " + FirstScene() + " from " + options.assetsDir.string();
      }
      if (!result.error.empty()) result.exitCode = 1;
      std::unique_ptr<Bot> bot;
      if (options.bot) bot = std::make_unique<Bot>(options.seed);
      std::ofstream timeline;
      if (result.exitCode == 0 && !options.timeline.empty()) {
        timeline.open(options.timeline, std::ios::out | std::ios::trunc);
        if (!timeline) {
          result.exitCode = 1;
          result.error = "cannot write the timeline " + options.timeline.string();
        } else {
          timeline << kTimelineHeader << '\n';
        }
      }
      double nextRow = 0;
      if (result.exitCode == 0) {
        const int64_t rest = frames - std::min<int64_t>(frames, 1);
        // Without the bot nobody would answer the agreement of a first start: the runner accepts it.
        for (int64_t i = 0; i < rest; ++i) {
          if (bot) {
            bot->BeforeFrame();
          } else {
            Bot::AcceptAgreement();
          }
          game.RunFrame();
          const double now = game.time().unscaledTime + 1e-6;
          if (timeline.is_open() && now >= nextRow && WriteTimelineRow(timeline, bot.get()))
            nextRow = (std::floor(now / options.timelineStep) + 1) * options.timelineStep;
          if (std::string problem = StartupProblem(); !problem.empty()) {
            result.error = std::move(problem);
            result.exitCode = 1;
            break;
          }
        }
      }

      auto& summary = result.summary;
      // Frame steps add up with rounding; a millisecond is as fine as a summary needs.
      summary["seconds"] = std::round(game.time().unscaledTime * 1000.0) / 1000.0;
      summary["frames"] = game.time().frameCount;
      GameManager* gm = SceneGameManager();
      PlayerManager* player = gm != nullptr ? gm->playerManager.get() : nullptr;
      if (player != nullptr) {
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
        summary["login_day"] = record.signDay.Data();
      } else {
        // A run that ended before the main scene (in the loading scene, say) has read no record.
        summary["player"] = "none";
      }
      summary["tasks_claimed"] = DailyStats::Current().tasksClaimed;
      const KitchenStats& kitchen = KitchenStats::Current();
      summary["taps"] = kitchen.taps;
      summary["pieces_cut"] = kitchen.piecesCut;
      summary["dishes_cooked"] = kitchen.dishesCooked;
      summary["dishes_served"] = kitchen.dishesServed;
      summary["kitchen_state"] = KitchenState(gm);
      // What the kitchen holds between the bag and the gold, restored at the next start.
      if (MainClickPanel* panel = gm != nullptr ? gm->mianClickPanel.Get() : nullptr; panel && panel->enumPanel) {
        const KitchenRecord held = panel->enumPanel->Snapshot();
        int64_t pieces = 0;
        for (const auto& [id, count] : held.PiecesOut()) pieces += count;
        int64_t unpaid = 0;
        for (const int32_t gold : held.gold) unpaid += gold;
        summary["kitchen_pieces"] = pieces;
        summary["kitchen_dishes"] = held.cooking.size();
        summary["kitchen_unpaid_gold"] = unpaid;
      }
      if (player != nullptr) {
        summary["offline_gold_claimed"] = player->offlineGoldClaimed;
        summary["online_gold_claimed"] = player->onlineGoldClaimed;
      }
      summary["tutorial"] = GuideCanvas::Progress();
      summary["scene"] = engine::SceneManager::GetActiveSceneInfo().name;
      if (bot) {
        summary["upgrades"] = bot->stats().upgrades;
        summary["fights_won"] = bot->stats().fightsWon;
        summary["fights_lost"] = bot->stats().fightsLost;
      }
    }
    // The engine goes here: every OnDestroy runs and writes its timestamps.
  }
  watch.Finish(result.exitCode, result.warnings);
  if (console) engine::Log::RemoveSink(console);
  return result;
}

}  // namespace app
