// The cook at the cutting board: two skeleton players drawn together (every clip goes to both,
// the second one first), the cutting rhythm (in, cut, out, back to idle) and the two faces,
// whose end tells the kitchen to go on cutting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/action.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/skeleton.h"

class MainClickAnimation : public engine::Component {
 public:
  enum class anim : int32_t { None = 0, Idle = 1, Cut = 2, OutCut = 3, JoinCut = 4, Amazed = 5, Gratified = 6 };

  static void Describe(engine::FieldList<MainClickAnimation>& f) {
    f.Field("skeletonPlayer2", &MainClickAnimation::skeletonPlayer2)
        .Field("skeletonPlayer", &MainClickAnimation::skeletonPlayer);
  }
  std::string_view TypeName() const override { return "MainClickAnimation"; }

  engine::Ref<engine::SkeletonAnimation> skeletonPlayer2;
  // Every notification comes from this one.
  engine::Ref<engine::SkeletonAnimation> skeletonPlayer;

  anim ThisAnimType() const { return thisAnimType_; }
  void ThisAnimType(anim value) { thisAnimType_ = value; }
  // The 0.5 s return-to-idle wait of the last quick cut; invalid until the first.
  engine::SequenceHandle ie;
  // Run when a face has ended (the kitchen's ContinueCooking).
  std::function<void()> ExpressionAction;
  // Run once at the next clip completion.
  std::function<void()> action;

  // The entry every other part of the game uses.
  void PlayerAnimation(anim a) { Play(a); }
  void Play(anim a);
  void PlayAnim(anim a, bool Join);
  // Sets the clip of `a` on both players; a face also listens for its end.
  void PlayAnim(anim a);
  void SetExpressionAction(std::function<void()> value) { ExpressionAction = std::move(value); }
  // Shows or hides both figures.
  void SetActive(bool value);

  // The clip a value plays ("" for None and unknown values) and whether it loops.
  static std::string_view ClipOf(anim a);
  static bool LoopsOf(anim a);

  // Listeners on skeletonPlayer.
  void OutCut(const engine::TrackEntry& entry);
  void OnJoin(const engine::TrackEntry& entry);
  void OnOut(const engine::TrackEntry& entry);
  void Expression(const engine::TrackEntry& entry);
  void AnimationState_Complete(const engine::TrackEntry& entry);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  anim thisAnimType_ = anim::None;
  bool listening_ = false;
  engine::Sequence BackToIdle();
};

std::string EnumName(MainClickAnimation::anim value);
