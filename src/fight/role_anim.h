// The animation of one fighter: its skeletal figure (idle loop, attack clips), the slide in and
// out of the arena, the knock-back and white flash of a hit, and the "walk" controller state.
// Sits on the child node that moves during a moving attack; callers learn through callbacks when
// an animation is over, and the fight's timing is built on them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/tween.h"

class RoleAnim : public engine::Component {
 public:
  enum class RoleAnimType : int32_t { Idle = 0, MoveAttack = 1, Join = 2, Exit = 3, Hurt = 4, DMAttack = 5 };

  // The material value the front-end draws as a white flash over the figure.
  static constexpr std::string_view FillPhase = "_FillPhase";
  static constexpr float FlashPeak = 0.75f;

  static void Describe(engine::FieldList<RoleAnim>& f) {
    f.Field("skeletonPlayer", &RoleAnim::skeletonPlayer)
        .Field("animator", &RoleAnim::animator)
        .Field("MosnterID", &RoleAnim::MosnterID)
        .Field("JoinDir", &RoleAnim::JoinDir)
        .Field("JoinTime", &RoleAnim::JoinTime)
        .Field("ExitDir", &RoleAnim::ExitDir)
        .Field("ExitTime", &RoleAnim::ExitTime)
        .Field("HurtDir", &RoleAnim::HurtDir)
        .Field("HurtTime", &RoleAnim::HurtTime)
        .Field("Loops", &RoleAnim::Loops);
  }
  std::string_view TypeName() const override { return "RoleAnim"; }

  // Set in the arena; else found on this object or below it.
  engine::Ref<engine::SkeletonAnimation> skeletonPlayer;
  engine::Ref<engine::Animator> animator;
  int32_t MosnterID = 0;  // whose clips play; 0 is the player's figure
  int32_t JoinDir = 8;
  int32_t JoinTime = 1;
  int32_t ExitDir = 8;
  int32_t ExitTime = 1;
  float HurtDir = 0.5f;
  float HurtTime = 0.25f;  // knock-back time and flash half-period
  int32_t Loops = 2;
  // Run once when the current attack clip completes.
  std::vector<std::function<void()>> completeAction;

  // Returns at once; `action` runs when the animation is over (see the types).
  void PlayAnim(RoleAnimType type, bool isPlayer, std::function<void()> action);
  // Loads the figure of `monsterID` and starts it afresh.
  void SetRole(int32_t monsterID);
  void Init(int32_t ID) { MosnterID = ID; }
  void Walk();
  void Complete(const engine::TrackEntry& trackEntry);

  // This figure's own flash material (a private copy, so one unit's hit does not flash the others).
  const std::shared_ptr<engine::Material>& FlashMaterial();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Material> material_;
  engine::Tween flash_;
  bool subscribed_ = false;
  engine::SkeletonAnimation* Skeleton();
  void Subscribe();
  void Unsubscribe();
  bool SetClip(std::string_view clip, bool loop);
  void AwaitClip(bool clipSet);
};

std::string EnumName(RoleAnim::RoleAnimType v);
