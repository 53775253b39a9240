// Idle gold on the main screen, through the real buttons: the welcome-back panel of a returning
// player and the online coin on the right of the kitchen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/offline_gold.h"
#include "kitchen/enum_over_panel.h"
#include "kitchen/off_line_panel.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/scene_access.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace {

using engine::LocalClock;
using testing_support::LabelAt;
using testing_support::ObjectAt;

constexpr const char* kPanel = "PopCanvas/OffLinePanel";
constexpr const char* kCoin = "PanelCanvas/MainUI/Mid/Right/OffLineGold_Button";

bool ShownAt(const std::string& path) {
  engine::GameObject* go = ObjectAt(path);
  return go != nullptr && go->activeInHierarchy();
}

// The main scene of a player last seen `minutesAway` ago, with `waiting` offline gold unclaimed.
struct IdleGoldScene : testing_support::MainScene {
  explicit IdleGoldScene(int minutesAway, int waiting = 0, bool newPlayer = false)
      : MainScene([=] {
          const auto now = LocalClock::FromLocal(2026, 12, 22, 12, 0, 0);
          engine::Settings::SetString(OfflineGold::OFFLINE_TIME,
                                      LocalClock::Format(now - std::chrono::minutes(minutesAway)));
          engine::Settings::SetInt("OffGoldNum", waiting);
          if (newPlayer) engine::Settings::SetInt("IsNewPlayer", 1);
        }) {}
  PlayerManager& player() { return *manager->playerManager; }
  void Tap(const std::string& path) { testing_support::TapAt(t, path); }
};

}  // namespace

TEST(IdleGoldScreens, AReturningPlayerClaimsTheOfflineGoldOnTheWelcomePanel) {
  IdleGoldScene scene(200);
  ASSERT_TRUE(scene.Started());
  ASSERT_TRUE(ShownAt(kPanel));
  scene.t->RunFor(0.6);  // the amount rolls in
  EXPECT_EQ(LabelAt(std::string(kPanel) + "/Panel/OffLineTimeNumText"), "3小时20分钟");
  EXPECT_EQ(LabelAt(std::string(kPanel) + "/Panel/OffLineGoldNumText"), "X1200");
  EXPECT_FALSE(ShownAt(kCoin));  // nothing earned online yet

  auto* panel = ObjectAt(kPanel)->GetComponent<OffLinePanel>();
  ASSERT_NE(panel, nullptr);
  const int32_t gold = scene.player().PlayerGold();
  scene.Tap(std::string(kPanel) + "/Panel/GetAwardButton");
  EXPECT_EQ(scene.player().PlayerGold(), gold + 1200);
  EXPECT_EQ(scene.player().GetOffLineGoldNum(), 0);
  ASSERT_TRUE(panel->offLineGoldNum);
  EXPECT_EQ(panel->offLineGoldNum->text(), "X0");
  EXPECT_TRUE(ShownAt("PopCanvas/AwardPanel"));
  EXPECT_EQ(LabelAt("PopCanvas/AwardPanel/Panel/Award1/Award1Text"), "金币 +1200");
  EXPECT_FALSE(panel->gameObject().activeInHierarchy());  // closed, back in the pool
  EXPECT_EQ(scene.player().offlineGoldClaimed, 1200);
}

TEST(IdleGoldScreens, TheOnlineCoinShowsWhatPlayEarnedAndClaimsIt) {
  IdleGoldScene scene(0);
  ASSERT_TRUE(scene.Started());
  EXPECT_FALSE(ShownAt(kPanel));  // nothing waited
  EXPECT_FALSE(ShownAt(kCoin));
  scene.t->RunFor(9.1);
  ASSERT_TRUE(ShownAt(kCoin));
  EXPECT_EQ(LabelAt(std::string(kCoin) + "/GoldNumText"), "3");
  const int32_t gold = scene.player().PlayerGold();
  scene.Tap(kCoin);
  EXPECT_EQ(scene.player().PlayerGold(), gold + 3);
  EXPECT_EQ(scene.player().GetLineGoldNum(), 0);
  EXPECT_FALSE(ShownAt(kCoin));
  EXPECT_EQ(LabelAt("PopCanvas/AwardPanel/Panel/Award1/Award1Text"), "金币 +3");
}

TEST(IdleGoldScreens, ClosingThePanelKeepsTheGoldForTheNextStart) {
  IdleGoldScene scene(30);
  ASSERT_TRUE(scene.Started());
  ASSERT_TRUE(ShownAt(kPanel));
  const int32_t gold = scene.player().PlayerGold();
  scene.Tap(std::string(kPanel) + "/Panel/ExitButton");
  EXPECT_FALSE(ShownAt(kPanel));
  EXPECT_EQ(scene.player().PlayerGold(), gold);
  EXPECT_EQ(engine::Settings::GetInt("OffGoldNum"), 300);
  EXPECT_FALSE(ShownAt(kCoin));  // shown again, but with nothing on it it stays away
}

TEST(IdleGoldScreens, NoWelcomePanelOverTheTutorial) {
  IdleGoldScene scene(200, 0, true);
  ASSERT_TRUE(scene.Started());
  EXPECT_FALSE(ShownAt(kPanel));
  EXPECT_EQ(scene.player().GetOffLineGoldNum(), 1200);  // it waits for a later start
}

// The coin and the daily entries belong to the kitchen: a screen or a pop-up opened over it covers
// them, in the picture and to the finger. (They once had a layer of their own above every screen of
// the panel layer, so they showed through the challenge menu and a tap there claimed the coin.)
TEST(IdleGoldScreens, TheCoinAndTheDailyEntriesStayUnderWhatOpensOverTheKitchen) {
  IdleGoldScene scene(0);
  ASSERT_TRUE(scene.Started());
  scene.t->RunFor(9.1);
  const std::string entries[] = {kCoin, "PanelCanvas/MainUI/Mid/Daily/SignIn_Button"};
  for (const std::string& entry : entries) ASSERT_TRUE(ShownAt(entry)) << entry;

  const struct {
    const char* what;
    std::function<void()> open;
    const char* cover;  // the covering object whose picture must come after the entries'
    std::function<void()> close;
  } cases[] = {
      {"the challenge menu", [&] { scene.Tap("PanelCanvas/MianController/Tabs/AToggle"); },
       "PanelCanvas/ChangePanel/MenuBackground", [&] { scene.Tap("PanelCanvas/MianController/Tabs/MainToggle"); }},
      {"the bad-dish pop-up",
       [&] {
         engine::GameObject* popup = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::EnumOverPanel);
         ASSERT_NE(popup, nullptr);
         popup->GetComponent<EnumOverPanel>()->Init();  // wires its buttons, as the kitchen does
         scene.t->RunFor(0.5);
       },
       "PopCanvas/EnumOverPanel",
       [&] {
         // A tap on the dimming, where the coin is, may already have closed it.
         if (ShownAt("PopCanvas/EnumOverPanel")) scene.Tap("PopCanvas/EnumOverPanel/Panel/ExitOkButton");
         scene.t->RunFor(1.0);  // it shrinks away
       }},
  };
  std::vector<engine::DrawItem> drawn;
  const auto drawnAt = [&](const std::string& path) {
    const engine::GameObject* go = ObjectAt(path);
    const auto it = std::find_if(drawn.begin(), drawn.end(),
                                 [&](const engine::DrawItem& d) { return &d.graphic->gameObject() == go; });
    return it == drawn.end() ? -1 : static_cast<int>(it - drawn.begin());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    ASSERT_TRUE(ShownAt(c.cover));
    engine::CollectDrawList(drawn);
    const int cover = drawnAt(c.cover);
    ASSERT_GE(cover, 0);
    for (const std::string& entry : entries) {
      const int at = drawnAt(entry);
      EXPECT_LT(at, cover) << entry << " is drawn over " << c.cover;
      const engine::RaycastResult hit =
          engine::EventSystem::Raycast(engine::RectTransformUtility::CanvasCentre(ObjectAt(entry)->transform()));
      ASSERT_TRUE(hit.isValid());
      EXPECT_NE(hit.gameObject.Get(), ObjectAt(entry)) << "a tap there reaches " << entry;
    }
    scene.Tap(kCoin);
    EXPECT_EQ(scene.player().onlineGoldClaimed, 0) << "claimed through " << c.what;
    c.close();
    EXPECT_FALSE(ShownAt(c.cover));
  }
  // Back on the kitchen the coin takes taps again.
  scene.Tap(kCoin);
  EXPECT_GT(scene.player().onlineGoldClaimed, 0);
}
