// The top bar: currencies, level and experience follow the player record; the head portrait and
// the back key open the settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kitchen/main_lable.h"
#include "nav_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "ui/player_info_panel.h"
#include "ui/progress.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using kitchen_test::MainSceneTest;

constexpr const char* kGold = "PanelCanvas/MainLable/GoldPill/GoldNumText";
constexpr const char* kDiamond = "PanelCanvas/MainLable/DiamondPill/DiamondNumText";
constexpr const char* kCoupon = "PanelCanvas/MainLable/CouponPill/CouponNumText";
constexpr const char* kLevel = "PanelCanvas/MainLable/PlayerLevelText";
constexpr const char* kExp = "PanelCanvas/MainLable/PlayerExpProgress";

using TopBar = MainSceneTest;

// The settings pop-ups shown on the top layer.
std::vector<PlayerInfoPanel*> OpenSettings() {
  std::vector<PlayerInfoPanel*> open;
  for (PlayerInfoPanel* panel : GameObject::FindObjectsOfType<PlayerInfoPanel>())
    if (panel->gameObject().activeInHierarchy() && panel->gameObject().parent() == GameObject::Find("OverCanvas"))
      open.push_back(panel);
  return open;
}

TEST_F(TopBar, ShowsTheRecordAtStartAndRollsToEveryChange) {
  ASSERT_NE(bar(), nullptr);
  EXPECT_TRUE(bar()->IsInit());
  EXPECT_EQ(TextOf(kLevel), "Lv:1");
  const int32_t max = player().PlayerMaxExp();
  ASSERT_GT(max, 0);
  EXPECT_EQ(TextOf(std::string(kExp) + "/Label"), "0/" + std::to_string(max));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlaeyrEXP:0,MAXExp:" + std::to_string(max) + " \nTODO:"));

  player().PlayerGoldAdd(250);
  player().PlayerDiamond(7);
  player().PlayerCoupon(3);
  player().PlayerExpAdd(4);
  Seconds(0.6);  // the rolls take half a second
  EXPECT_EQ(TextOf(kGold), "250");
  EXPECT_EQ(TextOf(kDiamond), "7");
  EXPECT_EQ(TextOf(kCoupon), "3");
  EXPECT_EQ(TextOf(std::string(kExp) + "/Label"), "4/" + std::to_string(max));
  auto* fill = At(std::string(kExp) + "/Fill")->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 4.0f / static_cast<float>(max));

  player().PlayerGoldAdd(-300);  // spending below zero shows the debt
  Seconds(0.6);
  EXPECT_EQ(TextOf(kGold), "-50");
}

// The level is written before the experience, so the bar refills against the new level's need.
TEST_F(TopBar, ALevelUpShowsTheNewLevelAndAnEmptyBarOfItsNeed) {
  const int32_t max1 = player().PlayerMaxExp();
  player().PlayerExpAdd(max1 - 5);
  player().PlayerExpAdd(10);
  EXPECT_EQ(player().PlayerLevel(), 2);
  EXPECT_EQ(TextOf(kLevel), "Lv:2");
  const int32_t max2 = player().PlayerMaxExpByLevel(2);
  EXPECT_EQ(TextOf(std::string(kExp) + "/Label"), "0/" + std::to_string(max2));
  EXPECT_FLOAT_EQ(At(std::string(kExp) + "/Fill")->GetComponent<engine::Image>()->fillAmount(), 0.0f);
  auto* bar = At(kExp)->GetComponent<ProgressParent>();
  EXPECT_EQ(bar->MaxValue, max2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlaeyrEXP:0,MAXExp:" + std::to_string(max2)));
}

// In the kitchen there is no fight to leave; quitting takes a second tap on the same button, and a
// question left unanswered goes away.
TEST_F(TopBar, TheKitchensSettingsHideLeaveFightAndAskBeforeQuitting) {
  const std::string quit = "OverCanvas/PlayerInfoPanel/Panel/GameExitButton";
  auto label = [&] { return At(quit + "/Label")->GetComponent<engine::Text>()->text(); };
  Tap("PanelCanvas/MainLable/HeadPortraitButton");
  const auto open = OpenSettings();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_FALSE(open.front()->ExitAction);
  EXPECT_FALSE(At("OverCanvas/PlayerInfoPanel/Panel/ExitFightButton")->activeSelf());
  Seconds(0.5);

  Tap(quit);
  EXPECT_FALSE(t->quitRequested());
  EXPECT_EQ(label(), PlayerInfoPanel::QuitQuestion);
  Seconds(PlayerInfoPanel::QuitAskSeconds + 0.1);
  EXPECT_EQ(label(), PlayerInfoPanel::QuitLabel);
  Tap(quit);
  EXPECT_FALSE(t->quitRequested());
  Seconds(0.5);
  Tap(quit);
  EXPECT_TRUE(t->quitRequested());
}

// The back key opens the settings; pressed again while they are up it opens the same panel again
// (its Init only logs the repeat), stacks no second copy, and leaves the exit action unset.
TEST_F(TopBar, TheBackKeyTwiceOpensTheSameSettingsPanel) {
  engine::Input::PressKey(engine::KeyCode::Escape);
  t->RunFrame();
  auto open = OpenSettings();
  ASSERT_EQ(open.size(), 1u);
  PlayerInfoPanel* first = open.front();

  log.Clear();
  engine::Input::PressKey(engine::KeyCode::Escape);
  t->RunFrame();
  open = OpenSettings();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front(), first);
  EXPECT_TRUE(log.Contains(LogLevel::Error, first->gameObject().name() + ":重复初始化"));
  EXPECT_FALSE(open.front()->ExitAction);
  open.front()->ExitFight();
  EXPECT_FALSE(t->quitRequested());
}

// Sprites given before binding replace the scene's icons and the portrait; the currency
// background is never replaced (no image is named for it).
TEST(TopBarSprites, InitPropertyReplacesTheIconsOfControlsBoundAfterIt) {
  testing_support::TestEngine t(testing_support::ShippedSetup());
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* root = GameObject::Create("Bar", canvas);
  auto* bar = root->AddComponent<MainLable>();
  auto icon = [&](const char* name) { return GameObject::Create(name, root)->AddComponent<engine::Image>(); };
  engine::Image* gold = icon("GoldIcon");
  engine::Image* diamond = icon("DiamondIcon");
  engine::Image* coupon = icon("CouponIcon");
  engine::Image* other = icon("StarIcon");
  GameObject* head = GameObject::Create("HeadPortraitButton", root);
  engine::Image* portrait = head->AddComponent<engine::Image>();
  head->AddComponent<engine::Button>();
  const auto d = engine::Sprite::Load("UI/Diamond"), g = engine::Sprite::Load("UI/Coin"),
             c = engine::Sprite::Load("UI/Coupon"), h = engine::Sprite::Load("UI/HeadCook");
  ASSERT_TRUE(d && g && c && h);
  bar->InitProperty(d, g, c, h);
  EXPECT_TRUE(bar->isInitProperty());
  bar->Init();
  EXPECT_EQ(gold->sprite(), g);
  EXPECT_EQ(diamond->sprite(), d);
  EXPECT_EQ(coupon->sprite(), c);
  EXPECT_EQ(other->sprite(), nullptr);
  EXPECT_EQ(portrait->sprite(), h);
}

}  // namespace
