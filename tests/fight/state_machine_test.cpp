// The fight's referee: state switches and refusals, the fight queue, deaths, the end of a fight,
// automatic play and skipping, on a hand-made arena.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "platform/random.h"

using engine::LogCapture;
using engine::LogLevel;
using fight_test::Arena;
using fight_test::Choice;
using fight_test::CountLines;
using fight_test::IndexOf;
using fight_test::kChain;
using fight_test::kQuick;
using fight_test::State;

TEST(FightState, SameStateRunsNothingAndOverRefusesAllButNone) {
  Arena f;
  f.LineUp(f.Record(0, 100, 10, 0), {f.Record(1, 100, 5, 0)});
  f.SetUp();
  LogCapture log;
  f.manager->FigthState(State::WiatStart);  // already there: no entry action, no line
  EXPECT_TRUE(log.Entries().empty());

  f.manager->FightQueue.clear();
  f.manager->FigthState(State::Over);  // an empty queue ends in defeat
  EXPECT_EQ(f.defeats, 1);
  EXPECT_EQ(f.victories, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "战斗结束.失败！"));

  f.manager->FigthState(State::AutoFight);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "战斗已结束，无法切换状态至AutoFight"));
  EXPECT_EQ(f.manager->FigthState(), State::Over);
  EXPECT_FALSE(f.manager->Auto);
  f.manager->FigthState(State::Over);  // Over is entered once: no second defeat
  EXPECT_EQ(f.defeats, 1);

  log.Clear();
  f.manager->FigthState(State::None);
  EXPECT_EQ(f.manager->FigthState(), State::None);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(FightState, RestartResetsTheFightsValues) {
  Arena f;
  f.LineUp(f.Record(0, 100, 10, 0), {f.Record(1, 100, 5, 0)});
  f.SetUp();
  f.manager->Auto = true;
  f.manager->PlayerChooseSkillID(Choice::CSkill);
  f.manager->DamageClose(State::None);
  f.manager->DamageClose(State::None);
  EXPECT_EQ(f.rounds, (std::vector<int>{2, 3}));
  f.manager->closeDamages.push_back({});

  LogCapture log;
  f.manager->FigthState(State::ReStart);
  EXPECT_EQ(f.manager->nowBased, 2);
  EXPECT_FALSE(f.manager->Auto);
  EXPECT_EQ(f.manager->PlayerChooseSkillID(), Choice::NormalAttack);
  EXPECT_TRUE(f.manager->closeDamages.empty());
  EXPECT_EQ(f.manager->FightQueueCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "战斗重置"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "清空战斗队列"));
  f.manager->DamageClose(State::None);
  EXPECT_EQ(f.rounds.back(), 2);  // the numbering starts again
}

TEST(FightState, RegisteringACallbackAgainReplacesIt) {
  Arena f;
  f.LineUp(f.Record(0, 100, 10, 0), {f.Record(1, 100, 5, 0)});
  f.SetUp();
  int first = 0, second = 0;
  f.manager->VictoryFuncAdd([&] { ++first; });
  f.manager->VictoryFuncAdd([&] { ++second; });
  f.a->heath = 0;
  f.manager->MonsterDeath();  // the last enemy is gone: the player's unit heads the queue
  EXPECT_EQ(f.manager->FigthState(), State::Over);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(FightQueue, BuildsPlayerThenTheShownPlacesInLineUpOrder) {
  struct Case {
    int enemies;
    std::vector<int32_t> ids;
  };
  for (const Case& k : {Case{3, {0, 1, 2, 3}}, Case{2, {0, 1, 2}}, Case{1, {0, 1}}}) {
    Arena f;
    std::vector<std::shared_ptr<const MonsterData>> enemies;
    for (int i = 0; i < k.enemies; ++i) enemies.push_back(f.Record(i + 1, 50, 5, 0));
    f.LineUp(f.Record(0, 100, 10, 0), enemies);
    LogCapture log;
    f.SetUp();
    EXPECT_EQ(f.QueueIds(), k.ids) << k.enemies << " enemies";
    // Two enemies stand on B and C.
    if (k.enemies == 2) {
      EXPECT_EQ(f.manager->FightQueue[1]->monster.Get(), f.b);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "排序准备:0"));
    std::string lines;
    for (int32_t id : k.ids) lines += "MonsterID:" + std::to_string(id) + "\n";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "排序完成:" + std::to_string(k.ids.size()) + "\n" + lines));
  }
}

TEST(FightDeaths, PlayersDeathCutsTheQueueToTheUnitsAheadAndEndsInDefeat) {
  Arena f;
  f.LineUp(f.Record(0, 100, 10, 0), {f.Record(1, 50, 5, 0), f.Record(2, 50, 5, 0), f.Record(3, 50, 5, 0)});
  f.SetUp();
  f.manager->FightQueue = {f.a->controller(), f.player->controller(), f.b->controller(), f.c->controller()};
  f.player->heath = 0;
  LogCapture log;
  f.manager->MonsterDeath();
  EXPECT_EQ(f.manager->FigthState(), State::Over);
  EXPECT_EQ(f.defeats, 1);
  EXPECT_EQ(f.victories, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "剩余战斗人员【1】名"));  // A alone stood ahead
  EXPECT_TRUE(f.manager->FightQueue.empty());                         // and the end took it off
}

TEST(FightDeaths, DeadEnemiesLeaveAndTheLastOneEndsInVictory) {
  Arena f;
  f.LineUp(f.Record(0, 100, 10, 0), {f.Record(1, 50, 5, 0), f.Record(2, 50, 5, 0)});
  f.SetUp();
  f.manager->FightQueueInt = 3;
  f.b->heath = 0;
  LogCapture log;
  f.manager->MonsterDeath();
  EXPECT_EQ(f.QueueIds(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(f.manager->FightQueueInt, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "战斗中单位!=1"));
  EXPECT_NE(f.manager->FigthState(), State::Over);

  f.c->heath = 0;
  f.manager->MonsterDeath();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "战斗中单位=1"));
  EXPECT_EQ(f.manager->FigthState(), State::Over);
  EXPECT_EQ(f.victories, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "战斗结束，胜利！"));
}

// Automatic fight at normal speed against one weak enemy: the blow lands 0.5 s into the player's
// action, the death notice one exit time later ends the fight, and the action still runs out.
TEST(FightRound, TheKillingBlowEndsTheFightWhileTheActionFinishes) {
  Arena f;
  f.LineUp(f.Record(0, 100, 30, 0), {f.Record(1, 20, 5, 0)});
  f.SetUp();
  LogCapture log;
  f.manager->FigthState(State::AutoFight);
  EXPECT_EQ(f.manager->FigthState(), State::Fight);
  EXPECT_TRUE(f.manager->Auto);
  EXPECT_EQ(f.fightings, 2);  // automatic play and the round each raise it
  EXPECT_TRUE(f.manager->RoundRunning());
  f.RunFor(0.45);
  EXPECT_EQ(f.a->heath, 20);
  f.RunFor(0.1);
  EXPECT_EQ(f.a->heath, 0);
  f.RunFor(0.9);
  EXPECT_NE(f.manager->FigthState(), State::Over);
  f.RunFor(0.1);  // 1.55 s: the exit has called back
  EXPECT_EQ(f.manager->FigthState(), State::Over);
  EXPECT_EQ(f.victories, 1);
  EXPECT_TRUE(f.manager->RoundRunning());  // the player's action waits out its 2.5 s
  f.RunFor(1.0);
  EXPECT_FALSE(f.manager->RoundRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "战斗已结束，无法切换状态至DamageClose"));
  EXPECT_EQ(f.victories + f.defeats, 1);
}

TEST(FightRound, SwitchingToFightDuringARoundStartsNoSecondOne) {
  Arena f;
  f.LineUp(f.Record(0, 500, 5, 0, {kQuick}), {f.Record(1, 500, 5, 0)});
  f.SetUp();
  LogCapture log;
  f.manager->PlayerChooseSkillID(Choice::NormalAttack);
  f.manager->FigthState(State::StartFight);  // a manual round
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "玩家选择手动战斗"));
  f.RunFor(1.0);
  f.manager->FigthState(State::AutoFight);  // in the middle of the player's action
  EXPECT_EQ(CountLines(log, "战斗开始！共有2名战斗人员:"), 1);
  f.RunFor(4.8);  // the round ends after both actions (2.5 + 2.5 s)
  EXPECT_EQ(f.rounds, (std::vector<int>{2}));
  // The next round started at once, and the player's action in it was automatic.
  EXPECT_EQ(CountLines(log, "战斗开始！共有2名战斗人员:"), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "玩家选择自动战斗"));
}

TEST(FightRound, WithAutomaticPlayOffTheNextRoundWaitsForTheChoice) {
  Arena f;
  f.LineUp(f.Record(0, 500, 5, 0, {kChain}), {f.Record(1, 500, 5, 0)});
  f.SetUp();
  engine::Random::Source().Script({1});  // round 1: the normal attack, so the skill stays ready
  f.manager->FigthState(State::AutoFight);
  f.RunFor(1.0);
  f.manager->FigthState(State::OffAuto);
  EXPECT_FALSE(f.manager->Auto);
  EXPECT_EQ(f.manager->FigthState(), State::OffAuto);
  f.RunFor(5.0);
  EXPECT_EQ(f.manager->FigthState(), State::WaitChooseSkill);
  EXPECT_EQ(f.choices, 1);
  f.RunFor(3.0);
  EXPECT_EQ(f.manager->FigthState(), State::WaitChooseSkill);  // still waiting

  LogCapture log;
  f.manager->PlayerChooseSkillID(Choice::ASkill);
  f.manager->FigthState(State::StartFight);
  EXPECT_EQ(f.manager->FigthState(), State::Fight);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Monster0使用选中技能【连环切】"));
}

// Queue B, player, C: the player kills B after B has acted, so C does not act in this round and
// opens the next one.
TEST(FightRound, ADeathAfterActingMakesTheLastUnitOpenTheNextRound) {
  Arena f;
  f.LineUp(f.Record(0, 500, 30, 0), {f.Record(1, 20, 1, 0), f.Record(2, 500, 1, 0)});
  f.SetUp();
  auto& queue = f.manager->FightQueue;
  std::swap(queue[0], queue[1]);
  ASSERT_EQ(f.QueueIds(), (std::vector<int32_t>{1, 0, 2}));
  f.manager->Auto = true;
  LogCapture log;
  f.manager->FigthState(State::Fight);
  f.RunFor(2.5 + 0.55);  // B's moving attack, then the player's blow on B
  EXPECT_EQ(f.b->heath, 0);
  f.RunFor(1.0);  // B's death notice
  EXPECT_EQ(f.manager->FightQueueInt, 2);
  EXPECT_EQ(f.QueueIds(), (std::vector<int32_t>{0, 2}));
  EXPECT_LT(IndexOf(log, "角色2开始行动"), 0);
  f.RunFor(1.0);  // the player's action ends: two actions counted, the round is over
  const int end = IndexOf(log, "本回合结束:2");
  ASSERT_GE(end, 0);
  EXPECT_GT(IndexOf(log, "角色2开始行动"), end);  // C opens round 2
  EXPECT_EQ(f.rounds, (std::vector<int>{2}));
  EXPECT_EQ(f.QueueIds(), (std::vector<int32_t>{2, 0}));
}

TEST(FightSkip, PlaysOnlyNormalAttacksAndEndsOneExitTimeAfterTheBlow) {
  Arena f;
  f.LineUp(f.Record(0, 500, 12, 0, {kQuick, kChain}), {f.Record(1, 30, 3, 0)});
  f.SetUp();
  LogCapture log;
  f.manager->FigthState(State::OffAuto);
  f.manager->FigthState(State::SkipFiaght);
  // Within the same frame: normal attacks of 12 take three rounds (the fallen enemy's last turn
  // does nothing); in the fourth the player has no target left.
  EXPECT_EQ(f.a->heath, 0);
  EXPECT_EQ(f.player->heath, 500 - 2 * 3);  // the enemy struck twice before it fell
  EXPECT_EQ(CountLines(log, "Monster0选中技能【普通攻击】"), 3);
  EXPECT_FALSE(log.Contains("Monster0使用选中技能【快刀斩】"));
  EXPECT_FALSE(f.manager->SkipRunning());
  EXPECT_EQ(f.rounds, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(f.choices, 3);  // each skip round passes the choice without waiting
  EXPECT_EQ(f.manager->FigthState(), State::WaitChooseSkill);
  f.RunFor(0.9);
  EXPECT_EQ(f.victories, 0);
  f.RunFor(0.2);
  EXPECT_EQ(f.victories, 1);
  EXPECT_EQ(f.manager->FigthState(), State::Over);
}

TEST(FightSkip, AbandonsTheRunningActionAndStopsWhenThePlayerFalls) {
  Arena f;
  f.LineUp(f.Record(0, 10, 1, 0), {f.Record(1, 500, 3, 0), f.Record(2, 500, 3, 0), f.Record(3, 500, 3, 0)});
  f.SetUp();
  f.manager->FigthState(State::AutoFight);
  f.RunFor(0.3);  // the player runs in; its blow would land at 0.5 s
  LogCapture log;
  f.manager->FigthState(State::OffAuto);
  f.manager->FigthState(State::SkipFiaght);
  EXPECT_FALSE(f.manager->RoundRunning());
  // The abandoned blow never lands; every skip round the player strikes A for 1 and each enemy
  // strikes back for 3, until the player falls in the second skip round.
  EXPECT_EQ(f.a->heath, 498);
  EXPECT_TRUE(f.player->IsDead());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "玩家死亡，战斗结束"));
  f.RunUntilOver(5);
  EXPECT_EQ(f.defeats, 1);
  EXPECT_EQ(f.victories, 0);
}
