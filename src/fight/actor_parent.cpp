/*
 * Binds the arena's child units to the player's place and the three enemy places, then fills them
 * for one level. FindChild has to run before Init, because a place that is not bound is silently
 * skipped. Init sets up the player's unit and fetches the level's enemies; MonsterInit places up
 * to three of them, queues the rest and fills `enemy`, the list GetEnemyMonster searches for a
 * target.
 */
#include "fight/actor_parent.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/monster.h"
#include "platform/log.h"
#include "ui/panel.h"

// Takes children whose name ends in "Actor", with that exact case, and adds a Monster to one that
// lacks it.
void ActorParent::FindChild() {
  BasePanel::FindChild();
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr || !go->name().ends_with("Actor")) continue;
    Monster* actor = go->GetComponent<Monster>();
    if (actor == nullptr) actor = go->AddComponent<Monster>();
    ActorFind(go->name(), actor);
  }
}

// The name's beginning picks the place, and a later child with the same beginning replaces the
// earlier one. A name that matches no place still has its unit initialised.
void ActorParent::ActorFind(const std::string& name, Monster* actor) {
  if (actor == nullptr) return;
  if (name.starts_with("Player")) {
    playerMonster = actor;
  } else if (name.starts_with("A")) {
    monsterA = actor;
  } else if (name.starts_with("B")) {
    monsterB = actor;
  } else if (name.starts_with("C")) {
    monsterC = actor;
  }
  actor->Init();
}

// The player's unit is set up before the level is looked up, so it has its data even when this
// returns false. It receives the same death callback as the enemies. Without a config manager the
// list stays absent and the call fails like a level with no data.
bool ActorParent::Init(ChangeType type, int32_t changeLevel, DeathAction monsterDeathAction) {
  changeType = type;
  PlayerManager* record = Player();
  if (Monster* player = playerMonster.Get(); player != nullptr && record != nullptr) {
    player->SetData(record->GetPlayerMonsterData(), monsterDeathAction);
    player->PlayerDataInit();
  }
  std::optional<MonsterList> enemies;
  if (CfgManager* cfg = Cfg()) enemies = cfg->GetMonsterData(type, changeLevel);
  return MonsterInit(enemies, monsterDeathAction);
}

bool ActorParent::MonsterInit(const std::optional<MonsterList>& enemyMosterData,
                              const DeathAction& monsterDeathAction) {
  if (!enemyMosterData.has_value()) {
    Panel::ShowTip("暂未开放");
    return false;
  }
  const MonsterList& list = *enemyMosterData;
  std::string text = fmt::format("读取关卡信息如下：敌人数量:{0}\n", list.size());
  for (const auto& record : list)
    if (record != nullptr) text += record->ToString() + "\n";
  engine::Log::Error(text);

  // A level of five puts entries 0 to 2 in the arena and queues entries 3 and 4.
  for (std::size_t i = 3; i < list.size(); ++i) monsterQueue.push_back(list[i]);
  LayOut(list.size());

  const auto place = [&](const engine::Ref<Monster>& unit, std::size_t index) {
    if (Monster* m = unit.Get(); m != nullptr && list[index] != nullptr) m->SetData(list[index], monsterDeathAction);
  };
  const auto hide = [](const engine::Ref<Monster>& unit) {
    if (Monster* m = unit.Get()) m->Hide();
  };
  // SetData comes before DataInit in each branch, and the order of the pushes into `enemy` sets
  // the order of targets. An empty list matches no branch: the places stay as they are and the
  // result is still true.
  if (list.size() >= 3) {
    place(monsterA, 0);
    place(monsterB, 1);
    place(monsterC, 2);
    MonsterDataInit(monsterA.Get(), monsterB.Get(), monsterC.Get());
    enemy.push_back(monsterA);
    enemy.push_back(monsterB);
    enemy.push_back(monsterC);
  } else if (list.size() == 2) {
    // Two enemies use B and C, so record 0 goes to B. This choice has to agree with the second row
    // of kLineUps and with the tests in LayOut.
    hide(monsterA);
    place(monsterB, 0);
    place(monsterC, 1);
    MonsterDataInit(monsterB.Get(), monsterC.Get(), nullptr);
    enemy.push_back(monsterB);
    enemy.push_back(monsterC);
  } else if (list.size() == 1) {
    hide(monsterB);
    hide(monsterC);
    place(monsterA, 0);
    MonsterDataInit(monsterA.Get(), nullptr, nullptr);
    enemy.push_back(monsterA);
  }
  return true;
}

namespace {

// Where each unit stands (its feet, from the arena's centre in design units, y up) for one, two and
// three enemies: the player's unit, then A, B and C. Each figure is up to 210 wide and 200 tall and
// its bar rides 225 above its feet: these spots keep every figure and bar whole, apart from the
// others, and clear of the controls down the right edge. A hidden place keeps where it was.
struct LineUp {
  glm::vec2 player, a, b, c;
};
// Row n - 1 serves n enemies. Empty braces mark a place that line-up does not use; LayOut skips
// it, so the zeros are not applied.
constexpr std::array<LineUp, 3> kLineUps{{
    {{-170, -260}, {150, -260}, {}, {}},
    {{-190, -260}, {}, {70, -120}, {200, -370}},
    {{-215, -240}, {20, -370}, {110, -110}, {245, -370}},
}};

void StandAt(const engine::Ref<Monster>& unit, glm::vec2 spot) {
  if (Monster* m = unit.Get()) m->transform().anchoredPosition(spot);
}

}  // namespace

// Zero must return early, since 0 - 1 would wrap to a huge index. Larger counts share the last
// row: for five enemies, min(5, 3) - 1 gives row 2.
void ActorParent::LayOut(std::size_t enemies) {
  if (enemies == 0) return;
  const LineUp& spots = kLineUps[std::min<std::size_t>(enemies, kLineUps.size()) - 1];
  StandAt(playerMonster, spots.player);
  if (enemies != 2) StandAt(monsterA, spots.a);
  if (enemies >= 2) {
    StandAt(monsterB, spots.b);
    StandAt(monsterC, spots.c);
  }
}

bool ActorParent::MonsterInit() {
  if (monsterQueue.empty()) return false;
  // A separate copy is needed because the other overload appends to monsterQueue while reading its
  // list. With four queued, it places three and appends the fourth again, making five; restoring
  // `keep` brings the queue back to four.
  const MonsterList queued(monsterQueue.begin(), monsterQueue.end());
  // Laid out again from the queue as it stands; the queue itself is left as it is.
  const std::deque<std::shared_ptr<const MonsterData>> keep = monsterQueue;
  MonsterInit(queued, DeathAction{});
  monsterQueue = keep;
  return true;
}

// Null stands for a place the line-up leaves empty.
void ActorParent::MonsterDataInit(Monster* a, Monster* b, Monster* c) {
  if (a != nullptr) a->DataInit();
  if (b != nullptr) b->DataInit();
  if (c != nullptr) c->DataInit();
}

// Skips units that are dead or gone, so the target moves on to the next place as each enemy falls.
Monster* ActorParent::GetEnemyMonster() const {
  for (const auto& ref : enemy)
    if (Monster* m = ref.Get(); m != nullptr && !m->IsDead()) return m;
  return nullptr;
}

// Hides the four units, used or not, before switching off the arena object itself.
void ActorParent::Hide() {
  for (const engine::Ref<Monster>* unit : {&playerMonster, &monsterA, &monsterB, &monsterC})
    if (Monster* m = unit->Get()) m->Hide();
  gameObject().SetActive(false);
}

void ActorParent::Show() {
  for (const engine::Ref<Monster>* unit : {&playerMonster, &monsterA, &monsterB, &monsterC})
    if (Monster* m = unit->Get()) m->Show();
  gameObject().SetActive(true);
}
