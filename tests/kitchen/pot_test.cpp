// The pots: portions dropping in while a dish is cut, the countdown, which pot a dish goes to,
// dishes waiting for a pot, and the reaction each served dish carries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kitchen/pot_parent.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "ui/base_text.h"
#include "ui/progress.h"

namespace {

using engine::GameObject;
using ::testing::ElementsAre;

GameObject* Rect(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().isRect(true);
  return go;
}

BaseText* Label(const std::string& name, GameObject* parent) {
  GameObject* go = Rect(name, parent);
  go->AddComponent<engine::Text>();
  return go->AddComponent<BaseText>();
}

// A row of pots built as the scene builds them, with the shipped lid controller.
class PotTest : public ::testing::Test {
 protected:
  // Builds a fresh canvas and row on each call and points queueLabel and pots at them. It destroys
  // nothing, so a test that calls it twice leaves the earlier row in the scene and works on the
  // newer one.
  void Build(int count) {
    GameObject* canvas = Rect("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    GameObject* row = Rect("Pots", canvas);
    // Must stay the first child of the row: PotAt skips exactly one child to reach pot 0.
    GameObject* waiting = Rect("CookQueue", row);
    queueLabel = Label("CountText", waiting);
    for (int i = 0; i < count; ++i) {
      GameObject* go = Rect("Pot" + std::to_string(i) + "Pot", row);
      auto* animator = go->AddComponent<engine::Animator>();
      animator->controller = engine::Resources::Load<engine::AnimatorController>("Anim/Pot");
      Label("TimeText", go);
      GameObject* fire = Rect("Fire", go);
      GameObject* steam = Rect("Steam", go);
      for (int k = 0; k < 3; ++k) Rect("Puff" + std::to_string(k), steam);
      GameObject* bar = Rect("PortionBar", go);
      bar->AddComponent<engine::Image>();
      GameObject* fill = Rect("Fill", bar);
      fill->AddComponent<engine::Image>();
      auto* portions = bar->AddComponent<ProgressParent>();
      portions->progess = fill->AddComponent<Progess>();
      // Starts hidden, so a bar found active later was shown by a portion arriving.
      bar->SetActive(false);
      Pot* pot = go->AddComponent<Pot>();
      pot->anim = animator;
      pot->fire = fire;
      pot->steamP = steam;
      pot->progressParent = portions;
    }
    // Not a pot: its name does not end with "Pot".
    Rect("Shelf", row);
    pots = row->AddComponent<PotParent>();
    pots->CookQueue = waiting->AddComponent<CookQueue>();
    // Runs once the row, the pots' fields and CookQueue are all in place, because the pot list and
    // the "0" on the queue label are expected to be ready after it.
    pots->Init();
    t->RunFrame();
  }

  // The callback appends "name:reaction" to served, so that list records both the finishing order
  // and the reaction handed back with each dish. The name is captured by value and outlives this
  // call, while the fixture is captured by pointer and must outlive the dish.
  std::shared_ptr<CookingData> Dish(int32_t seconds, std::string name) {
    auto data = std::make_shared<CookingData>();
    data->waitTime = seconds;
    data->eatAc = [this, name](EatType eat) { served.push_back(name + ":" + EnumName(eat)); };
    return data;
  }
  // Finds a pot by its fixed place in the scene, not by its index in pots->pots, whose order can
  // change as dishes finish.
  Pot* PotAt(int i) { return pots->gameObject().GetChild(static_cast<std::size_t>(i) + 1)->GetComponent<Pot>(); }
  static std::string Countdown(Pot* pot) { return pot->thisText->text(); }
  static std::string State(Pot* pot) { return pot->anim->GetCurrentAnimatorStateInfo().name; }
  // Counts each puff's own active flag, so the result does not depend on whether the steam object
  // above them is active.
  static int SteamShown(Pot* pot) {
    int shown = 0;
    for (std::size_t i = 0; i < pot->steamP->childCount(); ++i) shown += pot->steamP->GetChild(i)->activeSelf() ? 1 : 0;
    return shown;
  }

  // Declared before the engine, so it is constructed first and destroyed last, and covers the
  // engine's whole life.
  engine::LogCapture log;
  testing_support::TestEngine t{testing_support::ShippedSetup()};
  BaseText* queueLabel = nullptr;
  PotParent* pots = nullptr;
  std::vector<std::string> served;
};

TEST_F(PotTest, InitTakesThePotsInOrderAndPutsThemOut) {
  Build(2);
  ASSERT_EQ(pots->pots.size(), 2u);
  EXPECT_EQ(pots->GetNonePot(), PotAt(0));
  EXPECT_EQ(queueLabel->text(), "0");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Countdown(PotAt(i)), Pot::kIdleText);
    EXPECT_FALSE(PotAt(i)->fire->activeSelf());
    EXPECT_EQ(State(PotAt(i)), "None");
  }
}

TEST_F(PotTest, CountdownShowsEverySecondAndServesAtZero) {
  Build(1);
  Pot* pot = PotAt(0);
  pots->EnQueueCooking(Dish(5, "fish"), EatType::Normal);
  EXPECT_EQ(Countdown(pot), "00:05");
  EXPECT_TRUE(pot->fire->activeSelf());  // at once
  EXPECT_TRUE(pot->isWork);
  EXPECT_EQ(pots->GetNonePot(), nullptr);
  t->RunFor(0.5);
  EXPECT_EQ(State(pot), "None");
  t->RunFor(0.5);
  EXPECT_EQ(Countdown(pot), "00:04");
  // The lid state is read one frame after the second has passed, as the animator needs a frame to
  // show the change. The same extra frame comes before the "None" check at the end.
  t->RunFrame();
  EXPECT_EQ(State(pot), "PotHat");  // the lid 1 s after the start
  t->RunFor(0.5);
  EXPECT_EQ(SteamShown(pot), 3);  // one by one, each within 0.15 s

  // Sampling starts about 1.5 s in, so the readings fall mid-second at 2.5, 3.5 and 4.5 s, away
  // from the moments when the text changes. At 2.5 s two whole seconds are gone, and 5 - 2 gives
  // "00:03".
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    t->RunFor(1.0);
    shown.push_back(Countdown(pot));
  }
  EXPECT_THAT(shown, ElementsAre("00:03", "00:02", "00:01"));
  EXPECT_TRUE(served.empty());
  t->RunFor(0.5);  // 5 s after the start
  EXPECT_THAT(served, ElementsAre("fish:Normal"));
  EXPECT_EQ(Countdown(pot), Pot::kIdleText);
  EXPECT_FALSE(pot->fire->activeSelf());
  EXPECT_EQ(SteamShown(pot), 0);
  EXPECT_FALSE(pot->isWork);
  EXPECT_EQ(pots->GetNonePot(), pot);
  t->RunFrame();
  EXPECT_EQ(State(pot), "None");
}

TEST_F(PotTest, ACookingTimeBelowOneSecondCooksForOneSecond) {
  for (int32_t seconds : {0, -3}) {
    SCOPED_TRACE(seconds);
    served.clear();
    Build(1);
    pots->EnQueueCooking(Dish(seconds, "tea"), EatType::Good);
    EXPECT_TRUE(served.empty()) << "served inside the call, before the dish left the queue";
    EXPECT_EQ(Countdown(PotAt(0)), "00:01");
    t->RunFor(1.0);
    EXPECT_THAT(served, ElementsAre("tea:Good"));
    // Runs well past the one-second cooking time, so a countdown that started again would add a
    // second entry.
    t->RunFor(5.0);
    EXPECT_THAT(served, ElementsAre("tea:Good")) << "cooked again";
    EXPECT_EQ(pots->GetNonePot(), PotAt(0));
    EXPECT_TRUE(pots->cookingDatas.empty());
    // The log is not cleared between the two passes. The seconds in the message keep the warning
    // for 0 from satisfying the check for -3.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Pot cooking time " + std::to_string(seconds) + " s raised to 1 s"));
  }
}

TEST_F(PotTest, ADishWaitsForAPotAndStartsInTheOneThatFreesUp) {
  Build(1);
  Pot* pot = PotAt(0);
  pots->EnQueueCooking(Dish(2, "first"), EatType::Good);
  pots->EnQueueCooking(Dish(3, "second"), EatType::Bad);
  // Counts only dishes still waiting: the first is already in the pot, so two orders show 1.
  EXPECT_EQ(queueLabel->text(), "1");
  ASSERT_EQ(pots->cookingDatas.size(), 1u);
  EXPECT_EQ(pots->cookingDatas.front()->waitTime, 3);

  // The first dish ends and the second starts in the same step. The fire must therefore be burning
  // again, although finishing a dish puts it out.
  t->RunFor(2.0);
  EXPECT_THAT(served, ElementsAre("first:Good"));
  // Started at once, in the pot that has just finished.
  EXPECT_EQ(queueLabel->text(), "0");
  EXPECT_TRUE(pots->cookingDatas.empty());
  EXPECT_EQ(pots->GetNonePot(), nullptr);
  EXPECT_EQ(Countdown(pot), "00:03");
  EXPECT_TRUE(pot->fire->activeSelf());
  t->RunFor(1.0);
  EXPECT_EQ(State(pot), "PotHat") << "the first dish's lid state ended with it";
  // 2 + 1 + 2 = 5 s in total, the first dish's 2 s followed by the second's full 3 s.
  t->RunFor(2.0);
  EXPECT_THAT(served, ElementsAre("first:Good", "second:Bad"));
  EXPECT_EQ(pots->GetNonePot(), pot);
}

TEST_F(PotTest, WithTwoFreePotsTheSecondDishTakesTheSecondPot) {
  Build(2);
  pots->EnQueueCooking(Dish(4, "slow"), EatType::Normal);
  // Asking for the free pot does not reserve it; a pot stops being offered once a dish is cooking
  // in it.
  EXPECT_EQ(pots->GetNonePot(), PotAt(1));
  pots->EnQueueCooking(Dish(1, "quick"), EatType::Bad);
  EXPECT_EQ(queueLabel->text(), "0");
  EXPECT_EQ(Countdown(PotAt(1)), "00:01");
  t->RunFor(1.0);
  // Finished out of order: each dish is served with its own reaction.
  EXPECT_THAT(served, ElementsAre("quick:Bad"));
  EXPECT_EQ(pots->GetNonePot(), PotAt(1));
  t->RunFor(3.0);
  EXPECT_THAT(served, ElementsAre("quick:Bad", "slow:Normal"));
  ASSERT_EQ(pots->pots.size(), 2u);
  // The pot that finished last, at 4 s, is now at the back of the list, although it was built
  // first.
  EXPECT_EQ(pots->pots.back().Get(), PotAt(0));
}

TEST_F(PotTest, PortionsFillTheFreePotsBarWhileTheDishIsCut) {
  Build(2);
  Pot* pot = PotAt(0);
  engine::GameObject& bar = pot->progressParent->gameObject();
  auto fill = [&] { return pot->progressParent->progess->GetComponent<engine::Image>()->fillAmount(); };
  pots->SetFood(3);
  EXPECT_EQ(pot->Max, 3);
  pots->AddFood();
  EXPECT_TRUE(bar.activeSelf());
  EXPECT_NEAR(fill(), 1.0f / 3.0f, 1e-5f);
  t->RunFor(0.25);
  EXPECT_NEAR(bar.transform().localScale().x, 1.0f, 1e-4f);  // popped in
  // The pieces of a dish take a few taps each.
  t->RunFor(0.5);
  // The portions come 0.25 + 0.5 = 0.75 s apart, longer than the 0.5 s after which a full bar
  // hides, so the count has to carry over the gap: 1/3 becomes 2/3.
  pots->AddFood();
  EXPECT_NEAR(fill(), 2.0f / 3.0f, 1e-5f);
  t->RunFor(0.75);
  pots->AddFood();
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  EXPECT_EQ(pot->now, 3);
  // The two checks bracket the 0.5 s delay: still shown at 0.45 s, hidden by 0.55 s.
  t->RunFor(0.45);
  EXPECT_TRUE(bar.activeSelf());
  t->RunFor(0.1);
  EXPECT_FALSE(bar.activeSelf()) << "hidden 0.5 s after the last portion";
  EXPECT_FALSE(PotAt(1)->progressParent->gameObject().activeSelf());
  // A moment later the lid of the waiting pot rattles once.
  t->RunFor(1.0);
  t->RunFrame();
  // No dish was queued in this test, so this is the separate single rattle and not the "PotHat"
  // state of a cooking pot.
  EXPECT_EQ(State(pot), "PotHatSolo");
  t->RunFor(1.0);
  EXPECT_EQ(State(pot), "None");
}

TEST_F(PotTest, WithoutAFreePotPortionsAreNotShownAndTheCountIsKept) {
  Build(1);
  pots->EnQueueCooking(Dish(3, "busy"), EatType::Normal);
  pots->SetFood(4);
  pots->AddFood();
  // The portion total stays in the list while the only pot is busy, and AddFood neither removes
  // nor lowers it.
  EXPECT_THAT(pots->maxFood, ElementsAre(4));
  EXPECT_FALSE(PotAt(0)->progressParent->gameObject().activeSelf());
}

}  // namespace
