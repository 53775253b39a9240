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
  return data;
}

HealthRecover* GameManager::healthRecover() const { return GetComponent<HealthRecover>(); }

engine::RectTransform* GameManager::CanvasTagged(const char* tag) {
  engine::GameObject* go = engine::GameObject::FindWithTag(tag);
  return go != nullptr ? &go->transform() : nullptr;
}
