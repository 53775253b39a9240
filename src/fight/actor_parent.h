// The arena of one fight: the player's place and the enemy places A, B and C, each a child named
// "<Player|A|B|C>...Actor" with a Monster and a MonsterController. The fight screen copies the
// template for every fight; Init gives the player's unit its record and lays out the level's enemies.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/cfg_manager.h"
#include "config/design_types.h"
#include "platform/object.h"
#include "ui/base_panel.h"

class Monster;

class ActorParent : public BasePanel {
 public:
  using ChangeType = ::ChangeType;
  using DeathAction = std::function<void()>;

  std::string_view TypeName() const override { return "ActorParent"; }

  engine::Ref<Monster> playerMonster;
  engine::Ref<Monster> monsterA;
  engine::Ref<Monster> monsterB;
  engine::Ref<Monster> monsterC;
  // Enemies past the third, in level order, waiting to come in.
  std::deque<std::shared_ptr<const MonsterData>> monsterQueue;
  ChangeType changeType = ChangeType::Food;
  // The placed enemies in placing order: the player's targets.
  std::vector<engine::Ref<Monster>> enemy;

  // Gives the player's unit the player's record and lays out the level's enemies; false (with the
  // tip "暂未开放") when the level has no design data.
  bool Init(ChangeType type, int32_t changeLevel, DeathAction monsterDeathAction);
  using BasePanel::Init;

  bool MonsterInit(const std::optional<MonsterList>& enemyMosterData, const DeathAction& monsterDeathAction);
  // Lays the queued substitutes out again (no death callback); false when there are none.
  bool MonsterInit();
  // Stands the player's unit and the used enemy places for a fight against `enemies` enemies.
  void LayOut(std::size_t enemies);
  void MonsterDataInit(Monster* a, Monster* b, Monster* c);
  // The first placed enemy still alive; absent when none is.
  Monster* GetEnemyMonster() const;

  void ActorFind(const std::string& name, Monster* actor);
  void Hide();
  void Show();

 protected:
  void FindChild() override;
};
