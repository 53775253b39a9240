// The shipped main scene after its first frame, with handles on the challenge menu, the level
// detail and the fight screen. Taps go through the real event dispatcher on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "fight/actor_parent.h"
#include "fight/change_over_panel.h"
#include "fight/change_panel.h"
#include "fight/fight_canvas.h"
#include "fight/figth_manager.h"
#include "fight/level_picker.h"
#include "fight/monster.h"
#include "fight/normal_change.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/scene_access.h"
#include "support/test_engine.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/tip_panel.h"

namespace fight_test {

inline constexpr const char* kMenu = "PanelCanvas/ChangePanel";
inline constexpr const char* kDetail = "PanelCanvas/ChangePanel/NormalChange/Panel/";
inline constexpr const char* kFight = "PanelCanvas/ChangePanel/FightCanvas/";
inline constexpr const char* kResult = "OverCanvas/ChangeOverPanel/Panel/Window/";

class FightScene : public ::testing::Test, public testing_support::MainScene {
 protected:
  // `before` runs on the fresh stored settings before the scene loads (ladder levels, speed).
  explicit FightScene(const std::function<void()>& before = {}) : MainScene(before) {}
  void SetUp() override {
    ASSERT_TRUE(Started());
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(detail(), nullptr);
    ASSERT_NE(fight(), nullptr);
  }

 public:
  PlayerManager& player() { return *manager->playerManager; }
  CfgManager& cfg() { return *manager->cfgManager; }
  ChangePanel* menu() { return manager->ChangePanel.Get(); }
  NormalChange* detail() { return menu() != nullptr ? menu()->normalChange.Get() : nullptr; }
  FightCanvas* fight() { return detail() != nullptr ? detail()->fightCanvas.Get() : nullptr; }
  FigthManager* referee() { return fight()->figthManager.get(); }
  ActorParent* arena() { return fight()->actor.Get(); }

  // An object by its path from a top-level object, inactive ones included.
  static engine::GameObject* At(const std::string& path) { return testing_support::ObjectAt(path); }
  static std::string TextOf(const std::string& path) { return testing_support::LabelAt(path); }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go != nullptr && go->activeInHierarchy();
  }
  static std::vector<std::string> Tips() {
    std::vector<std::string> shown;
    for (TipPanel* tip : engine::GameObject::FindObjectsOfType<TipPanel>()) shown.push_back(tip->tips);
    return shown;
  }

  static glm::vec2 CentreOf(const engine::GameObject& go) {
    return engine::RectTransformUtility::CanvasCentre(go.transform());
  }
  // A tap in the middle of an object, then past the click guard.
  void Tap(const std::string& path) { testing_support::TapAt(t, path); }
  // Real seconds on the manual clock; the game runs them times the time scale.
  void Seconds(double s) { t->RunFor(s); }

  // The challenge tab, then the detail of entry "A" or "B".
  void OpenMenu() { Tap("PanelCanvas/MianController/Tabs/AToggle"); }
  void OpenDetail(char entry) {
    OpenMenu();
    Tap(std::string(kMenu) + "/Menu/" + entry + "Change");
  }
  // Into the fight of the level the detail shows.
  void Enter() { Tap(std::string(kDetail) + "Change_Button"); }

  ChangeOverPanel* result() {
    engine::GameObject* go = At("OverCanvas/ChangeOverPanel");
    return go != nullptr && go->activeInHierarchy() && !go->IsDestroying() ? go->GetComponent<ChangeOverPanel>()
                                                                           : nullptr;
  }
  // Plays on until the result panel is up (at most `limit` real seconds).
  bool PlayToResult(double limit = 600) {
    for (double s = 0; s < limit; s += 0.5) {
      if (result() != nullptr) return true;
      Seconds(0.5);
    }
    return result() != nullptr;
  }
  static void Stored(std::string_view key, int32_t value) { engine::Settings::SetInt(key, value); }
  int32_t BagCount(int32_t id) {
    const auto bag = player().BagFood();
    if (!bag) return 0;
    const PlayerManager::bagFood* entry = bag->Find(id);
    return entry != nullptr ? entry->FoodNum : 0;
  }
};

}  // namespace fight_test
