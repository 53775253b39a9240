// The main scene's manager: creates the player state, then on its first frame runs the start-up
// steps of every subsystem in a fixed order. Everything else reaches the shared services through
// `GameManager::Instance()`.
#pragma once

#include <memory>

#include "core/player_manager.h"
#include "core/singleton.h"
#include "platform/transform.h"

class HealthRecover;

class GameManager final : public Marrowfield::Singleton<GameManager> {
 public:
  std::unique_ptr<PlayerManager> playerManager;

  std::string_view TypeName() const override { return "GameManager"; }

  // The stamina recovery on the manager's own object.
  HealthRecover* healthRecover() const;
  // The three interface layers, looked up by tag on every read (absent when the scene has none).
  engine::RectTransform* PanelCanvas() const { return CanvasTagged("PanelCanvas"); }
  engine::RectTransform* PopCanvas() const { return CanvasTagged("PopCanvas"); }
  engine::RectTransform* OverCanvas() const { return CanvasTagged("OverCanvas"); }

  void Init();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override {}

 private:
  static engine::RectTransform* CanvasTagged(const char* tag);
};
