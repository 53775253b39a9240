// What the player is told about the stored progress, in the shipped main scene on a real
// settings file: a damaged save found at start, and a disk that refuses the changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game_services.h"
#include "core/player_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support/full_disk_vfs.h"
#include "support/main_scene.h"
#include "ui/store_notice.h"
#include "ui/tip_panel.h"

namespace ui_test {
namespace {

using engine::GameObject;
using testing_support::FullDiskVfs;
using testing_support::MainScene;

// The tips and notices on screen and still standing (not risen away), by their text.
std::vector<std::string> Standing() {
  std::vector<std::string> shown;
  for (TipPanel* tip : GameObject::FindObjectsOfType<TipPanel>()) {
    const GameObject* first = tip->gameObject().GetChild(0);
    if (first != nullptr && first->transform().localPosition().y == 0.0f) shown.push_back(tip->tips);
  }
  return shown;
}

testing_support::EngineSetup PersistentSetup() {
  testing_support::EngineSetup setup = testing_support::ShippedSetup();
  setup.persistentSettings = true;
  return setup;
}

TEST(StoreNoticeTest, ADamagedSaveIsNamedOnScreenAndTheGameStartsAsANewPlayer) {
  testing_support::EngineSetup setup = PersistentSetup();
  setup.prepareData = [](const std::filesystem::path& dir) {
    std::ofstream(dir / "settings.db", std::ios::binary) << std::string(5000, '\x11');
  };
  MainScene game(std::move(setup));
  ASSERT_TRUE(game.Started());
  // The test's clock stands at 22 December 2026, 12:00.
  const std::string text = "存档文件已损坏，已另存为 settings.db.damaged-20261222-120000，游戏将从头开始。";
  EXPECT_EQ(StoreNotice::DamagedText("settings.db.damaged-20261222-120000"), text);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(text));
  EXPECT_EQ(Player()->PlayerData().playerLevel.Data(), 1);
  EXPECT_TRUE(std::filesystem::exists(game.t.dataDir() / "settings.db.damaged-20261222-120000"));
  game.t->RunFor(StoreNotice::kDamagedSeconds - 0.5);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(text));
  game.t->RunFor(2.0);
  EXPECT_THAT(Standing(), ::testing::IsEmpty());
}

// The notice stands as long as anything is unsaved, shown once however many writes fail; the
// engine's retry stores them when room returns, the notice leaves and a tip says so. The next
// spell of refusals is told again.
TEST(StoreNoticeTest, AFullDiskIsToldOnceAndTheNoticeGoesWhenEverythingIsStored) {
  FullDiskVfs disk;
  MainScene game(PersistentSetup());
  ASSERT_TRUE(game.Started());
  game.t->RunFor(0.5);
  ASSERT_THAT(Standing(), ::testing::IsEmpty());
  const std::string unsaved(StoreNotice::kUnsaved), saved(StoreNotice::kSaved);

  disk.Fill();
  engine::Settings::SetInt("PlayerGold", 77);
  game.t->RunFor(0.1);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(unsaved));
  engine::Settings::SetInt("PlayerLevel", 3);
  game.t->RunFor(10.0);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(unsaved));
  EXPECT_GT(engine::Settings::Store().Unsaved(), 0u);

  disk.Free();
  // No write of the game's own: the engine's retry alone, within a second.
  for (int frame = 0; frame < 66 && engine::Settings::Store().Unsaved() > 0; ++frame) game.t->RunFrame();
  EXPECT_EQ(engine::Settings::Store().Unsaved(), 0u);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(saved));
  game.t->RunFor(2.5);
  EXPECT_THAT(Standing(), ::testing::IsEmpty());

  // The log folded back frees a little room, so this change is larger than that.
  disk.Fill();
  engine::Settings::SetString("LargeText", std::string(64 * 1024, '1'));
  game.t->RunFor(0.1);
  EXPECT_THAT(Standing(), ::testing::ElementsAre(unsaved));
  disk.Free();
}

}  // namespace
}  // namespace ui_test
