// The main scene's manager: creates the player state, then on its first frame runs the start-up
// steps of every subsystem in a fixed order. Everything else reaches the shared services through
// `GameManager::Instance()`.
#pragma once

#include <memory>
#include <string>

#include "config/cfg_manager.h"
#include "config/design_types.h"
#include "core/player_manager.h"
#include "core/singleton.h"
#include "platform/prefab.h"
#include "platform/transform.h"

class HealthRecover;
class ImgManager;

class GameManager final : public Marrowfield::Singleton<GameManager> {
 public:
  std::unique_ptr<PlayerManager> playerManager;
  // Set in the scene, or else the CfgManager on the manager's own object.
  engine::Ref<CfgManager> cfgManager;
  ImgManager* imgManager = nullptr;  // made on the first frame; the engine's one lookup
  VegetableData chooseVegetable;

  static void Describe(engine::FieldList<GameManager>& f) { f.Field("cfgManager", &GameManager::cfgManager); }
  std::string_view TypeName() const override { return "GameManager"; }

  // The stamina recovery on the manager's own object.
  HealthRecover* healthRecover() const;
  // The three interface layers, looked up by tag on every read (absent when the scene has none).
  engine::RectTransform* PanelCanvas() const { return CanvasTagged("PanelCanvas"); }
  engine::RectTransform* PopCanvas() const { return CanvasTagged("PopCanvas"); }
  engine::RectTransform* OverCanvas() const { return CanvasTagged("OverCanvas"); }

  void Init();

  // The tap parameters of the player's four upgrade levels.
  MainClickPanelData GetPlayerMianClickData();
  // The ingredient grade chosen in the choice panel: the progress a piece takes is grade × 100.
  // Gives the record handed to the kitchen (every other field 0).
  MainClickPanelData ChangeChooseVegetable(int32_t vegetableNum);

  // Why the first frame stopped before the game could start ("" while all is well): broken
  // design data, or no design tables at all.
  const std::string& StartupError() const { return startupError_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override {}

 private:
  static engine::RectTransform* CanvasTagged(const char* tag);
  std::string startupError_;
};
