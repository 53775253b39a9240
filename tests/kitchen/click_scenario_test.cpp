// A player's first minutes in the shipped kitchen, through the real tap button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "click_fixture.h"
#include "kitchen/buy_food_panel.h"
#include "support/scene_access.h"
#include "ui/img_manager.h"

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

// The out-of-ingredients pop-up, opened through the kitchen's own button: a new player is
// welcomed; a player with other ingredients is told which one the dish waits for and where it is won.
TEST_F(KitchenScenario, TheOutOfIngredientsPopUpSaysWhatIsMissingAndWhereItIsWon) {
  EnsureADish();
  auto openPopUp = [this]() -> engine::GameObject* {
    engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(kitchen->buyFood->transform()));
    (*t)->RunFrame();
    (*t)->RunFor(0.3);
    engine::GameObject* popup = engine::GameObject::Find("BuyFoodPanel");
    return popup != nullptr && popup->activeInHierarchy() ? popup : nullptr;
  };
  auto text = [](engine::GameObject* popup, const char* path) {
    return popup->FindChild(path)->GetComponent<engine::Text>()->text();
  };
  auto close = [this](engine::GameObject* popup) {
    engine::Input::TapCanvas(
        engine::RectTransformUtility::CanvasCentre(popup->FindChild("Panel/ExitButton")->transform()));
    (*t)->RunFrame();
    (*t)->RunFor(0.5);
  };

  // Never had any: no "used up", a welcome and where ingredients come from.
  ASSERT_TRUE(Shown(kitchen->buyFood));
  engine::GameObject* popup = openPopUp();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(text(popup, "Panel/HintText").find("用完"), std::string::npos) << text(popup, "Panel/HintText");
  EXPECT_THAT(text(popup, "Panel/TitleText"), ::testing::HasSubstr("欢迎"));
  EXPECT_THAT(text(popup, "Panel/DescText"), ::testing::HasSubstr("食材挑战"));
  close(popup);

  // Plenty of everything but the ingredient the dish waits for.
  const int32_t wanted = queue->foods.front().foodData.FoodID;
  PlayerManager::FoodBag bag;
  for (const auto& [id, food] : cfg->FoodDataDic)
    if (id != wanted) bag.Set(id, PlayerManager::bagFood(id, 250));
  player->BagFood(bag);
  player->PlayerExpAdd(5);
  popup = openPopUp();
  ASSERT_NE(popup, nullptr);
  const std::string name = cfg->GetFoodData(wanted)->FoodName;
  EXPECT_THAT(text(popup, "Panel/HintText"), ::testing::HasSubstr(name));
  EXPECT_EQ(popup->FindChild("Panel/BasketIcon")->GetComponent<engine::Image>()->sprite(),
            ImgManager::Shared()->GetFoodSprite(wanted));
  // The first level it names does pay that ingredient.
  const std::string desc = text(popup, "Panel/DescText");
  const std::size_t at = desc.find("关卡");
  ASSERT_NE(at, std::string::npos) << desc;
  const int32_t level = std::atoi(desc.c_str() + at + std::string("关卡").size());
  const auto prize = cfg->GetKnifeAward(level);
  ASSERT_NE(prize, nullptr) << desc;
  EXPECT_TRUE(std::any_of(prize->begin(), prize->end(), [&](const AwardFood& a) { return a.FoodID == wanted; }))
      << desc;
  EXPECT_THAT(desc, ::testing::HasSubstr(name));
}

TEST(BuyFoodLevels, TheNearestLevelsThatPayTheIngredientFromThePlayersOwn) {
  OrderedMap<int32_t, std::shared_ptr<const AwardList>> prizes;
  auto prize = [](std::initializer_list<AwardFood> list) { return std::make_shared<const AwardList>(list); };
  prizes.Set(1, prize({{1, 1, 3}}));
  prizes.Set(2, prize({{2, 1, 3}}));
  prizes.Set(3, prize({{1, 0, 1}}));  // rolls 0 every time: never pays
  prizes.Set(5, prize({{2, 1, 2}, {1, 2, 4}}));
  prizes.Set(7, prize({{1, 1, 2}}));
  prizes.Set(9, prize({{1, 1, 2}}));
  struct Case {
    int32_t food, from;
    std::vector<int32_t> levels;
  };
  for (const Case& c : {Case{1, 1, {1, 5, 7}}, Case{1, 6, {7, 9}}, Case{1, 10, {5, 7, 9}}, Case{2, 3, {5}},
                        Case{2, 6, {2, 5}}, Case{3, 1, {}}}) {
    EXPECT_EQ(BuyFoodPanel::LevelsPaying(prizes, c.food, c.from), c.levels) << "food " << c.food << " from " << c.from;
  }
}

// The player goes to the challenges through the tab bar; the automatic taps cut on out of sight and
// each finished piece pays its experience as a visible one does.
TEST_F(KitchenScenario, PiecesCutWhileThePlayerIsInTheChallengesPayExperience) {
  EnsureADish();
  PlayerManager::FoodBag full;
  for (const auto& [id, data] : cfg->FoodDataDic) full.Set(id, PlayerManager::bagFood(id, 40));
  player->BagFood(full);
  auto bagTotal = [this] {
    int32_t total = 0;
    for (const auto& [id, data] : cfg->FoodDataDic) total += BagCount(id);
    return total;
  };
  kitchen->TryContinueCooking();
  ASSERT_TRUE(kitchen->CookingIE);
  testing_support::TapAt(*t, "PanelCanvas/MianController/Tabs/AToggle");
  ASSERT_FALSE(kitchen->IsShow());
  const int32_t exp = player->PlayerExp();
  const int32_t level = player->PlayerLevel();
  const int32_t bag = bagTotal();
  (*t)->RunFor(60.0);
  ASSERT_GE(bag - bagTotal(), 2) << "the automatic taps did not cut out of sight";
  EXPECT_TRUE(player->PlayerLevel() > level || player->PlayerExp() > exp)
      << "pieces cut out of sight paid no experience";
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
