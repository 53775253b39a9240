// Internal to the tween pieces (game code includes platform/tween.h). The stepper every tween is
// made of: its settings, its target, its playhead and callbacks. The kinds (value_steppers.h,
// sequence_stepper.h) add what they animate through Begin and Apply, sequences through Render.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/tween.h"

namespace engine {

struct TweenCore {
  virtual ~TweenCore() = default;

  TweenManager* manager = nullptr;
  uint32_t slot = 0;
  int32_t parent = -1;  // slot of the sequence driving it

  // Target.
  const void* key = nullptr;
  std::shared_ptr<Lifeline> life;
  std::weak_ptr<const void> shared;
  bool watchShared = false;

  // Settings.
  Ease ease = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  std::function<float(float)> customEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  float duration = 0;
  float timeScale = 1;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;

  // Shared, so that firing one holds it for the call (a callback may replace itself) without
  // copying the function every frame.
  using CallbackPtr = std::shared_ptr<const std::function<void()>>;
  CallbackPtr onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  double elapsed = 0;   // for a root: time since it was made, delay included
  double position = 0;  // the time last rendered, delay excluded
  int completedLoops = 0;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool paused = false;

  bool Endless() const { return loops < 0; }
  double Total() const { return Endless() ? INFINITY : static_cast<double>(duration) * loops; }
  double Length() const { return delay + (Endless() ? duration : Total()); }  // inside a sequence

  float Eased(float t) const {
    if (customEase) return customEase(t);
    return EaseValue(ease, t, overshoot, period);
  }

  bool TargetAlive() const {
    if (life) return life->object != nullptr;
    if (watchShared) return !shared.expired();
    return true;
  }
  virtual bool AllTargetsAlive() const { return TargetAlive(); }
  virtual bool OnTarget(const void* target) const { return key == target; }

  // Captures the start values (once, at the first step after the delay).
  virtual void Begin() {}
  // Sets the animated value for eased fraction `e` of loop `loop` (used by incremental loops).
  virtual void Apply(float /*e*/, int /*loop*/) {}
  // Moves the playhead to `t` (delay excluded, within [0, Total]) and applies it. Sequences
  // override this to drive their children.
  virtual void Render(double t, bool forward);
  // Kills the tweens it drives (running their OnKill unless `quiet`).
  virtual void ReleaseChildren(bool /*quiet*/) {}

  // Moves to local time `local` (delay included), running the callbacks on the way. Returns false
  // when a callback killed it.
  bool Goto(double local, bool forward);
};

namespace tweening {

// Runs a callback unless the tween is dead; reports whether it still lives afterwards.
inline bool Fire(TweenCore& core, const TweenCore::CallbackPtr& callback) {
  if (core.killed) return false;
  if (callback) {
    const TweenCore::CallbackPtr hold = callback;  // the callback may replace itself
    (*hold)();
  }
  return !core.killed;
}

inline TweenCore::CallbackPtr Share(std::function<void()> f) {
  return f ? std::make_shared<const std::function<void()>>(std::move(f)) : nullptr;
}

}  // namespace tweening

}  // namespace engine
