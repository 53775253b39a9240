// Whole fights through the real buttons: from the challenge menu to the result and back, and the
// speed setting seen in real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fight/enemy_state.h"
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

}  // namespace
}  // namespace fight_test
