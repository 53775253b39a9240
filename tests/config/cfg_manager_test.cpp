/*
 * Loads a small design into a CfgManager and checks what its maps, lookups, log lines and record
 * types give back. The CfgLoad and CfgLookups tests share one path: a TestEngine comes first, a
 * Design is edited where needed, LoadedCfg writes it out and runs Init, and then the maps and
 * getters are asked. Where a LogCapture is used, it is opened after loading, so the lines it holds
 * come from the lookups and not from Init. The expected numbers follow the fixture's rows, so a
 * change to the fixture's defaults has to be matched here. The CfgTypes tests build their records
 * by hand and need no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/cfg_manager.h"
#include "support/design_fixture.h"
#include "core/player_manager.h"
#include "support/test_engine.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TestEngine;

namespace {

// The design has to be written before Init, which is where the tables are loaded. The design is
// used only until the return, so a temporary will do, but the caller keeps the TestEngine for the
// whole test. Broken rows do not stop the load: a test that depends on a clean one asserts DataOk
// itself.
CfgManager* LoadedCfg(const design_fixture::Design& design, TestEngine& t) {
  design.WriteTo(t);
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  return cfg;
}

// Gives a failed DataOk assertion the reported problems to print instead of a bare false.
std::vector<std::string> ProblemLines(const CfgManager& cfg) {
  std::vector<std::string> lines;
  for (const DataProblem& p : cfg.Problems()) lines.push_back(p.ToString());
  return lines;
}

}  // namespace

TEST(CfgLoad, FillsEveryMapKeyedAsTheRowsSay) {
  TestEngine t;
  design_fixture::Design design;
  CfgManager* cfg = LoadedCfg(design, t);
  ASSERT_TRUE(cfg->DataOk()) << testing::PrintToString(ProblemLines(*cfg));

  // The sizes count distinct keys. MonsterDataDic is nested, monster id first and level second, so
  // Find(1)->size() further down counts the levels of monster 1.
  EXPECT_EQ(cfg->KnifeChange.size(), 2u);
  EXPECT_EQ(cfg->GatherChange.size(), 1u);
  // Find gives a null pointer for a missing key, so this has to stop the test before the next line
  // dereferences it.
  ASSERT_NE(cfg->KnifeChange.Find(2), nullptr);
  EXPECT_EQ(cfg->KnifeChange.Find(2)->size(), 2u);
  EXPECT_EQ(cfg->GetKnifeGold(2), 35);
  EXPECT_EQ(cfg->GetGatherGold(1), 50);
  EXPECT_EQ(cfg->GetGatherAward(1), 2);
  EXPECT_EQ(cfg->GetKnifeAward(2)->size(), 2u);
  EXPECT_EQ(cfg->FoodEnumData.size(), 2u);
  EXPECT_EQ(cfg->FoodDataDic.size(), 2u);
  EXPECT_EQ(cfg->MonsterDataDic.Find(1)->size(), 2u);
  EXPECT_EQ(cfg->playerNeedExp.size(), 2u);
  // The experience curve is held twice, here and in playerNeedExp. Init reports a problem when the
  // two disagree on a level.
  EXPECT_EQ(cfg->cfgReader->m_playerLevelExpCfg.size(), 2u);
  // GetRate answers through its two reference arguments. Starting from 0 makes an argument left
  // unwritten show up as a failure.
  int32_t good = 0, bad = 0;
  cfg->GetRate(good, bad);
  EXPECT_EQ(good, 300);
  EXPECT_EQ(bad, 200);
  EXPECT_FLOAT_EQ(cfg->GetAwaitTime(), 3.0f);
  // The authored piece count is also the count still to cut.
  const auto dish = cfg->GetFoodEnumData(1);
  ASSERT_NE(dish, nullptr);
  EXPECT_EQ(dish->NeedFoodData[0]._NeedNum, 2);
  EXPECT_EQ(dish->NeedFoodData[0].NeedNum, 2);
}

TEST(CfgLoad, RecordsAreSharedNotCopied) {
  TestEngine t;
  CfgManager* cfg = LoadedCfg(design_fixture::Design{}, t);
  // Comparing the raw pointers is what proves sharing; two copies with equal contents would fail
  // here.
  EXPECT_EQ(cfg->GetFoodData(1).get(), cfg->GetFoodData(1).get());
  EXPECT_EQ(cfg->GetFoodEnumData(2).get(), cfg->GetFoodEnumData(2).get());
  EXPECT_EQ(cfg->GetKnifeAward(1).get(), cfg->GetKnifeAward(1).get());
  const auto first = cfg->GetMonsterData(ChangeType::Food, 2);
  const auto again = cfg->GetMonsterData(ChangeType::Food, 2);
  ASSERT_TRUE(first && again);
  // Only the entries are compared, not the two lists. The first monster of level 2 must be the
  // very record stored under id 1, level 2 in MonsterDataDic.
  EXPECT_EQ((*first)[0].get(), (*again)[0].get());
  EXPECT_EQ((*first)[0].get(), cfg->MonsterDataDic.Find(1)->Find(2)->get());
}

// A monster's skills name an id and a level; the rest comes from the skill tables, and what a
// row writes itself wins.
TEST(CfgLoad, MonsterSkillReferencesAreCompletedFromTheSkillTables) {
  TestEngine t;
  design_fixture::Design design;
  // Adds a second skill to monster 1 at level 2. The row writes its own Name but no cool-down, so
  // one entry tests both sources: the name must stay as written and SkillCD must come from the
  // tables.
  design.monster["monsters"][0]["monsterDatas"][1]["skills"].push_back(
      {{"SkillID", 2}, {"SkillLevel", 2}, {"Name", "狠咬"}});
  CfgManager* cfg = LoadedCfg(design, t);
  ASSERT_TRUE(cfg->DataOk()) << testing::PrintToString(ProblemLines(*cfg));
  const auto monster = *cfg->MonsterDataDic.Find(1)->Find(2);
  EXPECT_EQ(monster->MonsterID, 1);
  EXPECT_EQ(monster->MonsterLevel, 2);
  ASSERT_TRUE(monster->NormalAttack);  // left out: skill 1 at level 1
  EXPECT_EQ(*monster->NormalAttack, SkillData(1, 1, "普通攻击", "普通攻击的说明", 0, InjuryType::Normal,
                                              AttackAnimation::Normal, SkillType::Normal, 1));
  // The fixture's own skill stays first and the one added above follows it.
  ASSERT_EQ(monster->skills.size(), 2u);
  EXPECT_EQ(monster->skills[0].Name, "啃咬");
  EXPECT_EQ(monster->skills[0].SkillCD, 2);
  EXPECT_EQ(monster->skills[1].Name, "狠咬");
  EXPECT_EQ(monster->skills[1].SkillCD, 2);
  EXPECT_EQ(monster->skills[1].SkillType, SkillType::Normal);
}

TEST(CfgLookups, MissingKeysGiveZeroOrAbsentWithTheirLogLines) {
  TestEngine t;
  CfgManager* cfg = LoadedCfg(design_fixture::Design{}, t);
  LogCapture log;
  EXPECT_EQ(cfg->GetPlayerHitPower(9), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "该等级数据未载入：9"));
  EXPECT_FLOAT_EQ(cfg->GetPlayerAutoClick(2), 25.0f);
  EXPECT_EQ(cfg->GetFoodEnumData(7), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有该菜品ID:7"));
  EXPECT_EQ(cfg->GEtCookingData(8), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有该菜品ID:8"));
  EXPECT_EQ(cfg->GetFoodData(5), nullptr);
  EXPECT_EQ(cfg->GetFoodHealth(5), 0);
  EXPECT_EQ(cfg->GetFoodType(5), FoodType::Vegetable);
  EXPECT_EQ(cfg->GetFoodParticleType(5), ShowParticleType::Gold);
  // Seven lines: one for hit power level 9, one each for dishes 7 and 8, and four for ingredient
  // 5. The auto-click lookup finds its level and adds none.
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 7u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有该食材ID:5"));
  // Cleared so that the quiet lookups below can be held to an entirely empty log.
  log.Clear();
  EXPECT_EQ(cfg->GetFoodExp(5), 0);  // quietly
  EXPECT_EQ(cfg->GetPlayerLevelExp(7).Exp, 0);
  // The record for a missing level still carries the level asked for; only its Exp is 0.
  EXPECT_EQ(cfg->GetPlayerLevelExp(7).Level, 7);
  EXPECT_EQ(cfg->GetKnifeGold(9), 0);
  EXPECT_EQ(cfg->GetGatherAward(9), 0);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(cfg->GetKnifeAward(9), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Level:9，奖励数据空"));
  EXPECT_FALSE(cfg->GetKnifeMonsterData(9));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "该关卡等级没有怪物:9"));
  EXPECT_FALSE(cfg->GetGatherMonsterData(9));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "该关卡等级没有怪物"));
  // An unknown skill and a known skill without the level both give 0, and only the log line tells
  // them apart.
  EXPECT_EQ(cfg->GetLevelPercentage(9, 1), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有技能ID：9"));
  EXPECT_EQ(cfg->GetSkillLevelCD(2, 5), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "技能ID:2,没有等级:5"));

  const auto cooking = cfg->GEtCookingData(2);
  ASSERT_NE(cooking, nullptr);
  EXPECT_EQ(cooking->waitTime, 12);
  EXPECT_EQ(cooking->EnumGold, 25);
  // The lookup fills in the time and the gold and leaves both callbacks unset.
  EXPECT_TRUE(cooking->action.Empty());
  EXPECT_FALSE(cooking->eatAc);
  EXPECT_EQ(cfg->GetFoodType(2), FoodType::Meat);
  EXPECT_EQ(cfg->GetFoodParticleType(2), ShowParticleType::Food_Meat);
  EXPECT_EQ(cfg->GetFoodExp(2), 9);
}

TEST(CfgLookups, SkillDamageIsIntegerPercentOfAttack) {
  TestEngine t;
  design_fixture::Design design;
  design.skillLevel["SkillDamegeDic"].push_back(design_fixture::SkillLevels(6, {{-1, 0}}));
  design.skill["skillData"].push_back(design_fixture::SkillText(6, "试探", 1, 0));
  CfgManager* cfg = LoadedCfg(design, t);
  struct Case {
    int skill, level, attack, damage;
  };
  // Skill 6 has -1 percent: 37 * -1 / 100 is -0.37, which integer division cuts toward zero to 0.
  // Skill 9 is in no table, so its percentage is 0 and so is the damage.
  for (const Case& c : {Case{1, 1, 37, 37}, Case{3, 1, 3, 7}, Case{2, 1, 37, 55}, Case{6, 1, 37, 0}, Case{9, 1, 37, 0}})
    EXPECT_EQ(cfg->GetSkillDamage(c.skill, c.level, c.attack), c.damage)
        << "skill " << c.skill << " attack " << c.attack;
}

TEST(CfgLookups, SkillRecordsCarryLevelCooldownAndDescription) {
  TestEngine t;
  design_fixture::Design design;
  // Skill 7 has levels but no description.
  design.skillLevel["SkillDamegeDic"].push_back(design_fixture::SkillLevels(7, {{120, 3}}));
  CfgManager* cfg = LoadedCfg(design, t);

  const SkillData asked(3, 2);
  const SkillData full = cfg->GetSkillData(asked);
  EXPECT_EQ(full, SkillData(3, 2, "连环切", "连环切的说明", 3, InjuryType::Normal, AttackAnimation::BeatBack,
                            SkillType::Multiple, 1));
  EXPECT_EQ(asked, SkillData(3, 2));  // the argument is left alone

  const auto detail = cfg->GetSkillDetail(4);
  ASSERT_TRUE(detail);
  // GetSkillDetail returns the description part alone, so id and cool-down stay 0. A caller that
  // needs the full record has to use GetSkillData.
  EXPECT_EQ(detail->SkillID, 0);
  EXPECT_EQ(detail->SkillCD, 0);
  EXPECT_EQ(detail->SkillType, SkillType::Control);

  LogCapture log;
  EXPECT_FALSE(cfg->GetSkillDetail(7));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "报错！技能描述字典无【7】技能"));
  // Without a description a skill still has its id, level and cool-down.
  EXPECT_EQ(cfg->GetSkillData(SkillData(7, 1)),
            SkillData(7, 1, "", "", 3, InjuryType::Unknown, AttackAnimation{}, SkillType::Normal, 0));
  EXPECT_EQ(cfg->Problems().size(), 0u) << "a skill nobody uses needs no description";
}

TEST(CfgLookups, LineUpStopsAtTheFirstMissingMonster) {
  TestEngine t;
  design_fixture::Design design;
  auto& lineUp = design.change["KnifeChange"][1]["monsterDatas"];
  lineUp[0]["MonsterLevel"] = 1;
  lineUp[1] = {{"MonsterID", 1}, {"MonsterLevel", 5}};  // no such level
  // This entry is valid on purpose: a lookup that merely skipped the missing level 5 would return
  // two monsters, not one.
  lineUp.push_back({{"MonsterID", 2}, {"MonsterLevel", 1}});
  CfgManager* cfg = LoadedCfg(design, t);
  LogCapture log;
  const auto monsters = cfg->GetMonsterData(ChangeType::Food, 2);
  ASSERT_TRUE(monsters);
  ASSERT_EQ(monsters->size(), 1u);
  EXPECT_EQ((*monsters)[0]->MonsterLevel, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "没有该怪物ID:1的等级:5"));
  // A ladder value of 4 gives an empty list, not an absent one, so the result can be dereferenced
  // here.
  EXPECT_EQ(cfg->GetMonsterData(static_cast<ChangeType>(4), 1)->size(), 0u);
}

TEST(CfgLookups, ChangeAwardFillsOnlyItsLaddersPrize) {
  TestEngine t;
  CfgManager* cfg = LoadedCfg(design_fixture::Design{}, t);
  // Both outputs start with values that are wrong for either ladder, so the test sees that the
  // prize which does not apply is reset, to 0 or to null, and not left as it was.
  int32_t dish = -1;
  std::shared_ptr<const AwardList> foods = std::make_shared<AwardList>();
  cfg->GetChangeAward(ChangeType::FoodEnum, 1, dish, foods);
  EXPECT_EQ(dish, 2);
  EXPECT_EQ(foods, nullptr);
  cfg->GetChangeAward(ChangeType::Food, 2, dish, foods);
  EXPECT_EQ(dish, 0);
  ASSERT_NE(foods, nullptr);
  EXPECT_EQ(*foods, (AwardList{{1, 2, 5}, {2, 3, 6}}));
}

TEST(CfgLookups, TapParametersFollowTheUpgradeLevels) {
  TestEngine t;
  CfgManager* cfg = LoadedCfg(design_fixture::Design{}, t);
  PlayerManager player;
  player.PlayerHitPowerLevel(2);
  player.PlayerCritNumLevel(3);
  player.PlayerCritRateLevel(8);  // beyond the table
  LogCapture log;
  const MainClickPanelData data = cfg->GetPlayerHitPowerLevel(player.TapUpgradeLevels());
  MainClickPanelData expected;
  // The missing crit rate level costs only its own field, which becomes 0. clickWithTime is
  // touched by none of the three calls above, so 20 is what a new player starts with.
  expected.clickHitNum = 12;
  expected.clickWithTime = 20.0f;
  expected.clickCritRate = 0;
  expected.clickCritNum = 170;
  EXPECT_EQ(data, expected);
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"该等级数据未载入：8"});
}

TEST(CfgLookups, PlayerFightValuesComeFromTheLevelCurves) {
  TestEngine t;
  CfgManager* cfg = LoadedCfg(design_fixture::Design{}, t);
  const auto two = cfg->GetPlayerMonsterData(2);
  EXPECT_EQ(two->heath, 140);
  EXPECT_EQ(two->AttackNum, 23);
  EXPECT_EQ(two->Defense, 3);
  EXPECT_EQ(two->MonsterID, 0);
  EXPECT_FALSE(two->NormalAttack);
  EXPECT_TRUE(two->skills.empty());
  // Unlike monster records, the player's is made anew on each call. The first one is still held
  // here, so the two addresses cannot coincide by reuse.
  EXPECT_NE(two.get(), cfg->GetPlayerMonsterData(2).get());
  // A level beyond the curves still gives a record, with its health at 0, and not a null pointer.
  EXPECT_EQ(cfg->GetPlayerMonsterData(40)->heath, 0);
}

TEST(CfgTypes, TextFormsForTheLog) {
  const SkillData skill(2, 1, "快刀斩", "一刀", 2, InjuryType::Normal, AttackAnimation::Normal, SkillType::Normal, 1);
  EXPECT_EQ(skill.ToString(),
            "技能ID:"
            "2\n技能等级1\n技能名称快刀斩\n技能描述一刀\n技能冷却2\n技能受伤动画类型Normal\n技能攻击动画类型Normal\n技"
            "能类型Normal\n");
  // NormalAttack is left unset, so the text below has nothing after its label.
  MonsterData monster;
  monster.MonsterID = 3;
  monster.heath = 60;
  monster.AttackNum = 9;
  monster.Defense = 1;
  monster.skills.push_back(SkillData(5, 1));
  const std::string text = monster.ToString();
  EXPECT_THAT(text,
              ::testing::StartsWith("怪物ID:3 \n[ \n怪物生命值:60 \n怪物基础伤害:9 \n怪物基础防御:1 \n怪物普通攻击: "
                                    "\n怪物技能组：长度1 \n怪物技能\n【技能ID:5\n"));
  EXPECT_TRUE(text.ends_with("】 \n] \n")) << text;
  EXPECT_EQ((AwardFood{4, 2, 5}).ToString(), "FoodID:4\nminNum:2\nmaxNum:5\n");
  // AttackAnimation has no name for 0, so EnumName falls back to the number.
  EXPECT_EQ(EnumName(AttackAnimation{}), "0");
  EXPECT_EQ(EnumName(ShowParticleType::Food_SweetPepper), "Food_SweetPepper");
}

TEST(CfgTypes, VegetableGradesAreHundredsOfPoints) {
  const VegetableData grades;
  for (const auto& [grade, points] : {std::pair{0, 0}, {1, 100}, {4, 400}, {9, 900}})
    EXPECT_EQ(grades.GetVegetableData(grade), points) << grade;
}

TEST(CfgTypes, ClearingADishRestoresItsPieces) {
  FoodEnumData dish;
  dish.NeedFoodData = {NeedFood(2, FoodData{}), NeedFood(3, FoodData{})};
  // One ingredient is fully cut and the other partly. Clear has to bring both back to their
  // authored counts, 2 and 3.
  dish.NeedFoodData[0].NeedNum = 0;
  dish.NeedFoodData[1].NeedNum = 1;
  dish.Clear();
  EXPECT_EQ(dish.NeedFoodData[0].NeedNum, 2);
  EXPECT_EQ(dish.NeedFoodData[1].NeedNum, 3);
}
