// One fighter on the arena: its fight values (health, attack, defense, normal attack, skills with
// live cool-downs), its whole action when its turn comes, and how it takes a hit.
// MonsterController is the small handle of the same unit that the fight queue holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/design_types.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/transform.h"

class FightCanvas;
class HeathLable;
class MonsterController;
class RoleAnim;

class Monster : public engine::Component {
 public:
  // What the unit does on its turn.
  enum class SkillNotarize : int32_t { Auto = 0, NormalAttack = 1, ASkill = 2, BSkill = 3, CSkill = 4 };
  using InjuryType = ::InjuryType;
  using AttackAnimation = ::AttackAnimation;

  static constexpr std::string_view EggPath = "Prefab/Go/Egg";
  static constexpr std::string_view AttackAudio = "AttackAudio";
  // Timing of a full action, game seconds.
  static constexpr float MoveTime = 0.35f;    // run to the target, and back
  static constexpr float StrikeDelay = 0.5f;  // from the start (or the throw) to the hit
  static constexpr float ThrowDelay = 0.25f;  // stand-still attack: from the start to the throw
  static constexpr float FlyTime = 0.25f;     // the projectile's flight
  static constexpr float ClosingWait = 2.0f;  // after the hit, before the turn ends

  static void Describe(engine::FieldList<Monster>& f);
  std::string_view TypeName() const override { return "Monster"; }

  // The unit's record. A private copy: the design table's records are shared and read-only, and
  // the unit writes the design cool-downs of its skills' levels into its own.
  std::shared_ptr<MonsterData> thisMonsterData;
  int32_t MonsterID = 0;
  int32_t heath = 0;
  int32_t AttackNum = 0;
  int32_t Defense = 0;
  int32_t Speed = 0;  // not used by the fight
  SkillData NormalAttack;
  // This fight's skills: copies whose SkillCD is the live cool-down counter.
  std::vector<SkillData> skills;
  engine::Ref<engine::Transform> TakeDamagePos;  // where an attacker that runs in stops
  engine::Ref<engine::Transform> MakeDamagePos;  // where this unit's projectiles start
  engine::Ref<engine::Transform> headPos;        // where projectiles aimed at this unit land
  engine::Ref<HeathLable> heathLable;
  engine::Ref<RoleAnim> roleAnim;
  std::function<void()> MonsterDeath;  // raised once the death animation has finished
  bool isActive = false;
  bool IsPlayer = false;
  bool isControl = false;  // loses its next action

  // Binds the animation player and the health label of this unit.
  void Init();
  void SetData(std::shared_ptr<const MonsterData> data, std::function<void()> monsterDeathAction);
  void PlayerDataInit();
  // Ready for a new fight: full health, every skill ready, sliding in.
  void DataInit();
  bool IsDead() const { return heath <= 0; }

  // The unit's whole action against `other` (absent: no target). With `Spik` the same decisions
  // without sound, movement, waits or label updates.
  engine::Sequence MakeDamage(Monster* other, SkillNotarize skillNotarize, bool Spik);
  void TakeDamage(int32_t damage, InjuryType injuryType, bool Spik);
  void SetControl() { isControl = true; }
  void Hide();
  void Show();

  MonsterController* controller() const;
  // The fight screen the unit stands on, if any (for the cool-down display).
  FightCanvas* fightCanvas();

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<FightCanvas> fightCanvas_;
  engine::GameObject* LableObject() const;
};

std::string EnumName(Monster::SkillNotarize v);

class MonsterController : public engine::Component {
 public:
  enum class MonsterState : int32_t { None = 0, Idle = 1, Walk = 2, Attack = 3, Hurt = 4, Die = 5 };

  static void Describe(engine::FieldList<MonsterController>& f) {
    f.Field("IsPlayer", &MonsterController::IsPlayer).Field("monster", &MonsterController::monster);
  }
  std::string_view TypeName() const override { return "MonsterController"; }

  MonsterState state = MonsterState::None;  // not used by the fight
  bool IsPlayer = false;
  engine::Ref<::Monster> monster;  // set in the arena; else the Monster on the same object

  ::Monster* Unit() const;
  int32_t MonsterID() const;
  bool IsPlayerMonster() const { return IsPlayer; }
  bool IsDead() const;
  engine::Sequence MakeDamage(::Monster* other, ::Monster::SkillNotarize skillNotarize, bool Spik);
  void BeHitDamage(int32_t damage);
};
