// A web page going out of sight writes what quitting writes on the desktop, since the browser may
// end it without another word; the game itself goes on.
#include <gtest/gtest.h>

#include <chrono>

#include "app/page_state.h"
#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/offline_gold.h"
#include "platform/engine.h"
#include "support/main_scene.h"
#include "support/test_engine.h"

namespace {

using engine::LocalClock;
using engine::Settings;

}  // namespace

TEST(PageHidden, StampsTheMomentsTheTimeAwayCountsFromAndTheGameGoesOn) {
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

TEST(PageHidden, BeforeTheMainSceneItStampsNothingAndMakesNoGameManager) {
  testing_support::TestEngine t;
  app::PageHidden();
  EXPECT_FALSE(Settings::HasKey(OfflineGold::OFFLINE_TIME));
  EXPECT_FALSE(Settings::HasKey(HealthRecover::HealthRecoverLastTime));
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GameManager>(), nullptr);
}
