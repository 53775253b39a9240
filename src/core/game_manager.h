// The main scene's manager: creates the player state, then on its first frame runs the start-up
// steps of every subsystem in a fixed order. Everything else reaches the shared services through
// `GameManager::Instance()`.
#pragma once

#include <memory>
#include <string>

#include "config/cfg_manager.h"
#include "config/design_types.h"
#include "core/player_manager.h"
#include "platform/fields.h"
#include "util/singleton.h"

// The screens it wires are held by handle only: their headers sit above this one.
class ChangePanel;
class HealthRecover;
class ImgManager;
class MainClickPanel;
class MainLable;
class MianController;
class NormalChange;
class Particle;

class GameManager final : public Marrowfield::Singleton<GameManager> {
 public:
  std::unique_ptr<PlayerManager> playerManager;
  // Set in the scene, or else the CfgManager on the manager's own object.
  engine::Ref<CfgManager> cfgManager;
  ImgManager* imgManager = nullptr;  // made on the first frame; the engine's one lookup
  // Set in the scene, or else the one the scene holds: the kitchen panel.
  engine::Ref<MainClickPanel> mianClickPanel;
  // Set in the scene, or else the one the scene holds: the tab bar and the top bar.
  engine::Ref<MianController> mianController;
  engine::Ref<MainLable> mainLable;
  // Set in the scene, or else the one the scene holds: the challenge menu and its level detail
  // (the detail is initialised by the menu).
  engine::Ref<::ChangePanel> ChangePanel;
  engine::Ref<::NormalChange> NormalChange;
  // Set in the scene, or else the Particle on the manager's object, or else the scene's: reward particles.
  engine::Ref<Particle> particle;
  VegetableData chooseVegetable;

  static void Describe(engine::FieldList<GameManager>& f);
  std::string_view TypeName() const override { return "GameManager"; }

  // The stamina recovery on the manager's own object.
  HealthRecover* healthRecover() const;

  void Init();

  // The tap parameters of the player's four upgrade levels.
  MainClickPanelData GetPlayerMianClickData();
  // The ingredient grade chosen in the choice panel: the progress a piece takes is grade × 100.
  // Hands the kitchen a record with only that maximum set (every other field 0) and returns it.
  MainClickPanelData ChangeChooseVegetable(int32_t vegetableNum);

  // Why the first frame stopped before the game could start ("" while all is well): broken
  // design data, or no design tables at all.
  const std::string& StartupError() const { return startupError_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override {}

 private:
  std::string startupError_;
  void StartIdleGold(const CfgManager& cfg);
};
