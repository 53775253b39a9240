#include "core/game_manager.h"

#include <fmt/format.h>

#include "config/file_checks.h"
#include "core/health_recover.h"
#include "core/offline_gold.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/skeleton.h"

// The one file whose includes point up the layers: the start-up order wires the screens together.
#include "fight/change_panel.h"
#include "fight/normal_change.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/main_lable.h"
#include "kitchen/mian_controller.h"
#include "kitchen/off_line_panel.h"
#include "kitchen/show_particle.h"
#include "ui/img_manager.h"
#include "ui/panel.h"

namespace {

// The pictures, materials and skeletons the screens look up by the design's ids, through the
// lookups they use; a miss the lookup itself does not report is reported here.
void CheckDesignPictures(const CfgManager& cfg, ImgManager& images) {
  auto missing = [](const std::string& what) { engine::ReportFileProblem(what); };
  for (const auto& [id, dish] : cfg.FoodEnumData)
    if (!images.GetEnumSprite(id))
      missing(fmt::format("dish {0} has no picture \"{1}{0}\" in the atlas {2}", id, ImgManager::EnumNameTitle,
                          ImgManager::ImagePath));
  for (const auto& [id, food] : cfg.FoodDataDic) {
    if (!images.GetFoodSprite(id))
      missing(fmt::format("ingredient {0} has no picture \"{1}{0}\" in the atlas {2}", id, ImgManager::FoodNameTitle,
                          ImgManager::ImagePath));
    // Loads that miss say so themselves (resources.h).
    images.GetFoodTypeCutSprite(food->foodType);
    images.GetFoodTypeSprite(food->foodType);
    ScriptHandle{}.FoodMaterial(cfg.GetFoodParticleType(id));
  }
  images.GetMatariel(ImgManager::MatarielType::Food);
  for (const auto& [id, levels] : cfg.MonsterDataDic)
    if (auto skeleton = images.GetMosterSkeleton(id))
      for (const auto& part : skeleton->parts)
        if (!part.sprite.empty()) engine::Sprite::Load(part.sprite);
  for (const auto& [id, skill] : cfg.SkillDetailDic) images.GetSkillSprite(id);
}

}  // namespace

void GameManager::Describe(engine::FieldList<GameManager>& f) {
  f.Field("cfgManager", &GameManager::cfgManager)
      .Field("mianClickPanel", &GameManager::mianClickPanel)
      .Field("mianController", &GameManager::mianController)
      .Field("mainLable", &GameManager::mainLable)
      .Field("ChangePanel", &GameManager::ChangePanel)
      .Field("NormalChange", &GameManager::NormalChange)
      .Field("particle", &GameManager::particle);
}

void GameManager::Awake() {
  Singleton<GameManager>::Awake();
  if (IsDuplicate()) return;
  Init();
}

void GameManager::Init() {
  playerManager = std::make_unique<PlayerManager>();
  chooseVegetable = VegetableData();
  if (!cfgManager) cfgManager = GetComponent<CfgManager>();
  playerManager->cfgManager = cfgManager;
  playerManager->offlineGo = GetComponent<OfflineGold>();
  if (!particle) particle = GetComponent<Particle>();
  if (!particle) particle = engine::GameObject::FindObjectOfType<Particle>(true);
}

// The start-up order: the player record with its stamina for the time away first, then the
// design tables; sprites, kitchen, navigation, top bar and challenge menu join this list in that
// order. Nothing after the tables runs on broken data.
void GameManager::Start() {
  playerManager->Init(healthRecover());
  CfgManager* cfg = cfgManager.Get();
  if (cfg == nullptr) {
    startupError_ = "the game manager's object has no CfgManager: there are no design tables";
    engine::Log::Error(startupError_);
    return;
  }
  cfg->Init(PlayerData::StartingSkills());
  if (!cfg->DataOk()) {
    startupError_ = "the design data has problems:";
    for (const DataProblem& problem : cfg->Problems()) startupError_ += "\n  " + problem.ToString();
    engine::Log::Error("the game does not start on broken design data");
    return;
  }
  // Stored values the design cannot back (a level past the table, a dish it no longer has) are
  // put right before any screen reads them.
  playerManager->CheckStoredValues(RecordLimits::FromDesign(*cfg));
  playerManager->showAward = [](int32_t kind, int32_t num, int32_t kind2, int32_t num2) {
    if (kind2 < 0) {
      Panel::ShowAward(static_cast<Panel::AwardType>(kind), num);
    } else {
      Panel::ShowAward(static_cast<Panel::AwardType>(kind), num, static_cast<Panel::AwardType>(kind2), num2);
    }
  };
  playerManager->LoadDayTasks();
  imgManager = ImgManager::Shared();
  // Every packed file is read now rather than when a player first opens what needs it; with what
  // the scene's build met, a problem keeps the game from starting, as broken design data does.
  filecheck::CheckPackedFiles();
  if (imgManager != nullptr) CheckDesignPictures(*cfg, *imgManager);
  if (const auto& files = engine::Resources::Cache().problems(); !files.empty()) {
    startupError_ = "packed files have problems:";
    for (const std::string& problem : files) startupError_ += "\n  " + problem;
    engine::Log::Error("the game does not start on broken files");
    return;
  }
  if (!mianClickPanel) mianClickPanel = engine::GameObject::FindObjectOfType<MainClickPanel>(true);
  if (MainClickPanel* kitchen = mianClickPanel.Get()) {
    // The stored upgrade levels count from the first tap, not only after the next upgrade.
    kitchen->StartSet(GetPlayerMianClickData());
    kitchen->Init();
  }

  if (!mianController) mianController = engine::GameObject::FindObjectOfType<MianController>(true);
  if (MianController* nav = mianController.Get()) nav->Init();
  if (!mainLable) mainLable = engine::GameObject::FindObjectOfType<MainLable>(true);
  if (MainLable* bar = mainLable.Get()) bar->Init();
  if (!ChangePanel) ChangePanel = engine::GameObject::FindObjectOfType<::ChangePanel>(true);
  if (!NormalChange) NormalChange = engine::GameObject::FindObjectOfType<::NormalChange>(true);
  if (::ChangePanel* menu = ChangePanel.Get()) menu->Init();

  StartIdleGold(*cfg);

  // Every upgrade bought from here on pushes the new tap parameters into the kitchen.
  playerManager->PlayerPowerChangeActionAdd(engine::Callback<>::Keyed(
      &mianClickPanel,
      [this] {
        if (MainClickPanel* kitchen = mianClickPanel.Get()) kitchen->StartSet(GetPlayerMianClickData());
      },
      this));
}

MainClickPanelData GameManager::GetPlayerMianClickData() {
  CfgManager* cfg = cfgManager.Get();
  if (cfg == nullptr) {
    engine::Log::Error("no design tables: the tap parameters stay as they are");
    return {};
  }
  return cfg->GetPlayerHitPowerLevel(playerManager->TapUpgradeLevels());
}

MainClickPanelData GameManager::ChangeChooseVegetable(int32_t vegetableNum) {
  const int32_t value = chooseVegetable.GetVegetableData(vegetableNum);
  engine::Log::Warning("clickMaxValue:" + std::to_string(value));
  MainClickPanelData data;
  data.clickMaxValue = value;
  if (MainClickPanel* kitchen = mianClickPanel.Get()) kitchen->StartSet(data);
  return data;
}

// Idle gold counts from the design's rates; a returning player past the tutorial is greeted with
// what accrued while away.
void GameManager::StartIdleGold(const CfgManager& cfg) {
  OfflineGold* idle = playerManager->offlineGo.Get();
  if (idle == nullptr) return;
  playerManager->IdleGoldClaimed.Add(engine::Callback<int32_t>::Keyed(
      &playerManager->IdleGoldClaimed,
      [](int32_t amount) {
        if (amount > 0) Panel::ShowAward(Panel::AwardType::Gold, amount);
      },
      this));
  idle->Init({cfg.offLineGoldPerMinute, cfg.onLineGoldPerTick, cfg.idleGoldMax});
  if (!playerManager->IsNewPlayer() && idle->PeekGoldNum() > 0) OffLinePanel::Show();
}

HealthRecover* GameManager::healthRecover() const { return GetComponent<HealthRecover>(); }
