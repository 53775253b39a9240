// Tweens: making tweens of values, delayed calls and sequences, and the calls by target.
#include <algorithm>
#include <utility>

#include "platform/tween/control.h"
#include "platform/tween/sequence_stepper.h"
#include "platform/tween/value_steppers.h"

namespace engine {

using tweening::AddToCurrent;
using tweening::Share;

namespace {

// The shared body of the Make overloads, Float and Int. The getter is stored and not called here;
// PropertyCore::Begin calls it when it needs the start. No target is set, unlike in the transform
// helpers, so a caller who wants to use the calls by target has to set one on the returned tween.
template <typename T>
Tween MakeProperty(std::function<T()> g, std::function<void(T)> s, T end, float duration) {
  auto core = std::make_unique<tweening::PropertyCore<T>>();
  core->get = std::move(g);
  core->set = std::move(s);
  core->end = end;
  // A negative duration counts as 0.
  core->duration = std::max(0.0f, duration);
  return AddToCurrent(std::move(core));
}

}  // namespace

// The overloads differ in the value type alone, and that type picks the Interpolate and Snap used
// at each step.
Tween Tweens::Make(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<double()> g, std::function<void(double)> s, double end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
// Whole numbers are rounded to the nearest at each step: from 0 to 10 at a fraction of 0.26, the
// setter gets 3.
Tween Tweens::Make(std::function<int()> g, std::function<void(int)> s, int end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<int64_t()> g, std::function<void(int64_t)> s, int64_t end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}

// The getter hands back the fixed `from`, so the start does not depend on when the tween begins,
// and the values go to onValue alone.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  return MakeProperty<float>([from] { return from; }, std::move(onValue), to, duration);
}

// As Float, with rounding: onValue can get the same number several times in a row when the steps
// are finer than 1.
Tween Tweens::Int(int from, int to, float duration, std::function<void(int)> onValue) {
  return MakeProperty<int>([from] { return from; }, std::move(onValue), to, duration);
}

// A bare TweenCore with no value to animate: the wait is its delay, and the callback is hung on
// its completion.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaledTime) {
  auto core = std::make_unique<TweenCore>();
  core->delay = std::max(0.0f, delay);
  core->ease = Ease::Linear;
  core->unscaled = unscaledTime;
  core->onComplete = Share(std::move(callback));
  return AddToCurrent(std::move(core));
}

// Starts out empty. The linear ease keeps the sequence from adding an easing of its own to those
// of the tweens put in it.
Tween Tweens::Sequence() {
  auto core = std::make_unique<tweening::SequenceCore>();
  core->ease = Ease::Linear;
  return AddToCurrent(std::move(core));
}

// ---- by target ----

int Tweens::Kill(const void* target, bool complete) {
  TweenManager* m = TweenManager::TryCurrent();
  // A null target has to stop here, because RootsOn(nullptr) is how KillAll asks for every root;
  // passing it on would kill far more than was asked for.
  if (m == nullptr || target == nullptr) return 0;
  // Taken before the roots are listed and held until the return, so the plain pointers in the list
  // are used entirely within its scope.
  TweenManager::Busy busy(*m);
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) tweening::Kill(*c, complete);
  return static_cast<int>(roots.size());
}

// Finishes the tweens on the target and returns how many roots were found. The Busy scope spans
// the loop, as in Kill.
int Tweens::Complete(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  TweenManager::Busy busy(*m);
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) tweening::CompleteNow(*c);
  return static_cast<int>(roots.size());
}

// Only sets a flag, so no Busy scope is taken. The count includes tweens that were already paused.
int Tweens::Pause(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) c->paused = true;
  return static_cast<int>(roots.size());
}

// Clears the flag Pause sets; tweens that were running already are counted too.
int Tweens::Play(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) c->paused = false;
  return static_cast<int>(roots.size());
}

// One tween that is neither paused nor complete is enough, so a target whose tweens are all paused
// gives false.
bool Tweens::IsTweening(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return false;
  for (TweenCore* c : m->RootsOn(target))
    if (!c->paused && !c->complete) return true;
  return false;
}

int Tweens::KillAll(bool complete) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr) return 0;
  TweenManager::Busy busy(*m);
  // Null means no filter by target here.
  const auto roots = m->RootsOn(nullptr);
  for (TweenCore* c : roots) tweening::Kill(*c, complete);
  return static_cast<int>(roots.size());
}

// Without a manager there are no tweens, so the answer is 0.
int Tweens::TotalActive() {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->ActiveCount() : 0;
}

int Tweens::TotalPlaying() {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->PlayingCount() : 0;
}

}  // namespace engine
