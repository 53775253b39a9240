// The tab bar: the kitchen and the challenge menu switch; the other three tabs answer with a tip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kitchen/buy_food_panel.h"
#include "kitchen/main_click_animation.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/mian_controller.h"
#include "nav_fixture.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"
#include "ui/tip_panel.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using kitchen_test::MainSceneTest;
using SceneTtpe = MianController::SceneTtpe;

constexpr const char* kTabs = "PanelCanvas/MianController/Tabs/";
constexpr const char* kMenu = "PanelCanvas/ChangePanel";

class Navigation : public MainSceneTest {
 protected:
  static BaseToggle* Tab(const std::string& name) { return At(kTabs + name)->GetComponent<BaseToggle>(); }
  static std::string StateOf(const std::string& tab) {
    return At(kTabs + tab)->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo().name;
  }
  BasePanel* kitchen() { return nav()->MainScene.Get(); }
  BasePanel* menu() { return nav()->AScene.Get(); }
  // The tips shown on the top layer.
  static std::vector<std::string> Tips() {
    std::vector<std::string> shown;
    for (TipPanel* tip : GameObject::FindObjectsOfType<TipPanel>()) shown.push_back(tip->tips);
    return shown;
  }
};

TEST_F(Navigation, StartsOnTheKitchenWithOnlyItsCanvasesOn) {
  ASSERT_NE(nav(), nullptr);
  ASSERT_NE(kitchen(), nullptr);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(nav()->Main, Tab("MainToggle"));
  EXPECT_EQ(nav()->Equip, Tab("TwoToggle"));
  EXPECT_EQ(nav()->Shop, Tab("AToggle"));
  EXPECT_EQ(nav()->Amusement, Tab("BToggle"));
  EXPECT_EQ(nav()->Family, Tab("CToggle"));
  EXPECT_TRUE(nav()->Main->IsOn());
  EXPECT_TRUE(kitchen()->IsShow());
  EXPECT_FALSE(CanvasOn(kMenu));
  for (const char* screen : {"EquipScreen", "AmusementScreen", "FamilyScreen"})
    EXPECT_FALSE(CanvasOn(std::string("PanelCanvas/OtherScreens/") + screen)) << screen;
  // Binding the tab that is on ran its action: the kitchen was asked to go on cooking.
  EXPECT_TRUE(log.Contains("ContinueCooking"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Bind to C"));
  EXPECT_EQ(StateOf("MainToggle"), "Selected");
  EXPECT_EQ(StateOf("AToggle"), "Normal");
  // Only the first child of the holder stays.
  GameObject* table = nav()->Table.Get();
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 1; i < table->childCount(); ++i) EXPECT_FALSE(table->GetChild(i)->activeSelf());
}

TEST_F(Navigation, TabsThatAreNotOpenShowATipAndSwitchNothing) {
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "TODO:根据等级开放 / 或者根据其他开放"));
  for (const char* name : {"TwoToggle", "BToggle", "CToggle"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Tab(name)->Interactable());
    log.Clear();
    Tap(kTabs + std::string(name));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "暂未开放"));
    EXPECT_THAT(Tips(), ::testing::Contains("暂未开放"));
    EXPECT_FALSE(Tab(name)->IsOn());
    EXPECT_TRUE(nav()->Main->IsOn());
    EXPECT_TRUE(kitchen()->IsShow());
  }
  EXPECT_FALSE(CanvasOn("PanelCanvas/OtherScreens/EquipScreen"));
}

// The challenge tab brings the menu to the front over the kitchen and hides the cook; the
// kitchen tab brings everything back and asks the kitchen to go on cooking.
TEST_F(Navigation, TheChallengeTabShowsTheMenuAndTheKitchenTabComesBack) {
  MainClickAnimation* cook = nav()->clickAnim.Get();
  ASSERT_NE(cook, nullptr);
  Tap(std::string(kTabs) + "AToggle");
  EXPECT_TRUE(nav()->Shop->IsOn());
  EXPECT_FALSE(nav()->Main->IsOn());
  EXPECT_TRUE(CanvasOn(kMenu));
  EXPECT_TRUE(menu()->gameObject().activeSelf());
  EXPECT_TRUE(menu()->IsShow());
  EXPECT_FALSE(kitchen()->IsShow());
  // The menu lies over the kitchen; the bars still lie over both.
  EXPECT_GT(menu()->gameObject().GetSiblingIndex(), kitchen()->gameObject().GetSiblingIndex());
  if (auto* group = menu()->GetComponent<engine::CanvasGroup>()) {
    EXPECT_TRUE(group->blocksRaycasts());
  }
  EXPECT_EQ(StateOf("AToggle"), "Selected");
  EXPECT_EQ(StateOf("MainToggle"), "Normal");

  log.Clear();
  Tap(std::string(kTabs) + "MainToggle");
  EXPECT_TRUE(nav()->Main->IsOn());
  EXPECT_FALSE(nav()->Shop->IsOn());
  EXPECT_FALSE(CanvasOn(kMenu));
  EXPECT_FALSE(menu()->gameObject().activeSelf());
  EXPECT_TRUE(kitchen()->IsShow());
  EXPECT_GT(kitchen()->gameObject().GetSiblingIndex(), menu()->gameObject().GetSiblingIndex());
  EXPECT_TRUE(log.Contains("ContinueCooking"));
}

// The pop-up for an empty bag leads to the challenge tab and closes; it binds itself, since the
// kitchen opens it without Init.
TEST_F(Navigation, GoBuyOpensTheChallengeTab) {
  GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::BuyFoodPanel);
  ASSERT_NE(go, nullptr);
  t->RunFrame();
  auto* panel = go->GetComponent<BuyFoodPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsInit());
  const int64_t shifts = engine::Audio::Silent()->PlayCount("Audio/ShiftEnum");
  Tap("PopCanvas/BuyFoodPanel/Panel/GoBuyButton");
  EXPECT_EQ(engine::Audio::Silent()->PlayCount("Audio/ShiftEnum"), shifts + 1);
  EXPECT_TRUE(nav()->Shop->IsOn());
  EXPECT_TRUE(CanvasOn(kMenu));
  EXPECT_FALSE(go->activeInHierarchy());

  // On the challenge tab already: the tab group keeps one tab on, so the menu stays.
  nav()->OpenScene(SceneTtpe::Shop);
  EXPECT_TRUE(nav()->Shop->IsOn());
  EXPECT_TRUE(CanvasOn(kMenu));
}

// Without a tab group, opening the screen that is on flips its tab off; any toggle named with
// A, B or C first is bound as that tab, whatever follows the letter.
TEST(NavigationBinding, OpenSceneFlipsTheTabAndNamesBindByFirstLetter) {
  testing_support::TestEngine t(testing_support::ShippedSetup());
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* root = GameObject::Create("Bar", canvas);
  auto* nav = root->AddComponent<MianController>();
  auto tab = [&](const char* name) {
    GameObject* go = GameObject::Create(name, root);
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Toggle>();
    return go;
  };
  tab("AlphaToggle");
  tab("Bee_Toggle");
  tab("CatToggle");
  GameObject* screenGo = GameObject::Create("Menu", canvas);
  screenGo->AddComponent<engine::Canvas>();
  auto* screen = screenGo->AddComponent<BasePanel>();
  nav->AScene = screen;
  nav->Init();
  t->RunFrame();  // the tabs' wrappers start
  EXPECT_EQ(nav->Shop.Get(), root->FindChild("AlphaToggle")->GetComponent<BaseToggle>());
  EXPECT_EQ(nav->Amusement.Get(), root->FindChild("Bee_Toggle")->GetComponent<BaseToggle>());
  EXPECT_EQ(nav->Family.Get(), root->FindChild("CatToggle")->GetComponent<BaseToggle>());
  EXPECT_FALSE(screenGo->GetComponent<engine::Canvas>()->enabled());

  nav->OpenScene(SceneTtpe::Shop);
  EXPECT_TRUE(nav->Shop->IsOn());
  EXPECT_TRUE(screenGo->GetComponent<engine::Canvas>()->enabled());
  nav->OpenScene(SceneTtpe::Shop);
  EXPECT_FALSE(nav->Shop->IsOn());
  EXPECT_FALSE(screenGo->GetComponent<engine::Canvas>()->enabled());
  EXPECT_FALSE(screenGo->activeSelf());
}

}  // namespace
