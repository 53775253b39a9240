// The referee of one fight: its state, the fight queue (who acts next), one round at a time,
// the round counter, manual and automatic play, skipping, removing the dead and the end of the
// fight. It decides and does not draw: the fight screen registers five callbacks and runs the
// manager's timed sequences, and the units play their own animations.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "config/design_types.h"
#include "fight/monster.h"
#include "platform/object.h"
#include "platform/sequence.h"

class ActorParent;
class FightCanvas;

class FigthManager {
 public:
  enum class FigthStateEnum : int32_t {
    None = 0,
    WiatStart = 1,
    WaitChooseSkill = 2,
    Fight = 3,
    Wait = 4,
    Over = 5,
    StartFight = 6,
    MonsterDeath = 7,
    DamageClose = 8,
    SkipFiaght = 9,
    AutoFight = 10,
    OffAuto = 11,
    ReStart = 12,
  };
  // Delayed damage; kept for the record, nothing fills it.
  struct closeDamage {
    engine::Ref<Monster> beHitMonster;
    int32_t damage = 0;
    int32_t round = 0;
  };

  // Real seconds the fight waits for substitutes to walk in.
  static constexpr double SubstituteWait = 1.0;

  FigthManager();
  ~FigthManager();
  FigthManager(const FigthManager&) = delete;
  FigthManager& operator=(const FigthManager&) = delete;

  void Init(FightCanvas* fightCanvas);

  FigthStateEnum FigthState() const { return figthState; }
  void FigthState(FigthStateEnum value);
  Monster::SkillNotarize PlayerChooseSkillID() const { return playerChooseSkillID_; }
  void PlayerChooseSkillID(Monster::SkillNotarize value) { playerChooseSkillID_ = value; }
  int32_t FightQueueCount() const { return static_cast<int32_t>(FightQueue.size()); }
  // The line-up the host shows now.
  ActorParent* actorParent() const;
  FightCanvas* fightCanvas() const { return fightCanvas_.Get(); }

  // Each replaces the callback registered before.
  void VictoryFuncAdd(std::function<void()> action) { Victory = std::move(action); }
  void DefeatFuncAdd(std::function<void()> action) { Defeat = std::move(action); }
  void ChangeSkillFuncAdd(std::function<void()> action) { ChooseSkill = std::move(action); }
  void FightFuncAdd(std::function<void()> action) { Fighting = std::move(action); }
  void NextBorntFuncAdd(std::function<void(int32_t)> action) { NextBornt = std::move(action); }

  // A unit's death animation has finished.
  void MonsterDeath();

  void ReStart();
  void FightQueueClear();
  void FightSort();
  // One round: every unit in the queue acts once; then switches to `state`.
  engine::Sequence FightFunc(FigthStateEnum state, bool Spik);
  // Plays the rest of the fight at once.
  engine::Sequence SkipFight();
  void DamageClose(FigthStateEnum state);
  engine::Sequence WaitEnemyJoin(FigthStateEnum state);
  void GameOver();
  void AutoFunc();
  void OffAuto();
  void UpState(FigthStateEnum state);

  // True while a round or the skip sequence runs on the host.
  bool RoundRunning() const;
  bool SkipRunning() const;

  FigthStateEnum figthState = FigthStateEnum::None;
  int32_t nowBased = 2;  // the next round to announce
  bool Auto = false;
  std::function<void()> ChooseSkill;
  std::function<void()> Fighting;
  std::function<void()> Wait;  // never raised
  std::function<void()> Victory;
  std::function<void()> Defeat;
  std::function<void(int32_t)> NextBornt;
  std::deque<closeDamage> closeDamages;
  ::ChangeType ChangeType = ::ChangeType::Food;  // the ladder; set by the fight screen
  std::deque<engine::Ref<MonsterController>> FightQueue;
  int32_t FightQueueInt = 0;  // actions left to count in this round

 private:
  engine::Ref<FightCanvas> fightCanvas_;
  Monster::SkillNotarize playerChooseSkillID_ = Monster::SkillNotarize::NormalAttack;
  engine::SequenceHandle round_;
  engine::SequenceHandle skip_;
  bool noTarget_ = false;  // the last round ended because the player's unit had no enemy left
  // Expires with the manager, so that a sequence outliving it stops at its next step.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  engine::SequenceHandle Run(engine::Sequence sequence);
};

std::string EnumName(FigthManager::FigthStateEnum v);
