// The dish queue: what each dish costs from the bag, the walk through its ingredients, running
// out and resuming, and the reaction roll.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "click_fixture.h"
#include "kitchen/enum_over_panel.h"
#include "platform/log.h"
#include "platform/random.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace kitchen_test {
namespace {

using engine::LogLevel;

class QueueTest : public KitchenScene {
 protected:
  void SetUp() override {
    KitchenScene::SetUp();
    ClearQueue();
  }
};

TEST_F(QueueTest, ADishOfThreePiecesCostsThreeIngredients) {
  SetBag({{1, 10}});
  Order(Dish({{1, 3}}));
  std::vector<int32_t> bag{BagCount(1)};
  for (int i = 0; i < 3; ++i) {
    FinishPiece();
    bag.push_back(BagCount(1));
  }
  EXPECT_THAT(bag, ::testing::ElementsAre(9, 8, 7, 7));
  EXPECT_FALSE(kitchen->basket->OpenOrClose);  // nothing in hand after the last piece
  EXPECT_EQ(queue->thisEnumData, nullptr);     // off to the pots, nothing else ordered
  EXPECT_TRUE(Shown(kitchen->WiatFamily));
}

TEST_F(QueueTest, EachPieceTakesTheIngredientTheDishNeedsNext) {
  // A twice then B once: A when the dish comes up, A after the first piece, B after the second.
  SetBag({{1, 10}, {5, 10}});
  Order(Dish({{1, 2}, {5, 1}}));
  EXPECT_EQ(BagCount(1), 9);
  FinishPiece();
  EXPECT_EQ(BagCount(1), 8);
  EXPECT_EQ(BagCount(5), 10);
  FinishPiece();
  EXPECT_EQ(BagCount(1), 8);
  EXPECT_EQ(BagCount(5), 9);
  EXPECT_EQ(queue->GetNowFoodID(), 5);
  EXPECT_EQ(kitchen->clickMaxValue, cfg->GetFoodHealth(5));
  FinishPiece();
  EXPECT_EQ(BagCount(1), 8);
  EXPECT_EQ(BagCount(5), 9);
  EXPECT_EQ(queue->thisEnumData, nullptr);
}

TEST_F(QueueTest, NoMoreOfTheFirstIngredientDoesNotStopADishThatNowNeedsTheSecond) {
  SetBag({{1, 1}, {5, 5}});
  Order(Dish({{1, 1}, {5, 1}}));
  ASSERT_EQ(BagCount(1), 0);
  FinishPiece();
  EXPECT_TRUE(kitchen->CookingIE);
  EXPECT_FALSE(Shown(kitchen->buyFood));
  EXPECT_EQ(BagCount(5), 4);
  EXPECT_EQ(queue->GetNowFoodID(), 5);
  EXPECT_EQ(queue->NowFoodIndex, 1);
}

TEST_F(QueueTest, RunningOutStopsTheKitchenUntilTheTabBringsItBack) {
  SetBag({{1, 2}});
  Order(Dish({{1, 3}}));
  FinishPiece();  // the second piece is the last in the bag
  ASSERT_TRUE(kitchen->CookingIE);
  FinishPiece();
  EXPECT_FALSE(kitchen->CookingIE);
  EXPECT_TRUE(Shown(kitchen->buyFood));
  EXPECT_FALSE(kitchen->basket->OpenOrClose);
  // Still empty: switching the tab changes nothing.
  kitchen->TryContinueCooking();
  EXPECT_FALSE(kitchen->CookingIE);
  // Won some in a challenge: the next switch of the tab takes one and cuts on.
  SetBag({{1, 4}});
  kitchen->TryContinueCooking();
  EXPECT_TRUE(kitchen->CookingIE);
  EXPECT_EQ(BagCount(1), 3);
  EXPECT_EQ(BarLabel(), std::to_string(cfg->GetFoodHealth(1)) + "/" + std::to_string(cfg->GetFoodHealth(1)));
  // While cutting, a switch takes nothing.
  kitchen->TryContinueCooking();
  kitchen->PusumCooking();
  kitchen->TryContinueCooking();
  EXPECT_EQ(BagCount(1), 3);
  kitchen->ContinueCooking();
  FinishPiece();
  EXPECT_EQ(queue->thisEnumData, nullptr);
  EXPECT_EQ(BagCount(1), 3);
}

// The dish row shows which ingredient stopped the kitchen: its icon tinted and its count red, the
// others as they were; a piece taken again clears the mark, and so does the next dish.
TEST_F(QueueTest, TheDishRowMarksTheMissingIngredientUntilThereIsSomeAgain) {
  SetBag({{1, 1}, {5, 0}});
  Order(Dish({{1, 1}, {5, 2}}, 3, "白菜炒肉"));
  ASSERT_EQ(queue->icons.size(), 2u);
  auto tint = [&](std::size_t i) { return queue->icons[i].trans->GetComponent<engine::Image>()->color(); };
  auto count = [&](std::size_t i) { return queue->icons[i].text->label()->color(); };
  const engine::Color ownCount = count(1);
  EXPECT_EQ(queue->MissingFoodID(), 0);
  engine::LogCapture log;
  FinishPiece();  // the meat the dish needs next is not in the bag
  EXPECT_FALSE(kitchen->CookingIE);
  EXPECT_EQ(queue->MissingFoodID(), 5);
  EXPECT_EQ(tint(1), EnumPanel::kMissingTint);
  EXPECT_EQ(count(1), EnumPanel::kMissingCount);
  EXPECT_EQ(tint(0), engine::colors::white);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "缺少食材:" + cfg->GetFoodData(5)->FoodName));

  SetBag({{5, 3}});
  kitchen->TryContinueCooking();
  ASSERT_TRUE(kitchen->CookingIE);
  EXPECT_EQ(queue->MissingFoodID(), 0);
  EXPECT_EQ(tint(1), engine::colors::white);
  EXPECT_EQ(count(1), ownCount);

  // Out again on the dish's first ingredient: the mark moves with it, and a new dish starts clean.
  FinishPiece();
  FinishPiece();
  SetBag({{1, 0}, {5, 3}});
  Order(Dish({{1, 1}}, 1, "清炒白菜"));
  EXPECT_EQ(queue->MissingFoodID(), 1);
  EXPECT_EQ(tint(0), EnumPanel::kMissingTint);
  SetBag({{1, 2}});
  kitchen->TryContinueCooking();
  EXPECT_EQ(queue->MissingFoodID(), 0);
  EXPECT_EQ(tint(0), engine::colors::white);
}

TEST_F(QueueTest, WaitingForADishASwitchOfTheTabTakesNothing) {
  SetBag({{1, 5}});
  Order(Dish({{1, 1}}));
  FinishPiece();
  ASSERT_EQ(queue->thisEnumData, nullptr);
  ASSERT_EQ(BagCount(1), 4);
  EXPECT_FALSE(queue->ContinueCooking());
  EXPECT_EQ(BagCount(1), 4);
  EXPECT_FALSE(kitchen->CookingIE);
  EXPECT_TRUE(Shown(kitchen->WiatFamily));
  // A finished ingredient left at the head is not cut again.
  engine::LogCapture log;
  queue->NextFood(0);
  EXPECT_EQ(BagCount(1), 4);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(QueueTest, AnOrderWhileADishIsCurrentOnlyQueues) {
  SetBag({{1, 10}, {3, 10}});
  Order(Dish({{1, 1}}, 1, "清炒白菜"));
  engine::LogCapture log;
  Order(Dish({{3, 1}}, 4, "清炒西兰花"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "清炒西兰花已排队:1"));
  EXPECT_EQ(queue->thisEnumData->EnumName, "清炒白菜");
  EXPECT_EQ(BagCount(3), 10);
  // The next one comes up; the bar keeps the finished ingredient's maximum until its next refill,
  // from which broccoli's own points apply.
  FinishPiece();
  EXPECT_EQ(queue->thisEnumData->EnumName, "清炒西兰花");
  EXPECT_EQ(BagCount(3), 9);
  const int32_t health = cfg->GetFoodHealth(3);
  ASSERT_NE(health, cfg->GetFoodHealth(1));
  EXPECT_EQ(kitchen->clickMaxValue, health);
  EXPECT_EQ(kitchen->progressParent->MaxValue, cfg->GetFoodHealth(1));
}

TEST_F(QueueTest, TheDishShowsItsNameAndOneIconPerIngredient) {
  SetBag({{1, 10}, {5, 10}});
  Order(Dish({{1, 2}, {5, 1}}, 3, "白菜炒肉"));
  EXPECT_EQ(queue->ShowEnumText->text(), "白菜炒肉");
  ASSERT_EQ(queue->icons.size(), 2u);
  EXPECT_TRUE(queue->icons[0].trans->activeSelf());
  EXPECT_TRUE(queue->icons[1].trans->activeSelf());
  EXPECT_FALSE(queue->FoodItemParent->GetChild(2)->activeSelf());
  EXPECT_EQ(queue->icons[0].text->text(), "2");
  FinishPiece();
  EXPECT_EQ(queue->icons[0].text->text(), "1");
  EXPECT_EQ(queue->GetNowFoodType(), cfg->GetFoodParticleType(1));
  ClearQueue();
  EXPECT_EQ(queue->ShowEnumText->text(), "暂无");
  EXPECT_FALSE(queue->icons[0].trans->activeSelf());
}

TEST_F(QueueTest, TheReactionIsRolledFromTheDishsChances) {
  const auto dish = cfg->GetFoodEnumData(1);
  ASSERT_NE(dish, nullptr);
  struct Case {
    double first, second;
    EatType eat;
  };
  const double good = dish->GoodProb, bad = dish->BadProb;
  for (const Case& c : {Case{good - 1, 0, EatType::Good}, Case{good, bad - 1, EatType::Bad},
                        Case{good, bad, EatType::Normal}, Case{9999, 9999, EatType::Normal}}) {
    engine::Random::Source().ClearScript();
    engine::Random::Source().Script({c.first, c.second});
    EXPECT_EQ(queue->GetEatType(1), c.eat) << c.first << ", " << c.second;
  }
  engine::Random::Source().ClearScript();
}

TEST_F(QueueTest, ClosingTheBadFoodPopUpRunsItsAction) {
  engine::GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::EnumOverPanel);
  ASSERT_NE(go, nullptr);
  auto* over = go->GetComponent<EnumOverPanel>();
  ASSERT_NE(over, nullptr);
  over->Init();
  int ran = 0;
  over->SetOnExit([&ran] { ++ran; });
  go->FindChild("Panel/ExitOkButton")->GetComponent<BaseButton>()->OnClick();
  EXPECT_EQ(ran, 1);
  (*t)->RunFor(0.3);
  EXPECT_FALSE(go->activeInHierarchy());
}

}  // namespace
}  // namespace kitchen_test
