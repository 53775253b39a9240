/*
 * Moves the cook through the cutting clips by chaining clip completions. A cut from idle plays the
 * in clip, whose end leads through OnJoin to the cut clip, then through OnOut to the out clip, and
 * OutCut brings back idle. These listeners take themselves off before going on, while
 * AnimationState_Complete stays and runs whatever `action` holds. `thisAnimType_` tells only
 * whether the next cut starts from idle or goes on from a cut; it does not name the clip on
 * screen.
 */
#include "kitchen/main_click_animation.h"

#include "platform/log.h"

namespace {
using Listener = engine::Callback<const engine::TrackEntry&>;
}

std::string EnumName(MainClickAnimation::anim value) {
  switch (value) {
    case MainClickAnimation::anim::None: return "None";
    case MainClickAnimation::anim::Idle: return "Idle";
    case MainClickAnimation::anim::Cut: return "Cut";
    case MainClickAnimation::anim::OutCut: return "OutCut";
    case MainClickAnimation::anim::JoinCut: return "JoinCut";
    case MainClickAnimation::anim::Amazed: return "Amazed";
    case MainClickAnimation::anim::Gratified: return "Gratified";
  }
  return std::to_string(static_cast<int32_t>(value));
}

std::string_view MainClickAnimation::ClipOf(anim a) {
  switch (a) {
    case anim::Idle: return "daiji";
    case anim::Cut: return "qie_2";
    case anim::OutCut: return "qie_3";
    case anim::JoinCut: return "qie_1";
    case anim::Amazed: return "jingya";
    case anim::Gratified: return "xinwei1";
    case anim::None: break;
  }
  return {};
}

bool MainClickAnimation::LoopsOf(anim a) { return a == anim::Idle; }

void MainClickAnimation::Start() {
  // Play starts the in clip only from Idle, so the state must leave None before the first cut.
  thisAnimType_ = anim::Idle;
  PlayAnim(anim::Idle);
  // Registered first, so it always runs before the one-shot listeners of a completion.
  if (skeletonPlayer && !listening_) {
    skeletonPlayer->Complete.Add(Listener::Bind(this, &MainClickAnimation::AnimationState_Complete));
    // A repeated Start must not register the listener a second time.
    listening_ = true;
  }
}

void MainClickAnimation::OnDestroy() {
  if (!skeletonPlayer) return;
  // The listener is found by its object and method, so this must name the same pair as Start.
  skeletonPlayer->Complete.Remove(Listener::Bind(this, &MainClickAnimation::AnimationState_Complete));
}

void MainClickAnimation::PlayAnim(anim a) {
  const std::string_view clip = ClipOf(a);
  // None and unknown values leave the running clip alone.
  if (clip.empty()) return;
  const bool loop = LoopsOf(a);
  if (skeletonPlayer2) skeletonPlayer2->SetAnimation(0, clip, loop);
  if (skeletonPlayer) skeletonPlayer->SetAnimation(0, clip, loop);
  // After the clip is set, so the end of the clip it replaced does not count as the face's end.
  if ((a == anim::Amazed || a == anim::Gratified) && skeletonPlayer)
    skeletonPlayer->End.Add(Listener::Bind(this, &MainClickAnimation::Expression));
}

void MainClickAnimation::PlayAnim(anim a, bool Join) {
  PlayAnim(a);
  if (!skeletonPlayer) return;
  if (Join) {
    skeletonPlayer->Complete.Add(Listener::Bind(this, &MainClickAnimation::OnJoin));
  } else {
    skeletonPlayer->Complete.Add(Listener::Bind(this, &MainClickAnimation::OnOut));
  }
}

// Changes the state only, not the clip: the first cut after the wait begins with the in clip
// again.
engine::Sequence MainClickAnimation::BackToIdle() {
  co_await engine::Seconds(0.5);
  thisAnimType_ = anim::Idle;
}

void MainClickAnimation::Play(anim a) {
  if (a == anim::Cut && thisAnimType_ == anim::Idle) {
    thisAnimType_ = anim::Cut;
    PlayAnim(anim::JoinCut, true);
  } else if (a == anim::Cut && thisAnimType_ == anim::Cut) {
    // Only the last cut's wait may run. With cuts at 0 s and 0.3 s the state returns to Idle at
    // 0.8 s; the first wait would have reset it at 0.5 s.
    if (ie.Valid()) StopAllSequences();
    ie = StartSequence(BackToIdle());
    PlayAnim(anim::Cut, false);
  } else if (a == anim::OutCut) {
    PlayAnim(anim::OutCut);
    if (skeletonPlayer) skeletonPlayer->Complete.Add(Listener::Bind(this, &MainClickAnimation::OutCut));
  } else if (a == anim::Idle) {
    // Idle is not set at once but left for the next completion, so the clip now playing can
    // finish.
    action = [this] { PlayAnim(anim::Idle); };
  } else {
    PlayAnim(a);
    action = [this] { PlayAnim(anim::Idle); };
  }
}

void MainClickAnimation::SetActive(bool value) {
  if (skeletonPlayer2) skeletonPlayer2->gameObject().SetActive(value);
  if (skeletonPlayer) skeletonPlayer->gameObject().SetActive(value);
}

void MainClickAnimation::AnimationState_Complete(const engine::TrackEntry&) {
  if (action) {
    // Cleared before it runs: the clip it sets may complete (and set a new one) at once.
    auto run = std::move(action);
    action = nullptr;
    run();
  }
  action = nullptr;
}

void MainClickAnimation::OnJoin(const engine::TrackEntry&) {
  if (skeletonPlayer) skeletonPlayer->Complete.Remove(Listener::Bind(this, &MainClickAnimation::OnJoin));
  // The state is normally still Cut here, which takes Play to its second branch and the quick cut
  // instead of the in clip again.
  Play(anim::Cut);
}

void MainClickAnimation::OnOut(const engine::TrackEntry&) {
  if (skeletonPlayer) skeletonPlayer->Complete.Remove(Listener::Bind(this, &MainClickAnimation::OnOut));
  Play(anim::OutCut);
}

void MainClickAnimation::OutCut(const engine::TrackEntry& entry) {
  if (skeletonPlayer) skeletonPlayer->Complete.Remove(Listener::Bind(this, &MainClickAnimation::OutCut));
  Play(anim::Idle);
  // The out clip plays once and will not complete again: without this the cook would stand
  // frozen on its last frame until the next tap.
  const engine::TrackEntry* current = skeletonPlayer ? skeletonPlayer->GetCurrent(0) : nullptr;
  // Idle is set here only while the finished out clip is still the current one. If another clip
  // has taken its place, `action` is left for that clip's completion.
  if (current != nullptr && !current->loop && entry.name == ClipOf(anim::OutCut) && current->name == entry.name &&
      action) {
    auto run = std::move(action);
    action = nullptr;
    run();
  }
}

void MainClickAnimation::Expression(const engine::TrackEntry&) {
  // Removed first, so one face reports its end once. Setting a clip ends the one it replaces, so a
  // face ends when idle, or another clip, takes over.
  if (skeletonPlayer) skeletonPlayer->End.Remove(Listener::Bind(this, &MainClickAnimation::Expression));
  if (ExpressionAction) ExpressionAction();
}
