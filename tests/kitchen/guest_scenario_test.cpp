// One dish from the tap button to the family's table in the shipped kitchen: cut through the
// real button, cooked in a pot, eaten by the family member whose turn it is, paid in gold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guest_fixture.h"
#include "kitchen/main_click_animation.h"
#include "platform/internal/world.h"
#include "platform/ui.h"
#include "support/scene_access.h"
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
  EXPECT_EQ(pot->thisText->text(), Pot::kIdleText);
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
  // The knife keeps its place through the pause, greyed, and a tap on it cuts nothing.
  EXPECT_TRUE(Shown(kitchen->mainClickBtn));
  EXPECT_FALSE(kitchen->mainClickBtn->Interactable()) << "the kitchen pauses for the face";
  EXPECT_TRUE(kitchen->CookingIE);
  const int32_t bar = kitchen->progressParent->Value;
  TapButton();
  EXPECT_EQ(kitchen->progressParent->Value, bar);
  MainClickAnimation& cook = *kitchen->mainClick;
  ASSERT_TRUE(RunUntil([&] { return cook.skeletonPlayer->CurrentClipName() == "xinwei1"; }, cfg->awaitTime + 0.5));
  EXPECT_TRUE(Shown(kitchen->mainClickBtn));
  EXPECT_FALSE(kitchen->mainClickBtn->Interactable());
  ASSERT_TRUE(RunUntil([&] { return kitchen->mainClickBtn->Interactable(); }, 5.0)) << "the face never ended";
  TapButton();
  EXPECT_LT(kitchen->progressParent->Value, bar) << "the knife cuts again";
  // The wife, meanwhile, made her happy face.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Good"));
}

// The outcome is a roll of the dish's odds: the pop-up says so, and the dish's gold waits until it
// is closed, so no coins fly over it.
TEST_F(GuestScenario, ABadDishPaysItsGoldOnceThePopUpIsClosed) {
  auto bad = std::make_shared<FoodEnumData>(*queue->thisEnumData);
  bad->GoodProb = 0;
  bad->BadProb = 10000;
  cfg->FoodEnumData.Set(bad->EnumID, bad);
  const int32_t gold = player->PlayerGold();
  Pot* pot = CutTheDish();
  ASSERT_NE(pot, nullptr);
  ASSERT_TRUE(RunUntil(
      [] {
        engine::GameObject* popup = engine::GameObject::Find("EnumOverPanel");
        return popup != nullptr && popup->activeInHierarchy();
      },
      bad->waitTime + 6.0));
  const std::string message =
      engine::GameObject::Find("EnumOverPanel")->FindChild("Panel/MessageLabel")->GetComponent<engine::Text>()->text();
  EXPECT_THAT(message, ::testing::HasSubstr("时好时坏"));
  (*t)->RunFor(3.0);
  EXPECT_EQ(player->PlayerGold(), gold) << "paid while the pop-up is up";
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<UIParticleSystem>().empty());

  testing_support::TapAt(*t, "PopCanvas/EnumOverPanel/Panel/ExitOkButton");
  (*t)->RunFor(0.3);
  EXPECT_EQ(player->PlayerGold(), gold + bad->EnumGold);
}

}  // namespace
}  // namespace kitchen_test
