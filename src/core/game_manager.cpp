#include "core/game_manager.h"

#include "core/health_recover.h"
#include "kitchen/img_manager.h"
#include "platform/log.h"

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
  cfg->Init();
  if (!cfg->DataOk()) {
    startupError_ = "the design data has problems:";
    for (const DataProblem& problem : cfg->Problems()) startupError_ += "\n  " + problem.ToString();
    engine::Log::Error("the game does not start on broken design data");
    return;
  }
  imgManager = ImgManager::Shared();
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

  // Every upgrade bought from here on pushes the new tap parameters into the kitchen.
  playerManager->PlayerPowerChangeActionAdd(engine::Callback<>::Keyed(&mianClickPanel, [this] {
    if (MainClickPanel* kitchen = mianClickPanel.Get()) kitchen->StartSet(GetPlayerMianClickData());
  }, this));
}

MainClickPanelData GameManager::GetPlayerMianClickData() {
  CfgManager* cfg = cfgManager.Get();
  if (cfg == nullptr) {
    engine::Log::Error("no design tables: the tap parameters stay as they are");
    return {};
  }
  return cfg->GetPlayerHitPowerLevel(*playerManager);
}

MainClickPanelData GameManager::ChangeChooseVegetable(int32_t vegetableNum) {
  const int32_t value = chooseVegetable.GetVegetableData(vegetableNum);
  engine::Log::Warning("clickMaxValue:" + std::to_string(value));
  MainClickPanelData data;
  data.clickMaxValue = value;
  if (MainClickPanel* kitchen = mianClickPanel.Get()) kitchen->StartSet(data);
  return data;
}

HealthRecover* GameManager::healthRecover() const { return GetComponent<HealthRecover>(); }

engine::RectTransform* GameManager::CanvasTagged(const char* tag) {
  engine::GameObject* go = engine::GameObject::FindWithTag(tag);
  return go != nullptr ? &go->transform() : nullptr;
}
