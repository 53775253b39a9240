// The upgrade pop-up: free level-ups for tap power, critical chance and critical multiplier, with
// labels that follow the resulting tap parameters, bound once however often it is reopened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kitchen/main_click_panel.h"
#include "kitchen/player_power_up_panel.h"
#include "nav_fixture.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

class UpgradePanel : public kitchen_test::MainSceneTest {
 protected:
  // Opened as the kitchen's "UpPanel" button opens it.
  PlayerPowerUpPanel* Open() {
    GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::PlayerPowerUpPanel);
    if (go == nullptr) return nullptr;
    auto* panel = go->GetComponent<PlayerPowerUpPanel>();
    if (panel != nullptr) panel->Init();
    t->RunFrame();
    return panel;
  }
  static std::string Path(const std::string& child) { return "PopCanvas/PlayerPowerUpPanel/Panel/" + child; }
  MainClickPanel* kitchen() { return GameObject::FindObjectOfType<MainClickPanel>(true); }
};

// Each button raises its own level by one per click; the label rolls to the new tap value read
// after the level is stored, and the kitchen takes the new parameters at once.
TEST_F(UpgradePanel, EachButtonRaisesItsLevelAndItsLabelFollows) {
  ASSERT_NE(Open(), nullptr);
  struct Row {
    const char* button;
    const char* label;
    int32_t (PlayerManager::*level)();
    int32_t MainClickPanelData::*field;
    int32_t MainClickPanel::*inKitchen;
  };
  const Row rows[] = {
      {"aRow/AButton", "aRow/PlayerPowerNumText", &PlayerManager::PlayerHitPowerLevel, &MainClickPanelData::clickHitNum,
       &MainClickPanel::clickHitNum},
      {"bRow/BButton", "bRow/PlayerCritRateText", &PlayerManager::PlayerCritRateLevel,
       &MainClickPanelData::clickCritRate, &MainClickPanel::clickCritRate},
      {"cRow/CButton", "cRow/PlayerCritNumText", &PlayerManager::PlayerCritNumLevel, &MainClickPanelData::clickCritNum,
       &MainClickPanel::clickCritNum},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    const int32_t before = (player().*row.level)();
    const std::string labelBefore = TextOf(Path(row.label));
    Tap(Path(row.button));
    Seconds(0.6);
    EXPECT_EQ((player().*row.level)(), before + 1);
    const int32_t shown = manager->GetPlayerMianClickData().*row.field;
    EXPECT_EQ(TextOf(Path(row.label)), std::to_string(shown));
    // Paid for, an upgrade must show a gain.
    EXPECT_NE(TextOf(Path(row.label)), labelBefore);
    ASSERT_NE(kitchen(), nullptr);
    if (shown != 0) {
      EXPECT_EQ(kitchen()->*row.inKitchen, shown);
    }
  }
  // Only its own level moved.
  EXPECT_EQ(player().PlayerAutoClickLevel(), 1);
}

TEST_F(UpgradePanel, TenClicksOnARaiseTapPowerByTen) {
  ASSERT_NE(Open(), nullptr);
  for (int i = 0; i < 10; ++i) {
    Tap(Path("aRow/AButton"));
    EXPECT_EQ(player().PlayerHitPowerLevel(), 2 + i);
    ASSERT_NE(kitchen(), nullptr);
    const int32_t value = manager->GetPlayerMianClickData().clickHitNum;
    // A level missing from the table looks up 0, which the kitchen ignores.
    if (value != 0) {
      EXPECT_EQ(kitchen()->clickHitNum, value);
    }
  }
  Seconds(0.6);
  EXPECT_EQ(player().PlayerHitPowerLevel(), 11);
  EXPECT_EQ(TextOf(Path("aRow/PlayerPowerNumText")), std::to_string(manager->GetPlayerMianClickData().clickHitNum));
}

// Closed and reopened, the pooled panel keeps its first bindings: one click is one level, and
// each label stays registered once on its level's list.
TEST_F(UpgradePanel, ReopeningKeepsOneBindingPerButtonAndLabel) {
  auto& critRate = player().PlayerData().playerPowerCritRateLevel._dataChangeAction;
  const std::size_t listeners = critRate.Count();
  PlayerPowerUpPanel* first = Open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(critRate.Count(), listeners + 1);
  Tap(Path("ExitButton"));
  Seconds(0.3);
  EXPECT_FALSE(first->gameObject().activeInHierarchy());

  log.Clear();
  PlayerPowerUpPanel* again = Open();
  EXPECT_EQ(again, first);
  EXPECT_THAT(log.Lines(LogLevel::Error), ::testing::Contains(first->gameObject().name() + ":重复初始化"));
  EXPECT_EQ(critRate.Count(), listeners + 1);
  Tap(Path("bRow/BButton"));
  EXPECT_EQ(player().PlayerCritRateLevel(), 2);
  Seconds(0.6);
  EXPECT_EQ(TextOf(Path("bRow/PlayerCritRateText")), std::to_string(manager->GetPlayerMianClickData().clickCritRate));
}

// A player who upgraded in an earlier session sees the current values, not the pop-up's
// made-with numbers.
TEST_F(UpgradePanel, OpeningShowsTheCurrentValues) {
  player().PlayerHitPowerLevel(5);
  ASSERT_NE(Open(), nullptr);
  Seconds(0.6);
  const MainClickPanelData now = manager->GetPlayerMianClickData();
  EXPECT_EQ(TextOf(Path("aRow/PlayerPowerNumText")), std::to_string(now.clickHitNum));
  EXPECT_EQ(TextOf(Path("bRow/PlayerCritRateText")), std::to_string(now.clickCritRate));
  EXPECT_EQ(TextOf(Path("cRow/PlayerCritNumText")), std::to_string(now.clickCritNum));
}

}  // namespace
