// The ingredient bag, the unlocked dishes, the player's skills and combatant, and the ladders.
// The stored text is the only truth, so the tests read it back.
#include <gtest/gtest.h>

#include "config/cfg_manager.h"
#include "support/design_fixture.h"
#include "core/game_manager.h"
#include "core/player_manager.h"
#include "platform/internal/world.h"
#include "player_fixture.h"
#include "support/test_engine.h"

using engine::Callback;
using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;
using testing_support::TestEngine;

namespace {

// The bag as stored: the stored text is the only truth.
struct BagPlayer : core_test::Player {
  std::string Bag() const { return Settings::GetString("PlayerFoodBag").value_or("<none>"); }
};

}  // namespace

TEST(Bag, AddsNewIngredientsFirstAndKeepsKnownOnesInPlace) {
  BagPlayer p;
  EXPECT_FALSE(p.manager.BagFood());  // an empty text is no bag
  p.manager.BagFoodAdd(5, 2);
  EXPECT_EQ(p.Bag(), "5:2;");
  p.manager.BagFoodAdd(3, 1);
  EXPECT_EQ(p.Bag(), "3:1;5:2;");
  // A known ingredient is summed where it stands: 2 + 4 gives 6, and the entry stays behind 3.
  p.manager.BagFoodAdd(5, 4);
  EXPECT_EQ(p.Bag(), "3:1;5:6;");
  // Adding has no floor, so 1 - 3 is stored as -2 and the entry is kept.
  p.manager.BagFoodAdd(3, -3);
  EXPECT_EQ(p.Bag(), "3:-2;5:6;");
  // Ingredient 7 is new and goes to the front with 2, while 5 grows from 6 to 7. The last numbers,
  // 5 and 9, have no effect.
  p.manager.BagFoodAdd(std::vector<AwardFood>{{7, 2, 5}, {5, 1, 9}});  // the rolled count sits in minNum
  EXPECT_EQ(p.Bag(), "7:2;3:-2;5:7;");
  const auto bag = p.manager.BagFood();
  ASSERT_TRUE(bag);
  EXPECT_EQ(bag->at(0).second, PlayerManager::bagFood(7, 2));
}

TEST(Bag, RemovalIsRefusedOnlyForNoBagNoEntryOrNothingLeft) {
  BagPlayer p;
  LogCapture log;
  EXPECT_FALSE(p.manager.BagFoodRemove(5, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BagFood==NULL"));

  // Writes the stored text directly, so the counts are known without relying on the add path.
  Settings::SetString("PlayerFoodBag", "5:1;2:1;");
  EXPECT_TRUE(p.manager.BagFoodRemove(5, 1));
  EXPECT_EQ(p.Bag(), "5:0;2:1;");  // the entry stays at 0
  EXPECT_FALSE(p.manager.BagFoodRemove(5, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "背包食材不足"));
  EXPECT_FALSE(p.manager.BagFoodRemove(9, 1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No Find Food,ID:9"));
  // The check looks at what is there, not at what is asked for: 1 is above 0, so 3 can be taken
  // and -2 remains.
  EXPECT_TRUE(p.manager.BagFoodRemove(2, 3));  // above 0 is enough, and goes negative
  EXPECT_EQ(p.Bag(), "5:0;2:-2;");
}

TEST(Dishes, UnlockingAppendsOnceAndLogsTheText) {
  BagPlayer p;
  const auto start = p.manager.FoodEnum();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->size(), 1u);  // dish 1 from the start
  LogCapture log;
  // New dishes go to the end of the text, unlike new ingredients, which go to the front of the
  // bag.
  p.manager.FoodEnumAdd(3);
  EXPECT_EQ(Settings::GetString("PlayerFoodEnumBag"), "1;3;");
  // A successful unlock also logs at Error level, so an error line alone does not mean a refusal.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "1;3;"));
  p.manager.FoodEnumAdd(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "重复解锁？"));
  EXPECT_EQ(Settings::GetString("PlayerFoodEnumBag"), "1;3;");

  Settings::SetString("PlayerFoodEnumBag", "");
  EXPECT_FALSE(p.manager.FoodEnum());
  p.manager.FoodEnumAdd(2);
  EXPECT_EQ(Settings::GetString("PlayerFoodEnumBag"), "2;");
}

TEST(Skills, TheDefaultSkillsAreCompleteRecords) {
  BagPlayer p;
  LogCapture log;
  const auto skills = p.manager.SkillDatas();
  ASSERT_TRUE(skills);
  ASSERT_EQ(skills->size(), 3u);
  // The stored text holds only id and level pairs such as "2:1". The remaining fields come from
  // the design tables.
  EXPECT_EQ((*skills)[0], p.cfg->GetSkillData(SkillData(2, 1)));
  EXPECT_EQ((*skills)[1].Name, "连环切");
  EXPECT_EQ((*skills)[2].SkillType, SkillType::Control);
  EXPECT_EQ((*skills)[2].SkillCD, 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "玩家技能信息：2:1;3:1;4:1;"));

  // The list is stored in the order given, so the order of the skills survives.
  p.manager.SkillDatas({SkillData(3, 2), SkillData(2, 1)});
  EXPECT_EQ(p.manager.PlayerSkillStr(), "3:2;2:1;");
  p.manager.PlayerSkillStr("");
  EXPECT_FALSE(p.manager.SkillDatas());
}

TEST(Skills, ThePlayersCombatantIsBuiltFreshForEachFight) {
  BagPlayer p;
  p.manager.PlayerLevel(2);
  const auto unit = p.manager.GetPlayerMonsterData();
  EXPECT_EQ(unit->heath, 140);
  EXPECT_EQ(unit->AttackNum, 23);
  EXPECT_EQ(unit->Defense, 3);
  ASSERT_TRUE(unit->NormalAttack);
  // The normal attack is skill 1, which is separate from the three stored skills counted below.
  EXPECT_EQ(*unit->NormalAttack, p.cfg->GetSkillData(SkillData(1, 1)));
  EXPECT_EQ(unit->skills.size(), 3u);
  // The first unit is still alive here, so differing addresses prove that a new object was made.
  EXPECT_NE(unit.get(), p.manager.GetPlayerMonsterData().get());
}

TEST(Ladders, OnlyAWinOfTheCurrentLevelRaisesTheLadder) {
  BagPlayer p;
  int knifeHeard = 0, gatherHeard = 0;
  p.manager.PlayerKnifeLevelChange(Callback<>::Keyed(&knifeHeard, [&] { ++knifeHeard; }));
  p.manager.PlayerGatherLevelChange(Callback<>::Keyed(&gatherHeard, [&] { ++gatherHeard; }));
  LogCapture log;
  // The argument is the level that was won. It equals the current level 1, so the ladder rises to
  // 2, and a repeat of the same call is refused.
  p.manager.PlayerKnifeLevelUp(1);
  EXPECT_EQ(p.manager.PlayerKnifeLevel(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Knife关卡等级提升！！2"));
  p.manager.PlayerKnifeLevelUp(1);
  EXPECT_EQ(p.manager.PlayerKnifeLevel(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Food关卡等级提升失败！！"));
  p.manager.PlayerGatherLevelUp(1);
  EXPECT_EQ(p.manager.PlayerGatherLevel(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Food关卡等级提升！！2"));
  // A refused raise calls no listener: two knife calls, one notification.
  EXPECT_EQ(knifeHeard, 1);
  EXPECT_EQ(gatherHeard, 1);

  EXPECT_EQ(p.manager.GetChangeLevel(ChangeType::Food), 2);
  EXPECT_EQ(p.manager.GetChangeLevel(ChangeType::FoodEnum), 2);
  // A value outside the enum is answered with level 1.
  EXPECT_EQ(p.manager.GetChangeLevel(static_cast<ChangeType>(7)), 1);
}

TEST(Ladders, TheMenuEntries) {
  BagPlayer p;
  // Raises the knife ladder alone, so the first entry shows 3 while the second, on the gather
  // ladder, still shows 1.
  p.manager.PlayerKnifeLevel(3);
  struct Entry {
    const char* v;
    bool open;
    int32_t level;
    const char* title;
    // Optional because an unknown entry has no text at all, which is not the same as an empty one.
    std::optional<std::string> detile;
    int32_t icon;
    ChangeType type;
  };
  const Entry entries[] = {
      {"A", true, 3, "食材挑战", "关卡", 10, ChangeType::Food},
      {"B", true, 1, "食谱挑战", "等级", 1, ChangeType::FoodEnum},
      {"C", false, 1, "左右挑战", "等级10开放", 0, ChangeType::Food},
      {"D", false, 1, "前后挑战", "等级20开放", 0, ChangeType::Food},
      {"E", false, 1, "上下挑战", "等级50开放", 0, ChangeType::Food},
      {"F", false, 1, "", std::nullopt, 0, ChangeType::Food},
  };
  for (const Entry& e : entries) {
    const auto data = p.manager.getChangeData(e.v);
    EXPECT_EQ(data->Open, e.open) << e.v;
    EXPECT_EQ(data->Level, e.level) << e.v;
    EXPECT_EQ(data->MaxLevel, 100) << e.v;
    EXPECT_EQ(data->Title, e.title) << e.v;
    EXPECT_EQ(data->Detile, e.detile) << e.v;
    EXPECT_EQ(data->iconId, e.icon) << e.v;
    EXPECT_EQ(data->changeType, e.type) << e.v;
  }
  // Both results live until the end of the statement, so the addresses can only differ if each
  // call makes its own object.
  EXPECT_NE(p.manager.getChangeData("A").get(), p.manager.getChangeData("A").get());
}

TEST(Ladders, ChangeBacksFollowTheGameManagersPlayer) {
  TestEngine t;
  t.WriteAsset("Scenes/Main.json",
               R"({ "objects": [ { "name": "GameManager", "components": [ { "type": "GameManager" } ] } ] })");
  ASSERT_TRUE(t->world().LoadSceneNow("Main"));
  int heard = 0;
  PlayerManager other;
  // Registered through a separate PlayerManager, yet the raise below on the game manager's player
  // must reach it.
  other.AddChangeBack(Callback<>::Keyed(&heard, [&] { ++heard; }));
  GameManager::Instance()->playerManager->PlayerKnifeLevelUp(1);
  EXPECT_EQ(heard, 1);
}
