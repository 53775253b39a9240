// One fighter's action and hit: damage and defense, cool-downs, the choice of skill, control, and
// the timing of a full action.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/random.h"

using engine::LogCapture;
using engine::LogLevel;
using fight_test::Arena;
using fight_test::Choice;
using fight_test::CountLines;
using fight_test::CountStarting;
using fight_test::kChain;
using fight_test::kQuick;
using fight_test::kRoll;

namespace {

// One turn of `unit` against `target` in skip mode: decided and dealt at once.
void Turn(Arena& f, Monster* unit, Monster* target, Choice choice) {
  f.host->StartSequence(unit->MakeDamage(target, choice, true));
}

}  // namespace

TEST(CombatDamage, DefenseLeavesAtLeastOneAndDeathStopsAtZero) {
  struct Case {
    int damage, defense, hp, left;
  };
  for (const Case& k :
       {Case{5, 10, 20, 19}, Case{12, 10, 20, 18}, Case{3, 0, 3, 0}, Case{3, 0, 4, 1}, Case{50, 0, 3, 0}}) {
    Arena f;
    int deaths = 0;
    f.Give(f.a, f.Record(1, k.hp, 5, k.defense));
    f.a->MonsterDeath = [&] { ++deaths; };
    LogCapture log;
    f.a->TakeDamage(k.damage, InjuryType::Normal, true);
    EXPECT_EQ(f.a->heath, k.left) << k.damage << " on " << k.hp;
    EXPECT_EQ(log.Contains(LogLevel::Info, "Monster1生命值为0，死亡"), k.left == 0);
    // Even in skip mode a fatal hit slides the unit out and notifies one exit time later.
    f.RunFor(1.05);
    EXPECT_EQ(deaths, k.left == 0 ? 1 : 0);
  }
}

TEST(CombatDamage, TheSkillsPercentageOfTheAttackIsTruncatedBeforeDefense) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 7, 0, {kQuick}));
  f.Give(f.a, f.Record(1, 100, 5, 2));
  LogCapture log;
  Turn(f, f.player, f.a, Choice::ASkill);  // 7 x 150 % = 10 (10.5 truncated), less 2 defense
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Monster0对敌人【AActor】使用【快刀斩】技能，预计造成伤害【10】点"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Monster1预计受到【10】点伤害，经过防御，受到【8】点伤害"));
  EXPECT_EQ(f.a->heath, 92);
}

// Design cool-down 2: used in turn 1, cooling in turns 2 and 3, ready again in turn 4.
TEST(CombatCooldown, ASkillIsUnusableForItsCooldownInTurnsOfItsOwn) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 10, 0, {kQuick}));
  f.Give(f.a, f.Record(1, 1000, 5, 0));
  LogCapture log;
  std::vector<int> cds;
  for (int turn = 1; turn <= 4; ++turn) {
    Turn(f, f.player, f.a, Choice::ASkill);
    cds.push_back(f.player->skills[0].SkillCD);
  }
  EXPECT_EQ(cds, (std::vector<int>{2, 1, 0, 2}));
  EXPECT_EQ(CountLines(log, "Monster0技能【快刀斩】CD -1"), 2);
  EXPECT_EQ(CountLines(log, "Monster0技能【快刀斩】进入CD：【2】回合"), 2);
  EXPECT_EQ(CountStarting(log, "更新技能CD如下："), 2);  // the screen refreshes after each use
  EXPECT_EQ(CountLines(log, "Monster0选中技能【快刀斩】"), 2);
  EXPECT_EQ(CountLines(log, "Monster0选中技能【普通攻击】"), 2);
  EXPECT_EQ(f.a->heath, 1000 - 15 - 10 - 10 - 15);
}

TEST(CombatCooldown, WhenEverySkillCoolsTheUnitStrikesNormallyWithoutSideEffects) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 10, 0, {kRoll}));
  f.Give(f.a, f.Record(1, 1000, 5, 0));
  f.player->skills[0].SkillCD = 3;
  LogCapture log;
  Turn(f, f.player, f.a, Choice::ASkill);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Monster0选中技能【普通攻击】"));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "Monster0使用选中技能【擀面杖】"));
  EXPECT_EQ(CountStarting(log, "更新技能CD如下："), 0);  // no screen refresh
  EXPECT_EQ(f.player->skills[0].SkillCD, 2);
  EXPECT_FALSE(f.a->isControl);
  EXPECT_EQ(f.a->heath, 990);
}

TEST(CombatChoice, AutomaticPlayDrawsAmongTheReadySkillsAndTheNormalAttack) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 10, 0, {kQuick, kChain}));
  f.Give(f.a, f.Record(1, 100000, 5, 0));
  f.player->skills[1].SkillCD = 5;  // only 快刀斩 is ready
  {
    LogCapture log;
    engine::Random::Source().Script({0});
    Turn(f, f.player, f.a, Choice::Auto);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Monster0自动选中技能【快刀斩】"));
    engine::Random::Source().Script({1});
    f.player->skills[0].SkillCD = 0;
    Turn(f, f.player, f.a, Choice::Auto);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Monster0自动选中技能【普通攻击】"));
  }
  int skill = 0;
  const int draws = 400;
  for (int i = 0; i < draws; ++i) {
    f.player->skills[0].SkillCD = 0;
    f.player->skills[1].SkillCD = 5;
    Turn(f, f.player, f.a, Choice::Auto);
    if (f.player->skills[0].SkillCD == 2) ++skill;
  }
  EXPECT_GT(skill, draws * 4 / 10);
  EXPECT_LT(skill, draws * 6 / 10);
}

TEST(CombatControl, AControlledUnitLosesExactlyOneTurnWithoutCooling) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 10, 0, {kRoll}));
  f.Give(f.a, f.Record(1, 1000, 5, 0, {kQuick}));
  Turn(f, f.player, f.a, Choice::ASkill);
  EXPECT_TRUE(f.a->isControl);
  f.a->skills[0].SkillCD = 2;
  LogCapture log;
  const int playerHp = f.player->heath;
  Turn(f, f.a, f.player, Choice::Auto);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Monster1被控制，无法行动"));
  EXPECT_FALSE(f.a->isControl);
  EXPECT_EQ(f.a->skills[0].SkillCD, 2);  // no tick in a lost turn
  EXPECT_EQ(f.player->heath, playerHp);
  Turn(f, f.a, f.player, Choice::Auto);
  EXPECT_EQ(f.a->skills[0].SkillCD, 1);
  EXPECT_EQ(f.player->heath, playerHp - 5);
}

TEST(CombatControl, TheMarkIsSetEvenWhenTheHitKills) {
  Arena f;
  f.Give(f.player, f.Record(0, 100, 10, 0, {kRoll}));
  f.Give(f.a, f.Record(1, 1, 5, 0));
  Turn(f, f.player, f.a, Choice::ASkill);
  EXPECT_TRUE(f.a->IsDead());
  EXPECT_TRUE(f.a->isControl);
}

// The design table's records are shared: the fight writes cool-downs only into its own copy,
// and every fight starts with all skills ready.
TEST(CombatRecord, EveryFightStartsReadyAndTheSharedRecordStaysUntouched) {
  Arena f;
  const auto lineUp = f.cfg->GetMonsterData(ChangeType::Food, 2);
  ASSERT_TRUE(lineUp.has_value());
  const std::shared_ptr<const MonsterData> shared = lineUp->at(0);  // monster 1 level 2, skill 5 (cd 2)
  ASSERT_EQ(shared->skills.size(), 1u);
  const int designEntryCd = shared->skills[0].SkillCD;
  f.Give(f.player, f.Record(0, 1000, 1, 0));
  for (int fight = 0; fight < 2; ++fight) {
    f.Give(f.a, shared);
    EXPECT_EQ(f.a->skills.at(0).SkillCD, 0) << "fight " << fight;
    EXPECT_EQ(f.a->thisMonsterData->skills[0].SkillCD, 2);
    Turn(f, f.a, f.player, Choice::ASkill);
    EXPECT_EQ(f.a->skills[0].SkillCD, 2);
  }
  EXPECT_NE(f.a->thisMonsterData.get(), shared.get());
  EXPECT_EQ(shared->skills[0].SkillCD, designEntryCd);
}

// Full actions at normal speed: a moving attack hits at 0.5 s and ends at 2.5 s, a stand-still
// attack hits at 0.75 s and ends at 2.75 s; the runner is back home by the end.
TEST(CombatTiming, FullActionsHitAndEndOnTheirBeat) {
  struct Case {
    int skill;
    double hit, end;
  };
  for (const Case& k : {Case{kQuick, 0.5, 2.5}, Case{kChain, 0.75, 2.75}}) {
    Arena f;
    f.Give(f.player, f.Record(0, 100, 10, 0, {k.skill}));
    f.Give(f.a, f.Record(1, 1000, 5, 0));
    f.RunFor(1.1);  // the slide-in
    const engine::SequenceHandle action = f.host->StartSequence(f.player->MakeDamage(f.a, Choice::ASkill, false));
    const int before = f.a->heath;
    f.RunFor(k.hit - 0.03);
    EXPECT_EQ(f.a->heath, before) << k.skill;
    f.RunFor(0.06);
    EXPECT_LT(f.a->heath, before) << k.skill;
    f.RunFor(k.end - k.hit - 0.06);
    EXPECT_TRUE(action.Running()) << k.skill;
    f.RunFor(0.06);
    EXPECT_FALSE(action.Running()) << k.skill;
    const glm::vec3 home = f.player->transform().position();
    const glm::vec3 figure = f.player->roleAnim->transform().position();
    EXPECT_NEAR(figure.x, home.x, 1e-3) << k.skill;
    EXPECT_EQ(f.player->roleAnim->skeletonPlayer->CurrentClipName(), "idle") << k.skill;
  }
}
