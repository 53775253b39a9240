#include "support/main_scene.h"

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/internal/world.h"

namespace testing_support {

MainScene::MainScene(const std::function<void()>& before) : MainScene(ShippedSetup(), before) {}

MainScene::MainScene(EngineSetup setup, const std::function<void()>& before) : t(std::move(setup)) {
  // A returning player: a new one's tutorial lays its overlay over every tap the scene tests make.
  // The tutorial's own tests make the player new again in `before`.
  engine::Settings::SetInt("IsNewPlayer", 0);
  if (before) before();
  loaded = t->world().LoadSceneNow("MainScene");
  manager = GameManager::Instance();
  t->RunFrame();
}

::testing::AssertionResult MainScene::Started() const {
  if (!loaded) return ::testing::AssertionFailure() << "the main scene did not load";
  if (!manager->StartupError().empty()) return ::testing::AssertionFailure() << manager->StartupError();
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
