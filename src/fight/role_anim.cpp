/*
 * Drives a fighter through skeletal clips for the figure, and an animator state and tweens for its
 * movement. PlayAnim starts an animation, and the caller's action comes back by a different route
 * for each kind: a delay for an exit, the end of the flash tween for a hit, completeAction for an
 * attack. For attacks, SetClip starts the clip, AwaitClip subscribes Complete to the skeleton, and
 * Complete unsubscribes and runs the waiting steps. SetRole loads the figure but leaves MosnterID
 * alone; Init sets that, and the attack clips are chosen by it, so a change of fighter needs both.
 */
#include "fight/role_anim.h"

#include <utility>

#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui_tweens.h"
#include "ui/img_manager.h"
#include "util/delay_action.h"

std::string EnumName(RoleAnim::RoleAnimType v) {
  switch (v) {
    case RoleAnim::RoleAnimType::Idle: return "Idle";
    case RoleAnim::RoleAnimType::MoveAttack: return "MoveAttack";
    case RoleAnim::RoleAnimType::Join: return "Join";
    case RoleAnim::RoleAnimType::Exit: return "Exit";
    case RoleAnim::RoleAnimType::Hurt: return "Hurt";
    case RoleAnim::RoleAnimType::DMAttack: return "DMAttack";
  }
  // A number outside the enum still gives usable log text: 9 becomes "9".
  return std::to_string(static_cast<int32_t>(v));
}

namespace {

// The slide-in finishes in real time, then the controller walks.
engine::Sequence WalkAfter(engine::Ref<RoleAnim> self, double realSeconds) {
  co_await engine::RealSeconds(realSeconds);
  // The reference is asked again after the wait, since the fighter may be gone by then.
  if (RoleAnim* anim = self.Get()) anim->Walk();
}

void SetLocalX(engine::Transform& t, float x) {
  glm::vec3 p = t.localPosition();
  p.x = x;
  t.localPosition(p);
}

}  // namespace

void RoleAnim::Awake() {
  if (!skeletonPlayer) skeletonPlayer = GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  // This has to follow the skeleton lookup: the material is made once, as a copy of the skeleton's
  // own if there is one, and later calls return that same object.
  FlashMaterial();
}

void RoleAnim::Start() {
  PlayAnim(RoleAnimType::Idle, false, nullptr);
  if (engine::SkeletonAnimation* sk = Skeleton()) sk->timeScale = 1;
}

void RoleAnim::OnDestroy() { Unsubscribe(); }

engine::SkeletonAnimation* RoleAnim::Skeleton() { return skeletonPlayer.Get(); }

const std::shared_ptr<engine::Material>& RoleAnim::FlashMaterial() {
  if (material_ == nullptr) {
    engine::SkeletonAnimation* sk = Skeleton();
    // A private copy: materials are shared, and one fighter's hit must not flash the others.
    if (sk != nullptr && sk->material != nullptr) {
      material_ = sk->material->Instantiate();
    } else {
      material_ = engine::Material::Create("Skeleton");
      material_->name("RoleAnimFlash");
    }
    // A material that lacks the value gets it at 0, so that the flash has a starting point.
    if (!material_->HasFloat(FillPhase)) material_->SetFloat(FillPhase, 0);
    if (sk != nullptr) sk->material = material_;
  }
  return material_;
}

// False means that no clip was started, so no completion will arrive; AwaitClip relies on this
// answer.
bool RoleAnim::SetClip(std::string_view clip, bool loop) {
  engine::SkeletonAnimation* sk = Skeleton();
  return sk != nullptr && sk->valid() && sk->SetAnimation(0, clip, loop) != nullptr;
}

// Without a clip, Complete runs inside this call, so the caller's action may run before PlayAnim
// has returned.
void RoleAnim::AwaitClip(bool clipSet) {
  if (clipSet) {
    Subscribe();
    return;
  }
  // No clip to wait for: the attack is over at once, so the runner still comes back.
  Complete(engine::TrackEntry{});
}

void RoleAnim::Subscribe() {
  engine::SkeletonAnimation* sk = Skeleton();
  // The flag allows one subscription at a time, since a second attack may begin before the first
  // completes.
  if (sk == nullptr || subscribed_) return;
  sk->Complete.Add(engine::Callback<const engine::TrackEntry&>::Bind(this, &RoleAnim::Complete));
  subscribed_ = true;
}

void RoleAnim::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (engine::SkeletonAnimation* sk = Skeleton())
    sk->Complete.Remove(engine::Callback<const engine::TrackEntry&>::Bind(this, &RoleAnim::Complete));
}

void RoleAnim::Walk() {
  if (engine::Animator* a = animator.Get()) a->Play("walk");
}

void RoleAnim::SetRole(int32_t monsterID) {
  engine::SkeletonAnimation* sk = Skeleton();
  if (sk == nullptr) {
    engine::Log::WarningF("MosnterID:{0},没有骨骼动画", monsterID);
    return;
  }
  // An attack still under way is abandoned: its waiting steps are dropped without being run, so
  // they cannot fire on the new figure's clips.
  Unsubscribe();
  completeAction.clear();
  sk->ClearTracks();
  ImgManager* img = GameManager::Instance()->imgManager;
  if (img == nullptr) img = ImgManager::Shared();
  sk->skeletonData = img != nullptr ? img->GetMosterSkeleton(monsterID) : nullptr;
  sk->timeScale = 1;
  sk->Initialize(true);
  // A new figure stands idle rather than in its setup pose.
  if (sk->valid() && sk->skeletonData->FindClip("idle") != nullptr && sk->CurrentClipName().empty())
    sk->SetAnimation(0, "idle", true);
}

void RoleAnim::PlayAnim(RoleAnimType type, bool isPlayer, std::function<void()> action) {
  engine::Log::WarningF("MosnterID:{0},播放动画：{1}", MosnterID, EnumName(type));
  // The player's figure stands on the negative side and moves that way; the enemies the other way.
  const float side = isPlayer ? -1.0f : 1.0f;
  engine::Transform& t = transform();
  switch (type) {
    case RoleAnimType::Idle: SetClip("idle", true); break;

    case RoleAnimType::MoveAttack: {
      bool clipSet = false;
      if (MosnterID != 0) {
        engine::Log::Error("attack");
        clipSet = SetClip("attack", false);
      } else {
        engine::Log::Error("luncailan");
        clipSet = SetClip("luncailan", false);
      }
      Walk();
      engine::SkeletonAnimation* sk = Skeleton();
      // These two figures' attack clips are drawn slow; they play at double speed.
      if (sk != nullptr && (MosnterID == 2 || MosnterID == 3)) sk->timeScale = 2;
      if (action) completeAction.push_back(std::move(action));
      // The step may run after the fighter is gone, so it holds a reference to ask rather than a
      // bare pointer.
      engine::Ref<RoleAnim> self(this);
      completeAction.emplace_back([self] {
        if (RoleAnim* anim = self.Get())
          if (engine::SkeletonAnimation* s = anim->Skeleton()) s->timeScale = 1;
      });
      completeAction.emplace_back([] { engine::Log::Error("action!"); });
      AwaitClip(clipSet);
      break;
    }

    case RoleAnimType::Join:
      // With the default fields a player's figure starts at x = -8 and an enemy at 8. Both reach 0
      // after 1 second, which is also when WalkAfter starts the walk.
      SetLocalX(t, side * static_cast<float>(JoinDir));
      engine::DOLocalMoveX(t, 0, static_cast<float>(JoinTime));
      StartSequence(WalkAfter(engine::Ref<RoleAnim>(this), JoinTime));
      break;

    case RoleAnimType::Exit:
      // A fighter leaves by the side it joined from: by default the player's figure goes from 0 to
      // -8, an enemy to 8. The action waits on a delay as long as the slide, not on the slide
      // itself.
      SetLocalX(t, 0);
      engine::DOLocalMoveX(t, side * static_cast<float>(ExitDir), static_cast<float>(ExitTime));
      StartSequence(Marrowfield::DelayAction::DelayFunc(static_cast<float>(ExitTime), std::move(action)));
      break;

    case RoleAnimType::Hurt: {
      const std::shared_ptr<engine::Material>& material = FlashMaterial();
      // A new hit ends the flash of the one before; its callback runs now.
      engine::Tweens::Kill(material.get());
      engine::Transform* tp = &t;
      const float back = HurtTime * 0.5f;
      // By default the figure moves half a unit in 0.25 seconds and returns in half that time, so
      // it is home after 0.375 seconds, before the flash ends.
      engine::DOLocalMoveX(t, side * HurtDir, HurtTime).OnComplete([tp, back] { engine::DOLocalMoveX(*tp, 0, back); });
      auto done = std::make_shared<std::function<void()>>(std::move(action));
      // Two yoyo loops raise the fill to 0.75 in 0.25 seconds and bring it back in another 0.25;
      // an odd count would end at the peak. The action hangs on the kill, not on completion, so a
      // flash cut short by the next hit still reports back to its caller.
      flash_ = engine::DOFloat(material, std::string(FillPhase), FlashPeak, HurtTime)
                   .SetLoops(Loops, engine::LoopType::Yoyo)
                   .OnKill([done] {
                     if (*done) (*done)();
                   });
      break;
    }

    case RoleAnimType::DMAttack: {
      const bool clipSet = SetClip(MosnterID != 0 ? "attack" : "rengjidan", false);
      // Steps left from an earlier attack are dropped unrun; only this action waits for the clip.
      completeAction.clear();
      if (action) completeAction.push_back(std::move(action));
      AwaitClip(clipSet);
      break;
    }
  }
}

void RoleAnim::Complete(const engine::TrackEntry& /*trackEntry*/) {
  // Unsubscribing comes before the steps run. Done afterwards, it would remove the subscription of
  // an attack started by one of them, and that attack's action would never run.
  Unsubscribe();
  if (completeAction.empty()) return;
  // Taken out before running: a step may start the next attack and fill the hook anew.
  std::vector<std::function<void()>> hook = std::move(completeAction);
  completeAction.clear();
  for (auto& step : hook)
    if (step) step();
}
