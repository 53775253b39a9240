// The Tween handle: settings, callbacks, control and what it reads. Every call resolves the handle
// first and does nothing on an inactive one.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/tween/control.h"
#include "platform/tween/sequence_stepper.h"

namespace engine {

using tweening::Resolve;
using tweening::Share;

namespace {

// Climbs the parent slots to the outermost sequence. CoreAt gives null for a killed parent, so the
// result can be null.
TweenCore* Root(TweenCore* core) {
  while (core != nullptr && core->parent >= 0) core = core->manager->CoreAt(static_cast<uint32_t>(core->parent));
  return core;
}

}  // namespace

// ---- what it reads ----

bool Tween::IsActive() const { return Resolve(*this) != nullptr; }

// The pause flag that counts is the root's, because Pause and Play ignore nested tweens. A child
// therefore reads as playing while its sequence runs, even before its own turn.
bool Tween::IsPlaying() const {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->complete) return false;
  TweenCore* root = Root(c);
  return root != nullptr && !root->paused && !root->complete;
}

bool Tween::IsComplete() const {
  const TweenCore* c = Resolve(*this);
  return c != nullptr && c->complete;
}

bool Tween::IsNested() const {
  const TweenCore* c = Resolve(*this);
  return c != nullptr && c->parent >= 0;
}

float Tween::Duration(bool includeLoops) const {
  const TweenCore* c = Resolve(*this);
  if (c == nullptr) return 0;
  if (!includeLoops) return c->duration;
  return c->Endless() ? -1.0f : static_cast<float>(c->Total());
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenCore* c = Resolve(*this);
  if (c == nullptr || !c->started) return 0;
  if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
  // fmod would give 0 at the very end. With a duration of 2 and 3 loops, position 5 reads 1, but
  // position 6 reads 2, the end of the last loop.
  if (!c->Endless() && c->position >= c->Total()) return c->duration;
  return static_cast<float>(std::fmod(c->position, static_cast<double>(c->duration)));
}

int Tween::CompletedLoops() const {
  const TweenCore* c = Resolve(*this);
  return c != nullptr ? c->completedLoops : 0;
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Resolve(*this)) {
    c->ease = ease;
    // Eased prefers customEase, so a curve or function set earlier has to go or it would hide this
    // ease.
    c->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (TweenCore* c = Resolve(*this)) {
    c->ease = ease;
    c->overshoot = overshoot;
    c->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (TweenCore* c = Resolve(*this)) {
    c->ease = ease;
    c->overshoot = amplitude;
    c->period = period;
    c->customEase = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  if (TweenCore* c = Resolve(*this)) {
    // Curves are given over the tween's fraction of time; a curve over other times is stretched.
    const float span = curve.lastTime() > 0 ? curve.lastTime() : 1.0f;
    c->customEase = [curve = std::move(curve), span](float t) { return curve.Evaluate(t * span); };
  }
  return *this;
}

// An empty function removes the custom easing, and Eased falls back to the ease setting.
Tween& Tween::SetEase(std::function<float(float)> easing) {
  if (TweenCore* c = Resolve(*this)) c->customEase = std::move(easing);
  return *this;
}

// Refused once nested, because the sequence has already placed the tween by its length. 0 becomes
// 1 loop, and anything below -1 becomes -1, endless.
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Resolve(*this); c != nullptr && !c->started && c->parent < 0) {
    c->loops = loops == 0 ? 1 : std::max(-1, loops);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = Resolve(*this); c != nullptr && !c->started && c->parent < 0) c->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenCore* c = Resolve(*this)) c->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Resolve(*this)) c->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = Resolve(*this); c != nullptr && !c->started) c->relative = relative;
  return *this;
}

Tween& Tween::SetTimeScale(float scale) {
  if (TweenCore* c = Resolve(*this)) c->timeScale = std::max(0.0f, scale);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (TweenCore* c = Resolve(*this)) {
    c->key = target;
    c->life = target != nullptr ? target->lifeline() : nullptr;
    c->watchShared = false;
  }
  return *this;
}

// With neither lifeline nor watch, TargetAlive answers true for good: the key serves for matching,
// and whoever owns it must end the tween.
Tween& Tween::SetTarget(const void* key) {
  if (TweenCore* c = Resolve(*this)) {
    c->key = key;
    c->life.reset();
    c->watchShared = false;
  }
  return *this;
}

Tween& Tween::SetTargetShared(std::shared_ptr<const void> resource) {
  if (TweenCore* c = Resolve(*this)) {
    c->key = resource.get();
    c->life.reset();
    c->shared = resource;
    // shared is a weak pointer and does not keep the resource alive. An empty one also counts as
    // expired, so without this flag a null resource would look like a dead target.
    c->watchShared = resource != nullptr;
  }
  return *this;
}

// ---- callbacks ----

Tween& Tween::OnStart(std::function<void()> callback) {
  // Runs once in a tween's life: Restart leaves started set, so neither a restart nor a callback
  // set after the start brings it back.
  if (TweenCore* c = Resolve(*this)) c->onStart = Share(std::move(callback));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenCore* c = Resolve(*this)) c->onUpdate = Share(std::move(callback));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenCore* c = Resolve(*this)) c->onStepComplete = Share(std::move(callback));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenCore* c = Resolve(*this)) c->onComplete = Share(std::move(callback));
  return *this;
}
// Runs when the tween is killed or finishes with auto-kill, but not when it is dropped because a
// target is gone.
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenCore* c = Resolve(*this)) c->onKill = Share(std::move(callback));
  return *this;
}

// ---- control ----

void Tween::Kill(bool complete) {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->parent >= 0) return;
  // Busy puts off Flush until this scope ends, so the core outlives the callbacks run on the way.
  TweenManager::Busy busy(*c->manager);
  tweening::Kill(*c, complete);
}

void Tween::Complete() {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->parent >= 0) return;
  TweenManager::Busy busy(*c->manager);
  tweening::CompleteNow(*c);
}

void Tween::Pause() {
  if (TweenCore* c = Resolve(*this); c != nullptr && c->parent < 0) c->paused = true;
}

void Tween::Play() {
  if (TweenCore* c = Resolve(*this); c != nullptr && c->parent < 0) c->paused = false;
}

void Tween::TogglePause() {
  if (TweenCore* c = Resolve(*this); c != nullptr && c->parent < 0) c->paused = !c->paused;
}

void Tween::Restart(bool includeDelay) {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->parent >= 0) return;
  TweenManager::Busy busy(*c->manager);
  if (!c->AllTargetsAlive()) {
    tweening::Drop(*c);
    return;
  }
  if (c->started) {
    // Render is called directly, not through Goto, so the start values come back without this
    // tween's OnUpdate running.
    c->Render(0, false);
    if (c->killed) return;
  }
  if (auto* s = dynamic_cast<tweening::SequenceCore*>(c)) {
    // Makes the next forward Render count as the first, so callbacks at time 0 run again.
    // Resetting last matters because Sweep skips a child whose local time is unchanged.
    s->entered = false;
    for (auto& item : s->items) item.last = -1;
  }
  c->position = 0;
  c->completedLoops = 0;
  c->complete = false;
  c->paused = false;
  // With a delay of 0.5, leaving it out starts the clock at 0.5, which Goto below turns into
  // playhead 0.
  c->elapsed = includeDelay ? 0.0 : c->delay;
  if (c->started && !includeDelay) c->Goto(c->elapsed, true);
}

// ---- awaiting ----

UntilAwaiter Tween::operator co_await() const { return WaitForCompletion(*this); }

UntilAwaiter WaitForCompletion(Tween tween) {
  // An auto-killed tween stops resolving once it has finished, so an inactive handle has to count
  // as done. The wait therefore ends on a kill too, and cannot tell that from completion.
  return WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); });
}

}  // namespace engine
