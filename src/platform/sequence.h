// Timed sequences: C++20 coroutines run by a component.
//
//   Sequence Blink(Image* image) {
//     co_await Seconds(0.5f);        // game time: slower or faster with the time scale, frozen at 0
//     co_await RealSeconds(0.25f);   // real time, whatever the time scale
//     co_await NextFrame();
//     co_await EndOfFrame();         // after this frame's updates, before destruction
//     co_await OtherSequence();      // runs another sequence inline and waits for its end
//     co_await WaitUntil([&] { return ready; });
//   }
//   SequenceHandle h = component->StartSequence(Blink(image));
//
// Starting runs the steps at once up to the first wait. A sequence belongs to the component that
// started it: `StopSequence(h)` stops one, `StopAllSequences()` all of that component's, and they
// die when the component's object is switched inactive or destroyed (a disabled component keeps
// its sequences running). A wait ends in the first frame in which its time has passed, never in
// the frame that started it.
//
// Write sequences as functions with parameters taken by value: a capturing lambda that is itself a
// coroutine dies before its frame does.
//
// Build lambdas outside the co_await expression (`auto ready = [...]{...}; co_await WaitUntil(ready);`):
// g++ 12 destroys the captures of a lambda written inside a co_await expression too early.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/coro.h"

namespace engine {

class Component;
class SequenceScheduler;
struct SequenceEntry;

class Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    coro::coroutine_handle<> continuation;  // the sequence awaiting this one inline, if any
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle finished) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  friend struct SequenceInlineAwaiter;
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaiting a sequence runs it inline; the awaiting sequence goes on when it ends.
struct SequenceInlineAwaiter {
  Sequence child;
  bool await_ready() const noexcept { return !child.Valid(); }
  void await_suspend(coro::coroutine_handle<> parent) noexcept;
  void await_resume() noexcept {}
};
inline SequenceInlineAwaiter operator co_await(Sequence&& s) noexcept { return SequenceInlineAwaiter{std::move(s)}; }

// Identifies one started sequence; stays safe to use after the sequence ended.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  bool Valid() const { return generation_ != 0; }
  // True while the sequence has not finished and has not been stopped.
  bool Running() const;

  // Awaiting a handle waits for that (separately started) sequence to end.
  bool await_ready() const noexcept { return !Running(); }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}

 private:
  friend class SequenceScheduler;
  SequenceHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame, Until, Sequence };

// The awaitables. Each parks the running sequence with its wait condition.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter Seconds(double s) { return {WaitKind::GameTime, s}; }
inline WaitAwaiter RealSeconds(double s) { return {WaitKind::RealTime, s}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }

struct UntilAwaiter {
  std::function<bool()> condition;
  bool await_ready() const { return condition == nullptr || condition(); }
  void await_suspend(coro::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};
// Checked once per frame; also how a sequence awaits a tween or any other running thing.
inline UntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

struct SequenceEntry {
  uint32_t generation = 1;
  bool live = false;
  bool resuming = false;
  bool stopRequested = false;
  // Set when a step hands over to another coroutine of this sequence (a child starting, or one
  // ending into its parent): the scheduler resumes `current` in a loop rather than the awaiters
  // jumping there themselves, which would need tail calls (not every target has them).
  bool handover = false;
  Component* owner = nullptr;
  uint32_t ownerIndex = 0;  // position in the owner's list
  Sequence::Handle root;
  coro::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double until = 0;         // game or real time at which the wait ends
  int64_t parkedFrame = 0;  // the frame in which it parked
  uint32_t awaitSlot = 0, awaitGeneration = 0;
  std::function<bool()> condition;
};

// Runs every started sequence. One per engine; the frame loop calls the two Resume phases.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  SequenceHandle Start(Component* owner, Sequence sequence);
  void Stop(SequenceHandle handle);
  void StopAll(Component* owner);
  // For a component being deleted: stops its sequences and drops every link back to it.
  void Forget(Component* owner);
  bool Running(SequenceHandle handle) const;

  // Frame phases: waits for frames, times and conditions; then waits for the end of the frame.
  void ResumeWaiting(int64_t frame, double gameTime, double realTime);
  void ResumeEndOfFrame(int64_t frame);

  std::size_t LiveCount() const { return liveCount_; }

  // The sequence whose steps are running right now (for the awaitables).
  static SequenceEntry* CurrentEntry();
  static SequenceScheduler& Current();
  // Makes `scheduler` the current one; returns the previous.
  static SequenceScheduler* Install(SequenceScheduler* scheduler);

  // Set by the engine each frame before sequences run, so that waits started in Update count from now.
  int64_t frame = 0;
  double gameTime = 0;
  double realTime = 0;

 private:
  std::vector<SequenceEntry> entries_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;  // reusable once the active list no longer names them
  std::vector<uint32_t> active_;       // slots of live entries, in start order
  std::size_t liveCount_ = 0;

  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void CompactActive();
  bool activeDirty_ = false;
};

}  // namespace engine
