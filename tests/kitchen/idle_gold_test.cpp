// Idle gold on the main screen, through the real buttons: the welcome-back panel of a returning
// player and the online coin on the right of the kitchen.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "core/offline_gold.h"
#include "kitchen/off_line_panel.h"
#include "platform/engine.h"
#include "support/main_scene.h"
#include "support/scene_access.h"
#include "ui/base_text.h"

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
