// A whole fight against three enemies in skip mode, on the shipped design data and figures: the
// units get their records, the queue is built, skipping plays every round at once, and the frames
// run until the last death notice ends the fight.
// Goal (median): 5 ms or less per fight.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/registration.h"
#include "config/cfg_manager.h"
#include "core/game_manager.h"
#include "fight/actor_parent.h"
#include "fight/fight_canvas.h"
#include "fight/figth_manager.h"
#include "fight/monster.h"
#include "fight/role_anim.h"
#include "platform/engine.h"
#include "platform/skeleton.h"

namespace {

using State = FigthManager::FigthStateEnum;

class Fight {
 public:
  explicit Fight(benchmark::State& state) {
    engine::EngineOptions options;
    options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
    options.logToFile = false;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterComponents(engine_->registry());
    engine::GameObject* game = engine::GameObject::Create("Game");
    cfg_ = game->AddComponent<CfgManager>();
    game->AddComponent<GameManager>();
    cfg_->Init(PlayerData::StartingSkills());
    // The first level of the ingredient ladder with three enemies.
    for (int32_t level = 1; level <= 200 && enemies_.size() < 3; ++level)
      if (auto list = cfg_->GetMonsterData(ChangeType::Food, level); list && list->size() >= 3) enemies_ = *list;
    if (enemies_.size() < 3) {
      state.SkipWithError("no level with three enemies in the design data");
      return;
    }

    engine::GameObject* screen = engine::GameObject::Create("FightCanvas");
    host_ = screen->AddComponent<FightCanvas>();
    engine::GameObject* arenaObject = engine::GameObject::Create("Arena", screen);
    arena_ = arenaObject->AddComponent<ActorParent>();
    host_->actor = arena_;
    arena_->playerMonster = Unit("PlayerActor", true);
    arena_->monsterA = Unit("AActor", false);
    arena_->monsterB = Unit("BActor", false);
    arena_->monsterC = Unit("CActor", false);
    engine_->RunFrame();
    // The player's unit with the three starting skills, at the lowest level that wins this
    // fight: a close fight of many rounds rather than a quick loss.
    for (int32_t level = 1; level <= 101; ++level) {
      auto player = cfg_->GetPlayerMonsterData(level);
      player->NormalAttack = cfg_->GetSkillData(SkillData(1, 1));
      for (int32_t id : {2, 3, 4}) player->skills.push_back(cfg_->GetSkillData(SkillData(id, 1)));
      player_ = player;
      playerLevel = level;
      if (Play() && won) break;
    }
    ok = true;
  }

  int32_t playerLevel = 0;

  // One fight, start to end. False if it did not end.
  bool Play() {
    manager_ = std::make_unique<FigthManager>();
    manager_->Init(host_);
    rounds = 0;
    manager_->NextBorntFuncAdd([this](int32_t) { ++rounds; });
    won = false;
    manager_->VictoryFuncAdd([this] { won = true; });
    auto death = [this] { manager_->MonsterDeath(); };
    arena_->enemy.clear();
    arena_->playerMonster->SetData(player_, death);
    arena_->playerMonster->PlayerDataInit();
    Monster* places[] = {arena_->monsterA.Get(), arena_->monsterB.Get(), arena_->monsterC.Get()};
    for (int i = 0; i < 3; ++i) {
      places[i]->SetData(enemies_[static_cast<std::size_t>(i)], death);
      places[i]->DataInit();
      arena_->enemy.emplace_back(places[i]);
    }
    manager_->FigthState(State::None);
    manager_->FigthState(State::ReStart);
    manager_->FigthState(State::WiatStart);
    manager_->FigthState(State::OffAuto);
    manager_->FigthState(State::SkipFiaght);
    for (int frame = 0; frame < 600 && manager_->FigthState() != State::Over; ++frame) engine_->RunFrame();
    return manager_->FigthState() == State::Over;
  }

  int rounds = 0;
  bool won = false;

  bool ok = false;

 private:
  std::unique_ptr<engine::Engine> engine_;
  CfgManager* cfg_ = nullptr;
  FightCanvas* host_ = nullptr;
  ActorParent* arena_ = nullptr;
  std::unique_ptr<FigthManager> manager_;
  MonsterList enemies_;
  std::shared_ptr<const MonsterData> player_;

  Monster* Unit(const std::string& name, bool isPlayer) {
    engine::GameObject* go = engine::GameObject::Create(name, &arena_->gameObject());
    auto* unit = go->AddComponent<Monster>();
    auto* controller = go->AddComponent<MonsterController>();
    controller->IsPlayer = isPlayer;
    controller->monster = unit;
    engine::GameObject* figure = engine::GameObject::Create("Anim", go);
    figure->AddComponent<engine::SkeletonAnimation>();
    figure->AddComponent<RoleAnim>();
    unit->Init();
    return unit;
  }
};

void BM_FightSkipThreeEnemies(benchmark::State& state) {
  Fight fight(state);
  if (!fight.ok) return;
  for (auto _ : state) {
    if (!fight.Play()) {
      state.SkipWithError("the fight did not end");
      return;
    }
  }
  state.counters["rounds"] = fight.rounds;
  state.counters["won"] = fight.won ? 1 : 0;
  state.counters["level"] = fight.playerLevel;
}
BENCHMARK(BM_FightSkipThreeEnemies)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
