// The family at the table: the first orders, whose turn it is, eating, the faces, leaving and
// coming back with a new order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest_fixture.h"
#include "platform/log.h"

namespace kitchen_test {
namespace {

using ::testing::ElementsAre;
using W = FamilyType;

// A new start of the family's rotation with every designed dish owned.
class GuestTest : public GuestScene {
 protected:
  // KitchenScene's SetUp has already started a rotation, so the dish queue and both member queues
  // are emptied before AddFamily and StartEat run. Leftovers would upset the exact counts the
  // tests check.
  void Restart() {
    for (const auto& [id, dish] : cfg->FoodEnumData) player->FoodEnumAdd(id);
    ClearQueue();
    guests->FamilyQueue.clear();
    guests->AnimQueue.clear();
    guests->AddFamily(1);
    guests->StartEat();
  }
  // The callback holds a reference, so the counter must outlive every PotOver call it is passed
  // to.
  std::function<void()> Counter(int& count) {
    return [&count] { ++count; };
  }
  // Clip names of one place's figure as they change, until `seconds` have passed.
  std::vector<std::string> ClipsFor(std::size_t i, double seconds) {
    // The list starts with the clip playing at the call, so one set by PotOver itself comes first.
    // Sampling is once per frame, 3.2 seconds being 192 frames, and a clip that restarts under the
    // same name adds no entry.
    std::vector<std::string> clips{Clip(i)};
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      (*t)->RunFrame();
      if (Clip(i) != clips.back()) clips.push_back(Clip(i));
    }
    return clips;
  }
};

TEST_F(GuestTest, AtStartSixDishesAreOrderedAndTheWifeAndTheSonStepIn) {
  Restart();
  EXPECT_THAT(guests->FamilyQueue, ElementsAre(W::Wife, W::Son, W::Wife, W::Son, W::Wife, W::Son));
  // Two of the six turns are already at the table, which leaves four members here and four dishes
  // in eatQueues.
  EXPECT_THAT(guests->AnimQueue, ElementsAre(W::Wife, W::Son, W::Wife, W::Son));
  ASSERT_EQ(guests->eatQueues.size(), 4u);
  // All six are in the dish queue in turn order; the first two are on the cards.
  ASSERT_EQ(Ordered(), 6u);
  EXPECT_EQ(CardName(0), queue->thisEnumData->EnumName);
  EXPECT_EQ(CardName(1), queue->foodEnumDatas[0]->EnumName);
  // The current dish is held outside foodEnumDatas, hence the shift by one: eatQueues[0] is the
  // third order, foodEnumDatas[1], and eatQueues[3] is the sixth, foodEnumDatas[4].
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(guests->eatQueues[i], queue->foodEnumDatas[i + 1]);

  EXPECT_EQ(Place(0).thisFamilyType(), W::Wife);
  EXPECT_EQ(Place(1).thisFamilyType(), W::Son);
  EXPECT_TRUE(Place(0).anim->Wife->activeSelf());
  EXPECT_FALSE(Place(0).anim->Son->activeSelf());
  // The left one walks in from the left, the right one from the right.
  EXPECT_FLOAT_EQ(FigureX(0), -Place(0).anim->Moveum);
  EXPECT_FLOAT_EQ(FigureX(1), Place(1).anim->Moveum);
  (*t)->RunFor(1.5);
  EXPECT_NEAR(FigureX(0), 0.0f, 1e-3f);
  EXPECT_NEAR(FigureX(1), 0.0f, 1e-3f);
  EXPECT_EQ(Clip(0), "idle");
  EXPECT_TRUE(Seated(0) && Seated(1));
}

TEST_F(GuestTest, TheWifeEatsLeavesAndComesBackWithTheThirdDishWhileASeventhIsOrdered) {
  Restart();
  (*t)->RunFor(1.6);
  // Taken before the dish is served, because this entry leaves the front of eatQueues for her card
  // when she comes back.
  const auto third = guests->eatQueues.front();
  const std::size_t ordered = Ordered();
  int rewards = 0;
  guests->PotOver(EatType::Normal, Counter(rewards));
  EXPECT_EQ(Clip(0), "jiacai");
  EXPECT_EQ(Clip(1), "idle");
  // The turn is used up as soon as she starts eating; the sixth entry reappears only when she
  // returns with a new order.
  EXPECT_THAT(guests->FamilyQueue, ElementsAre(W::Son, W::Wife, W::Son, W::Wife, W::Son));

  // Waiting for the figure to move gives the timing below a fixed start: the reward is due between
  // 1.4 and 1.7 seconds after she sets off.
  ASSERT_TRUE(RunUntil([&] { return FigureX(0) < -1.0f; }, 3.0)) << "she never left";
  EXPECT_EQ(Place(0).enumAnit->GetCurrentAnimatorStateInfo().name, "Join-1");
  (*t)->RunFor(1.4);
  EXPECT_EQ(rewards, 0) << "still walking out";
  ASSERT_TRUE(RunUntil([&] { return rewards > 0; }, 0.3));
  EXPECT_EQ(rewards, 1);
  // Back at once with the next dish in line; the new order goes to the end of the queue.
  EXPECT_EQ(Ordered(), ordered + 1);
  EXPECT_EQ(Place(0).thisFamilyType(), W::Wife);
  EXPECT_EQ(CardName(0), third->EnumName);
  // The margin of five percent allows for a step already taken in the frame that paid the reward.
  EXPECT_LT(FigureX(0), -0.95f * Place(0).anim->Moveum);  // walking in from the left again
  EXPECT_THAT(guests->FamilyQueue, ElementsAre(W::Son, W::Wife, W::Son, W::Wife, W::Son, W::Wife));
  EXPECT_EQ(guests->AnimQueue.size(), 4u);
  EXPECT_EQ(guests->eatQueues.size(), 4u);
  ASSERT_TRUE(RunUntil([&] { return Seated(0); }, 2.0));
  (*t)->RunFor(3.0);
  // The extra three seconds would expose a callback that fires a second time.
  EXPECT_EQ(rewards, 1);
}

TEST_F(GuestTest, TheWifeAndTheSonTakeTurns) {
  Restart();
  (*t)->RunFor(1.6);
  std::vector<FamilyType> eaters;
  for (int dish = 0; dish < 4; ++dish) {
    int rewards = 0;
    const FamilyType left = Place(0).thisFamilyType();
    guests->PotOver(EatType::Normal, Counter(rewards));
    // PotOver does not say who was served, so the eater is read from the place playing the eating
    // clip. If that is not the left one, the right one is taken.
    eaters.push_back(Clip(0) == "jiacai" ? left : Place(1).thisFamilyType());
    // Waiting for the reward also keeps the counter valid, since it goes out of scope at the end
    // of each round. Both places must be seated again, or the next dish would be held back.
    ASSERT_TRUE(RunUntil([&] { return rewards == 1 && Seated(0) && Seated(1); }, 8.0));
  }
  EXPECT_THAT(eaters, ElementsAre(W::Wife, W::Son, W::Wife, W::Son));
}

TEST_F(GuestTest, AGoodDishGetsTheFaceBeforeLeaving) {
  Restart();
  (*t)->RunFor(1.6);
  int rewards = 0;
  guests->PotOver(EatType::Good, Counter(rewards));
  EXPECT_THAT(ClipsFor(0, 3.2), ElementsAre("jiacai", "jinshibiaoxian"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Good"));
  // The second dish falls to the son, whose happy clip differs from the wife's.
  guests->PotOver(EatType::Good, Counter(rewards));
  EXPECT_THAT(ClipsFor(1, 3.2), ElementsAre("jiacai", "biaoqiangbiaoxian"));
  ASSERT_TRUE(RunUntil([&] { return rewards == 2; }, 6.0));
}

// A bad dish is a roll of its odds: whoever ate it shows it, with no happy face afterwards.
TEST_F(GuestTest, ABadDishGetsADisappointedFaceBeforeLeaving) {
  Restart();
  (*t)->RunFor(1.6);
  int rewards = 0;
  guests->PotOver(EatType::Bad, Counter(rewards));
  EXPECT_THAT(ClipsFor(0, 3.2), ElementsAre("jiacai", GusetAnim::kBadFoodClip));
  guests->PotOver(EatType::Bad, Counter(rewards));
  // Unlike the happy faces, the disappointed one has the same clip name for both members.
  EXPECT_THAT(ClipsFor(1, 3.2), ElementsAre("jiacai", GusetAnim::kBadFoodClip));
  ASSERT_TRUE(RunUntil([&] { return rewards == 2; }, 6.0));
}

TEST_F(GuestTest, ADishCookedWhileTheMemberIsAwayWaitsUntilTheyAreSeated) {
  Restart();
  (*t)->RunFor(1.6);
  int rewards = 0;
  guests->PotOver(EatType::Normal, Counter(rewards));  // the wife
  guests->PotOver(EatType::Normal, Counter(rewards));  // the son
  guests->PotOver(EatType::Normal, Counter(rewards));  // the wife again, still eating
  // The third dish does not use up its turn while she is away: six turns less the two being eaten
  // leave four, with hers in front.
  EXPECT_EQ(guests->FamilyQueue.front(), W::Wife);
  EXPECT_EQ(guests->FamilyQueue.size(), 4u);
  ASSERT_TRUE(RunUntil([&] { return rewards == 2; }, 6.0));
  ASSERT_TRUE(RunUntil([&] { return Clip(0) == "jiacai"; }, 3.0)) << "she never ate the third dish";
  ASSERT_TRUE(RunUntil([&] { return rewards == 3 && Seated(0); }, 8.0));
  // Three turns were used and three new orders added, so the rotation is back to six.
  EXPECT_EQ(guests->FamilyQueue.size(), 6u);
  EXPECT_EQ(guests->AnimQueue.size(), 4u);
}

TEST_F(GuestTest, NobodyEatsForAMemberNoPlaceShows) {
  (*t)->RunFor(1.6);
  int rewards = 0;
  const std::size_t ordered = Ordered();
  // GusetEat is called directly, past the turn order, to name a member who is at neither place.
  // The call must log the name and drop the callback without ordering a new dish.
  guests->GusetEat(W::Daughter, Counter(rewards), EatType::Normal);
  (*t)->RunFor(6.0);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Ordered(), ordered);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Daughter"));
}

TEST_F(GuestTest, SwitchingFiguresAndTheMembersWithoutOne) {
  (*t)->RunFor(1.6);
  GusetAnim& left = *Place(0).anim;
  ASSERT_EQ(left.ThisFamliyType, W::Wife);
  // The eating clip serves as a marker: a real switch puts the figure back to idle, as the cases
  // below show, so finding it still playing proves that nothing was touched.
  left.wifeSke->SetAnimation(0, "jiacai", false);
  log.Clear();
  left.ShiftFamliy(W::Wife);  // already shown: nothing at all
  EXPECT_EQ(Clip(0), "jiacai");
  EXPECT_TRUE(log.Entries().empty());

  struct Case {
    FamilyType member;
    FamilyType shown;
    bool wifeFigure;
    const char* warning;
  };
  // The order matters, since each case starts from the figure the last one left. Going back to the
  // son before the grandson makes the fallback to the wife a visible change. ThisFamliyType then
  // holds the member actually shown, not the one asked for.
  const Case cases[] = {{W::Son, W::Son, false, nullptr},
                        {W::Daughter, W::Wife, true, "女儿动画未做"},
                        {W::Son, W::Son, false, nullptr},
                        {W::Grandson, W::Wife, true, "孙子动画未做"},
                        {W::Granddaughter, W::Son, false, "孙女动画未做"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.member));
    left.ShiftFamliy(c.member);
    EXPECT_EQ(left.ThisFamliyType, c.shown);
    EXPECT_EQ(left.Wife->activeSelf(), c.wifeFigure);
    EXPECT_EQ(left.Son->activeSelf(), !c.wifeFigure);
    EXPECT_EQ(Clip(0), "idle");
    if (c.warning != nullptr) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

TEST_F(GuestTest, TheCardShowsTheDishAndAtMostThreeIngredients) {
  EnumItem& card = *Place(0).enumItem;
  FoodEnumData dish;
  dish.EnumID = 8;
  dish.EnumName = "大杂烩";
  // Four ingredients for three slots, needing 2, 3, 4 and 5 pieces: the labels read X2, X3 and X4,
  // and the fourth gets none.
  for (int32_t id : {1, 2, 3, 4}) {
    FoodData food;
    food.FoodID = id;
    dish.NeedFoodData.emplace_back(id + 1, food);
  }
  card.SetEnumUI(dish);
  EXPECT_EQ(card.enumText->text(), "大杂烩");
  ASSERT_NE(card.enumImg->sprite(), nullptr);
  const std::vector<engine::Image*> slots{card.foodItem1.Get(), card.foodItem2.Get(), card.foodItem3.Get()};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(slots[i]->gameObject().activeSelf());
    EXPECT_EQ(slots[i]->GetComponentInChildren<BaseText>(true)->text(), "X" + std::to_string(i + 2));
  }
  // The same card is filled again with a shorter dish, so slots left over from the previous one
  // must be hidden.
  dish.NeedFoodData.resize(1);
  card.SetEnumUI(dish);
  EXPECT_TRUE(slots[0]->gameObject().activeSelf());
  EXPECT_FALSE(slots[1]->gameObject().activeSelf());
  EXPECT_FALSE(slots[2]->gameObject().activeSelf());
}

}  // namespace
}  // namespace kitchen_test
