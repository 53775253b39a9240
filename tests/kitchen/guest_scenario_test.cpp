// One dish from the tap button to the family's table in the shipped kitchen: cut through the
// real button, cooked in a pot, eaten by the family member whose turn it is, paid in gold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guest_fixture.h"
#include "kitchen/main_click_animation.h"
#include "platform/internal/world.h"
#include "ui/float_text_manager.h"
#include "ui/ui_particle_system.h"

namespace kitchen_test {
namespace {

class GuestScenario : public GuestScene {
 protected:
  void SetUp() override {
    GuestScene::SetUp();
    kitchen->clickCritRate = 0;
    PlayerManager::FoodBag bag;
    for (const auto& [id, food] : cfg->FoodDataDic) bag.Set(id, PlayerManager::bagFood(id, 50));
    player->BagFood(bag);
    kitchen->TryContinueCooking();  // what the kitchen tab does on return
    ASSERT_TRUE(kitchen->CookingIE);
    (*t)->RunFor(1.6);  // the family has sat down
  }

  // Taps the button as a player does until the current dish is in a pot; the pot.
  Pot* CutTheDish() {
    for (int tap = 0; tap < 300; ++tap) {
      for (const engine::Ref<Pot>& pot : PotsOnTheHob())
        if (pot->isWork) return pot.Get();
      if (Shown(kitchen->mainClickBtn)) TapButton();
      (*t)->RunFor(0.3);
    }
    return nullptr;
  }
  std::vector<engine::Ref<Pot>> PotsOnTheHob() {
    std::vector<engine::Ref<Pot>> out;
    for (Pot* pot : pots->GetComponentsInChildren<Pot>(true)) out.emplace_back(pot);
    return out;
  }
  static std::string TopBarGold() {
    engine::GameObject* root = engine::GameObject::FindIncludingInactive("PanelCanvas");
    engine::GameObject* label = root != nullptr ? root->FindChild("MainLable/GoldPill/GoldNumText") : nullptr;
    return label != nullptr ? label->GetComponent<BaseText>()->text() : "<no gold label>";
  }
};

TEST_F(GuestScenario, ATappedDishCooksIsEatenByTheWifeAndPaysItsGold) {
  const auto dish = queue->thisEnumData;
  ASSERT_NE(dish, nullptr);
  const int32_t gold = player->PlayerGold();
  Pot* pot = CutTheDish();
  ASSERT_NE(pot, nullptr) << "the dish never reached a pot";
  EXPECT_GE(pot->waitTime, dish->waitTime - 1);  // counting down from the dish's cooking time
  EXPECT_TRUE(pot->fire->activeSelf());
  EXPECT_EQ(Sounds("Cooking"), 1);

  // The countdown runs to zero; then the wife (her turn, at the left place) eats.
  ASSERT_TRUE(RunUntil([&] { return !pot->isWork; }, dish->waitTime + 1.0));
  EXPECT_EQ(pot->thisText->text(), "00:00");
  EXPECT_EQ(Clip(0), "jiacai");
  EXPECT_EQ(Clip(1), "idle");
  EXPECT_EQ(player->PlayerGold(), gold);
  (*t)->RunFor(1.4);
  EXPECT_EQ(player->PlayerGold(), gold);
  (*t)->RunFor(0.2);
  EXPECT_EQ(player->PlayerGold(), gold + dish->EnumGold) << "1.5 s after the pot finished";
  (*t)->RunFor(0.6);
  EXPECT_EQ(TopBarGold(), ScientificCount::ToScientificCounting(static_cast<float>(gold + dish->EnumGold)));

  // Once she has left, the gold flies to the counter and she comes back with a new order.
  ASSERT_TRUE(RunUntil([] { return !engine::GameObject::FindObjectsOfType<UIParticleSystem>().empty(); }, 4.0));
  EXPECT_EQ(Place(0).thisFamilyType(), FamilyType::Wife);
  ASSERT_TRUE(RunUntil([&] { return Seated(0); }, 3.0));
  EXPECT_EQ(Sounds("CookOver"), 1);
}

TEST_F(GuestScenario, AGoodDishPausesTheKitchenForTheCooksFace) {
  auto good = std::make_shared<FoodEnumData>(*queue->thisEnumData);
  good->GoodProb = 10000;
  cfg->FoodEnumData.Set(good->EnumID, good);
  Pot* pot = CutTheDish();
  ASSERT_NE(pot, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !pot->isWork; }, good->waitTime + 1.0));
  EXPECT_FALSE(Shown(kitchen->mainClickBtn)) << "the kitchen pauses for the face";
  EXPECT_TRUE(kitchen->CookingIE);
  MainClickAnimation& cook = *kitchen->mainClick;
  ASSERT_TRUE(RunUntil([&] { return cook.skeletonPlayer->CurrentClipName() == "xinwei1"; }, cfg->awaitTime + 0.5));
  EXPECT_FALSE(Shown(kitchen->mainClickBtn));
  ASSERT_TRUE(RunUntil([&] { return Shown(kitchen->mainClickBtn); }, 5.0)) << "the face never ended";
  // The wife, meanwhile, made her happy face.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Good"));
}

}  // namespace
}  // namespace kitchen_test
