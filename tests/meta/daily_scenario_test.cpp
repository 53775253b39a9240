// A player's day on the shipped main scene, through the real buttons: the day's tasks played,
// claimed one by one and the chest opened in the task pop-up, the sign-in claimed; a restart the
// same day resets nothing and pays nothing twice; a start on the next day hands out new daily
// tasks and the next login day. Each start reads the stored settings the one before left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "config/cfg_reader.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "core/task_data.h"
#include "meta/daily_panels.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"
#include "support/main_scene.h"
#include "support/scene_access.h"

namespace meta_test {
namespace {

using engine::LocalClock;
using testing_support::ObjectAt;
using testing_support::TapAt;

constexpr const char* kEntries = "PanelCanvas/MainUI/Mid/Daily";

class DailyScenario : public ::testing::Test {
 protected:
  testing_support::TempDir saved;  // the stored settings between starts

  // A start at `now` on what the last start stored.
  std::unique_ptr<testing_support::MainScene> StartAt(engine::TimePoint now) {
    testing_support::EngineSetup setup = testing_support::ShippedSetup();
    setup.persistentSettings = true;
    setup.now = now;
    setup.prepareData = [this](const std::filesystem::path& dataDir) {
      for (const auto& file : std::filesystem::directory_iterator(saved.path()))
        std::filesystem::copy(file.path(), dataDir / file.path().filename());
    };
    auto scene = std::make_unique<testing_support::MainScene>(std::move(setup));
    EXPECT_TRUE(scene->Started());
    scene->t->RunFor(0.5);
    // The gold of the night away greets a returning player first: taken, as a player would.
    if (engine::GameObject* away = Shown("OffLinePanel")) Tap(*scene, away->FindDescendant("GetAwardButton"));
    return scene;
  }
  // What a start leaves behind (a kill: no shutdown hook needed for any of it).
  void Keep(const testing_support::MainScene& scene) {
    for (const auto& file : std::filesystem::directory_iterator(saved.path())) std::filesystem::remove(file.path());
    for (const auto& file : std::filesystem::directory_iterator(scene.t.dataDir()))
      if (file.path().filename().string().starts_with("settings.db"))
        std::filesystem::copy(file.path(), saved.path() / file.path().filename());
  }

  static bool BadgeShown(const char* entry) {
    engine::GameObject* badge = ObjectAt(std::string(kEntries) + "/" + entry + "/RedPoint");
    return badge != nullptr && badge->activeInHierarchy();
  }
  static engine::GameObject* Shown(const char* type) {
    for (const auto& child : ObjectAt("PopCanvas")->children())
      if (child->activeInHierarchy() && child->name().starts_with(type)) return child.get();
    return nullptr;
  }
  static bool Interactable(engine::GameObject* go) {
    auto* control = go != nullptr ? go->GetComponent<engine::Selectable>() : nullptr;
    return control != nullptr && control->IsInteractable();
  }
  static void TapOnly(testing_support::MainScene& scene, engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::Input::TapCanvas(engine::RectTransformUtility::CanvasCentre(go->transform()));
    scene.t->RunFrame();
    scene.t->RunFor(0.6);  // past the click guard and the pop-in
  }
  // A tap, then the award it shows (if any) read and closed, as a player does.
  static void Tap(testing_support::MainScene& scene, engine::GameObject* go) {
    TapOnly(scene, go);
    if (engine::GameObject* award = Shown("AwardPanel")) TapOnly(scene, award->FindDescendant("ExitButton"));
  }
  static engine::GameObject* Row(engine::GameObject* panel, int32_t sub) {
    return panel->FindDescendant("TaskRow" + std::to_string(sub));
  }
};

TEST_F(DailyScenario, ADayPlayedClaimedAndRestartedTheSameDayAndTheNext) {
  const auto day1 = LocalClock::FromLocal(2026, 12, 22, 9);
  auto scene = StartAt(day1);
  PlayerManager& player = *Player();
  EXPECT_TRUE(BadgeShown("SignIn_Button"));
  EXPECT_FALSE(BadgeShown("DayTask_Button"));

  // The day's play, counted where the kitchen and the fights count it.
  player.TaskCount(CfgReader::TargetCutFood, 50);
  player.TaskCount(CfgReader::TargetServeDish, 20);
  player.TaskCount(CfgReader::TargetWinAny, 3);
  scene->t->RunFrame();
  EXPECT_TRUE(BadgeShown("DayTask_Button"));

  TapAt(scene->t, std::string(kEntries) + "/DayTask_Button");
  scene->t->RunFor(0.5);
  engine::GameObject* tasks = Shown("DayTaskPanel");
  ASSERT_NE(tasks, nullptr);
  EXPECT_FALSE(Interactable(tasks->FindDescendant("ChestButton")));  // not before the three
  const int32_t gold = player.PlayerGold();
  const int32_t hp = player.PlayerHp();
  for (const int32_t sub : {701, 801, 901}) {
    engine::GameObject* row = Row(tasks, sub);
    ASSERT_NE(row, nullptr) << sub;
    Tap(*scene, row->FindChild("ClaimButton"));
    row = Row(tasks, sub);
    ASSERT_NE(row, nullptr) << sub;
    EXPECT_FALSE(row->FindChild("ClaimButton")->activeSelf()) << sub;
    EXPECT_TRUE(row->FindChild("GotText")->activeSelf()) << sub;
  }
  // 200 + 300 + 300 gold and 2 + 2 + 3 stamina from the shipped daily tasks.
  EXPECT_EQ(player.PlayerGold(), gold + 800);
  EXPECT_EQ(player.PlayerHp(), hp + 7);
  Tap(*scene, tasks->FindDescendant("ChestButton"));
  EXPECT_EQ(player.DayChestOpen(), 1);
  EXPECT_EQ(player.PlayerGold(), gold + 1300);
  EXPECT_TRUE(tasks->FindDescendant("OpenedIcon")->activeInHierarchy());
  // The cutting finished the main line's first task too (10 pieces); its badge stays until claimed,
  // and the task after it counts from when it is handed out.
  EXPECT_EQ(testing_support::LabelAt(std::string(kEntries) + "/DayTask_Button/RedPoint/NumText"), "1");
  Tap(*scene, Row(tasks, 101)->FindChild("ClaimButton"));
  EXPECT_FALSE(BadgeShown("DayTask_Button"));
  ASSERT_NE(Row(tasks, 102), nullptr);
  EXPECT_EQ(Row(tasks, 102)->FindDescendant("ProgText")->GetComponent<engine::Text>()->text(), "0/5");
  EXPECT_EQ(player.PlayerGold(), gold + 1350);
  Tap(*scene, tasks->FindDescendant("ExitButton"));

  TapAt(scene->t, std::string(kEntries) + "/SignIn_Button");
  scene->t->RunFor(0.5);
  engine::GameObject* sign = Shown("SignInPanel");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->FindDescendant("Day1")->FindChild("TodayImage")->activeSelf());
  Tap(*scene, sign->FindDescendant("SignInButton"));
  EXPECT_EQ(player.PlayerSignDay(), 1);
  EXPECT_EQ(player.PlayerGold(), gold + 1450);  // day 1: 100 gold, 2 stamina
  EXPECT_TRUE(sign->FindDescendant("Day1")->FindChild("GotImage")->activeSelf());
  EXPECT_FALSE(Interactable(sign->FindDescendant("SignInButton")));
  EXPECT_FALSE(BadgeShown("SignIn_Button"));
  const int32_t dayEndGold = player.PlayerGold();
  const int32_t dayEndHp = player.PlayerHp();
  Keep(*scene);
  scene.reset();

  // The same evening: nothing reset, nothing to claim again.
  scene = StartAt(LocalClock::FromLocal(2026, 12, 22, 21));
  PlayerManager& evening = *Player();
  EXPECT_EQ(evening.PlayerGold(), dayEndGold + evening.offlineGoldClaimed);
  EXPECT_EQ(evening.PlayerHp(), dayEndHp);
  for (const int32_t chain : TaskData::DayChains) {
    const TaskDataItem* item = evening.dayTasks->GetData(chain, chain * 100 + 1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Claimed()) << chain;
  }
  EXPECT_EQ(evening.DayChestOpen(), 1);
  EXPECT_FALSE(BadgeShown("SignIn_Button"));
  EXPECT_FALSE(BadgeShown("DayTask_Button"));
  TapAt(scene->t, std::string(kEntries) + "/SignIn_Button");
  scene->t->RunFor(0.5);
  ASSERT_NE(Shown("SignInPanel"), nullptr);
  Tap(*scene, Shown("SignInPanel")->FindDescendant("SignInButton"));
  EXPECT_EQ(evening.PlayerGold(), dayEndGold + evening.offlineGoldClaimed);
  EXPECT_EQ(evening.PlayerSignDay(), 1);
  const int32_t eveningGold = evening.PlayerGold();
  Keep(*scene);
  scene.reset();

  // The next morning: new daily tasks, the chest closed again, the second login day.
  scene = StartAt(LocalClock::FromLocal(2026, 12, 23, 7));
  PlayerManager& morning = *Player();
  for (const int32_t chain : TaskData::DayChains) {
    const TaskDataItem* item = morning.dayTasks->GetData(chain, chain * 100 + 1);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Claimed()) << chain;
    EXPECT_EQ(item->progress, 0) << chain;
  }
  EXPECT_EQ(morning.DayChestOpen(), 0);
  EXPECT_TRUE(BadgeShown("SignIn_Button"));
  TapAt(scene->t, std::string(kEntries) + "/SignIn_Button");
  scene->t->RunFor(0.5);
  sign = Shown("SignInPanel");
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->FindDescendant("Day2")->FindChild("TodayImage")->activeSelf());
  Tap(*scene, sign->FindDescendant("SignInButton"));
  EXPECT_EQ(morning.PlayerSignDay(), 2);
  EXPECT_EQ(morning.PlayerGold(), eveningGold + morning.offlineGoldClaimed + 150);
}

}  // namespace
}  // namespace meta_test
