// Broken data: every problem is reported with its file, list and row, and loading goes on so that
// one look at the log shows everything to fix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "support/design_fixture.h"
#include "support/test_engine.h"

using design_fixture::Design;
using design_fixture::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::TestEngine;

namespace {

// Loads the design in an engine of its own and returns the problem lines in the order they were
// reported. The engine ends with this call, so the lines are handed back as plain strings and
// nothing refers to the CfgManager afterwards.
std::vector<std::string> Problems(const Design& design) {
  TestEngine t;
  design.WriteTo(t);
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  // Opened before Init, because the lines are logged while the tables load.
  engine::LogCapture log;
  cfg->Init(PlayerData::StartingSkills());
  std::vector<std::string> lines;
  for (const DataProblem& p : cfg->Problems()) {
    lines.push_back(p.ToString());
    // Each problem has to reach the log as well as the list. This is an EXPECT because
    // GoogleTest's fatal ASSERT macros work only in functions that return void.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, lines.back())) << "not in the log: " << lines.back();
  }
  return lines;
}

}  // namespace

// The baseline for the cases below: each of them expects exactly one line, so a single complaint
// about the untouched fixture would fail them all.
TEST(CfgProblems, TheFixtureIsClean) { EXPECT_THAT(Problems(Design{}), ElementsAre()); }

// One way to break the fixture and the single line it must produce. The name becomes part of the
// test's name, so it has to be unique in the list and made of letters and digits only.
struct BrokenCase {
  const char* name;
  // Edits the design in place before it is written. The change should break one rule only, since a
  // second reported line fails the case.
  std::function<void(Design&)> breakIt;
  const char* line;  // the whole problem line
};

class CfgProblemLines : public testing::TestWithParam<BrokenCase> {};

// ElementsAre with one string asks for exactly one problem and for its full text, so a reworded
// message has to be changed in the list below too.
TEST_P(CfgProblemLines, NameFileListRowAndWhatIsWrong) {
  Design design;
  GetParam().breakIt(design);
  EXPECT_THAT(Problems(design), ElementsAre(GetParam().line));
}

// The edits index JSON arrays from 0 while the messages count rows from 1: changing
// ["KnifeChange"][1] is reported as row 2, and a copy appended to the fixture's two dishes as row
// 3. Where rows are nested, the message names each list on the way down, as in "FoodEnumData row
// 2: NeedFoodData row 2". To add a case, pick a value that breaks no neighbouring rule, or a
// second line will appear.
INSTANTIATE_TEST_SUITE_P(
    Each, CfgProblemLines,
    testing::Values(
        BrokenCase{"DuplicateDish", [](Design& d) { d.dish["FoodEnumData"].push_back(d.dish["FoodEnumData"][0]); },
                   "Design/EnumData: FoodEnumData row 3: EnumID 1 occurs twice (first in row 1)"},
        BrokenCase{"DuplicateLadderLevel", [](Design& d) { d.change["KnifeChange"][1]["Level"] = 1; },
                   "Design/ChangeLevelData: KnifeChange row 2: Level 1 occurs twice (first in row 1)"},
        BrokenCase{"MissingIngredient",
                   [](Design& d) { d.dish["FoodEnumData"][1]["NeedFoodData"][1]["foodData"]["FoodID"] = 6; },
                   "Design/EnumData: FoodEnumData row 2: NeedFoodData row 2: ingredient 6 is not in Design/FoodData"},
        BrokenCase{"MissingMonsterLevel",
                   [](Design& d) { d.change["GatherChange"][0]["monsterDatas"][0]["MonsterLevel"] = 3; },
                   "Design/ChangeLevelData: GatherChange row 1: monsterDatas row 1: monster 2 has no level 3 in "
                   "Design/MonsterData"},
        BrokenCase{
            "MissingMonster", [](Design& d) { d.change["KnifeChange"][0]["monsterDatas"][0]["MonsterID"] = 8; },
            "Design/ChangeLevelData: KnifeChange row 1: monsterDatas row 1: monster 8 is not in Design/MonsterData"},
        BrokenCase{"UnlockOfAMissingDish", [](Design& d) { d.change["GatherChange"][0]["FoodEnumUnLockID"] = 12; },
                   "Design/ChangeLevelData: GatherChange row 1: FoodEnumUnLockID 12 is not a dish of Design/EnumData"},
        BrokenCase{"MonsterSkillWithoutLevel",
                   [](Design& d) { d.monster["monsters"][0]["monsterDatas"][1]["skills"][0]["SkillLevel"] = 4; },
                   "Design/MonsterData: monsters row 1: monsterDatas row 2: skills: skill 5 has no level 4 in "
                   "Design/SkillLevelData"},
        BrokenCase{"DefaultSkillWithoutDescription", [](Design& d) { d.skill["skillData"].erase(3); },
                   "Design/SkillData: a default skill of the player: skill 4 has no description in Design/SkillData"},
        BrokenCase{"ZeroCookingTime", [](Design& d) { d.dish["FoodEnumData"][0]["waitTime"] = 0; },
                   "Design/EnumData: FoodEnumData row 1: waitTime 0: a dish cooks for at least 1 second"},
        BrokenCase{"ChanceAbove10000", [](Design& d) { d.dish["FoodEnumData"][1]["BadProb"] = 12000; },
                   "Design/EnumData: FoodEnumData row 2: BadProb 12000 is outside 0…10000 (chances are in 1/10000)"},
        BrokenCase{"NegativeCutChance", [](Design& d) { d.player["GoodRate"] = -5; },
                   "Design/PlayerData: GoodRate: GoodRate -5 is outside 0…10000 (chances are in 1/10000)"},
        BrokenCase{"NegativeIdleGold", [](Design& d) { d.player["OffLineGoldPerMinute"] = -1; },
                   "Design/PlayerData: OffLineGoldPerMinute: OffLineGoldPerMinute -1: idle gold cannot be negative"},
        BrokenCase{"IdleGoldRateWithoutCap", [](Design& d) { d.player["OnLineGoldPerTick"] = 2; },
                   "Design/PlayerData: IdleGoldMax: IdleGoldMax 0 with an idle gold rate above 0: the counters stay "
                   "at 0"},
        BrokenCase{"IdleGoldCapBelowTheLongestAbsence",
                   [](Design& d) {
                     // 10 gold a minute over 120 minutes makes 1200, which a cap of 600 cannot
                     // hold. The cap is set along with the rate because it is 0 in the fixture,
                     // and a rate above 0 with a cap of 0 is a different problem, covered by
                     // IdleGoldRateWithoutCap.
                     d.player["OffLineGoldPerMinute"] = 10;
                     d.player["IdleGoldMax"] = 600;
                   },
                   "Design/PlayerData: IdleGoldMax: IdleGoldMax 600 is below 120 minutes of offline gold (1200)"},
        BrokenCase{"AwardRangeUpsideDown", [](Design& d) { d.change["KnifeChange"][1]["Award"][1]["minNum"] = 9; },
                   "Design/ChangeLevelData: KnifeChange row 2: Award row 2: minNum 9 is above maxNum 6"},
        BrokenCase{
            "RecipePrizeOfAMissingIngredient",
            [](Design& d) {
              // json::array makes this a list with one row. The range 3 to 5 is in order, so the
              // unknown ingredient 9 is the only thing to report.
              d.change["GatherChange"][0]["Award"] = json::array({{{"FoodID", 9}, {"minNum", 3}, {"maxNum", 5}}});
            },
            "Design/ChangeLevelData: GatherChange row 1: Award row 1: ingredient 9 is not in Design/FoodData"},
        BrokenCase{
            "RecipePrizeRangeUpsideDown",
            [](Design& d) {
              // The reverse of the case before: ingredient 1 exists, and only the range is wrong,
              // with 6 above 5.
              d.change["GatherChange"][0]["Award"] = json::array({{{"FoodID", 1}, {"minNum", 6}, {"maxNum", 5}}});
            },
            "Design/ChangeLevelData: GatherChange row 1: Award row 1: minNum 6 is above maxNum 5"},
        BrokenCase{"LevelGap", [](Design& d) { d.player["PlayerHitPower"][2]["level"] = 4; },
                   "Design/PlayerData: PlayerHitPower row 3: level 4 where 3 was expected (levels run 1, 2, 3, …)"},
        BrokenCase{
            "MonsterLevelGap",
            [](Design& d) {
              // A full copy of the level 2 row keeps the stats and skill references valid. With
              // its level set to 4 the levels run 1, 2, 4, so the third row is reported where 3
              // was expected.
              json extra = d.monster["monsters"][0]["monsterDatas"][1];
              extra["MonsterLevel"] = 4;
              d.monster["monsters"][0]["monsterDatas"].push_back(extra);
            },
            "Design/MonsterData: monsters row 1: monsterDatas row 3: MonsterLevel 4 where 3 was expected (levels "
            "run 1, 2, 3, …)"},
        BrokenCase{"WrongType", [](Design& d) { d.food["FoodData"][1]["exp"] = "9"; },
                   "Design/FoodData: FoodData row 2: exp: expected a whole number, found a text"},
        BrokenCase{"Typo", [](Design& d) { d.dish["FoodEnumData"][0]["waittime"] = 8; },
                   "Design/EnumData: FoodEnumData row 1: unknown member \"waittime\""},
        BrokenCase{"UnknownKind", [](Design& d) { d.food["FoodData"][0]["foodType"] = 5; },
                   "Design/FoodData: FoodData row 1: foodType: 5 is not a value of this list of kinds"},
        BrokenCase{"LevelTableDisagrees", [](Design& d) { d.levelTable[1]["Exp"] = 125; },
                   "Cfg/player_level_Cfg: level 2 needs 125 experience, but Design/PlayerData PlayerNeedExp says 120"},
        BrokenCase{"MalformedLoginAward", [](Design& d) { d.awardDay[1]["Login_Award"] = "hp:3&gold:lots"; },
                   "Cfg/awardDay_Cfg: row 2: Login_Award part \"gold:lots\" is not a name, \":\" and a whole number"},
        BrokenCase{"DailyTaskMissing", [](Design& d) { d.task.erase(1); },
                   "Cfg/Task/task_cfg: daily task 8/801 is missing"},
        BrokenCase{"TaskTargetNotCounted", [](Design& d) { d.task[0]["task_target"] = "cut_foods"; },
                   "Cfg/Task/task_cfg: row 1: task_target \"cut_foods\" is not a target the game counts"},
        BrokenCase{"TaskTargetOfNothing", [](Design& d) { d.task[2]["target_amount"] = 0; },
                   "Cfg/Task/task_cfg: row 3: target_amount 0 is not above 0"},
        BrokenCase{"DailyChestMissing", [](Design& d) { d.task.erase(3); },
                   "Cfg/Task/task_cfg: the daily chest's row 10/1001 is missing"}),
    [](const testing::TestParamInfo<BrokenCase>& c) { return std::string(c.param.name); });

// A missing file or one broken file does not keep the other tables from loading.
TEST(CfgProblems, LoadingGoesOnPastABrokenFile) {
  // This test does its own loading instead of calling Problems, because it has to damage the files
  // between writing and Init, and because it looks at the tables afterwards.
  TestEngine t;
  Design design;
  design.WriteTo(t);
  // Comes after WriteTo, which would otherwise put the good file back. The text ends inside the
  // list, so it is not valid JSON.
  t.WriteAsset("Design/SkillData.json", "{ \"skillData\": [ ");  // cut off
  std::filesystem::remove(t.assetsDir() / "Design/FoodData.json");
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  // The matcher below also fixes the order, the skill file before the ingredient file. Only the
  // start of the first line is compared, which leaves the wording after "not valid JSON" open.
  std::vector<std::string> lines;
  for (const DataProblem& p : cfg->Problems()) lines.push_back(p.ToString());
  // Each unreadable file is one line; nothing is checked against the rows it would have had.
  EXPECT_THAT(lines, ElementsAre(testing::StartsWith("Design/SkillData: not valid JSON"),
                                 "Design/FoodData: the file is missing or cannot be read"));
  // These are the same sizes a clean load gives, so the tables from the other files are complete.
  // Dishes and monsters stay in their maps even though the ingredients and skill descriptions they
  // refer to could not be read.
  EXPECT_EQ(cfg->KnifeChange.size(), 2u);
  EXPECT_EQ(cfg->FoodEnumData.size(), 2u);
  EXPECT_EQ(cfg->playerNeedExp.size(), 2u);
  EXPECT_EQ(cfg->MonsterDataDic.size(), 2u);
}

// Two rows with one key: the first is kept, the second reported, and later rows still load.
TEST(CfgProblems, ARepeatedKeyKeepsTheFirstRowAndTheRest) {
  TestEngine t;
  Design design;
  // A copy by value, so changing its gold leaves the original row alone. The 999 marks the
  // duplicate: if it came back from the lookup, the second row would have won.
  json copy = design.change["KnifeChange"][0];
  copy["GoldNum_Award"] = 999;
  // Inserted between the two existing rows, so the levels run 1, 1, 2. Level 2 then comes after
  // the duplicate and shows that reading goes on past it.
  design.change["KnifeChange"].insert(design.change["KnifeChange"].begin() + 1, copy);
  design.WriteTo(t);
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  EXPECT_EQ(cfg->Problems().size(), 1u);
  // 20 is the gold of the first level 1 row, so the later 999 did not overwrite it.
  EXPECT_EQ(cfg->GetKnifeGold(1), 20);
  EXPECT_EQ(cfg->GetKnifeGold(2), 35);
  // The other ladder of the same file is not affected by the duplicate either.
  EXPECT_EQ(cfg->GatherChange.size(), 1u);
}
