// What the web page calls in the running game: going out of sight writes what quitting writes on
// the desktop (the browser may end a hidden page without another word) and the game goes on; the
// state its tests read is safe to ask at any moment.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>

#include "app/page_state.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/offline_gold.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "support/main_scene.h"
#include "support/test_engine.h"

namespace {

using engine::LocalClock;
using engine::Settings;

}  // namespace

TEST(PageCalls, HiddenStampsTheMomentsTheTimeAwayCountsFromAndTheGameGoesOn) {
  testing_support::MainScene scene;
  ASSERT_TRUE(scene.Started());
  scene.t->RunFor(1.0);
  // A hidden page runs no frames: only the local clock moves before the browser ends it.
  scene.t.clock().Advance(std::chrono::hours(2));
  const std::string now = LocalClock::Format(scene.t.clock().Now());
  ASSERT_NE(Settings::GetString(OfflineGold::OFFLINE_TIME), now);
  ASSERT_NE(Settings::GetString(HealthRecover::HealthRecoverLastTime), now);

  app::PageHidden();
  EXPECT_EQ(Settings::GetString(OfflineGold::OFFLINE_TIME), now);
  EXPECT_EQ(Settings::GetString(HealthRecover::HealthRecoverLastTime), now);
  EXPECT_FALSE(scene.manager->IsDestroying());
  const int64_t frames = engine::Time::frameCount();
  scene.t->RunFor(1.0);
  EXPECT_GT(engine::Time::frameCount(), frames);
}

// The page asks from its first moment on, the loading scene included, where there is no game
// manager yet: asking must not make one (it would start a second game there).
TEST(PageCalls, BeforeTheMainSceneTheyStampNothingAndMakeNoGameManager) {
  testing_support::TestEngine t;
  app::PageHidden();
  EXPECT_FALSE(Settings::HasKey(OfflineGold::OFFLINE_TIME));
  EXPECT_FALSE(Settings::HasKey(HealthRecover::HealthRecoverLastTime));
  const auto state = nlohmann::json::parse(app::PageState());
  EXPECT_FALSE(state.contains("level")) << state.dump();
  EXPECT_EQ(state.value("tutorial", ""), "0");
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GameManager>(), nullptr);
}

TEST(PageCalls, TheStateOfTheMainSceneHasTheRecordAndTheSafeArea) {
  testing_support::MainScene scene;
  ASSERT_TRUE(scene.Started());
  engine::Screen::SetSafeAreaInsets(30, 10, 0, 5);  // the headless screen has a point per pixel
  const auto state = nlohmann::json::parse(app::PageState());
  EXPECT_EQ(state.value("scene", ""), "MainScene");
  EXPECT_EQ(state.value("level", -1), scene.manager->playerManager->PlayerData().playerLevel.Data());
  EXPECT_EQ(state["safe_area"], nlohmann::json({{"top", 30}, {"bottom", 10}, {"left", 0}, {"right", 5}}));
}
