// A new player's first start on the shipped main scene, played through the real buttons: the
// whole tutorial (greeting, the challenge tab, the first ingredient level, its enter button, the
// fight, the level's close button, back to the kitchen, the tap button), a won fight, the first dish served, the flag
// cleared; a second start shows no tutorial.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_services.h"
#include "core/house_kit.h"
#include "core/player_manager.h"
#include "kitchen/kitchen_stats.h"
#include "meta/guide.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/publisher_kit.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/scene_access.h"

namespace meta_test {
namespace {

using testing_support::LabelAt;
using testing_support::ObjectAt;

constexpr const char* kPanel = "GuideCanvas/StartGuidePanel";

class TutorialScenario : public ::testing::Test {
 protected:
  // On a window of the design's shape unless asked.
  explicit TutorialScenario(glm::ivec2 screen = {720, 1280})
      : scene{[screen] {
          engine::Screen::SetSize(screen.x, screen.y);
          engine::Settings::SetInt("IsNewPlayer", 1);
        }} {}
  testing_support::MainScene scene;
  testing_support::TestEngine& t = scene.t;
  const engine::LogCapture& log() const { return scene.log; }

  GuidePanel* panel() {
    engine::GameObject* go = ObjectAt(kPanel);
    return go != nullptr && !go->IsDestroying() ? go->GetComponent<GuidePanel>() : nullptr;
  }
  std::string Line() { return LabelAt(std::string(kPanel) + "/TalkBox/TalkText"); }
  std::string Step() { return GuideCanvas::Progress(); }
  // Plays frames until `done` holds, for at most `limit` game seconds.
  bool Until(const std::function<bool()>& done, double limit) {
    for (double waited = 0; waited < limit; waited += 1.0 / 60) {
      if (done()) return true;
      t->RunFrame();
    }
    return done();
  }
  void TapObject(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(go->transform()));
    t->RunFrame();
    t->RunFor(0.3);  // past the click guard
  }
  // The pointed-at button of the step shown, once the guide shows it.
  engine::GameObject* Pointed() {
    if (!Until([&] { return panel() != nullptr && !GuideMask::Instance()->SteppedAside() && panel()->PointedAt(); }, 5))
      return nullptr;
    engine::GameObject* pointed = panel()->PointedAt();
    // The spotlight is a circle over it (a frame behind a pop-up still growing in).
    GuideMask* mask = GuideMask::Instance();
    const glm::vec2 centre = mask->GetTargetCenter(pointed->transform());
    EXPECT_EQ(mask->MaskType(), 0.0f) << pointed->name();
    EXPECT_NEAR(mask->Origin().x, centre.x, 8.0f) << pointed->name();
    EXPECT_NEAR(mask->Origin().y, centre.y, 8.0f) << pointed->name();
    EXPECT_GE(mask->Origin().z, mask->CurRadNum) << pointed->name();
    EXPECT_GT(mask->CurRadNum, 20.0f) << pointed->name();
    return pointed;
  }

  // From the greeting to the first dish served, every step through its button.
  void PlayTheWholeTutorialAndServeADish() {
    ASSERT_NE(panel(), nullptr) << "a new player sees the guide";
    EXPECT_EQ(Step(), "1");
    EXPECT_TRUE(ObjectAt(std::string(kPanel) + "/TalkBox/Characters/King")->activeSelf());
    // Two lines of greeting, each moved on by a tap on the panel.
    const std::string first = Line();
    testing_support::TapAt(t, kPanel);
    EXPECT_NE(Line(), first);
    EXPECT_EQ(Step(), "2");
    testing_support::TapAt(t, kPanel);
    EXPECT_EQ(Step(), "3");

    // The challenge tab; a tap beside it is caught and changes nothing.
    engine::GameObject* tab = Pointed();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->name(), "Challenge_Button");
    testing_support::TapAt(t, "PanelCanvas/MianController/Tabs/MainToggle");
    EXPECT_EQ(Step(), "3");
    TapObject(tab);
    EXPECT_EQ(Step(), "4");

    engine::GameObject* level = Pointed();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level_Button");
    TapObject(level);
    EXPECT_EQ(Step(), "5");
    engine::GameObject* enter = Pointed();
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->name(), "Change_Button");
    t->RunFor(0.5);  // the level detail has grown in
    TapObject(enter);
    EXPECT_EQ(Step(), "6");

    // The fight plays with the guide out of the way; the result's back button leads to the level
    // detail, whose close button the guide points at.
    ASSERT_TRUE(Until([] { return engine::GameObject::Find("OverCanvas/ChangeOverPanel") != nullptr; }, 300));
    EXPECT_TRUE(GuideMask::Instance()->SteppedAside());
    ASSERT_NE(engine::GameObject::Find("OverCanvas/ChangeOverPanel/Panel/Window/Victory"), nullptr)
        << "the fight was lost";
    t->RunFor(1.0);
    testing_support::TapAt(t, "OverCanvas/ChangeOverPanel/Panel/Window/BackButton");
    engine::GameObject* close = Pointed();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->name(), "Close_Button");
    TapObject(close);
    EXPECT_EQ(Step(), "7");

    engine::GameObject* kitchen = Pointed();
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->name(), "Kitchen_Button");
    TapObject(kitchen);
    EXPECT_EQ(Step(), "8");
    engine::GameObject* cut = Pointed();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->name(), "Cut_Button");
    const int64_t taps = KitchenStats::Current().taps;
    TapObject(cut);
    EXPECT_EQ(KitchenStats::Current().taps, taps + 1) << "the press in the hole reached the tap button";
    EXPECT_EQ(Step(), "9");
    EXPECT_TRUE(Player()->IsNewPlayer()) << "the flag stays while the story runs";
    testing_support::TapAt(t, kPanel);
    EXPECT_EQ(Step(), "done");
    EXPECT_EQ(engine::Settings::GetInt("IsNewPlayer", -1), 0);
    EXPECT_EQ(ObjectAt(kPanel), nullptr);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "No Find GameObject")) << "every step found its button";

    // On with the cooking until the family is served.
    ASSERT_TRUE(Until(
        [&] {
          if (KitchenStats::Current().dishesServed > 0) return true;
          if (engine::GameObject* button = engine::GameObject::Find("PanelCanvas/MainClickPanel/MianClickButton")) {
            engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(button->transform()));
            t->RunFor(0.25);
          }
          return false;
        },
        240));
  }
};

TEST_F(TutorialScenario, AFreshStartPlaysTheTutorialWinsAFightAndServesTheFirstDish) {
  ASSERT_TRUE(scene.Started());
  PlayTheWholeTutorialAndServeADish();
  if (HasFatalFailure()) return;

  // A second start: no guide.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainScene"));
  t->RunFrame();
  t->RunFrame();
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GuideCanvas>(true), nullptr);
  EXPECT_EQ(Step(), "done");
}

// The way a new player meets it from the process start: the loading scene and its agreement, the
// main scene, the whole tutorial; a later start through the loading scene shows neither.
// A 20:9 phone: the canvas is taller, the tab bar and the kitchen sit lower and the top bar
// higher than on the design; the spotlight has to find each button where it now is.
class TutorialOnATallPhone : public TutorialScenario {
 protected:
  TutorialOnATallPhone() : TutorialScenario({1080, 2400}) {}
};

TEST_F(TutorialOnATallPhone, TheSpotlightPointsAtEachButtonWhereItNowIs) {
  ASSERT_TRUE(scene.Started());
  ASSERT_EQ(engine::Screen::canvasSize(), glm::vec2(720, 1600));
  PlayTheWholeTutorialAndServeADish();
}

TEST_F(TutorialScenario, AFreshStartFromTheLoadingSceneShowsTheAgreementThenTheTutorial) {
  // Nothing of the start-up steps is stored yet: the fixture's own scene only made the record.
  engine::Settings::DeleteKey("privacy");
  engine::Settings::DeleteKey("realname");
  engine::PublisherKit::Install(std::make_unique<HouseKit>());
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  ASSERT_NE(ObjectAt("AgreementPanel"), nullptr);
  t->RunFor(0.5);
  testing_support::TapAt(t, "AgreementPanel/Panel/AcceptButton");
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveSceneInfo().name == "MainScene"; }, 3));
  t->RunFrame();
  PlayTheWholeTutorialAndServeADish();
  if (HasFatalFailure()) return;

  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Loading"));
  EXPECT_EQ(ObjectAt("AgreementPanel"), nullptr) << "the agreement is asked once";
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveSceneInfo().name == "MainScene"; }, 3));
  t->RunFrame();
  t->RunFrame();
  EXPECT_EQ(engine::GameObject::FindObjectOfType<GuideCanvas>(true), nullptr);
}

// Quitting half-way keeps the flag: the next start begins the story again from its first step.
TEST_F(TutorialScenario, AStoryLeftHalfWayStartsAgainFromTheFirstStep) {
  testing_support::TapAt(t, kPanel);
  testing_support::TapAt(t, kPanel);
  ASSERT_EQ(Step(), "3");
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MainScene"));
  t->RunFrame();
  EXPECT_EQ(Step(), "1");
  EXPECT_NE(panel(), nullptr);
}

}  // namespace
}  // namespace meta_test
