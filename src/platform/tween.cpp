/*
 * Animates values over time: a tween reads a start value, and every frame an eased fraction of its
 * duration is turned into a new value and handed to a setter. `TweenManager` owns the cores in
 * numbered slots and advances the root ones; `StepRoot` adds up time, `Goto` runs the callbacks
 * and `Render` applies the value. A sequence is a core whose `Render` moves its children instead.
 * `Tween` handles hold only slot, generation and serial, so a call on a dead one does nothing.
 * Killed cores stay in their slots until the outermost `Busy` ends, which lets callbacks kill
 * tweens while they run.
 */
#include "platform/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/log.h"
#include "platform/random.h"

namespace engine {

// ---- easing -------------------------------------------------------------------------------------

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The one table behind both lookups below; an easing added to the enum needs an entry here to be
// found by name.
struct EaseEntry {
  Ease ease;
  std::string_view name;
};
constexpr std::array kEaseNames{
    EaseEntry{Ease::Unset, "Unset"},         EaseEntry{Ease::Linear, "Linear"},
    EaseEntry{Ease::InSine, "InSine"},       EaseEntry{Ease::OutSine, "OutSine"},
    EaseEntry{Ease::InOutSine, "InOutSine"}, EaseEntry{Ease::InQuad, "InQuad"},
    EaseEntry{Ease::OutQuad, "OutQuad"},     EaseEntry{Ease::InOutQuad, "InOutQuad"},
    EaseEntry{Ease::InCubic, "InCubic"},     EaseEntry{Ease::OutCubic, "OutCubic"},
    EaseEntry{Ease::InOutCubic, "InOutCubic"}, EaseEntry{Ease::InQuart, "InQuart"},
    EaseEntry{Ease::OutQuart, "OutQuart"},   EaseEntry{Ease::InOutQuart, "InOutQuart"},
    EaseEntry{Ease::InQuint, "InQuint"},     EaseEntry{Ease::OutQuint, "OutQuint"},
    EaseEntry{Ease::InOutQuint, "InOutQuint"}, EaseEntry{Ease::InExpo, "InExpo"},
    EaseEntry{Ease::OutExpo, "OutExpo"},     EaseEntry{Ease::InOutExpo, "InOutExpo"},
    EaseEntry{Ease::InCirc, "InCirc"},       EaseEntry{Ease::OutCirc, "OutCirc"},
    EaseEntry{Ease::InOutCirc, "InOutCirc"}, EaseEntry{Ease::InElastic, "InElastic"},
    EaseEntry{Ease::OutElastic, "OutElastic"}, EaseEntry{Ease::InOutElastic, "InOutElastic"},
    EaseEntry{Ease::InBack, "InBack"},       EaseEntry{Ease::OutBack, "OutBack"},
    EaseEntry{Ease::InOutBack, "InOutBack"}, EaseEntry{Ease::InBounce, "InBounce"},
    EaseEntry{Ease::OutBounce, "OutBounce"}, EaseEntry{Ease::InOutBounce, "InOutBounce"},
};

float PowIn(float t, int p) {
  float r = 1;
  for (int i = 0; i < p; ++i) r *= t;
  return r;
}
// The In curve turned about its centre: with p = 2, t = 0.5 gives 1 - 0.25 = 0.75.
float PowOut(float t, int p) { return 1 - PowIn(1 - t, p); }
float PowInOut(float t, int p) {
  // Each half is an In curve at double speed and half height, and they meet at 0.5. With p = 2, t
  // = 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? PowIn(2 * t, p) / 2 : 1 - PowIn(2 - 2 * t, p) / 2;
}

float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  // Four parabolas end to end. Since n equals d squared, the first reaches exactly 1 at t = 1/d;
  // the later ones start and end at 1 as well and dip to 0.75, 0.9375 and 0.984375, so the pieces
  // join without a jump.
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: `a` the amplitude (at least 1), `p` the period as a fraction of the whole.
float ElasticShift(float& a, float p) {
  // `a` is raised in the caller's variable too. The shift makes the sine equal -1/a at the start
  // of an Out curve, so a * (-1/a) + 1 begins at 0; for a = 1 that is a quarter period. Below 1
  // the arcsine would have no value.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / (2 * kPi) * std::asin(1 / a);
}

}  // namespace

std::string_view EaseName(Ease ease) {
  for (const auto& e : kEaseNames)
    if (e.ease == ease) return e.name;
  // An easing that is not in the table reads as "Unset".
  return "Unset";
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& e : kEaseNames)
    if (e.name == name) return e.ease;
  // Names must match exactly, case included. The empty result tells an unknown name apart from
  // "Unset", which is a valid entry.
  return std::nullopt;
}

float EaseValue(Ease ease, float t, float overshoot, float period) {
  // Both ends are exact for every easing, so a tween always lands on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    // A tween whose easing was never chosen therefore slows down towards its end, as with
    // `OutQuad`.
    case Ease::Unset:
    case Ease::OutQuad: return PowOut(t, 2);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return PowIn(t, 2);
    case Ease::InOutQuad: return PowInOut(t, 2);
    case Ease::InCubic: return PowIn(t, 3);
    case Ease::OutCubic: return PowOut(t, 3);
    case Ease::InOutCubic: return PowInOut(t, 3);
    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    // Dips below 0 before it rises: with an overshoot of 1, t = 0.25 gives 0.03125 - 0.0625 =
    // -0.03125. Setters must cope with values outside the start and end.
    case Ease::InBack: return (overshoot + 1) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
      const float s = overshoot * 1.525f;
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic: {
      // For the elastic easings the overshoot argument carries the amplitude; a period of 0 or
      // less selects the default.
      float a = overshoot;
      const float p = period > 0 ? period : kDefaultElasticPeriod;
      const float s = ElasticShift(a, p);
      const float u = t - 1;
      return -(a * std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / p));
    }
    case Ease::OutElastic: {
      float a = overshoot;
      const float p = period > 0 ? period : kDefaultElasticPeriod;
      const float s = ElasticShift(a, p);
      return a * std::exp2(-10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    }
    case Ease::InOutElastic: {
      float a = overshoot;
      const float p = period > 0 ? period : kDefaultElasticPeriod * 1.5f;
      const float s = ElasticShift(a, p);
      const float u = 2 * t - 1;
      // The swing grows up to the middle and dies away after it, each side at half height.
      if (u < 0) return -0.5f * a * std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / p);
      return 0.5f * a * std::exp2(-10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
    }
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  return t;
}

// ---- curves -------------------------------------------------------------------------------------

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys at the same time keep the order they were given in. Two such keys make a step,
  // and at that very time `Evaluate` uses the later one.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, Ease::Linear}, {timeEnd, valueEnd, Ease::Linear}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Outside its keys the curve holds the nearest end value; nothing is extrapolated.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; keys are few, and sorted.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
  // Neither step can leave the vector: `time` lies strictly between the first and last key here,
  // so a later key exists and it is not the first.
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // The easing of the earlier key shapes the stretch up to the next; that of the last key is not
  // used.
  return a.value + (b.value - a.value) * EaseValue(a.ease, (time - a.time) / span);
}

// ---- the steppers -------------------------------------------------------------------------------

struct TweenCore {
  virtual ~TweenCore() = default;

  // Manager and slot are filled in by `TweenManager::Add`; before that the core cannot reach its
  // children or be released.
  TweenManager* manager = nullptr;
  uint32_t slot = 0;
  // -1 marks a root. Only roots are stepped, paused, completed or killed through their handles;
  // the others move with their sequence.
  int32_t parent = -1;  // slot of the sequence driving it

  // Target.
  const void* key = nullptr;
  // At most one way of watching the target is in use: the lifeline if set, else the weak pointer
  // if `watchShared`, else the target counts as alive for good.
  std::shared_ptr<Lifeline> life;
  std::weak_ptr<const void> shared;
  bool watchShared = false;

  // Settings.
  Ease ease = Ease::Unset;
  // Doubles as the amplitude for the elastic easings.
  float overshoot = kDefaultOvershoot;
  float period = 0;
  std::function<float(float)> customEase;
  // Negative means endless; `SetLoops` stores -1 for that and turns 0 into 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  float duration = 0;
  float timeScale = 1;
  // This, `timeScale` and `autoKill` are read for roots only, so inside a sequence those of the
  // sequence count.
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
  // Stays set through `Restart`, so the start value is captured and `onStart` run only once in a
  // tween's life.
  bool started = false;
  bool complete = false;
  // Set before the core is freed: lookups treat it as gone at once, while code further up the call
  // stack may still hold the pointer.
  bool killed = false;
  bool paused = false;

  bool Endless() const { return loops < 0; }
  double Total() const { return Endless() ? INFINITY : static_cast<double>(duration) * loops; }
  // Counts an endless tween as a single loop, since an infinite length could not be laid out.
  double Length() const { return delay + (Endless() ? duration : Total()); }  // inside a sequence

  float Eased(float t) const {
    // A custom easing wins over the named one, which is why the `SetEase` overloads taking an
    // `Ease` clear it.
    if (customEase) return customEase(t);
    return EaseValue(ease, t, overshoot, period);
  }

  bool TargetAlive() const {
    // The lifeline's object pointer is taken as null once the object is gone, so nothing of the
    // object itself is touched.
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

namespace {

// Runs a callback unless the tween is dead; reports whether it still lives afterwards.
bool Fire(TweenCore& core, const TweenCore::CallbackPtr& callback) {
  // Callers must stop on false: the tween was dead already, or the callback just killed it.
  if (core.killed) return false;
  if (callback) {
    const TweenCore::CallbackPtr hold = callback;  // the callback may replace itself
    (*hold)();
  }
  return !core.killed;
}

TweenCore::CallbackPtr Share(std::function<void()> f) {
  // An empty function becomes a null pointer, which `Fire` passes over, so setting an empty
  // callback removes the earlier one.
  return f ? std::make_shared<const std::function<void()>>(std::move(f)) : nullptr;
}

}  // namespace

void TweenCore::Render(double t, bool forward) {
  int loop = 0;
  float fraction = 1;
  if (duration > 0) {
    const double d = duration;
    // At the very end the division would give a loop past the last one at fraction 0, so the last
    // loop at fraction 1 is named outright.
    if (!Endless() && t >= Total()) {
      loop = loops - 1;
      fraction = 1;
    } else {
      // With a duration of 2, t = 5 is loop 2 (counted from 0) at fraction 0.5.
      loop = static_cast<int>(std::floor(t / d));
      fraction = static_cast<float>((t - loop * d) / d);
    }
  } else {
    // Nothing to play through: the end value going forwards, the start value when rewound.
    loop = Endless() ? 0 : loops - 1;
    fraction = forward ? 1.0f : 0.0f;
  }
  // Turned round before easing, so odd loops retrace the same curve. With an even number of loops
  // the tween therefore ends on its start value.
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) fraction = 1 - fraction;
  // Incremental loops pass their index on, and `Apply` adds it to the fraction: from 0 by 10, loop
  // 2 at 0.5 gives 25. Other loop types pass 0.
  Apply(Eased(fraction), loopType == LoopType::Incremental ? loop : 0);
}

bool TweenCore::Goto(double local, bool forward) {
  double t = local - delay;
  if (t < 0) {
    // Rewound into the delay: show the start values again.
    if (started && !forward) {
      Render(0, false);
      position = 0;
      complete = false;
    }
    // Going forward within the delay changes nothing: no value is set and no callback runs.
    return !killed;
  }
  if (!started) {
    // Set before `onStart` runs, so from inside the callback the loops, delay and contents of a
    // sequence can no longer be changed.
    started = true;
    Begin();
    if (!Fire(*this, onStart)) return false;
  }
  // A long frame may overshoot the end; the rest of its time is dropped.
  if (!Endless()) t = std::min(t, Total());
  const double before = position;
  // `position` must still hold the old time here, because a sequence's `Render` reads it to learn
  // where the playhead came from.
  Render(t, forward);
  position = t;
  if (killed) return false;
  // A forward call that leaves the time where it was runs no update, whereas a backward one does
  // in either case.
  if (t != before || !forward) {
    if (!Fire(*this, onUpdate)) return false;
  }
  // Loops finished on the way (endless tweens count theirs as they go).
  int done = 0;
  if (duration > 0) {
    // The small addition counts a loop as finished when rounding leaves the quotient a hair under
    // a whole number.
    done = static_cast<int>(std::floor(t / duration + 1e-9));
  } else {
    // With no duration, a finite tween finishes all its loops at once and an endless one counts
    // one loop for each call.
    done = Endless() ? completedLoops + 1 : loops;
  }
  if (!Endless()) done = std::min(done, loops);
  if (forward) {
    // One long frame can finish several loops; the callback runs once for each, and stops if one
    // of them kills the tween.
    while (completedLoops < done) {
      ++completedLoops;
      if (!Fire(*this, onStepComplete)) return false;
    }
  } else {
    // Going back lowers the count, so the loops report again when they are played again.
    completedLoops = std::min(completedLoops, done);
  }
  if (forward && !Endless() && t >= Total() - 1e-9) {
    // The flag makes `onComplete` run once per play-through, after the last `onStepComplete`.
    // Moving back clears it.
    if (!complete) {
      complete = true;
      if (!Fire(*this, onComplete)) return false;
    }
  } else {
    complete = false;
  }
  return !killed;
}

namespace {

template <typename T>
T Interpolate(const T& start, const T& change, float x) {
  // `x` may lie outside 0 to 1, for overshooting easings and for incremental loops.
  return start + change * x;
}
template <>
int Interpolate<int>(const int& start, const int& change, float x) {
  // Rounds to the nearest whole number instead of cutting off: from 0 by 10, x = 0.25 gives 2.5
  // and so 3. Halves go away from zero.
  return static_cast<int>(std::lround(static_cast<double>(start) + static_cast<double>(change) * x));
}
template <>
int64_t Interpolate<int64_t>(const int64_t& start, const int64_t& change, float x) {
  // The sum is done in double, so whole numbers beyond 2^53 may lose their last digits on the way.
  return std::llround(static_cast<double>(start) + static_cast<double>(change) * x);
}
template <>
double Interpolate<double>(const double& start, const double& change, float x) {
  return start + change * static_cast<double>(x);
}

template <typename T>
T Snap(T v) {
  // Chosen at compile time: scalars are rounded, integers pass through since they are whole
  // already, and vectors are rounded per component.
  if constexpr (std::is_floating_point_v<T>) {
    return std::round(v);
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else {
    return glm::round(v);
  }
}

template <typename T>
struct PropertyCore : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};     // as given (an offset when relative)
  // Always a difference from `start`, whichever way `end` was meant, so `Apply` needs no case of
  // its own for relative tweens.
  T change{};
  bool snapping = false;

  void Begin() override {
    // Read at the first step after the delay, not when the tween is made, so a later tween in a
    // sequence starts from where the earlier ones left the value.
    start = get();
    change = relative ? end : end - start;
  }
  void Apply(float e, int loop) override {
    T v = Interpolate(start, change, e + static_cast<float>(loop));
    if (snapping) v = Snap(v);
    set(v);
  }
};

float WrapDegrees(float d) {
  // Brings an angle into the range above -180 up to and including 180: 270 becomes -90, and -180
  // becomes 180. `fmod` keeps the sign, hence both corrections.
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Euler angles: with Fast the change per axis takes the short way round.
struct RotateCore : PropertyCore<glm::vec3> {
  RotateMode mode = RotateMode::Fast;
  void Begin() override {
    start = get();
    if (relative) {
      // A relative turn is used as given, so 720 means two full turns even with Fast.
      change = end;
    } else if (mode == RotateMode::Fast) {
      // From 350 to 10 the difference is -340, which wraps to 20: forward through 360 rather than
      // nearly all the way back.
      change = {WrapDegrees(end.x - start.x), WrapDegrees(end.y - start.y), WrapDegrees(end.z - start.z)};
    } else {
      change = end - start;
    }
  }
};

struct QuaternionCore : TweenCore {
  std::function<glm::quat()> get;
  std::function<void(glm::quat)> set;
  glm::quat start{1, 0, 0, 0};
  glm::quat end{1, 0, 0, 0};
  void Begin() override { start = get(); }
  // The loop index is unused, so incremental loops repeat the same turn. `slerp` goes the shorter
  // way round.
  void Apply(float e, int) override { set(glm::slerp(start, end, e)); }
};

// A shake: a path of random offsets around the start value, walked by the eased fraction.
struct ShakeCore : TweenCore {
  std::function<glm::vec3()> get;
  std::function<void(glm::vec3)> set;
  glm::vec3 strength{1};
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  glm::vec3 base{0};
  // Made once in `Begin`; later loops walk the same path again.
  std::vector<glm::vec3> points;  // offsets, first and last zero

  void Begin() override {
    base = get();
    // `vibrato` counts segments per second: 10 over 0.5 s gives 5 segments and 6 points. At least
    // 2 are needed, or there would be no point between the two zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0));
    RandomSource& random = Random::Source();
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    float angle = random.Range(0.0f, 360.0f);
    // The first and last points stay zero, so the shake leaves from the base value and returns to
    // it.
    for (int i = 1; i < segments; ++i) {
      // Each offset points roughly opposite to the one before, up to `spread` degrees off, which
      // makes the motion swing across the base.
      if (i > 1) angle += 180 + random.Range(-spread, spread);
      // With 5 segments the inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
      const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
      const float a = glm::radians(angle);
      glm::vec3 offset{std::cos(a) * strength.x, std::sin(a) * strength.y, std::cos(a) * strength.z};
      offset *= fade;
      if (snapping) offset = glm::round(offset);
      points[static_cast<std::size_t>(i)] = offset;
    }
  }
  void Apply(float e, int) override {
    // Clamped because an overshooting easing would otherwise index outside the points.
    const float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // At e = 1 with 6 points, `along` is 5; capping the index at 4 uses the last segment with f =
    // 1 and keeps `i + 1` valid.
    const std::size_t i = std::min(points.size() - 2, static_cast<std::size_t>(along));
    const float f = along - static_cast<float>(i);
    glm::vec3 v = base + glm::mix(points[i], points[i + 1], f);
    if (snapping) v = glm::round(v);
    set(v);
  }
};

}  // namespace

// A sequence: children and callbacks at set times on one playhead.
struct SequenceCore : TweenCore {
  struct Item {
    double at = 0;
    // A slot rather than a pointer, so a child that has died is looked up as null instead of being
    // reached through a dangling address.
    uint32_t child = 0;  // slot, for tweens
    CallbackPtr callback;
    bool isCallback = false;
    double last = -1;  // the child's local time last applied; -1 before it was reached
  };
  std::vector<Item> items;
  // `Join` places its tween here. Adding a callback or a trailing interval leaves it alone.
  double lastStart = 0;  // where the last appended or joined tween started

  TweenCore* Child(const Item& item) const { return manager->CoreAt(item.child); }

  bool AllTargetsAlive() const override {
    if (!TargetAlive()) return false;
    for (const Item& item : items)
      if (!item.isCallback)
        if (const TweenCore* c = Child(item); c != nullptr && !c->AllTargetsAlive()) return false;
    return true;
  }
  bool OnTarget(const void* target) const override {
    if (key == target) return true;
    for (const Item& item : items)
      if (!item.isCallback)
        if (const TweenCore* c = Child(item); c != nullptr && c->OnTarget(target)) return true;
    return false;
  }
  void ReleaseChildren(bool quiet) override {
    for (const Item& item : items)
      if (!item.isCallback)
        if (TweenCore* c = Child(item)) {
          if (!quiet && c->onKill) {
            // Marked first, so that the callback finds its own handle inactive and cannot kill the
            // child a second time.
            c->killed = true;
            const CallbackPtr hold = c->onKill;
            (*hold)();
          }
          // Also releases the children of a nested sequence, since `Release` calls back into
          // `ReleaseChildren`.
          manager->Release(*c, quiet);
        }
  }

  // Sweeps the playhead of one loop forwards from `a` to `b`, running the callbacks it passes;
  // `fromStart` includes those at `a` itself.
  bool Sweep(double a, double b, bool fromStart) {
    // Items run in list order, not in order of time: a callback inserted later for an earlier
    // moment still runs after those listed before it.
    for (Item& item : items) {
      if (item.isCallback) {
        // Leaves out `a` and includes `b`, so a callback on the border of two frames runs in just
        // one of them. At the start of a loop no earlier frame has covered `a`, hence `fromStart`.
        if ((item.at > a || (fromStart && item.at >= a)) && item.at <= b) {
          if (!Fire(*this, item.callback)) return false;
        }
        continue;
      }
      TweenCore* c = Child(item);
      // Killed children are skipped, and so are those whose start has not been reached.
      if (c == nullptr || b < item.at) continue;
      const double local = std::min(b - item.at, c->Length());
      // A child that has finished stays at its full length and is not applied again, so it does
      // not overwrite a later tween on the same value.
      if (local == item.last) continue;
      item.last = local;
      c->Goto(local, true);
      // A child's callback may have killed the sequence, for example through its target.
      if (killed) return false;
    }
    return !killed;
  }

  // Moves the playhead back to `b`, rewinding the tweens passed (latest first), without callbacks.
  bool Rewind(double b) {
    // Where two tweens move the same value, the earlier one must write last so that its start
    // value is what remains.
    for (std::size_t i = items.size(); i-- > 0;) {
      Item& item = items[i];
      if (item.isCallback || item.last < 0) continue;
      TweenCore* c = Child(item);
      if (c == nullptr) continue;
      const double local = std::clamp(b - item.at, 0.0, c->Length());
      // Not past this point, so there is nothing to take back.
      if (local >= item.last) continue;
      item.last = local > 0 ? local : -1;  // at its start it counts as not reached again
      c->Goto(local, false);
      if (killed) return false;
    }
    return !killed;
  }

  // The playhead within a loop for overall time t, and the loop's index.
  void Locate(double t, int& loop, double& within) const {
    // An empty sequence or one of zero length is always at the start of loop 0; dividing by the
    // duration would fail.
    if (duration <= 0) {
      loop = 0;
      within = 0;
      return;
    }
    // The exact end belongs to the last loop, at its full length, not to the start of a loop
    // beyond it.
    if (!Endless() && t >= Total()) {
      loop = loops - 1;
      within = duration;
    } else {
      loop = static_cast<int>(std::floor(t / duration));
      within = t - loop * static_cast<double>(duration);
    }
  }
  double Playhead(int loop, double within) const {
    // Odd yoyo loops run from the end to the start: in a loop of 3 seconds, 1 second in puts the
    // playhead at 2.
    return loopType == LoopType::Yoyo && (loop % 2) == 1 ? duration - within : within;
  }

  void Render(double t, bool forward) override {
    if (!forward) {
      // Rewound (by Restart, or by a sequence around it playing backwards): no callbacks.
      int loop = 0;
      double within = 0;
      Locate(t, loop, within);
      Rewind(t <= 0 ? 0 : Playhead(loop, within));
      // Forgotten so that the next play forward runs the callbacks at time 0 again.
      if (t <= 0) entered = false;
      return;
    }
    int fromLoop = 0, toLoop = 0;
    double fromWithin = 0, toWithin = 0;
    const bool first = !entered;
    Locate(position, fromLoop, fromWithin);
    Locate(t, toLoop, toWithin);
    // On the first render the walk starts at loop 0, so callbacks at time 0 are not missed.
    if (first) fromLoop = 0, fromWithin = 0;
    entered = true;
    // A huge step through an endless sequence plays only the last few loops.
    if (toLoop - fromLoop > 8) {
      fromLoop = toLoop - 1;
      fromWithin = 0;
    }
    for (int loop = fromLoop; loop <= toLoop; ++loop) {
      // Callbacks at the starting edge are included only when the loop is newly entered; when
      // resuming, the previous frame already ran them.
      const bool atLoopStart = first || loop != fromLoop;
      // Yoyo has no jump back, as its next loop begins where the last one ended. Restart and
      // Incremental both rewind the children here.
      if (loop != fromLoop && loopType != LoopType::Yoyo) {
        if (!Rewind(0)) return;  // back to the start of the loop
      }
      const double a = loop == fromLoop ? fromWithin : 0;
      const double b = loop == toLoop ? toWithin : duration;
      const double pa = Playhead(loop, a), pb = Playhead(loop, b);
      // Forward stretches run callbacks; backward ones, the odd yoyo loops, only take the children
      // back.
      if (pb >= pa) {
        if (!Sweep(pa, pb, atLoopStart)) return;
      } else if (!Rewind(pb)) {
        return;
      }
    }
  }

  bool entered = false;
};

// ---- the manager --------------------------------------------------------------------------------

namespace {
// Each manager takes its own number and stamps it on its handles, so a handle from an earlier
// engine finds nothing in a later one, even with a matching slot and generation.
uint32_t g_nextSerial = 1;
}

TweenManager::TweenManager() : serial_(g_nextSerial++) {}
TweenManager::~TweenManager() = default;  // no callbacks: the engine around it is going away

TweenManager& TweenManager::Current() { return *detail::EngineService<TweenManager>(true); }
TweenManager* TweenManager::TryCurrent() { return detail::EngineService<TweenManager>(false); }

TweenManager::Busy::~Busy() {
  // Cores are freed only when the outermost guard ends; nested ones, from callbacks that kill or
  // complete, just count down.
  if (--m_.busy_ == 0) m_.Flush();
}

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
  uint32_t slot;
  // Freed slots are used again first. The generation was raised when the slot was freed, so old
  // handles to it no longer match.
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  core->manager = this;
  core->slot = slot;
  slots_[slot].core = std::move(core);
  // New tweens start out as roots, including those about to be put into a sequence.
  roots_.push_back(slot);
  return Tween(slot, slots_[slot].generation, serial_);
}

TweenCore* TweenManager::Find(const Tween& handle) const {
  // The serial and range are checked before the slot is read. A killed core counts as absent
  // although it may still be there until the next `Flush`.
  if (handle.serial_ != serial_ || handle.slot_ >= slots_.size()) return nullptr;
  const Slot& s = slots_[handle.slot_];
  if (s.generation != handle.generation_ || !s.core || s.core->killed) return nullptr;
  return s.core.get();
}

TweenCore* TweenManager::CoreAt(uint32_t slot) const {
  if (slot >= slots_.size() || !slots_[slot].core || slots_[slot].core->killed) return nullptr;
  return slots_[slot].core.get();
}

std::vector<TweenCore*> TweenManager::RootsOn(const void* target) const {
  std::vector<TweenCore*> out;
  for (uint32_t slot : roots_)
    if (TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0 && (target == nullptr || c->OnTarget(target)))
      out.push_back(c);
  return out;
}

void TweenManager::Release(TweenCore& core, bool quiet) {
  // A slot listed twice would be freed twice and then given to two tweens.
  if (std::find(released_.begin(), released_.end(), core.slot) != released_.end()) return;
  core.killed = true;
  released_.push_back(core.slot);
  core.ReleaseChildren(quiet);
  // Without a guard the core is destroyed right here, so a caller that goes on using it, or a
  // sequence with children, must hold a `Busy`.
  if (busy_ == 0) Flush();
}

void TweenManager::Flush() {
  if (released_.empty()) return;
  // Freed cores may hold callbacks whose destruction touches nothing of ours; still, take them out
  // of the table before they go.
  std::vector<std::unique_ptr<TweenCore>> dying;
  dying.reserve(released_.size());
  for (uint32_t slot : released_) {
    Slot& s = slots_[slot];
    // The cores are destroyed when `dying` goes out of scope, after the slots, free list and roots
    // are all in order again.
    dying.push_back(std::move(s.core));
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(slot);
  }
  released_.clear();
  // Has to happen before a freed slot is used again, or the old entry and the new one would step
  // the same tween twice in a frame.
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [this](uint32_t slot) { return !slots_[slot].core; }),
               roots_.end());
}

namespace {

void Kill(TweenCore& core, bool complete);

// Ends a tween quietly: its target is gone, so nothing of its may run.
void Drop(TweenCore& core) { core.manager->Release(core, true); }

void Finish(TweenCore& core) {
  if (core.killed) return;
  // Also makes a kill from within `OnKill` return at once, so the callback runs a single time.
  core.killed = true;  // from here on no callback but OnKill
  if (core.onKill) {
    const TweenCore::CallbackPtr hold = core.onKill;
    (*hold)();
  }
  core.manager->Release(core, false);
}

void CompleteNow(TweenCore& core) {
  // A nested tween is completed only by its sequence moving over it.
  if (core.killed || core.parent >= 0) return;
  if (!core.AllTargetsAlive()) {
    Drop(core);
    return;
  }
  double end;
  if (core.Endless()) {
    const double d = core.duration;
    // An endless tween goes to the end of its current loop: with a duration of 2 and a position of
    // 5 that is (2 + 1) * 2 = 6.
    end = d > 0 ? (std::floor(std::max(0.0, core.position) / d) + 1) * d : 0;
  } else {
    end = core.Total();
  }
  if (!core.complete || core.Endless()) {
    // A tween still in its delay is started by this, so its start value is captured and the
    // callbacks run as in normal play.
    if (!core.Goto(core.delay + end, true)) return;
    // `Goto` does not mark an endless tween complete, so that is done here.
    if (core.Endless() && !core.complete) {
      core.complete = true;
      if (!Fire(core, core.onComplete)) return;
    }
  }
  // Keeps the clock in line with the playhead for a tween that outlives its completion.
  core.elapsed = core.delay + end;
  if (core.autoKill) Finish(core);
}

void Kill(TweenCore& core, bool complete) {
  if (core.killed) return;
  if (complete) {
    const bool autoKill = core.autoKill;
    // Held back so that `CompleteNow` does not finish the tween itself; the `Finish` below does it
    // in either case, and `OnKill` runs once.
    core.autoKill = false;
    CompleteNow(core);
    core.autoKill = autoKill;
    // A completion callback may have killed it, or a dead target may have had it dropped.
    if (core.killed) return;
  }
  Finish(core);
}

void StepRoot(TweenCore& core, float scaled, float unscaled) {
  // With auto-kill off, a completed tween rests here until `Restart` clears the flag.
  if (core.killed || core.paused || core.complete) return;
  // Checked before anything is applied, since the getters and setters reach the target through a
  // raw pointer.
  if (!core.AllTargetsAlive()) {
    Drop(core);
    return;
  }
  // Summed in double, as float would lose precision in long-running tweens. A time scale of 0
  // holds the tween still.
  core.elapsed += static_cast<double>(core.unscaled ? unscaled : scaled) * core.timeScale;
  double local = core.elapsed;
  // Float frame times add up to a hair under whole durations; count that hair as done.
  if (!core.Endless() && std::abs(local - (core.delay + core.Total())) < 1e-6) local = core.delay + core.Total();
  if (!core.Goto(local, true)) return;
  // Auto-kill applies to roots; finished children stay alive so that the sequence can rewind and
  // loop them.
  if (core.complete && core.autoKill) Finish(core);
}

}  // namespace

void TweenManager::Step() {
  const TimeState& t = Engine::Current().time();
  Advance(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
  // Holds back freeing, and with it the shrinking of `roots_`, until the loop is done, so `count`
  // and the indices stay valid.
  Busy busy(*this);
  // Tweens made while these run start with the next frame.
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked up anew at each turn, because a callback may have killed the tween or added some and
    // moved the vector's storage.
    TweenCore* core = CoreAt(roots_[i]);
    if (core != nullptr && core->parent < 0) StepRoot(*core, scaledDelta, unscaledDelta);
  }
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (uint32_t slot : roots_)
    if (const TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0) ++n;
  return n;
}

int TweenManager::PlayingCount() const {
  int n = 0;
  for (uint32_t slot : roots_)
    if (const TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0 && !c->paused && !c->complete) ++n;
  return n;
}

namespace {

// Every new tween goes to the current engine's manager; without an engine there is nothing to run it.
Tween AddToCurrent(std::unique_ptr<TweenCore> core) {
  // With no engine the core is thrown away and the empty handle returned, on which the setters
  // chained behind it find nothing to change.
  TweenManager* m = detail::EngineService<TweenManager>(true);
  if (m == nullptr) {
    Log::Error("tween: no engine to run it");
    return Tween();
  }
  return m->Add(std::move(core));
}

}  // namespace

// ---- handles ------------------------------------------------------------------------------------

namespace {

TweenCore* Resolve(const Tween& t) {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->Find(t) : nullptr;
}

TweenCore* Root(TweenCore* core) {
  while (core != nullptr && core->parent >= 0) core = core->manager->CoreAt(static_cast<uint32_t>(core->parent));
  // Null when a sequence on the way up has been killed.
  return core;
}

}  // namespace

bool Tween::IsActive() const { return Resolve(*this) != nullptr; }

bool Tween::IsPlaying() const {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->complete) return false;
  TweenCore* root = Root(c);
  // A nested tween counts as playing while its outermost sequence does, even before the playhead
  // reaches it, until it is complete itself.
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

Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = Resolve(*this)) {
    c->ease = ease;
    // The overshoot and period set earlier are kept.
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

Tween& Tween::SetEase(std::function<float(float)> easing) {
  // An empty function brings the named easing back.
  if (TweenCore* c = Resolve(*this)) c->customEase = std::move(easing);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Fixed once started or adopted: a sequence laid out its items from the length the child had
  // when it was added.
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
  // The flag is read when the start value is captured, so changing it later would have no effect.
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
    // Lets the manager notice that the object is gone and drop the tween quietly. The address
    // itself serves for finding tweens by target.
    c->life = target != nullptr ? target->lifeline() : nullptr;
    c->watchShared = false;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* key) {
  if (TweenCore* c = Resolve(*this)) {
    c->key = key;
    // A plain key is not watched, so whoever sets it must kill the tween before what its setter
    // writes to goes away.
    c->life.reset();
    c->watchShared = false;
  }
  return *this;
}

Tween& Tween::SetTargetShared(std::shared_ptr<const void> resource) {
  if (TweenCore* c = Resolve(*this)) {
    c->key = resource.get();
    c->life.reset();
    // Held weakly: the tween does not keep the resource alive, and is dropped once the last owner
    // lets go.
    c->shared = resource;
    c->watchShared = resource != nullptr;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  // One callback per event; a new one replaces the old. This holds for the other events below as
  // well.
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
Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenCore* c = Resolve(*this)) c->onKill = Share(std::move(callback));
  return *this;
}

// ---- sequences ----

namespace {

SequenceCore* OpenSequence(const Tween& t) {
  TweenCore* c = Resolve(t);
  auto* seq = dynamic_cast<SequenceCore*>(c);
  if (c != nullptr && seq == nullptr) Log::Warning("tween: only a sequence takes other tweens");
  // Protects the item list too: a callback run from `Sweep` cannot add items while the loop is
  // going over them.
  if (seq != nullptr && seq->started) {
    Log::Warning("tween: a sequence that has started cannot change");
    return nullptr;
  }
  return seq;
}

// Takes `child` out of the manager's own list for `seq`; its length, or a negative value if refused.
double Adopt(SequenceCore& seq, const Tween& child) {
  TweenCore* c = Resolve(child);
  if (c == nullptr) return -1;
  // A refused tween stays a root and goes on playing by itself.
  if (c == &seq || c->parent >= 0 || c->started || c->elapsed > 0) {
    Log::Warning("tween: a tween that has started, or is already in a sequence, cannot be added to one");
    return -1;
  }
  // The slot stays in the manager's root list; this field alone makes the stepping and the lookups
  // pass over it.
  c->parent = static_cast<int32_t>(seq.slot);
  if (c->Endless()) c->loops = 1;  // an endless tween would never let the sequence end
  c->paused = false;
  return c->Length();
}

// Never shortens: an item ending before the present end leaves the duration as it is.
void Grow(SequenceCore& seq, double end) { seq.duration = std::max(seq.duration, static_cast<float>(end)); }

}  // namespace

Tween& Tween::Append(Tween tween) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double length = Adopt(*s, tween);
    if (length >= 0) {
      // After Append(1 s), Join(2 s), Append(1 s) the starts are 0, 0 and 2 and the duration is 3:
      // the end of the longest item so far counts, not the end of the last.
      const double at = s->duration;
      s->items.push_back({at, tween.slot_, nullptr, false});
      s->lastStart = at;
      Grow(*s, at + length);
    }
  }
  return *this;
}

Tween& Tween::Join(Tween tween) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double length = Adopt(*s, tween);
    if (length >= 0) {
      s->items.push_back({s->lastStart, tween.slot_, nullptr, false});
      Grow(*s, s->lastStart + length);
    }
  }
  return *this;
}

Tween& Tween::Insert(float atTime, Tween tween) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double length = Adopt(*s, tween);
    if (length >= 0) {
      const double at = std::max(0.0f, atTime);
      s->items.push_back({at, tween.slot_, nullptr, false});
      // A `Join` after this starts together with the inserted tween.
      s->lastStart = at;
      Grow(*s, at + length);
    }
  }
  return *this;
}

Tween& Tween::Prepend(Tween tween) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double length = Adopt(*s, tween);
    if (length >= 0) {
      // Everything already there moves back to make room, callbacks included.
      for (auto& item : s->items) item.at += length;
      s->duration += static_cast<float>(length);
      s->lastStart = 0;
      // Put first in the list as well, so that a rewind, which goes from last to first, restores
      // it last.
      s->items.insert(s->items.begin(), {0.0, tween.slot_, nullptr, false});
    }
  }
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  // A gap has no item; the longer duration alone makes the next `Append` start later.
  if (SequenceCore* s = OpenSequence(*this)) s->duration += std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::PrependInterval(float seconds) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const float d = std::max(0.0f, seconds);
    for (auto& item : s->items) item.at += d;
    s->lastStart += d;
    s->duration += d;
  }
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = OpenSequence(*this)) s->items.push_back({s->duration, 0, Share(std::move(callback)), true});
  return *this;
}

Tween& Tween::InsertCallback(float atTime, std::function<void()> callback) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double at = std::max(0.0f, atTime);
    s->items.push_back({at, 0, Share(std::move(callback)), true});
    // Stretches the sequence if needed, as the playhead would otherwise never reach the callback.
    Grow(*s, at);
  }
  return *this;
}

// ---- control ----

void Tween::Kill(bool complete) {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->parent >= 0) return;
  // Keeps the core from being freed under this call when its own callbacks release it.
  TweenManager::Busy busy(*c->manager);
  // Qualified because inside the class plain `Kill` would name the member.
  engine::Kill(*c, complete);
}

void Tween::Complete() {
  TweenCore* c = Resolve(*this);
  if (c == nullptr || c->parent >= 0) return;
  TweenManager::Busy busy(*c->manager);
  CompleteNow(*c);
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
    Drop(*c);
    return;
  }
  if (c->started) {
    // Puts the start value back; a sequence takes its children back with it.
    c->Render(0, false);
    if (c->killed) return;
  }
  if (auto* s = dynamic_cast<SequenceCore*>(c)) {
    s->entered = false;
    // A child left at local time 0 is passed over by the rewind, so the mark is reset here and the
    // next sweep applies it afresh.
    for (auto& item : s->items) item.last = -1;
  }
  c->position = 0;
  c->completedLoops = 0;
  c->complete = false;
  c->paused = false;
  c->elapsed = includeDelay ? 0.0 : c->delay;
  // Shows time 0 at once and runs a sequence's callbacks there. A tween that never started waits
  // for the next frame instead.
  if (c->started && !includeDelay) c->Goto(c->elapsed, true);
}

float Tween::Duration(bool includeLoops) const {
  const TweenCore* c = Resolve(*this);
  if (c == nullptr) return 0;
  if (!includeLoops) return c->duration;
  // -1 stands for endless.
  return c->Endless() ? -1.0f : static_cast<float>(c->Total());
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenCore* c = Resolve(*this);
  if (c == nullptr || !c->started) return 0;
  if (includeLoops || c->duration <= 0) return static_cast<float>(c->position);
  // At the end the remainder would be 0: with a duration of 2 and 3 loops, position 6 reports 2, a
  // full loop.
  if (!c->Endless() && c->position >= c->Total()) return c->duration;
  return static_cast<float>(std::fmod(c->position, static_cast<double>(c->duration)));
}

int Tween::CompletedLoops() const {
  const TweenCore* c = Resolve(*this);
  return c != nullptr ? c->completedLoops : 0;
}

UntilAwaiter Tween::operator co_await() const { return WaitForCompletion(*this); }

UntilAwaiter WaitForCompletion(Tween tween) {
  // Killing ends the wait too, as does an empty handle, so a waiter is not left hanging when the
  // target dies.
  return WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); });
}

// ---- making tweens ------------------------------------------------------------------------------

namespace {

template <typename T>
Tween MakeProperty(std::function<T()> g, std::function<void(T)> s, T end, float duration) {
  auto core = std::make_unique<PropertyCore<T>>();
  core->get = std::move(g);
  core->set = std::move(s);
  core->end = end;
  // A negative duration counts as 0, which sets the end value at the first step after the delay.
  core->duration = std::max(0.0f, duration);
  return AddToCurrent(std::move(core));
}

}  // namespace

Tween Tweens::Make(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  // The type of the getter picks the overload. No target is set here, so finding such a tween by
  // target needs a `SetTarget` first.
  return MakeProperty(std::move(g), std::move(s), end, d);
}
Tween Tweens::Make(std::function<double()> g, std::function<void(double)> s, double end, float d) {
  return MakeProperty(std::move(g), std::move(s), end, d);
}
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

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter returns a constant, so the start is `from` however late the tween begins.
  return MakeProperty<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::Int(int from, int to, float duration, std::function<void(int)> onValue) {
  return MakeProperty<int>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool unscaledTime) {
  // The base core has a delay but no duration and animates nothing, so it completes as soon as the
  // delay is over and the callback runs then. Killing it without completing cancels the call.
  auto core = std::make_unique<TweenCore>();
  core->delay = std::max(0.0f, delay);
  core->ease = Ease::Linear;
  core->unscaled = unscaledTime;
  core->onComplete = Share(std::move(callback));
  return AddToCurrent(std::move(core));
}

Tween Tweens::Sequence() {
  auto core = std::make_unique<SequenceCore>();
  // Has no bearing on playback: a sequence's `Render` moves its playhead without easing.
  core->ease = Ease::Linear;
  return AddToCurrent(std::move(core));
}

int Tweens::Kill(const void* target, bool complete) {
  TweenManager* m = TweenManager::TryCurrent();
  // Null is turned away because `RootsOn` takes it to mean every root.
  if (m == nullptr || target == nullptr) return 0;
  TweenManager::Busy busy(*m);
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) engine::Kill(*c, complete);
  return static_cast<int>(roots.size());
}

int Tweens::Complete(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  TweenManager::Busy busy(*m);
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) CompleteNow(*c);
  return static_cast<int>(roots.size());
}

int Tweens::Pause(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  // No guard is needed: nothing between the lookup and the writes runs a callback or frees a core.
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) c->paused = true;
  return static_cast<int>(roots.size());
}

int Tweens::Play(const void* target) {
  TweenManager* m = TweenManager::TryCurrent();
  if (m == nullptr || target == nullptr) return 0;
  const auto roots = m->RootsOn(target);
  for (TweenCore* c : roots) c->paused = false;
  return static_cast<int>(roots.size());
}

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
  const auto roots = m->RootsOn(nullptr);
  for (TweenCore* c : roots) engine::Kill(*c, complete);
  return static_cast<int>(roots.size());
}

int Tweens::TotalActive() {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->ActiveCount() : 0;
}

int Tweens::TotalPlaying() {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->PlayingCount() : 0;
}

// ---- placement helpers --------------------------------------------------------------------------

namespace {

template <typename T, typename G, typename S>
Tween On(Transform& t, G get, S set, T end, float duration, bool snapping = false) {
  auto core = std::make_unique<PropertyCore<T>>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->end = end;
  core->duration = std::max(0.0f, duration);
  core->snapping = snapping;
  Tween tween = AddToCurrent(std::move(core));
  // Ties the tween to the transform's lifetime, on which the raw pointers in the getters and
  // setters depend.
  tween.SetTarget(static_cast<const Object*>(&t));
  return tween;
}

Tween Rotation(Transform& t, glm::vec3 to, float duration, RotateMode mode, bool world) {
  auto core = std::make_unique<RotateCore>();
  Transform* p = &t;
  if (world) {
    // The angles are worked back from a quaternion, so they may differ from those last set while
    // meaning the same rotation.
    core->get = [p] { return glm::degrees(glm::eulerAngles(p->rotation())); };
    core->set = [p](glm::vec3 e) { p->rotation(glm::quat(glm::radians(e))); };
  } else {
    core->get = [p] { return p->localEulerAngles(); };
    core->set = [p](glm::vec3 e) { p->localEulerAngles(e); };
  }
  core->end = to;
  core->mode = mode;
  core->duration = std::max(0.0f, duration);
  Tween tween = AddToCurrent(std::move(core));
  tween.SetTarget(static_cast<const Object*>(&t));
  return tween;
}

Tween Shake(Transform& t, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
            glm::vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  auto core = std::make_unique<ShakeCore>();
  core->get = std::move(get);
  core->set = std::move(set);
  core->duration = std::max(0.0f, duration);
  core->strength = strength;
  core->vibrato = std::max(1, vibrato);
  core->randomness = randomness;
  core->snapping = snapping;
  core->fadeOut = fadeOut;
  core->ease = Ease::Linear;  // the path itself carries the motion
  Tween tween = AddToCurrent(std::move(core));
  tween.SetTarget(static_cast<const Object*>(&t));
  return tween;
}

}  // namespace

Tween DOMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
  Transform* p = &t;
  // Goes through the world position on every frame, so the target stays a world point even while
  // the parent moves.
  return On<glm::vec3>(t, [p] { return p->position(); }, [p](glm::vec3 v) { p->position(v); }, to, duration, snapping);
}
Tween DOMoveX(Transform& t, float to, float duration) {
  Transform* p = &t;
  // Reads the whole position and replaces one axis, so tweens on different axes can run side by
  // side. The other single-axis helpers do the same.
  return On<float>(t, [p] { return p->position().x; }, [p](float v) { auto w = p->position(); w.x = v; p->position(w); },
                   to, duration);
}
Tween DOMoveY(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().y; }, [p](float v) { auto w = p->position(); w.y = v; p->position(w); },
                   to, duration);
}
Tween DOMoveZ(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->position().z; }, [p](float v) { auto w = p->position(); w.z = v; p->position(w); },
                   to, duration);
}
Tween DOLocalMove(Transform& t, glm::vec3 to, float duration, bool snapping) {
  Transform* p = &t;
  return On<glm::vec3>(t, [p] { return p->localPosition(); }, [p](glm::vec3 v) { p->localPosition(v); }, to, duration,
                       snapping);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localPosition().x; },
                   [p](float v) { auto l = p->localPosition(); l.x = v; p->localPosition(l); }, to, duration);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localPosition().y; },
                   [p](float v) { auto l = p->localPosition(); l.y = v; p->localPosition(l); }, to, duration);
}
Tween DOLocalMoveZ(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localPosition().z; },
                   [p](float v) { auto l = p->localPosition(); l.z = v; p->localPosition(l); }, to, duration);
}
Tween DOAnchorPos(RectTransform& t, glm::vec2 to, float duration, bool snapping) {
  Transform* p = &t;
  // Writes the stored field itself, so the target is an offset from the anchors and stays valid
  // when the parent is resized.
  return On<glm::vec2>(t, [p] { return p->anchoredPosition(); }, [p](glm::vec2 v) { p->anchoredPosition(v); }, to,
                       duration, snapping);
}
Tween DOAnchorPosX(RectTransform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->anchoredPosition().x; },
                   [p](float v) { auto a = p->anchoredPosition(); a.x = v; p->anchoredPosition(a); }, to, duration);
}
Tween DOAnchorPosY(RectTransform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->anchoredPosition().y; },
                   [p](float v) { auto a = p->anchoredPosition(); a.y = v; p->anchoredPosition(a); }, to, duration);
}
Tween DOSizeDelta(RectTransform& t, glm::vec2 to, float duration) {
  Transform* p = &t;
  return On<glm::vec2>(t, [p] { return p->sizeDelta(); }, [p](glm::vec2 v) { p->sizeDelta(v); }, to, duration);
}

Tween DOScale(Transform& t, glm::vec3 to, float duration) {
  Transform* p = &t;
  return On<glm::vec3>(t, [p] { return p->localScale(); }, [p](glm::vec3 v) { p->localScale(v); }, to, duration);
}
Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, glm::vec3(to), duration); }
Tween DOScaleX(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localScale().x; },
                   [p](float v) { auto s = p->localScale(); s.x = v; p->localScale(s); }, to, duration);
}
Tween DOScaleY(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localScale().y; },
                   [p](float v) { auto s = p->localScale(); s.y = v; p->localScale(s); }, to, duration);
}
Tween DOScaleZ(Transform& t, float to, float duration) {
  Transform* p = &t;
  return On<float>(t, [p] { return p->localScale().z; },
                   [p](float v) { auto s = p->localScale(); s.z = v; p->localScale(s); }, to, duration);
}

Tween DORotate(Transform& t, glm::vec3 to, float duration, RotateMode mode) {
  return Rotation(t, to, duration, mode, true);
}
Tween DOLocalRotate(Transform& t, glm::vec3 to, float duration, RotateMode mode) {
  return Rotation(t, to, duration, mode, false);
}
Tween DOLocalRotateQuaternion(Transform& t, glm::quat to, float duration) {
  auto core = std::make_unique<QuaternionCore>();
  Transform* p = &t;
  // Works on the quaternion directly, without passing through Euler angles. `SetRelative` has no
  // effect, as this core does not read the flag.
  core->get = [p] { return p->localRotation(); };
  core->set = [p](glm::quat q) { p->localRotation(q); };
  core->end = to;
  core->duration = std::max(0.0f, duration);
  Tween tween = AddToCurrent(std::move(core));
  tween.SetTarget(static_cast<const Object*>(&t));
  return tween;
}

Tween DOShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  Transform* p = &t;
  // Offsets are added to the local position held at the start, and that position is written back
  // at the end.
  return Shake(t, [p] { return p->localPosition(); }, [p](glm::vec3 v) { p->localPosition(v); }, duration, strength,
               vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  // A single strength shakes x and y only; z is left without offset.
  return DOShakePosition(t, duration, glm::vec3(strength, strength, 0), vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  // Strength is in degrees here.
  return Shake(t, [p] { return p->localEulerAngles(); }, [p](glm::vec3 v) { p->localEulerAngles(v); }, duration,
               strength, vibrato, randomness, false, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  return Shake(t, [p] { return p->localScale(); }, [p](glm::vec3 v) { p->localScale(v); }, duration, strength, vibrato,
               randomness, false, fadeOut);
}

}  // namespace engine
