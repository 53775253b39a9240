/*
 * Runs one fight as a state machine over a queue of units. FigthState stores a state and UpState
 * does its work, which may move on to another state, so one request can pass through several in a
 * nested call. A round takes the head of the queue, awaits its action and sends it to the back;
 * DamageClose then announces the next round, and WaitChooseSkill either fights on or leaves the
 * choice to the screen. MonsterDeath trims the queue as units fall and ends the fight. The
 * sequences run on the screen and can outlast this object, so they check life_ after waiting. Init
 * must come first.
 */
#include "fight/figth_manager.h"

#include <string>
#include <utility>
#include <vector>

#include "fight/actor_parent.h"
#include "fight/fight_canvas.h"
#include "platform/log.h"
#include "platform/time.h"

using engine::Log;
using State = FigthManager::FigthStateEnum;

std::string EnumName(FigthManager::FigthStateEnum v) {
  switch (v) {
    case State::None: return "None";
    case State::WiatStart: return "WiatStart";
    case State::WaitChooseSkill: return "WaitChooseSkill";
    case State::Fight: return "Fight";
    case State::Wait: return "Wait";
    case State::Over: return "Over";
    case State::StartFight: return "StartFight";
    case State::MonsterDeath: return "MonsterDeath";
    case State::DamageClose: return "DamageClose";
    case State::SkipFiaght: return "SkipFiaght";
    case State::AutoFight: return "AutoFight";
    case State::OffAuto: return "OffAuto";
    case State::ReStart: return "ReStart";
  }
  return std::to_string(static_cast<int32_t>(v));
}

FigthManager::FigthManager() = default;
FigthManager::~FigthManager() = default;

void FigthManager::Init(FightCanvas* fightCanvas) { fightCanvas_ = fightCanvas; }

// Looked up on each call and not kept, because the screen replaces its arena for every fight.
ActorParent* FigthManager::actorParent() const {
  FightCanvas* host = fightCanvas_.Get();
  return host != nullptr ? host->actor.Get() : nullptr;
}

engine::SequenceHandle FigthManager::Run(engine::Sequence sequence) {
  FightCanvas* host = fightCanvas_.Get();
  if (host == nullptr) {
    Log::Error("战斗没有宿主界面，无法运行战斗流程");
    return {};
  }
  // The screen owns the running sequence, so its StopAllSequences also stops rounds and waits
  // started here.
  return host->StartSequence(std::move(sequence));
}

bool FigthManager::RoundRunning() const { return round_.Running(); }
bool FigthManager::SkipRunning() const { return skip_.Running(); }

// ---- states --------------------------------------------------------------------------------

void FigthManager::FigthState(FigthStateEnum value) {
  // Over is final except for None. A round still unwinding when the fight ends asks for
  // DamageClose as its last step, and this refuses it.
  if (value != State::None && figthState == State::Over) {
    Log::ErrorF("战斗已结束，无法切换状态至{0}", EnumName(value));
    return;
  }
  const FigthStateEnum before = figthState;
  // Stored before UpState runs, since that call may set a further state which must not be
  // overwritten afterwards. Asking for the current state again does nothing.
  figthState = value;
  if (value != before) UpState(value);
}

void FigthManager::UpState(FigthStateEnum state) {
  switch (state) {
    case State::None:
    case State::MonsterDeath: break;
    case State::WiatStart:
      Log::Error("等待战斗开始");
      FightSort();
      break;
    case State::WaitChooseSkill:
      if (Auto) {
        FigthState(State::Fight);
      } else {
        Log::Error("等待玩家选择技能");
        if (ChooseSkill) ChooseSkill();
      }
      break;
    case State::Fight:
      Log::Error("战斗中");
      if (Fighting) Fighting();
      // Turning auto on in the middle of a round, or a state change during a skip, also arrives
      // here; the check keeps a second round from working on the same queue.
      if (!RoundRunning() && !SkipRunning()) round_ = Run(FightFunc(State::DamageClose, false));
      break;
    case State::Wait:
      Log::Error("等待替补敌人进场");
      Run(WaitEnemyJoin(State::WaitChooseSkill));
      break;
    case State::Over:
      Log::Error("战斗结束");
      GameOver();
      break;
    case State::StartFight:
      Log::Error("技能选择完毕：开始战斗");
      FigthState(State::Fight);
      break;
    case State::DamageClose:
      Log::Error("延迟伤害结算回合");
      DamageClose(State::WaitChooseSkill);
      break;
    case State::SkipFiaght:
      Log::Error("跳过战斗");
      // The running round (with the action in progress) and the screen's delayed steps stop here.
      if (FightCanvas* host = fightCanvas_.Get()) host->StopAllSequences();
      // The stopped round never reaches its own reset of this handle, so it is dropped here.
      round_ = {};
      skip_ = Run(SkipFight());
      break;
    case State::AutoFight:
      Log::Error("自动战斗");
      AutoFunc();
      break;
    case State::OffAuto:
      Log::Error("关闭自动战斗");
      OffAuto();
      break;
    case State::ReStart:
      Log::Error("战斗重置");
      ReStart();
      break;
  }
}

void FigthManager::ReStart() {
  // The screen writes round 1 itself, so the first round to be announced is 2.
  nowBased = 2;
  closeDamages.clear();
  Auto = false;
  playerChooseSkillID_ = Monster::SkillNotarize::NormalAttack;
  FightQueueClear();
}

void FigthManager::FightQueueClear() {
  Log::Error("清空战斗队列");
  FightQueue.clear();
}

void FigthManager::FightSort() {
  FightQueue.clear();
  std::vector<Monster*> units;
  if (ActorParent* arena = actorParent()) {
    // The player goes in first and so opens every fight; with enemies in places A and C the queue
    // is player, A, C.
    if (Monster* player = arena->playerMonster.Get()) units.push_back(player);
    // Fixed line-up order; only the places used in this fight.
    for (const engine::Ref<Monster>* place : {&arena->monsterA, &arena->monsterB, &arena->monsterC})
      if (Monster* m = place->Get(); m != nullptr && m->gameObject().activeSelf()) units.push_back(m);
  }
  Log::Error("排序准备:" + std::to_string(FightQueue.size()));
  std::string lines;
  for (Monster* m : units) {
    MonsterController* c = m->controller();
    if (c == nullptr) {
      Log::Error(m->gameObject().name() + ": no MonsterController, it cannot join the fight queue");
      continue;
    }
    FightQueue.emplace_back(c);
    lines += "MonsterID:" + std::to_string(c->MonsterID()) + "\n";
  }
  Log::ErrorF("排序完成:{0}\n{1}", FightQueue.size(), lines);
}

// ---- the round -----------------------------------------------------------------------------

engine::Sequence FigthManager::FightFunc(FigthStateEnum state, bool Spik) {
  const std::weak_ptr<int> life = life_;
  const int64_t startFrame = engine::Time::frameCount();
  Log::WarningF("战斗开始！共有{0}名战斗人员:", FightQueue.size());
  FightQueueInt = FightQueueCount();
  int32_t i = 0;
  while (i < FightQueueInt) {
    if (FightQueue.empty()) co_return;
    // Kept as a Ref because the unit may be destroyed while its own action is awaited.
    const engine::Ref<MonsterController> acting = FightQueue.front();
    MonsterController* unit = acting.Get();
    if (unit == nullptr) {
      // A unit gone from the arena takes no more turns.
      FightQueue.pop_front();
      // One turn fewer is due, so the units left still get one turn each.
      --FightQueueInt;
      continue;
    }
    const int32_t id = unit->MonsterID();
    Log::ErrorF("角色{0}开始行动", id);
    ActorParent* arena = actorParent();
    if (unit->IsPlayerMonster()) {
      Monster* target = arena != nullptr ? arena->GetEnemyMonster() : nullptr;
      if (target == nullptr) {
        // Tells SkipFight to stop; with nobody to hit the queue would never shrink and its loop
        // would not end.
        noTarget_ = true;
        co_return;
      }
      // Read at each turn, so a toggle during the round counts from the player's next action.
      if (Auto) {
        Log::Error("玩家选择自动战斗");
        co_await unit->MakeDamage(target, Monster::SkillNotarize::Auto, Spik);
      } else {
        Log::Warning("玩家选择手动战斗");
        co_await unit->MakeDamage(target, playerChooseSkillID_, Spik);
      }
    } else {
      Monster* player = arena != nullptr ? arena->playerMonster.Get() : nullptr;
      co_await unit->MakeDamage(player, Monster::SkillNotarize::Auto, Spik);
    }
    if (life.expired()) co_return;
    // The action may have ended the fight and emptied the queue. Otherwise the head moves to the
    // back: player, A, B becomes A, B, player.
    if (!FightQueue.empty()) {
      FightQueue.pop_front();
      FightQueue.push_back(acting);
    }
    Log::WarningF("Monster{0}:行动结束", id);
    ++i;
  }
  Log::ErrorF("本回合结束:{0}", FightQueueInt);
  FightQueueInt = FightQueueCount();
  if (!Spik) {
    // A round in which nobody could act must not start the next one within the same frame.
    if (engine::Time::frameCount() == startFrame) {
      co_await engine::NextFrame();
      if (life.expired()) co_return;
    }
    // Cleared before the state changes, because with auto on DamageClose leads through
    // WaitChooseSkill to Fight within this same call, and Fight starts a round only if none is
    // running.
    round_ = {};
  }
  FigthState(state);
}

engine::Sequence FigthManager::SkipFight() {
  const std::weak_ptr<int> life = life_;
  Log::Error("FightQueue.Count:" + std::to_string(FightQueue.size()));
  int32_t a = 0;
  while (FightQueue.size() > 1 && figthState != State::Over) {
    ActorParent* arena = actorParent();
    Monster* player = arena != nullptr ? arena->playerMonster.Get() : nullptr;
    if (player == nullptr || player->IsDead()) {
      Log::Info("玩家死亡，战斗结束");
      co_return;
    }
    ++a;
    noTarget_ = false;
    // Awaited directly and not started through the Fight state, so the rounds follow one another
    // inside this one sequence.
    co_await FightFunc(State::DamageClose, true);
    // The life check comes first, since noTarget_ belongs to the manager and must not be read once
    // that is gone.
    if (life.expired() || noTarget_) co_return;
    Log::ErrorF("循环次数：{0}", a);
    Log::Error("FightQueue.Count:" + std::to_string(FightQueue.size()));
  }
}

void FigthManager::DamageClose(FigthStateEnum state) {
  if (NextBornt) {
    const auto announce = NextBornt;
    // Announces 2 after the first round and 3 after the second; the count moves on only after the
    // call.
    announce(nowBased);
    ++nowBased;
  }
  FigthState(state);
}

engine::Sequence FigthManager::WaitEnemyJoin(FigthStateEnum state) {
  const std::weak_ptr<int> life = life_;
  co_await engine::RealSeconds(SubstituteWait);
  if (life.expired()) co_return;
  FigthState(state);
}

// ---- automatic play and the end ------------------------------------------------------------

void FigthManager::AutoFunc() {
  if (Fighting) Fighting();
  // Set before the state changes, since the round may begin at once and reads it for the player's
  // turn.
  Auto = true;
  Log::Error(EnumName(figthState));
  FigthState(State::Fight);
}

// The round in progress goes on; the player gets the choice when WaitChooseSkill is next reached.
void FigthManager::OffAuto() { Auto = false; }

void FigthManager::MonsterDeath() {
  std::deque<engine::Ref<MonsterController>> living;
  // Keeps the running round to one turn each. With player, A and B the count is 3; if the player
  // kills A it drops to 2, B takes the second turn and the round ends.
  --FightQueueInt;
  Log::Error("角色死亡");
  // Walk a copy: switching to Over takes the head off the queue.
  const std::deque<engine::Ref<MonsterController>> walk = FightQueue;
  for (const engine::Ref<MonsterController>& ref : walk) {
    MonsterController* c = ref.Get();
    if (c != nullptr && !c->IsDead()) {
      living.push_back(ref);
      continue;
    }
    if (c != nullptr && c->IsPlayerMonster()) {
      // The fallen player is left out of this list, so GameOver finds an enemy or nothing at the
      // head and reports a defeat.
      FightQueue = living;
      Log::ErrorF("剩余战斗人员【{0}】名", FightQueue.size());
      FigthState(State::Over);
      return;
    }
    if (walk.size() >= 2) {
      Log::Warning("战斗中单位!=1");
      continue;
    }
    // A lone unit left in the queue: substitutes come in, if the line-up has any.
    ActorParent* arena = actorParent();
    if (arena == nullptr || !arena->MonsterInit()) {
      FightQueue = living;
      FigthState(State::Over);
    } else if (figthState == State::None) {
      Run(WaitEnemyJoin(State::None));
    } else {
      FigthState(State::Wait);
    }
  }
  Log::Error(std::to_string(living.size()));
  FightQueue = std::move(living);
  Log::ErrorF("剩余战斗人员【{0}】名", FightQueue.size());
  // With the player's death handled above, a single survivor here is the player, and GameOver
  // reads that as a win.
  if (FightQueue.size() < 2) {
    Log::Warning("战斗中单位=1");
    FigthState(State::Over);
  }
}

void FigthManager::GameOver() {
  engine::Ref<MonsterController> head;
  if (!FightQueue.empty()) {
    // The head of the queue decides the result: the player's unit means victory, anything else or
    // an empty queue means defeat.
    head = FightQueue.front();
    FightQueue.pop_front();
  }
  // Copies: the handlers may replace this manager.
  if (MonsterController* c = head.Get(); c != nullptr && c->IsPlayerMonster()) {
    Log::Error("战斗结束，胜利！");
    if (const auto won = Victory) won();
  } else {
    Log::Error("战斗结束.失败！");
    if (const auto lost = Defeat) lost();
  }
}
