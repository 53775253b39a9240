#include "fight/actor_parent.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/monster.h"
#include "platform/log.h"
#include "ui/panel.h"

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

  for (std::size_t i = 3; i < list.size(); ++i) monsterQueue.push_back(list[i]);

  const auto place = [&](const engine::Ref<Monster>& unit, std::size_t index) {
    if (Monster* m = unit.Get(); m != nullptr && list[index] != nullptr) m->SetData(list[index], monsterDeathAction);
  };
  const auto hide = [](const engine::Ref<Monster>& unit) {
    if (Monster* m = unit.Get()) m->Hide();
  };
  if (list.size() >= 3) {
    place(monsterA, 0);
    place(monsterB, 1);
    place(monsterC, 2);
    MonsterDataInit(monsterA.Get(), monsterB.Get(), monsterC.Get());
    enemy.push_back(monsterA);
    enemy.push_back(monsterB);
    enemy.push_back(monsterC);
  } else if (list.size() == 2) {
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

bool ActorParent::MonsterInit() {
  if (monsterQueue.empty()) return false;
  const MonsterList queued(monsterQueue.begin(), monsterQueue.end());
  // Laid out again from the queue as it stands; the queue itself is left as it is.
  const std::deque<std::shared_ptr<const MonsterData>> keep = monsterQueue;
  MonsterInit(queued, DeathAction{});
  monsterQueue = keep;
  return true;
}

void ActorParent::MonsterDataInit(Monster* a, Monster* b, Monster* c) {
  if (a != nullptr) a->DataInit();
  if (b != nullptr) b->DataInit();
  if (c != nullptr) c->DataInit();
}

Monster* ActorParent::GetEnemyMonster() const {
  for (const auto& ref : enemy)
    if (Monster* m = ref.Get(); m != nullptr && !m->IsDead()) return m;
  return nullptr;
}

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
