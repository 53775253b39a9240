// The result panel: what a victory pays, the ladder rise, the ways on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/random.h"
#include "screen_fixture.h"
#include "ui/show_item.h"

namespace fight_test {
namespace {

using engine::LogLevel;

class Result : public FightScene {
 protected:
  explicit Result(const std::function<void()>& before = {}) : FightScene(before) {}
  void StartFight(char entry) {
    OpenDetail(entry);
    Enter();
    ASSERT_TRUE(fight()->gameObject().activeSelf());
  }
  // The victory handler as the referee raises it, then past the panel's pop-in.
  ChangeOverPanel* Win() {
    fight()->Victory();
    Seconds(0.5);
    return result();
  }
  std::string Slot(int i, const char* child) {
    return TextOf(std::string(kResult) + "Victory/Items/Slot" + std::to_string(i) + "/" + child);
  }
};

TEST_F(Result, AWonIngredientLevelPaysOnceAndRaisesTheLadderOnlyFromItsCurrentLevel) {
  StartFight('A');
  const int32_t gold = player().PlayerGold();
  const int32_t food = BagCount(1);
  engine::Random::Source().Script({12});  // level 1 pays 10 to 13 pieces of food 1
  ChangeOverPanel* panel = Win();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(std::string(kResult) + "Victory"));
  EXPECT_FALSE(Shown(std::string(kResult) + "Defeat"));
  EXPECT_FALSE(Shown(std::string(kResult) + "Game1"));
  EXPECT_TRUE(Shown(std::string(kResult) + "ReStartGroup"));
  EXPECT_EQ(BagCount(1), food + 12);
  EXPECT_EQ(Slot(1, "NumText"), "12");
  EXPECT_FALSE(Shown(std::string(kResult) + "Victory/Items/Slot2"));
  ASSERT_EQ(panel->icons.size(), 1u);
  EXPECT_EQ(panel->icons[0].foodID, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "通关奖励：AwardFood:\nFoodID:1, NUM: 12\n"));
  EXPECT_EQ(player().PlayerGold(), gold + cfg().GetKnifeGold(1));
  EXPECT_EQ(player().PlayerKnifeLevel(), 2);
  // The rise refreshed entry A and reopened the detail on the new level under the fight.
  EXPECT_EQ(TextOf(std::string(kMenu) + "/Menu/AChange/Detail/DetailText"), "关卡2");
  EXPECT_EQ(detail()->changeItemData->Level, 2);
  EXPECT_EQ(fight()->changeItemData->Level, 1);

  // Replaying level 1 and winning again pays again; the ladder stays.
  Tap(std::string(kResult) + "ReStartGroup/ReStartButton");
  EXPECT_EQ(result(), nullptr);
  EXPECT_TRUE(fight()->gameObject().activeSelf());
  engine::Random::Source().Script({10});
  Win();
  EXPECT_EQ(BagCount(1), food + 22);
  EXPECT_EQ(player().PlayerGold(), gold + 2 * cfg().GetKnifeGold(1));
  EXPECT_EQ(player().PlayerKnifeLevel(), 2);
}

// Recipe level 1 unlocks 蒜蓉青菜 and pays 9 to 11 青菜 (2) beside it, shown after the dish.
TEST_F(Result, AWonRecipeLevelUnlocksItsDishAndShowsIt) {
  StartFight('B');
  const int32_t dish = cfg().GetGatherAward(1);
  const int32_t gold = player().PlayerGold();
  const int32_t food = BagCount(2);
  ASSERT_EQ(cfg().GetGatherFoodAward(1)->size(), 1u);
  ASSERT_EQ(cfg().GetGatherFoodAward(1)->front().FoodID, 2);
  engine::Random::Source().Script({10});
  Win();
  ASSERT_NE(result(), nullptr);
  EXPECT_TRUE(Shown(std::string(kResult) + "Game1"));
  EXPECT_FALSE(Shown(std::string(kResult) + "ReStartGroup"));
  EXPECT_EQ(Slot(1, "NumText"), cfg().GetFoodEnumData(dish)->EnumName);
  EXPECT_EQ(Slot(2, "NumText"), "10");
  EXPECT_FALSE(Shown(std::string(kResult) + "Victory/Items/Slot3"));
  EXPECT_EQ(BagCount(2), food + 10);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "通关奖励：解锁菜谱：" + std::to_string(dish)));
  EXPECT_EQ(player().PlayerGold(), gold + cfg().GetGatherGold(1));
  EXPECT_EQ(player().PlayerGatherLevel(), 2);
  const auto unlocked = player().FoodEnum();
  ASSERT_TRUE(unlocked);
  EXPECT_TRUE(unlocked->Contains(dish));
}

TEST_F(Result, ADefeatPaysNothing) {
  StartFight('A');
  const int32_t gold = player().PlayerGold();
  fight()->Defeat();
  Seconds(0.5);
  ASSERT_NE(result(), nullptr);
  EXPECT_FALSE(Shown(std::string(kResult) + "Victory"));
  EXPECT_TRUE(Shown(std::string(kResult) + "Defeat"));
  EXPECT_FALSE(Shown(std::string(kResult) + "ReStartGroup"));
  EXPECT_EQ(player().PlayerGold(), gold);
  EXPECT_EQ(player().PlayerKnifeLevel(), 1);
  // The defeat's replay button plays the same level again.
  Tap(std::string(kResult) + "Defeat/ResStartButton");
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(fight()->changeItemData->Level, 1);
}

TEST_F(Result, TheStarsCountTheHealthTheFightLeft) {
  const struct {
    int32_t heath, maxHeath, stars;
  } cases[] = {
      {100, 100, 3},
      {67, 100, 3},
      {66, 100, 2},
      {34, 100, 2},
      {33, 100, 1},
      {1, 100, 1},
      {0, 100, 1},
      {-5, 100, 1},
      {5, 0, 3},  // no bar to measure: nothing was lost
      {INT32_MAX, INT32_MAX, 3},
      {INT32_MAX / 2, INT32_MAX, 2},  // no wrap in the thirds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heath << "/" << c.maxHeath);
    EXPECT_EQ(ChangeOverPanel::StarsForHealth(c.heath, c.maxHeath), c.stars);
  }
}

TEST_F(Result, AVictoryShowsAsManyStarsAsItsHealthLeftEarns) {
  StartFight('A');
  Monster* unit = arena()->playerMonster.Get();
  ASSERT_NE(unit, nullptr);
  unit->heath = unit->thisMonsterData->heath / 2;  // half the bar kept: two stars
  Win();
  ASSERT_NE(result(), nullptr);
  Seconds(3.0);  // past the reveal
  EXPECT_TRUE(Shown(std::string(kResult) + "Victory/Stars/Star0"));
  EXPECT_TRUE(Shown(std::string(kResult) + "Victory/Stars/Star1"));
  EXPECT_FALSE(Shown(std::string(kResult) + "Victory/Stars/Star2"));
  EXPECT_EQ(TextOf(std::string(kResult) + "Victory/StarNote"), "剩余生命 50%");
}

// The buttons of a row stand centred on the ones a result shows.
TEST_F(Result, TheResultButtonsAreCentred) {
  const auto x = [](const std::string& path) {
    return At(std::string(kResult) + path)->transform().anchoredPosition().x;
  };
  StartFight('A');
  Win();
  ASSERT_TRUE(Shown(std::string(kResult) + "ReStartGroup"));
  EXPECT_FLOAT_EQ(x("Victory/ButtonRow/NextLevelButton"), -x("ReStartGroup"));
  EXPECT_FLOAT_EQ(x("BackButton"), -x("KitchenButton"));
  Tap(std::string(kResult) + "BackButton");

  Tap(std::string(kDetail) + "LeaveButton");
  Tap(std::string(kMenu) + "/Menu/BChange");
  Enter();
  Win();
  ASSERT_FALSE(Shown(std::string(kResult) + "ReStartGroup"));
  EXPECT_FLOAT_EQ(x("Victory/ButtonRow/NextLevelButton"), 0);
  EXPECT_TRUE(Shown(std::string(kResult) + "KitchenButton"));
}

// A faster kitchen cuts a prize sooner: at tap-power level 10 (28 a tap against 10) a win pays 2.8
// times the pieces drawn, shown and put in the bag as such.
class FastKitchen : public Result {
 protected:
  FastKitchen() : Result([] { Stored("PlayerHitPowerLevel", 10); }) {}
};

TEST_F(FastKitchen, PrizesGrowWithTheTapPower) {
  ASSERT_EQ(cfg().GetPrizeScale(player().PlayerHitPowerLevel()),
            100 * cfg().GetPlayerHitPower(10) / cfg().GetPlayerHitPower(1));
  ASSERT_EQ(cfg().GetPrizeScale(10), 280);
  // The level detail promises the grown counts: level 1's 10~13 at 2.8 times.
  OpenDetail('A');
  EXPECT_EQ(detail()->showItem->items[0]->GetComponent<ShowItem_Item>()->Num->text(), "28~36");
  Enter();
  ASSERT_TRUE(fight()->gameObject().activeSelf());
  const int32_t food = BagCount(1);
  engine::Random::Source().Script({12});
  Win();
  EXPECT_EQ(BagCount(1), food + 33);  // 12 x 2.8, rounded down
  EXPECT_EQ(Slot(1, "NumText"), "33");
}

class LastLevel : public Result {
 protected:
  LastLevel() : Result([] { Stored("PlayerChangeKnifeLevel", 80); }) {}
};

TEST_F(LastLevel, TheNextLevelButtonAfterTheLastDesignedLevelKeepsThePanel) {
  StartFight('A');
  ASSERT_EQ(fight()->changeItemData->Level, 80);
  Win();
  EXPECT_EQ(player().PlayerKnifeLevel(), 81);
  Tap(std::string(kResult) + "Victory/ButtonRow/NextLevelButton");
  EXPECT_THAT(Tips(), ::testing::Contains("暂未开放"));
  EXPECT_NE(result(), nullptr);
  EXPECT_EQ(fight()->changeItemData->Level, 80);
}

TEST_F(Result, NextLevelMovesTheSameRecordOnAndBackReturnsToTheDetail) {
  StartFight('A');
  Tap(std::string(kFight) + "SpeedButton");
  Win();
  Tap(std::string(kResult) + "Victory/ButtonRow/NextLevelButton");
  EXPECT_EQ(result(), nullptr);
  EXPECT_EQ(fight()->changeItemData->Level, 2);
  EXPECT_EQ(TextOf(std::string(kFight) + "Banner/LevelText"), "关卡2");
  EXPECT_TRUE(fight()->actor);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);

  fight()->Defeat();
  Seconds(0.5);
  log.Clear();
  Tap(std::string(kResult) + "BackButton");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "返回主场景"));
  EXPECT_EQ(result(), nullptr);
  EXPECT_FALSE(fight()->gameObject().activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(detail()->gameObject().activeSelf());
  EXPECT_EQ(TextOf(std::string(kDetail) + "Change_Button/Text"), "进入关卡");
}

}  // namespace
}  // namespace fight_test
