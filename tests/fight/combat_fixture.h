// A hand-made arena for the fight logic: the design fixture's tables, a bare fight screen as the
// host of the sequences, and four fighters (player, A, B, C) with small test figures. No scene,
// no art: everything runs on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/cfg_manager.h"
#include "support/design_fixture.h"
#include "core/game_manager.h"
#include "fight/actor_parent.h"
#include "fight/fight_canvas.h"
#include "fight/figth_manager.h"
#include "fight/monster.h"
#include "fight/role_anim.h"
#include "platform/log.h"
#include "platform/skeleton.h"
#include "platform/time.h"
#include "support/test_engine.h"

namespace fight_test {

using State = FigthManager::FigthStateEnum;
using Choice = Monster::SkillNotarize;

// Skill ids of the design fixture: 1 normal attack (100 %, moving), 2 快刀斩 (150 %, cd 2,
// moving), 3 连环切 (250 %, cd 3, stand-still), 4 擀面杖 (80 %, cd 4, moving, control).
inline constexpr int kNormal = 1, kQuick = 2, kChain = 3, kRoll = 4;

// Every figure has the four clips the fight asks for.
inline std::string TestSkeleton() {
  return R"({ "parts": [ { "name": "body", "sprite": "" } ],
              "clips": [ { "name": "idle", "duration": 1, "loop": true },
                         { "name": "attack", "duration": 0.6 },
                         { "name": "luncailan", "duration": 0.8 },
                         { "name": "rengjidan", "duration": 0.5 } ] })";
}

inline int CountLines(const engine::LogCapture& log, std::string_view text) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                        [&](const engine::LogEntry& e) { return e.text == text; }));
}

inline int CountStarting(const engine::LogCapture& log, std::string_view start) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                        [&](const engine::LogEntry& e) { return e.text.starts_with(start); }));
}

// Position of the first entry with exactly this text after `from`; -1 when none.
inline int IndexOf(const engine::LogCapture& log, std::string_view text, int from = 0) {
  for (int i = std::max(0, from); i < static_cast<int>(log.Entries().size()); ++i)
    if (log.Entries()[static_cast<std::size_t>(i)].text == text) return i;
  return -1;
}

struct Arena {
  testing_support::TestEngine t;
  CfgManager* cfg = nullptr;
  FightCanvas* host = nullptr;
  ActorParent* arena = nullptr;
  Monster* player = nullptr;
  Monster* a = nullptr;
  Monster* b = nullptr;
  Monster* c = nullptr;
  std::unique_ptr<FigthManager> manager = std::make_unique<FigthManager>();
  int victories = 0, defeats = 0, choices = 0, fightings = 0;
  std::vector<int> rounds;

  explicit Arena(bool figures = true) {
    design_fixture::Design{}.WriteTo(t);
    for (int id = 0; id <= 3; ++id)
      t.WriteAsset("Veltrik/monster/monster" + std::to_string(id) + ".json", TestSkeleton());
    engine::GameObject* game = engine::GameObject::Create("Game");
    cfg = game->AddComponent<CfgManager>();
    game->AddComponent<GameManager>();
    cfg->Init(PlayerData::StartingSkills());
    engine::GameObject* screen = engine::GameObject::Create("FightCanvas");
    host = screen->AddComponent<FightCanvas>();
    engine::GameObject* arenaObject = engine::GameObject::Create("Arena", screen);
    arena = arenaObject->AddComponent<ActorParent>();
    host->actor = arena;
    player = Unit("PlayerActor", true, figures, -3);
    a = Unit("AActor", false, figures, 1);
    b = Unit("BActor", false, figures, 3);
    c = Unit("CActor", false, figures, 5);
    arena->playerMonster = player;
    arena->monsterA = a;
    arena->monsterB = b;
    arena->monsterC = c;
    manager->Init(host);
    Wire();
  }

  // The callbacks the fight screen registers, counted.
  void Wire() {
    manager->VictoryFuncAdd([this] { ++victories; });
    manager->DefeatFuncAdd([this] { ++defeats; });
    manager->ChangeSkillFuncAdd([this] { ++choices; });
    manager->FightFuncAdd([this] { ++fightings; });
    manager->NextBorntFuncAdd([this](int32_t n) { rounds.push_back(n); });
  }

  Monster* Unit(const std::string& name, bool isPlayer, bool figure, float x) {
    engine::GameObject* go = engine::GameObject::Create(name, &arena->gameObject());
    go->transform().localPosition({x, 0, 0});
    auto* unit = go->AddComponent<Monster>();
    auto* controller = go->AddComponent<MonsterController>();
    controller->IsPlayer = isPlayer;
    controller->monster = unit;
    if (figure) {
      engine::GameObject* figureObject = engine::GameObject::Create("Anim", go);
      figureObject->AddComponent<engine::SkeletonAnimation>();
      figureObject->AddComponent<RoleAnim>();
    }
    unit->Init();
    return unit;
  }

  std::shared_ptr<const MonsterData> Record(int id, int hp, int attack, int defense,
                                            std::vector<int> skillIds = {}) const {
    auto record = std::make_shared<MonsterData>();
    record->MonsterID = id;
    record->MonsterLevel = 1;
    record->heath = hp;
    record->AttackNum = attack;
    record->Defense = defense;
    record->NormalAttack = cfg->GetSkillData(SkillData(kNormal, 1));
    for (int s : skillIds) record->skills.emplace_back(s, 1);
    return record;
  }

  void Give(Monster* unit, std::shared_ptr<const MonsterData> record) {
    unit->SetData(std::move(record), [this] {
      if (manager) manager->MonsterDeath();
    });
    if (unit == player) {
      unit->PlayerDataInit();
    } else {
      unit->DataInit();
    }
  }

  // The line-up: the player and up to three enemies on A, B, C as the arena lays them out.
  void LineUp(std::shared_ptr<const MonsterData> playerRecord,
              std::vector<std::shared_ptr<const MonsterData>> enemies) {
    Give(player, std::move(playerRecord));
    std::vector<Monster*> places;
    if (enemies.size() >= 3) places = {a, b, c};
    if (enemies.size() == 2) places = {b, c};
    if (enemies.size() == 1) places = {a};
    for (Monster* m : {a, b, c})
      if (std::find(places.begin(), places.end(), m) == places.end()) m->Hide();
    arena->enemy.clear();
    for (std::size_t i = 0; i < places.size(); ++i) {
      Give(places[i], enemies[i]);
      arena->enemy.emplace_back(places[i]);
    }
  }

  // The fight screen's set-up sequence of switches.
  void SetUp() {
    manager->FigthState(State::None);
    manager->FigthState(State::ReStart);
    manager->FigthState(State::WiatStart);
  }

  std::vector<int32_t> QueueIds() const {
    std::vector<int32_t> ids;
    for (const auto& ref : manager->FightQueue) ids.push_back(ref ? ref->MonsterID() : -1);
    return ids;
  }

  // Whole frames at 60 a second, so that several short runs add up exactly.
  void RunFor(double seconds) { t->RunFrames(std::max<int64_t>(1, std::llround(seconds * 60))); }
  // Frames until the fight is over (at most `limit` seconds).
  void RunUntilOver(double limit = 120) {
    for (double s = 0; s < limit && manager->FigthState() != State::Over; s += 1.0 / 60) t->RunFrame();
  }
};

}  // namespace fight_test
