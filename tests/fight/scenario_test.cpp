// Whole fights through the real buttons: from the challenge menu to the result and back, and the
// speed setting seen in real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fight/enemy_state.h"
#include "kitchen/mian_controller.h"
#include "platform/ui_controls.h"
#include "screen_fixture.h"

namespace fight_test {
namespace {

using State = FigthManager::FigthStateEnum;

class Scenario : public FightScene {
 protected:
  explicit Scenario(const std::function<void()>& before = {}) : FightScene(before) {}
  // Real seconds until `done` holds, frame by frame (at most `limit`).
  template <typename F>
  double RealUntil(F done, double limit = 60) {
    const double start = engine::Time::unscaledTime();
    while (!done() && engine::Time::unscaledTime() - start < limit) t->RunFrame();
    return engine::Time::unscaledTime() - start;
  }
  bool PlayerActed() { return log.Contains(engine::LogLevel::Warning, "Monster0:行动结束"); }
};

TEST_F(Scenario, AFirstIngredientFightFromTheMenuToTheResultAndBack) {
  const int32_t food = BagCount(1);
  const int32_t gold = player().PlayerGold();
  OpenDetail('A');
  EXPECT_EQ(TextOf(std::string(kDetail) + "ChangeTitleText"), "食材挑战");
  Enter();
  ASSERT_TRUE(fight()->gameObject().activeSelf());
  EXPECT_EQ(TextOf(std::string(kFight) + "Banner/LevelText"), "关卡1");
  // One enemy on A: two health labels on the overlay.
  ASSERT_TRUE(arena());
  EXPECT_FALSE(arena()->monsterB->gameObject().activeSelf());
  for (const engine::Ref<Monster>* m : {&arena()->playerMonster, &arena()->monsterA})
    EXPECT_TRUE((*m)->GetComponent<EnemyState>()->HP_imageClone) << (*m)->name();

  ASSERT_TRUE(PlayToResult(300));
  EXPECT_EQ(referee()->FigthState(), State::Over);
  EXPECT_TRUE(Shown(std::string(kResult) + "Victory"));
  EXPECT_NE(TextOf(std::string(kFight) + "Round/BasedText"), "回合1");
  const int32_t won = BagCount(1) - food;
  EXPECT_GE(won, 10);
  EXPECT_LT(won, 14);
  EXPECT_EQ(TextOf(std::string(kResult) + "Victory/Items/Slot1/NumText"), std::to_string(won));
  EXPECT_EQ(player().PlayerGold(), gold + cfg().GetKnifeGold(1));
  EXPECT_EQ(player().PlayerKnifeLevel(), 2);

  Tap(std::string(kResult) + "BackButton");
  EXPECT_EQ(result(), nullptr);
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  // The arena and its labels are gone with the fight.
  t->RunFrame();
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<EnemyState>().empty());
  EXPECT_TRUE(detail()->gameObject().activeSelf());
  EXPECT_EQ(detail()->changeItemData->Level, 2);
  Tap(std::string(kDetail) + "LeaveButton");
  EXPECT_EQ(TextOf(std::string(kMenu) + "/Menu/AChange/Detail/DetailText"), "关卡2");
  EXPECT_TRUE(menu()->Canvas()->interactable());
}

class FastScenario : public Scenario {
 protected:
  FastScenario() : Scenario([] { Stored("GameSpeed", 3); }) {}
};

// Auto play starts 1 game second after opening and the player's first action takes at least
// 2.5 more (a full moving attack; a thrown one takes 2.75): at 2.5x both shrink in real time, and
// leaving puts the time scale back.
TEST_F(Scenario, AtNormalSpeedTheFirstActionTakesItsFullGameTime) {
  OpenDetail('A');
  log.Clear();
  Tap(std::string(kDetail) + "Change_Button");
  const double sinceEnter = 0.3 + 1.0 / 60;  // the tap frame and the guard wait
  const double toAuto = sinceEnter + RealUntil([&] { return referee()->Auto; });
  const double toActed = toAuto + RealUntil([&] { return PlayerActed(); });
  EXPECT_NEAR(toAuto, 1.0, 0.05);
  EXPECT_GE(toActed, 3.5 - 0.05);
  EXPECT_LE(toActed, 3.75 + 0.05);
  fight()->Exit();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FastScenario, TheSpeedSettingShortensTheFightsWaitsInRealTime) {
  OpenDetail('A');
  log.Clear();
  Tap(std::string(kDetail) + "Change_Button");
  EXPECT_EQ(engine::Time::timeScale(), 2.5f);
  const double sinceEnter = 0.3 + 1.0 / 60;
  const double toAuto = sinceEnter + RealUntil([&] { return referee()->Auto; });
  const double toActed = toAuto + RealUntil([&] { return PlayerActed(); });
  EXPECT_NEAR(toAuto, 1.0 / 2.5, 0.05);
  EXPECT_GE(toActed, 3.5 / 2.5 - 0.05);
  EXPECT_LE(toActed, 3.75 / 2.5 + 0.05);
  Tap(std::string(kFight) + "SettingButton");
  Tap("OverCanvas/PlayerInfoPanel/Panel/ExitFightButton");
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Out of the fight the game runs at its normal pace: one real second is one game second.
  const double before = engine::Time::time();
  Seconds(1.0);
  EXPECT_NEAR(engine::Time::time() - before, 1.0, 0.05);
}

// The first second of a fight: auto play is switched on by a scheduled press, and whatever the
// player tapped before it must stand.
class AutoRace : public Scenario {
 protected:
  // A tap, and only as long as the click guard holds the next one back.
  void QuickTap(const std::string& path) {
    engine::Input::TapCanvas(CentreOf(*At(path)));
    t->RunFrame();
    Seconds(0.26);
  }
  bool AutoShowsOn() { return Shown(std::string(kFight) + "AutoButton/On"); }
  MonsterController* Acting() {
    const auto& queue = referee()->FightQueue;
    return queue.empty() ? nullptr : queue.front().Get();
  }
};

TEST_F(AutoRace, WhatThePlayerTappedBeforeTheScheduledPressStands) {
  const std::string autoBtn = std::string(kFight) + "AutoButton";
  const std::string attack = std::string(kFight) + "Deck/NormalAttackButton";
  const struct {
    const char* name;
    std::vector<std::string> taps;
    bool autoAfter;
  } cases[] = {
      {"auto tapped on", {autoBtn}, true},
      {"auto tapped on and off again", {autoBtn, autoBtn}, false},
      {"an attack tapped", {attack}, false},
  };
  OpenMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(std::string(kMenu) + "/Menu/AChange");
    engine::Input::TapCanvas(CentreOf(*At(std::string(kDetail) + "Change_Button")));
    t->RunFrame();
    ASSERT_NE(referee(), nullptr);
    ASSERT_EQ(referee()->FigthState(), State::WiatStart);
    // Until the fight runs by itself, the action row is lit: a tap there counts.
    EXPECT_TRUE(fight()->TurnShown());
    Seconds(0.26);  // the enter tap's click guard
    for (const std::string& tap : c.taps) QuickTap(tap);
    // The player's tap started the first round.
    EXPECT_TRUE(referee()->RoundRunning());
    Seconds(1.5);  // well past the scheduled press
    EXPECT_EQ(referee()->Auto, c.autoAfter);
    EXPECT_EQ(AutoShowsOn(), c.autoAfter);
    if (!c.autoAfter) {
      // By hand: the fight comes back to the player, and says so, instead of waiting unseen.
      for (int i = 0; i < 40 && !fight()->ChooseSkillEnabled() && result() == nullptr; ++i) Seconds(0.5);
      ASSERT_TRUE(fight()->ChooseSkillEnabled());
      EXPECT_TRUE(fight()->TurnShown());
      EXPECT_TRUE(Shown(std::string(kFight) + "TurnHint"));
      Tap(attack);
      EXPECT_EQ(referee()->FigthState(), State::Fight);
      EXPECT_FALSE(fight()->TurnShown());
      EXPECT_FALSE(Shown(std::string(kFight) + "TurnHint"));
    }
    fight()->Exit();
    Tap(std::string(kDetail) + "LeaveButton");
  }
}

// An action tap that cannot act now is not swallowed: a short tip says why, and the row is dim.
TEST_F(AutoRace, AnActionTapThatCannotActNowSaysWhy) {
  const std::string attack = std::string(kFight) + "Deck/NormalAttackButton";
  OpenDetail('A');
  Enter();
  Seconds(1.0);
  ASSERT_TRUE(referee()->Auto);
  ASSERT_TRUE(referee()->RoundRunning());
  EXPECT_FALSE(fight()->TurnShown());
  Tap(attack);
  EXPECT_THAT(Tips(), ::testing::Contains(std::string(FightCanvas::AutoOnTip)));

  Tap(std::string(kFight) + "AutoButton");
  ASSERT_FALSE(referee()->Auto);
  // Into the enemy's action of this round.
  for (int i = 0; i < 200 && (Acting() == nullptr || Acting()->IsPlayer || !referee()->RoundRunning()); ++i)
    Seconds(0.05);
  ASSERT_NE(Acting(), nullptr);
  ASSERT_FALSE(Acting()->IsPlayer);
  EXPECT_FALSE(fight()->TurnShown());
  Tap(attack);
  EXPECT_THAT(Tips(), ::testing::Contains(std::string(FightCanvas::WaitTurnTip)));
  EXPECT_TRUE(referee()->RoundRunning());
}

// The result screen's way to the kitchen: one tap from the victory to the cutting board.
TEST_F(Scenario, TheResultScreensKitchenButtonLandsOnTheKitchen) {
  OpenDetail('A');
  Enter();
  ASSERT_TRUE(PlayToResult(300));
  ASSERT_TRUE(Shown(std::string(kResult) + "Victory"));
  ASSERT_TRUE(Shown(std::string(kResult) + "KitchenButton"));
  Tap(std::string(kResult) + "KitchenButton");
  EXPECT_EQ(result(), nullptr);
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(detail()->gameObject().activeSelf());
  auto* tab = At("PanelCanvas/MianController/Tabs/MainToggle")->GetComponent<engine::Toggle>();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isOn());
  EXPECT_FALSE(At("PanelCanvas/MianController/Tabs/AToggle")->GetComponent<engine::Toggle>()->isOn());
  // The kitchen is the screen in front, the challenge menu gone.
  auto* nav = At("PanelCanvas/MianController")->GetComponent<MianController>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->MainScene.Get(), nullptr);
  EXPECT_TRUE(nav->MainScene->IsShow());
  EXPECT_FALSE(menu()->gameObject().activeSelf());
}

}  // namespace
}  // namespace fight_test
