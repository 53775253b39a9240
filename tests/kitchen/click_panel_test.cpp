// The kitchen panel: tap values, the tap parameters, the cutting bar's completion chain, automatic
// taps and the cooking states.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "click_fixture.h"
#include "platform/log.h"

namespace kitchen_test {
namespace {

using engine::LogLevel;

// TapValue returns the points and reports through its bool argument whether the tap was critical.
// A critical tap is worth clickHitNum * clickCritNum / 100 with the fraction dropped, so 3 at 155
// % gives 4, and 1 at 50 % gives 0 although it still counts as critical.
TEST_F(KitchenScene, ATapIsWorthItsPowerOrTheTruncatedCriticalShare) {
  struct Case {
    int32_t hit, critNum, critRate;
    int32_t points;
    bool crit;
  };
  for (const Case& c : {Case{10, 150, 0, 10, false}, Case{10, 150, 100, 15, true}, Case{3, 155, 100, 4, true},
                        Case{7, 100, 100, 7, true}, Case{1, 50, 100, 0, true}}) {
    kitchen->clickHitNum = c.hit;
    kitchen->clickCritNum = c.critNum;
    kitchen->clickCritRate = c.critRate;
    // Starts as the opposite of the expected answer, so TapValue has to write the flag in both
    // outcomes; one left untouched fails the check below.
    bool crit = !c.crit;
    EXPECT_EQ(kitchen->TapValue(crit), c.points) << c.hit << " x " << c.critNum << "%";
    EXPECT_EQ(crit, c.crit);
  }
  // The chance is a draw below 100: 10 % means draws 0..9.
  kitchen->clickHitNum = 10;
  kitchen->clickCritNum = 150;
  kitchen->clickCritRate = 10;
  // The scripted draws are used in order: 9 is below the rate of 10 and gives 15, 10 is not and
  // gives the plain 10.
  engine::Random::Source().Script({9, 10});
  bool crit = false;
  EXPECT_EQ(kitchen->TapValue(crit), 15);
  EXPECT_EQ(kitchen->TapValue(crit), 10);
}

// A zero field in MainClickPanelData means "leave as it is", so StartSet cannot be used to set a
// value to zero.
TEST_F(KitchenScene, StartSetTakesOnlyTheNonZeroFieldsAndLogsAllSix) {
  kitchen->clickMaxValue = 101;
  kitchen->clickHitNum = 10;
  kitchen->clickWithTime = 1.0f;
  engine::LogCapture log;
  kitchen->StartSet(MainClickPanelData{});
  // The log shows the values in force after the call, not the argument: an all-zero argument still
  // logs 101, 10 and 1.
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "clickValue = 0\nclickMaxValue = 101\nclickHitNum = 10\nclickWithTime = 1\n"
                           "clickCritNum = 150\nclickCritRate = 10\n"));
  MainClickPanelData data;
  data.clickMaxValue = 300;
  data.clickWithTime = 2.5f;
  data.clickCritRate = 30;
  kitchen->StartSet(data);
  EXPECT_EQ(kitchen->clickMaxValue, 300);
  EXPECT_FLOAT_EQ(kitchen->clickWithTime, 2.5f);
  EXPECT_EQ(kitchen->clickCritRate, 30);
  EXPECT_EQ(kitchen->clickHitNum, 10);
  EXPECT_EQ(kitchen->clickCritNum, 150);
  EXPECT_TRUE(log.Contains(LogLevel::Info,
                           "clickValue = 0\nclickMaxValue = 300\nclickHitNum = 10\nclickWithTime = 2.5\n"
                           "clickCritNum = 150\nclickCritRate = 30\n"));
}

// The game manager hands every upgrade to the kitchen, and the chosen ingredient grade too.
TEST_F(KitchenScene, UpgradesAndTheIngredientChoiceReachTheKitchen) {
  const int32_t before = kitchen->clickHitNum;
  player->HitPowerLevelUp();
  // The expected power is looked up after the upgrade, at the level the player has now.
  EXPECT_EQ(kitchen->clickHitNum, cfg->GetPlayerHitPower(player->PlayerHitPowerLevel()));
  // Rules out an empty match, where the config lookup and the kitchen would both give 0.
  EXPECT_NE(kitchen->clickHitNum, 0);
  (void)before;
  engine::LogCapture log;
  gm->ChangeChooseVegetable(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "clickMaxValue:300"));
  EXPECT_EQ(kitchen->clickMaxValue, 300);
}

TEST_F(KitchenScene, APieceOfTwentyFiveTakesThreeTenPointTapsThenTheBarRefillsAndPaysExperience) {
  ClearQueue();
  SetBag({{1, 10}});
  Order(Dish({{1, 3}}));
  ASSERT_TRUE(kitchen->CookingIE);
  // With no critical taps each tap is worth exactly 10, which the countdown 25, 15, 5 relies on.
  kitchen->clickCritRate = 0;
  kitchen->clickHitNum = 10;
  MainClickPanelData data;
  data.clickMaxValue = 25;
  kitchen->StartSet(data);
  kitchen->StartCooking();
  EXPECT_EQ(BarLabel(), "25/25");
  const int32_t exp = player->PlayerExp();
  kitchen->OnTap();
  EXPECT_EQ(BarLabel(), "15/25");
  kitchen->OnTap();
  EXPECT_EQ(BarLabel(), "5/25");
  // Two taps leave 5 points on the bar, and a partly cut piece does not yet lower the need.
  EXPECT_EQ(queue->foods.front().NeedNum, 3);
  kitchen->OnTap();
  EXPECT_EQ(BarLabel(), "25/25");
  // The third tap brings 10 points for the last 5. The surplus is dropped: the next piece starts
  // at the full 25, not at 20.
  EXPECT_EQ(kitchen->progressParent->Value, 25);
  EXPECT_EQ(queue->foods.front().NeedNum, 2);
  EXPECT_EQ(player->PlayerExp(), exp + cfg->GetFoodExp(1));
}

TEST_F(KitchenScene, AFinishedPieceWhileTheKitchenIsHiddenPaysItsExperienceQuietly) {
  ClearQueue();
  SetBag({{1, 10}});
  Order(Dish({{1, 3}}));
  const int32_t exp = player->PlayerExp();
  // Taken before the piece is finished, because the sound count is a running total and only its
  // change matters.
  const int64_t cutOvers = Sounds("CutOver");
  kitchen->IsShow(false);
  FinishPiece();
  EXPECT_EQ(player->PlayerExp(), exp + cfg->GetFoodExp(1));
  EXPECT_EQ(Sounds("CutOver"), cutOvers);
  // FinishPiece adds far more points than a piece holds, yet the need falls by just one.
  EXPECT_EQ(queue->foods.front().NeedNum, 2);  // the queue still moves
}

TEST_F(KitchenScene, AutomaticTapsRunOnTheirTimerOnlyWhileCutting) {
  ClearQueue();
  SetBag({{3, 10}});
  Order(Dish({{3, 3}}));  // 50 points a piece
  kitchen->clickCritRate = 0;
  kitchen->clickHitNum = 10;
  kitchen->clickWithTime = 50.0f;  // one every 2 s
  kitchen->StartCooking();
  ASSERT_EQ(kitchen->progressParent->Value, 50);
  (*t)->RunFor(1.9);
  EXPECT_EQ(kitchen->progressParent->Value, 50);
  (*t)->RunFor(0.2);
  // The interval is 100 / clickWithTime seconds, here 100 / 50 = 2. At 1.9 s nothing has happened;
  // by 2.1 s one tap has taken 10 points.
  EXPECT_EQ(kitchen->progressParent->Value, 40);
  EXPECT_TRUE(kitchen->IsCookIng());
  // A pause stops them; going on starts a fresh timer.
  kitchen->PusumCooking();
  (*t)->RunFor(5);
  EXPECT_EQ(kitchen->progressParent->Value, 40);
  kitchen->ContinueCooking();
  (*t)->RunFor(2.05);
  EXPECT_EQ(kitchen->progressParent->Value, 30);
  // A new setting takes effect when the next timer starts.
  kitchen->clickWithTime = 100.0f;
  (*t)->RunFor(2.0);
  // The timer already running keeps its 2 s, so only one tap falls in this stretch. Had the new 1
  // s interval applied at once, there would have been two and the bar would stand at 10.
  EXPECT_EQ(kitchen->progressParent->Value, 20);
  (*t)->RunFor(1.05);
  EXPECT_EQ(kitchen->progressParent->Value, 10);
}

TEST_F(KitchenScene, EachCookingStateShowsItsOwnControls) {
  ClearQueue();
  SetBag({{1, 10}});
  Order(Dish({{1, 3}}));
  // Visibility and clickability of the tap button are separate columns, since a pause changes only
  // the second.
  struct Expect {
    const char* state;
    bool cooking, tap, tapClickable, buy, wait, cut, timer;
  };
  auto check = [&](const Expect& e) {
    SCOPED_TRACE(e.state);
    EXPECT_EQ(kitchen->CookingIE, e.cooking);
    EXPECT_EQ(Shown(kitchen->mainClickBtn), e.tap);
    EXPECT_EQ(kitchen->mainClickBtn->button()->enabled(), e.tapClickable);
    EXPECT_EQ(Shown(kitchen->buyFood), e.buy);
    EXPECT_EQ(Shown(kitchen->WiatFamily), e.wait);
    EXPECT_EQ(kitchen->cutFood->activeSelf(), e.cut);
    // IsCookIng stays true during a pause, as does CookingIE, so neither can tell a paused kitchen
    // from one that is cutting.
    EXPECT_EQ(kitchen->IsCookIng(), e.timer);
  };
  check({"cutting", true, true, true, false, false, true, true});
  kitchen->PusumCooking();
  // The knife stays in place through the face, greyed: no empty slot.
  check({"paused", true, true, false, false, false, true, true});
  kitchen->ContinueCooking();
  check({"cutting again", true, true, true, false, false, true, true});
  kitchen->StopCooking();
  check({"out of ingredients", false, false, false, true, false, false, false});
  EXPECT_EQ(BarLabel(), "0/0");
  // The states are checked as a chain, each starting from what the last one left. The buy button
  // expected below is still showing from the stop without an argument above.
  kitchen->StopCooking("foodEnumDatas");
  // Waiting for a dish leaves the buy button as it was.
  check({"waiting for a dish", false, false, false, true, true, false, false});
  // A guest's face ending now brings back no tap button: there is nothing to cut.
  kitchen->PusumCooking();
  kitchen->ContinueCooking();
  check({"still waiting", false, false, false, true, true, false, false});
}

TEST_F(KitchenScene, TheTapButtonIsBoundAndTheOtherButtonsOpenTheirPopUps) {
  EXPECT_EQ(kitchen->mainClickBtn->gameObject().name(), "MianClickButton");
  EXPECT_EQ(kitchen->buyFood->gameObject().name(), "BuyFoodButton");
  EXPECT_EQ(kitchen->WiatFamily->gameObject().name(), "WiatFamilyButton");
  ASSERT_TRUE(kitchen->plate);
  ASSERT_TRUE(kitchen->basket);
  ASSERT_TRUE(kitchen->progressParent);
  ASSERT_TRUE(kitchen->mainClick);
  ASSERT_TRUE(kitchen->OnClickPos);
  ASSERT_TRUE(kitchen->OnCompletePos);
  ASSERT_TRUE(kitchen->foodCutPS);
  ASSERT_TRUE(kitchen->foodCutPS2);
  // The plate starts closed: its heap shrinks away.
  EXPECT_FALSE(kitchen->plate->OpenOrClose);
  (*t)->RunFor(0.6);
  EXPECT_FALSE(kitchen->plate->IsOpen());
  ClearQueue();
  // The waiting button is shown only once the queue is empty, hence the ClearQueue before it.
  ASSERT_TRUE(Shown(kitchen->WiatFamily));
  kitchen->WiatFamily->OnClick();
  engine::GameObject* popup = engine::GameObject::Find("WiatFamilyPanel");
  ASSERT_NE(popup, nullptr);
  (*t)->RunFrame();
  // It binds itself: its close button closes it.
  engine::GameObject* close = popup->FindChild("Panel/ExitButton");
  ASSERT_NE(close, nullptr);
  close->GetComponent<BaseButton>()->OnClick();
  (*t)->RunFor(0.3);
  // The popup pointer is still used after closing, so the close button must deactivate the object
  // and not destroy it.
  EXPECT_FALSE(popup->activeInHierarchy());
}

TEST_F(KitchenScene, ThePlateGrowsWithTheCutAndShrinksAwayWhenClosed) {
  Content& plate = *kitchen->plate;
  engine::GameObject& open = plate.Open->gameObject();
  engine::GameObject* meat = open.FindChild("meat");
  engine::GameObject* vegetable = open.FindChild("vegetable");
  (*t)->RunFor(0.6);
  // Lets the shrink from the start of the scene finish, so the first OpenContent begins with a
  // closed plate.
  ASSERT_FALSE(plate.IsOpen());
  // The second argument is the scale the heap grows to, and the food type picks which of the two
  // children is shown.
  plate.OpenContent(FoodType::Vegetable, 0.4f);
  (*t)->RunFor(0.3);
  EXPECT_TRUE(plate.IsOpen());
  EXPECT_FLOAT_EQ(open.transform().localScale().x, 0.4f);
  EXPECT_TRUE(vegetable->activeSelf());
  EXPECT_FALSE(meat->activeSelf());
  plate.OpenContent(FoodType::Meat, 1.0f);  // full: later opens change nothing
  EXPECT_TRUE(plate.OpenOrClose);
  EXPECT_TRUE(meat->activeSelf());
  EXPECT_FALSE(vegetable->activeSelf());
  plate.OpenContent(FoodType::Vegetable, 0.2f);
  EXPECT_TRUE(meat->activeSelf());
  plate.CloseContent();
  // Still full size: the 0.2 was ignored, and closing shrinks the heap over the following frames,
  // not within the call.
  EXPECT_FLOAT_EQ(open.transform().localScale().x, 1.0f);
  (*t)->RunFor(0.6);
  EXPECT_FALSE(plate.IsOpen());
  // Closed and at once opened again (the next tap right after a piece): the heap stays.
  plate.OpenContent(FoodType::Vegetable, 1.0f);
  plate.CloseContent();
  // Closing also ends the "full" state, so the next open is accepted at 0.5, unlike the 0.2 above.
  EXPECT_FALSE(plate.OpenOrClose);
  plate.OpenContent(FoodType::Vegetable, 0.5f);
  (*t)->RunFor(0.6);
  // The wait is as long as the one that emptied the plate before, so a shrink that the reopening
  // failed to cancel would show here.
  EXPECT_TRUE(plate.IsOpen());
  EXPECT_FLOAT_EQ(open.transform().localScale().x, 0.5f);
}

}  // namespace
}  // namespace kitchen_test
