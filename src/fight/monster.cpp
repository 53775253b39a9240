/*
 * Carries a unit through a fight: SetData copies its record, DataInit turns the record into live
 * fight values, and MakeDamage plays one turn as a sequence that ends in TakeDamage on the target.
 * Two sets of cool-downs work together: the record keeps the full length, the live skills count
 * down. Init has to come before SetData and DataInit for the figure and label to take part.
 * Sequences and animation callbacks hold weak references and test them after each wait, since a
 * unit can be destroyed in between.
 */
#include "fight/monster.h"

#include <algorithm>
#include <utility>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/game_services.h"
#include "fight/enemy_state.h"
#include "fight/fight_canvas.h"
#include "fight/heath_lable.h"
#include "fight/role_anim.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/float_text_manager.h"
#include "ui/img_manager.h"
#include "util/delay_action.h"
#include "util/object_pool.h"

using engine::Log;

std::string EnumName(Monster::SkillNotarize v) {
  switch (v) {
    case Monster::SkillNotarize::Auto: return "Auto";
    case Monster::SkillNotarize::NormalAttack: return "NormalAttack";
    case Monster::SkillNotarize::ASkill: return "ASkill";
    case Monster::SkillNotarize::BSkill: return "BSkill";
    case Monster::SkillNotarize::CSkill: return "CSkill";
  }
  // A number outside the enum is printed as that number.
  return std::to_string(static_cast<int32_t>(v));
}

namespace {

ImgManager* Img() {
  if (ImgManager* made = GameManager::Instance()->imgManager) return made;
  return ImgManager::Shared();
}

glm::vec3 WorldOf(const engine::Ref<engine::Transform>& node, const engine::Component& fallback) {
  if (const engine::Transform* t = node.Get()) return t->position();
  return fallback.transform().position();
}

}  // namespace

void Monster::Describe(engine::FieldList<Monster>& f) {
  f.Field("TakeDamagePos", &Monster::TakeDamagePos)
      .Field("MakeDamagePos", &Monster::MakeDamagePos)
      .Field("headPos", &Monster::headPos)
      .Field("roleAnim", &Monster::roleAnim);
}

// A figure already bound through the fields is kept. The label is reached through the EnemyState
// component, because it does not sit under this unit.
void Monster::Init() {
  if (!roleAnim) roleAnim = GetComponentInChildren<RoleAnim>(true);
  if (EnemyState* maker = GetComponentInChildren<EnemyState>(true))
    if (HeathLable* lable = maker->Lable()) heathLable = lable;
}

engine::GameObject* Monster::LableObject() const {
  HeathLable* lable = heathLable.Get();
  return lable != nullptr ? &lable->gameObject() : nullptr;
}

MonsterController* Monster::controller() const { return GetComponent<MonsterController>(); }

// Looks among the parents first, then through the whole scene, inactive objects included. A found
// screen is cached; a failed search is repeated on the next call.
FightCanvas* Monster::fightCanvas() {
  if (FightCanvas* fc = fightCanvas_.Get()) return fc;
  FightCanvas* fc = GetComponentInParent<FightCanvas>();
  if (fc == nullptr) fc = engine::GameObject::FindObjectOfType<FightCanvas>(true);
  fightCanvas_ = fc;
  return fc;
}

// Only stores the record and the death callback; health and skills stay as they were until
// DataInit runs. A null record clears the old one, and DataInit then stops early with an error.
void Monster::SetData(std::shared_ptr<const MonsterData> data, std::function<void()> monsterDeathAction) {
  isActive = true;
  MonsterDeath = std::move(monsterDeathAction);
  if (data == nullptr) {
    Log::Error(gameObject().name() + ": no monster record");
    thisMonsterData.reset();
    return;
  }
  // The design table hands out shared records; the cool-downs written below go into our copy.
  thisMonsterData = std::make_shared<MonsterData>(*data);
  if (RoleAnim* anim = roleAnim.Get()) {
    anim->SetRole(thisMonsterData->MonsterID);
    anim->MosnterID = thisMonsterData->MonsterID;
  }
  Log::Info(thisMonsterData->ToString());
}

void Monster::PlayerDataInit() {
  // Must be set before DataInit, which reads it for the label's side and colour and for the entry
  // animation.
  IsPlayer = true;
  DataInit();
}

void Monster::DataInit() {
  if (HeathLable* lable = heathLable.Get()) lable->SetMaskFillDir(IsPlayer);
  if (thisMonsterData == nullptr) {
    Log::Error(gameObject().name() + ": no monster record to fight with");
    return;
  }
  MonsterData& record = *thisMonsterData;
  MonsterID = record.MonsterID;
  if (RoleAnim* anim = roleAnim.Get()) anim->PlayAnim(RoleAnim::RoleAnimType::Join, IsPlayer, nullptr);
  heath = record.heath;
  if (HeathLable* lable = heathLable.Get()) lable->SetProgress(heath, heath);
  AttackNum = record.AttackNum;
  Defense = record.Defense;
  CfgManager* cfg = Cfg();
  if (record.NormalAttack.has_value()) {
    NormalAttack = *record.NormalAttack;
  } else {
    // Every fighter can at least strike: skill 1 at level 1 is the normal attack.
    Log::Error(fmt::format("Monster{0}没有普通攻击", MonsterID));
    NormalAttack = cfg != nullptr ? cfg->GetSkillData(SkillData(1, 1)) : SkillData(1, 1);
  }
  skills.clear();
  for (SkillData& entry : record.skills) {
    SkillData full = cfg != nullptr ? cfg->GetSkillData(entry) : entry;
    // The full cool-down is saved in the record before the live counters are zeroed below;
    // MakeDamage reads it back from there when a skill is used.
    entry.SkillCD = full.SkillCD;
    skills.push_back(std::move(full));
  }
  for (SkillData& skill : skills) skill.SkillCD = 0;
  isControl = false;
  if (engine::GameObject* lable = LableObject()) lable->SetActive(true);
}

engine::Sequence Monster::MakeDamage(Monster* other, SkillNotarize skillNotarize, bool Spik) {
  // Taken before the first wait. After a wait, members may be touched only once self has been
  // tested, and the id is copied so that log lines need no unit.
  const engine::Ref<Monster> self(this);
  const engine::Ref<Monster> target(other);
  const int32_t id = MonsterID;

  // Losing a turn uses up the control flag and leaves before the cool-downs tick, so a controlled
  // unit's skills come no closer to ready.
  if (isControl) {
    isControl = false;
    Log::WarningF("Monster{0}被控制，无法行动", id);
    co_return;
  }
  if (heath < 1) co_return;

  // The cool-downs tick: a skill is ready when its counter is already 0 at the start of the turn.
  std::vector<SkillData*> ready;
  // The pointers collected here point into skills, so the vector must not grow or shrink until the
  // chosen skill is copied. Example: a skill with cool-down 2 used on turn 1 drops to 1 on turn 2
  // and to 0 on turn 3, and is ready on turn 4.
  for (SkillData& skill : skills) {
    if (skill.SkillCD <= 0) {
      ready.push_back(&skill);
      Log::InfoF("Monster{0}技能【{1}】已就绪", id, skill.Name);
    } else {
      skill.SkillCD -= 1;
      Log::InfoF("Monster{0}技能【{1}】CD -1", id, skill.Name);
    }
  }

  SkillData* chosen = &NormalAttack;
  // With no skill ready the turn falls through to the normal attack, whatever was asked for.
  if (!ready.empty()) {
    switch (skillNotarize) {
      case SkillNotarize::Auto: {
        // The normal attack joins the draw as one more entry: two ready skills give three
        // candidates.
        ready.push_back(&NormalAttack);
        chosen = ready[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ready.size())))];
        Log::WarningF("Monster{0}自动选中技能【{1}】", id, chosen->Name);
        break;
      }
      case SkillNotarize::ASkill:
      case SkillNotarize::BSkill:
      case SkillNotarize::CSkill: {
        // ASkill is the first slot: BSkill is 3 - 2 = index 1.
        const auto index =
            static_cast<std::size_t>(static_cast<int32_t>(skillNotarize) - static_cast<int32_t>(SkillNotarize::ASkill));
        // The screen keeps the buttons of missing skills locked; a stray choice strikes normally.
        if (index < skills.size()) chosen = &skills[index];
        Log::WarningF("Monster{0}使用选中技能【{1}】", id, chosen->Name);
        break;
      }
      default: Log::WarningF("Monster{0}使用选中技能【{1}】", id, chosen->Name); break;
    }
    if (thisMonsterData != nullptr) {
      const auto& entries = thisMonsterData->skills;
      const auto entry = std::find_if(entries.begin(), entries.end(),
                                      [&](const SkillData& s) { return s.SkillID == chosen->SkillID; });
      // A normal attack that is not among the record's skills finds no entry here and so starts no
      // cool-down.
      if (entry != entries.end()) {
        chosen->SkillCD = entry->SkillCD;
        Log::InfoF("Monster{0}技能【{1}】进入CD：【{2}】回合", id, chosen->Name, chosen->SkillCD);
      }
    }
    // Refreshed after the new cool-down is written, so that the screen can show the current
    // counter.
    if (FightCanvas* fc = fightCanvas()) fc->UpdataSkill();
    // The flag is set before the hit and costs the target its next MakeDamage call.
    if (chosen->SkillType == ::SkillType::Control && other != nullptr) other->SetControl();
  }
  // A copy: the list may change under a long wait (a new fight on the same unit).
  const SkillData skill = *chosen;
  Log::WarningF("Monster{0}选中技能【{1}】", id, skill.Name);
  CfgManager* cfg = Cfg();
  // Without the design table the damage is 0, which TakeDamage still raises to 1.
  const int32_t damage = cfg != nullptr ? cfg->GetSkillDamage(skill.SkillID, skill.SkillLevel, AttackNum) : 0;
  // Without a target the turn ends here, but a cool-down started above stays in force.
  if (other == nullptr) co_return;
  Log::InfoF("Monster{0}对敌人【{1}】使用【{2}】技能，预计造成伤害【{3}】点", id, other->gameObject().name(),
             skill.Name, damage);
  if (!Spik) Marrowfield::AudioManager::Instance()->PlayAudio(std::string(AttackAudio));

  if (skill.AttackAnimation == AttackAnimation::Normal) {
    Log::Warning("Move");
    // A skipped turn applies the hit at once and returns without a wait, so the whole action
    // finishes in one step.
    if (Spik) {
      other->TakeDamage(damage, skill.InjuryType, true);
      Log::Warning("Back");
      co_return;
    }
    if (RoleAnim* anim = roleAnim.Get()) {
      engine::DOMove(anim->transform(), WorldOf(other->TakeDamagePos, *other), MoveTime);
      anim->PlayAnim(RoleAnim::RoleAnimType::MoveAttack, IsPlayer, [self, id] {
        Log::WarningF("MonsterID：{0}，Back", id);
        Monster* m = self.Get();
        RoleAnim* a = m != nullptr ? m->roleAnim.Get() : nullptr;
        if (a == nullptr) return;
        // The run moved the figure's transform; the unit's own position is the place to return to.
        engine::DOMove(a->transform(), m->transform().position(), MoveTime);
        a->PlayAnim(RoleAnim::RoleAnimType::Idle, m->IsPlayer, nullptr);
      });
    }
    // The run takes 0.35 s and the hit comes at 0.5 s, so the figure has arrived 0.15 s earlier.
    // With the closing wait the turn lasts 2.5 s.
    co_await engine::Seconds(StrikeDelay);
    if (!self) co_return;
    if (Monster* t = target.Get()) t->TakeDamage(damage, skill.InjuryType, false);
  } else {
    Log::Warning("Don't Move");
    if (Spik) {
      other->TakeDamage(damage, skill.InjuryType, true);
      co_return;
    }
    if (RoleAnim* anim = roleAnim.Get()) {
      anim->PlayAnim(RoleAnim::RoleAnimType::DMAttack, IsPlayer, [self] {
        Monster* m = self.Get();
        if (RoleAnim* a = m != nullptr ? m->roleAnim.Get() : nullptr)
          a->PlayAnim(RoleAnim::RoleAnimType::Idle, m->IsPlayer, nullptr);
      });
    }
    // The throw starts at 0.25 s, the projectile lands at 0.5 s and the damage follows at 0.75 s;
    // the closing wait brings the turn to 2.75 s.
    co_await engine::Seconds(ThrowDelay);
    if (!self) co_return;
    if (Monster* t = target.Get()) {
      if (engine::GameObject* egg = ObjPool::ObjectPool::Instance().GetObject(std::string(EggPath))) {
        engine::Transform* from = MakeDamagePos.Get();
        egg->SetParent(from != nullptr ? &from->gameObject() : &gameObject(), false);
        egg->transform().localPosition(glm::vec3(0));
        engine::Image* picture = egg->GetComponent<engine::Image>();
        if (picture == nullptr) picture = egg->GetComponentInChildren<engine::Image>(true);
        if (ImgManager* img = Img(); picture != nullptr && img != nullptr)
          picture->sprite(img->GetSkillSprite(skill.SkillID));
        // The projectile may be destroyed along with its parent during the flight, so the end of
        // the move tests a reference.
        const engine::Ref<engine::GameObject> flying(egg);
        engine::DOMove(egg->transform(), WorldOf(t->headPos, *t), FlyTime).OnComplete([flying] {
          if (engine::GameObject* go = flying.Get()) engine::Destroy(go);
        });
      }
    }
    co_await engine::Seconds(StrikeDelay);
    if (!self) co_return;
    if (Monster* t = target.Get()) t->TakeDamage(damage, skill.InjuryType, false);
  }
  Log::Warning("等待攻击动画");
  co_await engine::Seconds(ClosingWait);
}

void Monster::TakeDamage(int32_t damage, InjuryType /*injuryType: every survivor reacts alike*/, bool Spik) {
  // A hit costs at least 1 health: damage 30 against defense 12 takes 18, damage 5 against the
  // same defense takes 1.
  const int32_t effective = std::max(1, damage - Defense);
  Log::InfoF("Monster{0}预计受到【{1}】点伤害，经过防御，受到【{2}】点伤害", MonsterID, damage, effective);
  if (heath - effective <= 0) {
    // Health stops at 0, so the bar and its text do not show a negative value.
    heath = 0;
    Log::InfoF("Monster{0}生命值为0，死亡", MonsterID);
  } else {
    heath -= effective;
  }
  if (HeathLable* lable = heathLable.Get()) {
    // A skipped fight still shows where each bar ends; only the flying numbers are left out.
    lable->SetProgress(heath, thisMonsterData != nullptr ? thisMonsterData->heath : heath);
    if (!Spik) FloatTextManager::Instance()->Swpan(effective, &lable->transform(), FloatTextManager::SwpanType::Normal);
  }
  const engine::Ref<Monster> self(this);
  // IsDead is true from this moment, but the MonsterDeath callback is raised only when the exit
  // animation or the fallback delay ends. This branch does not look at Spik, so deaths in a
  // skipped fight are announced just as late.
  if (heath <= 0) {
    auto died = [self] {
      Monster* m = self.Get();
      if (m == nullptr) return;
      if (m->MonsterDeath) {
        // Called through a copy, so the function stays alive even if the callback replaces or
        // clears MonsterDeath while it runs.
        const auto notify = m->MonsterDeath;
        notify();
      }
      if (engine::GameObject* lable = m->LableObject()) lable->SetActive(false);
    };
    if (RoleAnim* anim = roleAnim.Get()) {
      anim->PlayAnim(RoleAnim::RoleAnimType::Exit, IsPlayer, died);
    } else {
      // No figure to slide out: the notice still comes one exit time later.
      StartSequence(Marrowfield::DelayAction::DelayFunc(1.0f, died));
    }
  } else if (!Spik) {
    if (RoleAnim* anim = roleAnim.Get()) {
      anim->PlayAnim(RoleAnim::RoleAnimType::Hurt, IsPlayer, [self] {
        Monster* m = self.Get();
        if (RoleAnim* a = m != nullptr ? m->roleAnim.Get() : nullptr)
          a->PlayAnim(RoleAnim::RoleAnimType::Idle, m->IsPlayer, nullptr);
      });
    }
  }
}

// The label has to be switched separately: it is not a child of this object and would stay on
// screen.
void Monster::Hide() {
  if (engine::GameObject* lable = LableObject()) lable->SetActive(false);
  gameObject().SetActive(false);
}

void Monster::Show() {
  if (engine::GameObject* lable = LableObject()) lable->SetActive(true);
  gameObject().SetActive(true);
}

void Monster::OnDestroy() {
  // The label lives on the overlay layer, outside the arena.
  if (engine::GameObject* lable = LableObject()) engine::Destroy(lable);
}

// ---- MonsterController ---------------------------------------------------------------------

::Monster* MonsterController::Unit() const {
  if (::Monster* m = monster.Get()) return m;
  return GetComponent<::Monster>();
}

int32_t MonsterController::MonsterID() const {
  const ::Monster* m = Unit();
  return m != nullptr ? m->MonsterID : 0;
}

bool MonsterController::IsDead() const {
  const ::Monster* m = Unit();
  // A handle without a unit counts as dead, so callers need no separate null check.
  return m == nullptr || m->IsDead();
}

engine::Sequence MonsterController::MakeDamage(::Monster* other, ::Monster::SkillNotarize skillNotarize, bool Spik) {
  ::Monster* m = Unit();
  // Returns an empty Sequence, which carries no action.
  if (m == nullptr) return {};
  return m->MakeDamage(other, skillNotarize, Spik);
}

void MonsterController::BeHitDamage(int32_t damage) {
  // Passing false for Spik gives the full reaction, with flying number and hurt animation; the
  // injury type has no effect in TakeDamage.
  if (::Monster* m = Unit()) m->TakeDamage(damage, ::InjuryType::BeatBack, false);
}
