// A player's first minutes in the shipped kitchen, through the real tap button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "click_fixture.h"

namespace kitchen_test {
namespace {

class KitchenScenario : public KitchenScene {
 protected:
  void SetUp() override {
    KitchenScene::SetUp();
    kitchen->clickCritRate = 0;
  }
  // The family ordered six dishes at start: the first is current, five wait.
  void EnsureADish() {
    ASSERT_NE(queue->thisEnumData, nullptr);
    EXPECT_EQ(queue->foodEnumDatas.size(), 5u);
  }
};

TEST_F(KitchenScenario, ANewPlayerWithAnEmptyBagIsOutOfIngredients) {
  EnsureADish();
  EXPECT_FALSE(kitchen->CookingIE);
  EXPECT_TRUE(Shown(kitchen->buyFood));
  EXPECT_FALSE(Shown(kitchen->mainClickBtn));
  EXPECT_FALSE(Shown(kitchen->WiatFamily));
  EXPECT_FALSE(kitchen->cutFood->activeSelf());
}

TEST_F(KitchenScenario, WithIngredientsTapsCutPiecesPayExperienceAndLevelUp) {
  EnsureADish();
  const int32_t food = queue->foods.front().foodData.FoodID;
  SetBag({{food, 20}});
  kitchen->TryContinueCooking();  // what the kitchen tab does on return
  ASSERT_TRUE(kitchen->CookingIE);
  ASSERT_TRUE(Shown(kitchen->mainClickBtn));
  EXPECT_EQ(BagCount(food), 19);

  const int32_t health = cfg->GetFoodHealth(food);
  const int32_t taps = (health + kitchen->clickHitNum - 1) / kitchen->clickHitNum;
  const int64_t cuts = Sounds("Cut");
  const int32_t exp = player->PlayerExp();
  const int32_t pieces = queue->foods.front().NeedNum;
  for (int i = 0; i < taps; ++i) TapButton();
  EXPECT_EQ(Sounds("Cut"), cuts + taps);
  EXPECT_EQ(Sounds("CutOver"), 1);
  EXPECT_EQ(queue->foods.front().NeedNum, pieces - 1);
  EXPECT_EQ(player->PlayerExp(), exp + cfg->GetFoodExp(food));
  EXPECT_EQ(BagCount(food), 18);

  // One piece short of the next level: the next finished piece raises it, with its sound.
  const int32_t level = player->PlayerLevel();
  player->PlayerExp(player->PlayerMaxExp() - 1);
  for (int i = 0; i < taps; ++i) TapButton();
  EXPECT_EQ(player->PlayerLevel(), level + 1);
  EXPECT_EQ(Sounds("UpLevel"), 1);
}

TEST_F(KitchenScenario, ACutDishCooksIsEatenPaysItsGoldAndTheFamilyOrdersAgain) {
  EnsureADish();
  SetBag({{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}});
  auto bagTotal = [this] {
    int32_t total = 0;
    for (int32_t id = 1; id <= 6; ++id) total += BagCount(id);
    return total;
  };
  kitchen->TryContinueCooking();
  ASSERT_TRUE(kitchen->CookingIE);
  const auto dish = queue->thisEnumData;
  int32_t pieces = 0;
  for (const NeedFood& need : dish->NeedFoodData) pieces += need.NeedNum;
  const int32_t bagBefore = bagTotal() + 1;  // the dish's first piece is already on the board
  // The family's orders may repeat a dish: the next one is up when the waiting list shrinks.
  for (int taps = 0; queue->foodEnumDatas.size() == 5 && taps < 500; ++taps) TapButton();
  // n pieces cost n, and the next dish has taken its first.
  EXPECT_EQ(bagTotal(), bagBefore - pieces - 1);
  EXPECT_EQ(queue->foodEnumDatas.size(), 4u);

  const int32_t gold = player->PlayerGold();
  (*t)->RunFor(dish->waitTime + 1.4 - 0.25);  // the last tap's frame waited out the click guard
  EXPECT_EQ(player->PlayerGold(), gold);
  (*t)->RunFor(0.3);  // 1.5 s after the pot is done
  EXPECT_EQ(player->PlayerGold(), gold + dish->EnumGold);
  // The member who ate leaves and orders the next dish.
  (*t)->RunFor(8);
  EXPECT_EQ(queue->foodEnumDatas.size(), 5u);
}

TEST_F(KitchenScenario, StoredUpgradesCountFromTheFirstTap) {
  // A returning player with upgrades: the kitchen starts with them, not with the defaults.
  player->PlayerHitPowerLevel(5);
  ASSERT_TRUE((*t)->world().LoadSceneNow("MainScene"));
  (*t)->RunFrame();
  GameManager* again = GameManager::Instance();
  ASSERT_NE(again->mianClickPanel.Get(), nullptr);
  EXPECT_EQ(again->mianClickPanel->clickHitNum, again->cfgManager->GetPlayerHitPower(5));
}

}  // namespace
}  // namespace kitchen_test
