// The shipped loading scene played as a player meets it: the agreement on the first start, the
// bar and the curtain, then the main scene; a later start goes straight through.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/house_kit.h"
#include "platform/engine.h"
#include "platform/publisher_kit.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/scene_access.h"
#include "support/test_engine.h"

using engine::Settings;
using testing_support::TestEngine;

namespace {

std::string ActiveScene() { return engine::SceneManager::GetActiveSceneInfo().name; }

// Plays frames until the main scene is there or `seconds` of game time have passed; the game
// seconds it took.
double PlayUntilMainScene(TestEngine& t, double seconds) {
  const double from = engine::Time::time();
  while (ActiveScene() != "MainScene" && engine::Time::time() - from < seconds) t->RunFrame();
  return engine::Time::time() - from;
}

}  // namespace

TEST(StartupScene, TheFirstStartWaitsForTheAgreementAndALaterStartGoesStraightThrough) {
  TestEngine t(testing_support::ShippedSetup());
  engine::PublisherKit::Install(std::make_unique<HouseKit>());
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().buildIndex, 0);
  ASSERT_NE(testing_support::ObjectAt("AgreementPanel"), nullptr);
  EXPECT_EQ(Settings::GetInt("privacy", 0), 1);
  EXPECT_EQ(Settings::GetInt("realname", 0), 1);  // our kit answers at once

  // Nobody answers: the bar runs full, and the title stays.
  t->RunFor(4.0);
  EXPECT_EQ(ActiveScene(), "Loading");
  EXPECT_EQ(testing_support::ObjectAt("Canvas/LoadPanel"), nullptr);
  testing_support::TapAt(t, "AgreementPanel/Panel/AcceptButton");
  t->RunFrame();
  EXPECT_EQ(testing_support::ObjectAt("AgreementPanel"), nullptr);
  PlayUntilMainScene(t, 2.0);
  ASSERT_EQ(ActiveScene(), "MainScene");
  t->RunFrame();
  GameManager* manager = engine::GameObject::FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->StartupError(), "");

  // A later start: no agreement; the bar is seen full before the curtain takes the title away.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  EXPECT_EQ(testing_support::ObjectAt("AgreementPanel"), nullptr);
  const double from = engine::Time::time();
  std::string lastLabel;
  while (testing_support::ObjectAt("Canvas/LoadPanel") != nullptr && engine::Time::time() - from < 3.0) {
    lastLabel = testing_support::LabelAt("Canvas/LoadPanel/LoadBar/Label");
    t->RunFrame();
  }
  EXPECT_EQ(lastLabel, "100.0%");
  EXPECT_EQ(ActiveScene(), "Loading");
  PlayUntilMainScene(t, 1.0);
  const double took = engine::Time::time() - from;
  EXPECT_EQ(ActiveScene(), "MainScene");
  EXPECT_LE(took, 2.5);
}
