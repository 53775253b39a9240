#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/health_recover.h"
#include "core/input_manager.h"
#include "platform/event_system.h"
#include "platform/internal/world.h"
#include "support/test_engine.h"
#include "ui/img_manager.h"
#include "util/singleton.h"

using engine::GameObject;
using engine::Settings;
using Marrowfield::InputManager;
using testing_support::TestEngine;

namespace {

const char* kTwoManagers = R"({ "objects": [
  { "name": "First", "components": [ { "type": "GameManager" }, { "type": "HealthRecover" } ] },
  { "name": "Second", "components": [ { "type": "GameManager" } ] },
  { "name": "EventSystem", "components": [ { "type": "EventSystem" } ] }
] })";

}  // namespace

TEST(Bootstrap, TheFirstSingletonWinsAndDuplicatesRemoveThemselves) {
  TestEngine t;
  t.WriteAsset("Scenes/Two.json", kTwoManagers);
  ASSERT_TRUE(t->world().LoadSceneNow("Two"));
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "First");
  EXPECT_NE(first->playerManager, nullptr);
  t->RunFrame();  // the duplicate's object is gone at the end of the frame
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_EQ(GameManager::Instance(), first);
}

TEST(Bootstrap, ReadingAnInstanceThatDoesNotExistCreatesIt) {
  TestEngine t;
  InputManager* input = InputManager::Instance();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->gameObject().name(), "Singleton");
  EXPECT_EQ(InputManager::Instance(), input);
}

TEST(Bootstrap, FirstFrameRestoresStaminaForTheTimeAway) {
  TestEngine t;
  t.WriteAsset("Scenes/Main.json", kTwoManagers);
  Settings::SetInt("PlayerHp", 3);
  Settings::SetString("HealthRecoverLastTime", engine::LocalClock::Format(t.clock().Now() - std::chrono::minutes(17)));
  ASSERT_TRUE(t->world().LoadSceneNow("Main"));
  EXPECT_EQ(Settings::GetInt("PlayerHp", 0), 3);  // nothing happens before the first frame
  t->RunFrame();
  EXPECT_EQ(Settings::GetInt("PlayerHp", 0), 6);
  EXPECT_EQ(Settings::GetString("HealthRecoverLastTime"), engine::LocalClock::Format(t.clock().Now()));
}

// The click guard: one accepted tap blocks input for a quarter second of real time.
TEST(Bootstrap, ClickGuardBlocksForItsDelayWithoutExtending) {
  TestEngine t;
  t.WriteAsset("Scenes/Main.json", kTwoManagers);
  ASSERT_TRUE(t->world().LoadSceneNow("Main"));
  InputManager* input = InputManager::Instance();
  auto* dispatcher = engine::EventSystem::current();
  ASSERT_NE(dispatcher, nullptr);
  t->RunFrame();
  engine::Time::timeScale(0.0f);  // a paused game still lets the guard lapse: it counts real time

  EXPECT_TRUE(input->canInput(0.25f, false));
  EXPECT_TRUE(InputManager::isTouchAvailable);  // asking without disabling changes nothing
  EXPECT_TRUE(input->canInput(0.25f, true));
  EXPECT_FALSE(InputManager::isTouchAvailable);
  EXPECT_FALSE(dispatcher->enabled());
  t->RunFrames(9);  // 0.15 s
  EXPECT_FALSE(input->canInput(0.25f, true));
  t->RunFrames(6);  // 0.25 s since the first tap: the block was not extended
  EXPECT_TRUE(InputManager::isTouchAvailable);
  EXPECT_TRUE(dispatcher->enabled());

  input->DisableTouch();  // stays blocked until something enables it
  t->RunFrames(120);
  EXPECT_FALSE(InputManager::isTouchAvailable);
  input->EnableTouch();
  EXPECT_TRUE(InputManager::isTouchAvailable);
}

TEST(Bootstrap, DontDestroyOnLoadKeepsOneSurvivor) {
  TestEngine t;
  t.WriteAsset("Scenes/A.json", R"({ "objects": [
    { "name": "Keep", "components": [ { "type": "DontDestroyOnLoad" } ] },
    { "name": "Gone" } ] })");
  ASSERT_TRUE(t->world().LoadSceneNow("A"));
  ASSERT_TRUE(t->world().LoadSceneNow("A"));  // the second copy of "Keep" removes itself
  t->RunFrame();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 2u);  // one "Keep", one fresh "Gone"
  EXPECT_EQ(Marrowfield::DontDestroyOnLoad::Instance()->gameObject().scene(), &t->world().Survivors());
}

// The shipped main scene starts in order: records, design tables, then the sprite lookup.
TEST(Bootstrap, TheMainSceneFirstFrameLoadsTheTablesAndMakesTheSpriteLookup) {
  TestEngine t(testing_support::ShippedSetup());
  ASSERT_TRUE(t->world().LoadSceneNow("MainScene"));
  GameManager* manager = GameManager::Instance();
  EXPECT_EQ(manager->imgManager, nullptr);
  t->RunFrame();
  EXPECT_TRUE(manager->StartupError().empty()) << manager->StartupError();
  ASSERT_NE(manager->imgManager, nullptr);
  EXPECT_EQ(manager->imgManager, ImgManager::Shared());
}
