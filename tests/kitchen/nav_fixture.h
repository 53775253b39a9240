// The shipped main scene after its first frame: the game manager has bound the kitchen, the tab
// bar, the top bar and the challenge menu. Taps go through the real event dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "kitchen/main_lable.h"
#include "kitchen/mian_controller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/scene_access.h"
#include "support/test_engine.h"
#include "ui/base_text.h"
#include "ui/base_toggle.h"

namespace kitchen_test {

class MainSceneTest : public ::testing::Test, public testing_support::MainScene {
 protected:
  void SetUp() override { ASSERT_TRUE(Started()); }

  PlayerManager& player() { return *manager->playerManager; }
  MianController* nav() { return manager->mianController.Get(); }
  MainLable* bar() { return manager->mainLable.Get(); }

  // An object by its path from a top-level object, inactive ones included.
  static engine::GameObject* At(const std::string& path) { return testing_support::ObjectAt(path); }
  static std::string TextOf(const std::string& path) {
    engine::GameObject* go = At(path);
    auto* label = go != nullptr ? go->GetComponent<BaseText>() : nullptr;
    return label != nullptr ? label->text() : "<no label at " + path + ">";
  }
  static bool CanvasOn(const std::string& path) {
    engine::GameObject* go = At(path);
    auto* canvas = go != nullptr ? go->GetComponent<engine::Canvas>() : nullptr;
    return canvas != nullptr && canvas->enabled();
  }

  static glm::vec2 CentreOf(const engine::GameObject& go) {
    return engine::RectTransformUtility::CanvasCentre(go.transform());
  }
  // A tap in the middle of an object, then past the click guard.
  void Tap(const std::string& path) { testing_support::TapAt(t, path); }
  void Seconds(double s) { t->RunFor(s); }
};

}  // namespace kitchen_test
