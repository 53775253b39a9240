// The stored record in the running game: values the design cannot back are put right before the
// kitchen reads them, and the settings pop-up exports and imports the record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "kitchen/enum_panel.h"
#include "kitchen/main_click_panel.h"
#include "nav_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "ui/player_info_panel.h"
#include "ui/tip_panel.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Settings;

// Tips shown on the top layer, newest last.
std::vector<std::string> ShownTips() {
  std::vector<std::string> tips;
  for (TipPanel* tip : GameObject::FindObjectsOfType<TipPanel>())
    if (tip->gameObject().activeInHierarchy() && tip->TipText) tips.push_back(tip->TipText->text());
  return tips;
}

class StoredAtStart : public ::testing::Test, public testing_support::MainScene {
 protected:
  StoredAtStart()
      : MainScene([] {
          Settings::SetInt("IsNewPlayer", 0);
          Settings::SetInt("PlayerLevel", 99999);
          Settings::SetInt("PlayerGold", -40);
          Settings::SetString("PlayerFoodEnumBag", "99999;1;");  // a dish an update took away
        }) {}
};

TEST_F(StoredAtStart, ValuesTheDesignCannotBackArePutRightBeforeTheKitchenOrders) {
  ASSERT_TRUE(Started());
  PlayerManager& player = *manager->playerManager;
  EXPECT_GT(player.PlayerLevel(), 1);
  EXPECT_LT(player.PlayerLevel(), 99999);
  EXPECT_GT(player.PlayerMaxExp(), 0);  // a level of the table
  EXPECT_EQ(player.PlayerGold(), 0);
  EXPECT_EQ(Settings::GetString("PlayerFoodEnumBag"), std::optional<std::string>("1;"));
  for (const char* key : {"PlayerLevel", "PlayerGold", "PlayerFoodEnumBag"}) {
    int lines = 0;
    for (const std::string& line : log.Lines(LogLevel::Warning)) lines += line.starts_with(std::string(key) + ":");
    EXPECT_EQ(lines, 1) << key;
  }
  // The family orders dishes the kitchen can make.
  MainClickPanel* kitchen = manager->mianClickPanel.Get();
  ASSERT_NE(kitchen, nullptr);
  EnumPanel* queue = kitchen->enumPanel.Get();
  ASSERT_NE(queue, nullptr);
  ASSERT_NE(queue->thisEnumData, nullptr);
  EXPECT_EQ(queue->thisEnumData->EnumID, 1);
  // 120 s of experience at the top gain no level.
  const int32_t level = player.PlayerLevel();
  for (int i = 0; i < 40; ++i) player.PlayerExpAdd(player.PlayerMaxExp() + 1);
  EXPECT_EQ(player.PlayerLevel(), level);
}

class SettingsRecord : public kitchen_test::MainSceneTest {
 protected:
  PlayerInfoPanel* OpenSettings() {
    engine::Input::PressKey(engine::KeyCode::Escape);
    t->RunFrame();
    Seconds(0.5);
    for (PlayerInfoPanel* panel : GameObject::FindObjectsOfType<PlayerInfoPanel>())
      if (panel->gameObject().activeInHierarchy()) return panel;
    return nullptr;
  }
  void TapInSettings(const std::string& button) {
    testing_support::TapAt(t, "OverCanvas/PlayerInfoPanel/Panel/" + button);
  }
  std::filesystem::path File() const { return t.dataDir() / "PlayerData.json"; }
};

TEST_F(SettingsRecord, ExportAndImportButtonsWorkOnTheDataFoldersFile) {
  PlayerInfoPanel* panel = OpenSettings();
  ASSERT_NE(panel, nullptr);
  TapInSettings("ImportSaveButton");  // nothing exported yet
  EXPECT_THAT(ShownTips(), ::testing::Contains("没有找到 PlayerData.json"));

  player().PlayerGoldAdd(120);
  TapInSettings("ExportSaveButton");
  EXPECT_THAT(ShownTips(), ::testing::Contains("存档已导出到 PlayerData.json"));
  auto record = nlohmann::ordered_json::parse(testing_support::ReadFileBytes(File()));
  EXPECT_EQ(record["PlayerGold"], "120");

  // A bad record is refused whole.
  record["PlayerGold"] = "900";
  record["PlayerChangeKnifeLevel"] = "-3";
  std::ofstream(File()) << record.dump(2);
  TapInSettings("ImportSaveButton");
  EXPECT_THAT(ShownTips(), ::testing::Contains("存档有误，未导入"));
  EXPECT_EQ(player().PlayerGold(), 120);

  // A good one goes in, and the top bar follows it.
  record["PlayerChangeKnifeLevel"] = "1";
  std::ofstream(File()) << record.dump(2);
  TapInSettings("ImportSaveButton");
  EXPECT_THAT(ShownTips(), ::testing::Contains("存档已导入"));
  EXPECT_EQ(player().PlayerGold(), 900);
  Seconds(1.0);
  EXPECT_EQ(TextOf("PanelCanvas/MainLable/GoldPill/GoldNumText"), "900");
}

}  // namespace
