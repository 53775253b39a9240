// Value animation: tweens that move, scale, rotate, shake, fade or count something over time.
//
//   DOScale(transform, 1.5f, 0.15f).SetEase(Ease::OutBack, 1.2f).OnComplete([] { ... });
//   Tween pop = Tweens::Sequence();
//   pop.Append(DOScale(t, 1.05f, 0.2f)).Append(DOScale(t, 0.95f, 0.1f)).Append(DOScale(t, 1.0f, 0.1f));
//   pop.SetUpdate(true);                         // unscaled time: full speed whatever the time scale
//   Tweens::Int(0, gold, 0.5f, [label](int v) { label->SetText(v); });
//   Tweens::Kill(&transform);                   // stop everything that animates this target
//   co_await tween;                             // in a timed sequence: wait until it is over
//
// A tween is a small stepper advanced once per frame by the engine's tween manager (one per engine,
// run as an AfterUpdate frame system). Its first step happens in the first tween phase after it is
// made, with that frame's time, so a tween made in Update moves in the same frame. It captures its
// start value at that first step after its delay, so settings made right after creation apply.
//
// The target is held by a weak handle: once a target object is deleted, every tween on it (and
// every sequence containing one) ends quietly, without any callback. A `Tween` is itself a handle
// (slot and generation): it reads inactive once the tween has been killed, also after the engine
// that ran it is gone, and every call on an inactive handle does nothing.
//
// By default a tween is killed as soon as it completes (OnComplete, then OnKill); with
// SetAutoKill(false) it stays, complete, until killed, and can be restarted.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/transform.h"
#include "platform/tween/curve.h"
#include "platform/tween/easing.h"

namespace engine {

// ---- tween handles ------------------------------------------------------------------------------

enum class LoopType {
  Restart = 0,      // each loop starts again from the start value
  Yoyo = 1,         // every other loop runs backwards
  Incremental = 2,  // each loop continues from where the previous one ended
};

enum class RotateMode {
  Fast = 0,           // the shortest way to the end angles (never more than 180 degrees per axis)
  FastBeyond360 = 1,  // the end angles as given: (0, 0, 720) turns twice
};

class TweenManager;

class Tween {
 public:
  Tween() = default;

  // Alive: not yet killed (a completed tween with auto-kill off is still active).
  bool IsActive() const;
  // Active, started or waiting out its delay, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  // True for a tween that was added to a sequence: the sequence drives it.
  bool IsNested() const;
  explicit operator bool() const { return IsActive(); }

  // ---- settings (chainable; on a started tween only the callbacks, the ease and the update mode
  // still take effect) ----
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(AnimationCurve curve);
  Tween& SetEase(std::function<float(float)> easing);
  // `loops` plays in all (1: once; -1: endless).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // True: counts unscaled (real) frame time, ignoring the time scale.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill);
  // The end value counts from the start value (DOLocalMoveY(t, 20) with it rises by 20).
  Tween& SetRelative(bool relative = true);
  // This tween's own speed on top of the frame time.
  Tween& SetTimeScale(float scale);
  // What Tweens::Kill and friends find it by. Tweens made by the DO helpers have their target set.
  // An Object target is also watched: its deletion ends the tween quietly.
  Tween& SetTarget(const Object* target);
  Tween& SetTarget(const void* key);  // identity only, never watched
  template <typename T>
  Tween& SetTarget(const std::shared_ptr<T>& resource) {
    return SetTargetShared(std::static_pointer_cast<const void>(std::shared_ptr<const T>(resource)));
  }

  // ---- callbacks (each replaces an earlier one of its kind) ----
  Tween& OnStart(std::function<void()> callback);         // once, when the first step after the delay runs
  Tween& OnUpdate(std::function<void()> callback);        // after every step that changed the values
  Tween& OnStepComplete(std::function<void()> callback);  // at the end of every loop
  Tween& OnComplete(std::function<void()> callback);      // once, at the end of the last loop
  Tween& OnKill(std::function<void()> callback);          // once, when it ends: completed, killed or stopped

  // ---- sequences (on a tween made by Tweens::Sequence, before it starts) ----
  // A tween added to a sequence leaves the manager's own list: the sequence drives it from then on
  // (its own delay and loops count; endless loops become one). Settle a tween's settings before
  // adding it. Callbacks in a sequence run when the playhead passes them going forwards (not while
  // a yoyo loop plays back). A sequence keeps linear time: SetEase on it changes nothing.
  Tween& Append(Tween tween);                // after everything already in the sequence
  Tween& Join(Tween tween);                  // at the same time as the last appended or joined one
  Tween& Insert(float atTime, Tween tween);  // at a given time of the sequence
  Tween& Prepend(Tween tween);               // before everything, pushing the rest later
  Tween& AppendInterval(float seconds);
  Tween& PrependInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);
  Tween& InsertCallback(float atTime, std::function<void()> callback);

  // ---- control ----
  // Ends the tween; with `complete` it first jumps to its end (OnComplete runs). OnKill runs.
  void Kill(bool complete = false);
  // Jumps to the end of the last loop (the end of the current loop for endless ones); callbacks of
  // a sequence that are passed on the way run once. With auto-kill on, the tween is then killed.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start values and playing from the beginning (with its delay when `includeDelay`).
  void Restart(bool includeDelay = true);

  // One loop's length (with `includeLoops`, all loops; -1 when endless), delay not included.
  float Duration(bool includeLoops = true) const;
  // Time played so far (within the current loop without `includeLoops`), delay not included.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Awaiting a tween in a timed sequence waits until it is killed or complete.
  UntilAwaiter operator co_await() const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.slot_ == b.slot_ && a.generation_ == b.generation_ && a.serial_ == b.serial_;
  }

 private:
  friend class TweenManager;
  Tween(uint32_t slot, uint32_t generation, uint32_t serial) : slot_(slot), generation_(generation), serial_(serial) {}
  Tween& SetTargetShared(std::shared_ptr<const void> resource);
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: never bound
  uint32_t serial_ = 0;      // which manager made it
};

// The awaitable form for timed sequences: `co_await WaitForCompletion(tween);`.
UntilAwaiter WaitForCompletion(Tween tween);

// ---- making tweens ----------------------------------------------------------------------------

// Value types a tween can animate.
template <typename T>
concept Tweenable =
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

class Tweens {
 public:
  // Animates anything from the getter's value (read at the start) to `end`. Whole numbers round to
  // the nearest value at every step.
  template <typename G, typename S, Tweenable T>
  static Tween To(G getter, S setter, T end, float duration) {
    return Make(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end, duration);
  }
  // A float or whole number from `from` to `to`, handed to `onValue` at every step (a rolling counter).
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
  // Runs `callback` after `delay` seconds.
  static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false);
  // An empty sequence to Append/Join/Insert into.
  static Tween Sequence();

  // By target (an object, or the key given to SetTarget). A sequence counts as on the target when
  // it or any tween in it is. Each returns how many root tweens it touched.
  static int Kill(const void* target, bool complete = false);
  static int Complete(const void* target);
  static int Pause(const void* target);
  static int Play(const void* target);
  static bool IsTweening(const void* target);  // an active, unpaused, incomplete tween on it
  // The same for objects: any component or object pointer finds the tweens made on it, whatever
  // its place among its base classes.
  static int Kill(const Object* target, bool complete = false) { return Kill(AsKey(target), complete); }
  static int Complete(const Object* target) { return Complete(AsKey(target)); }
  static int Pause(const Object* target) { return Pause(AsKey(target)); }
  static int Play(const Object* target) { return Play(AsKey(target)); }
  static bool IsTweening(const Object* target) { return IsTweening(AsKey(target)); }
  static int KillAll(bool complete = false);
  // Active root tweens (not counting those inside sequences).
  static int TotalActive();
  static int TotalPlaying();

 private:
  static const void* AsKey(const Object* target) { return target; }
  static Tween Make(std::function<float()> g, std::function<void(float)> s, float end, float duration);
  static Tween Make(std::function<double()> g, std::function<void(double)> s, double end, float duration);
  static Tween Make(std::function<int()> g, std::function<void(int)> s, int end, float duration);
  static Tween Make(std::function<int64_t()> g, std::function<void(int64_t)> s, int64_t end, float duration);
  static Tween Make(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 end, float duration);
  static Tween Make(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 end, float duration);
  static Tween Make(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 end, float duration);
};

// ---- placement helpers (target: the transform) ---------------------------------------------------

Tween DOMove(Transform& t, glm::vec3 to, float duration, bool snapping = false);  // world position
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
Tween DOLocalMove(Transform& t, glm::vec3 to, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
// Interface rectangles: the anchored position.
Tween DOAnchorPos(RectTransform& t, glm::vec2 to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform& t, float to, float duration);
Tween DOAnchorPosY(RectTransform& t, float to, float duration);
Tween DOSizeDelta(RectTransform& t, glm::vec2 to, float duration);

Tween DOScale(Transform& t, glm::vec3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);  // uniform
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);

// Euler angles in degrees.
Tween DORotate(Transform& t, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);  // world
Tween DOLocalRotate(Transform& t, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Transform& t, glm::quat to, float duration);  // the shortest arc

// Shakes around the value at the start and comes back to it. `strength`: the largest offset per
// axis (degrees for rotation); `vibrato`: shakes per second; `randomness` (0..180): how far each
// new direction may turn from the opposite of the last; `fadeOut`: shrink towards the end.
// Shaking the position moves the local position.
Tween DOShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, glm::vec3 strength = {0, 0, 90}, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, glm::vec3 strength = glm::vec3(1), int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// Stops the tweens of a target (see Tweens::Kill).
inline int DOKill(const Object& target, bool complete = false) { return Tweens::Kill(&target, complete); }

// ---- the manager --------------------------------------------------------------------------------

struct TweenCore;

// Runs every tween of one engine. Game code uses Tween and Tweens; tests and benchmarks may look in.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current engine's manager; made on first use.
  static TweenManager& Current();
  static TweenManager* TryCurrent();

  // One frame: advances every root tween by the frame's scaled or unscaled time.
  void Step();
  // Advances every root tween by the given times (Step uses the engine's frame times).
  void Advance(float scaledDelta, float unscaledDelta);

  int ActiveCount() const;
  int PlayingCount() const;
  uint32_t serial() const { return serial_; }

  // ---- used by Tween and Tweens ----
  Tween Add(std::unique_ptr<TweenCore> core);
  TweenCore* Find(const Tween& handle) const;
  TweenCore* CoreAt(uint32_t slot) const;
  // Roots that are on `target` (null: every root), in the order they were made.
  std::vector<TweenCore*> RootsOn(const void* target) const;

  // Held while tweens run or are changed: a tween killed meanwhile is freed only afterwards, so
  // that a callback can kill anything, its own tween included.
  class Busy {
   public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TweenManager& m_;
  };
  // Marks a core (and the tweens nested in it) dead; freed once nothing is busy.
  void Release(TweenCore& core, bool quiet);

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<TweenCore> core;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> roots_;     // slots of root tweens, in the order they were made
  std::vector<uint32_t> released_;  // dead, to be freed when nothing is busy
  uint32_t serial_;
  int busy_ = 0;

  void Flush();
};

}  // namespace engine
