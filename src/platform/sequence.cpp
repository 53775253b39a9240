#include "platform/sequence.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/object.h"

namespace engine {
namespace {

SequenceScheduler* g_scheduler = nullptr;
constexpr uint32_t kNoSlot = UINT32_MAX;
uint32_t g_runningSlot = kNoSlot;
bool g_inEndPhase = false;
// Frame-based time accumulates rounding; a wait of exactly n frames must end on the n-th.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace

// ---- promise ---------------------------------------------------------------------------------

void Sequence::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  SequenceEntry* entry = SequenceScheduler::CurrentEntry();
  if (coro::coroutine_handle<> parent = finished.promise().continuation) {
    if (entry == nullptr) {
      parent.resume();
      return;
    }
    entry->current = parent;
    entry->handover = true;
    return;
  }
  if (entry != nullptr) {
    entry->wait = WaitKind::None;
    entry->current = {};
  }
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("sequence stopped by an unknown exception");
  }
}

void SequenceInlineAwaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
  child.handle_.promise().continuation = parent;
  SequenceEntry* entry = SequenceScheduler::CurrentEntry();
  if (entry == nullptr) {
    child.handle_.resume();
    return;
  }
  entry->current = child.handle_;
  entry->handover = true;
}

// ---- awaitables ------------------------------------------------------------------------------

void WaitAwaiter::await_suspend(coro::coroutine_handle<>) const noexcept {
  SequenceEntry* entry = SequenceScheduler::CurrentEntry();
  if (entry == nullptr) return;
  const SequenceScheduler& s = SequenceScheduler::Current();
  entry->wait = kind;
  entry->parkedFrame = s.frame;
  switch (kind) {
    case WaitKind::GameTime: entry->until = s.gameTime + seconds; break;
    case WaitKind::RealTime: entry->until = s.realTime + seconds; break;
    // Parked during the end-of-frame phase itself: the next frame's end.
    case WaitKind::EndOfFrame: entry->until = static_cast<double>(s.frame + (g_inEndPhase ? 1 : 0)); break;
    default: break;
  }
}

void UntilAwaiter::await_suspend(coro::coroutine_handle<>) noexcept {
  SequenceEntry* entry = SequenceScheduler::CurrentEntry();
  if (entry == nullptr) return;
  entry->wait = WaitKind::Until;
  entry->parkedFrame = SequenceScheduler::Current().frame;
  entry->condition = std::move(condition);
}

bool SequenceHandle::Running() const { return g_scheduler != nullptr && g_scheduler->Running(*this); }

void SequenceHandle::await_suspend(coro::coroutine_handle<>) const noexcept {
  SequenceEntry* entry = SequenceScheduler::CurrentEntry();
  if (entry == nullptr) return;
  entry->wait = WaitKind::Sequence;
  entry->parkedFrame = SequenceScheduler::Current().frame;
  entry->awaitSlot = slot_;
  entry->awaitGeneration = generation_;
}

// ---- scheduler -------------------------------------------------------------------------------

SequenceEntry* SequenceScheduler::CurrentEntry() {
  if (g_scheduler == nullptr || g_runningSlot == kNoSlot) return nullptr;
  return &g_scheduler->entries_[g_runningSlot];
}

SequenceScheduler& SequenceScheduler::Current() { return *g_scheduler; }

SequenceScheduler* SequenceScheduler::Install(SequenceScheduler* scheduler) {
  return std::exchange(g_scheduler, scheduler);
}

SequenceScheduler::~SequenceScheduler() {
  for (uint32_t slot = 0; slot < entries_.size(); ++slot)
    if (entries_[slot].live && entries_[slot].root) entries_[slot].root.destroy();
  if (g_scheduler == this) g_scheduler = nullptr;
}

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
  if (!sequence.Valid() || owner == nullptr) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  SequenceEntry& e = entries_[slot];
  e.live = true;
  e.resuming = false;
  e.stopRequested = false;
  e.owner = owner;
  e.ownerIndex = static_cast<uint32_t>(owner->sequences_.size());
  owner->sequences_.push_back(slot);
  e.root = sequence.Release();
  e.current = e.root;
  e.wait = WaitKind::None;
  e.condition = nullptr;
  active_.push_back(slot);
  ++liveCount_;
  const SequenceHandle handle(slot, e.generation);
  Resume(slot);
  return handle;
}

bool SequenceScheduler::Running(SequenceHandle handle) const {
  if (!handle.Valid() || handle.slot_ >= entries_.size()) return false;
  const SequenceEntry& e = entries_[handle.slot_];
  return e.live && e.generation == handle.generation_ && !e.stopRequested;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
  if (!Running(handle)) return;
  SequenceEntry& e = entries_[handle.slot_];
  // Its steps are on the stack right now: end it once they park.
  if (e.resuming) {
    e.stopRequested = true;
    return;
  }
  Finish(handle.slot_);
}

void SequenceScheduler::StopAll(Component* owner) {
  if (owner == nullptr || owner->sequences_.empty()) return;
  const std::vector<uint32_t> slots = owner->sequences_;
  for (uint32_t slot : slots) Stop(SequenceHandle(slot, entries_[slot].generation));
}

void SequenceScheduler::Forget(Component* owner) {
  if (owner == nullptr) return;
  StopAll(owner);
  // Left are the sequences whose steps are on the stack (one deleted its own object): they end
  // once they park, with no owner to report to.
  for (uint32_t slot : owner->sequences_) entries_[slot].owner = nullptr;
  owner->sequences_.clear();
}

void SequenceScheduler::Resume(uint32_t slot) {
  const uint32_t previous = std::exchange(g_runningSlot, slot);
  entries_[slot].resuming = true;
  entries_[slot].wait = WaitKind::None;
  entries_[slot].condition = nullptr;
  // A step that hands over (a child sequence starting or ending) suspends and leaves the next
  // coroutine in `current`; it goes on from here, so deep nesting never grows the stack.
  coro::coroutine_handle<> step = entries_[slot].current;
  for (;;) {
    entries_[slot].handover = false;
    step.resume();
    if (!entries_[slot].handover) break;
    step = entries_[slot].current;
  }
  g_runningSlot = previous;
  // Sequences started by those steps may have grown the entry table: index again.
  SequenceEntry& e = entries_[slot];
  e.resuming = false;
  if (!e.current || e.root.done() || e.stopRequested) Finish(slot);
}

void SequenceScheduler::Finish(uint32_t slot) {
  SequenceEntry& e = entries_[slot];
  if (!e.live) return;
  e.live = false;
  e.stopRequested = false;
  if (++e.generation == 0) e.generation = 1;
  e.wait = WaitKind::None;
  e.condition = nullptr;
  Component* owner = e.owner;
  e.owner = nullptr;
  Sequence::Handle root = std::exchange(e.root, {});
  e.current = {};
  if (owner != nullptr) {
    auto& list = owner->sequences_;
    const uint32_t index = e.ownerIndex;
    if (index < list.size() && list[index] == slot) {
      list[index] = list.back();
      entries_[list[index]].ownerIndex = index;
      list.pop_back();
    }
  }
  pendingFree_.push_back(slot);
  activeDirty_ = true;
  --liveCount_;
  // Destroying the frame runs the destructors of its locals (and of any inline child), which may
  // start or stop other sequences; the entry is already retired.
  if (root) root.destroy();
}

void SequenceScheduler::CompactActive() {
  if (!activeDirty_) return;
  active_.erase(std::remove_if(active_.begin(), active_.end(), [this](uint32_t s) { return !entries_[s].live; }),
                active_.end());
  free_.insert(free_.end(), pendingFree_.begin(), pendingFree_.end());
  pendingFree_.clear();
  activeDirty_ = false;
}

void SequenceScheduler::ResumeWaiting(int64_t frameNumber, double game, double real) {
  frame = frameNumber;
  gameTime = game;
  realTime = real;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t slot = active_[i];
    SequenceEntry& e = entries_[slot];
    if (!e.live || e.resuming || e.parkedFrame >= frameNumber) continue;
    bool ready = false;
    switch (e.wait) {
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::GameTime: ready = game + kTimeEpsilon >= e.until; break;
      case WaitKind::RealTime: ready = real + kTimeEpsilon >= e.until; break;
      case WaitKind::Until: {
        // Held out of the table while it runs: it may stop this very sequence (which clears the
        // entry's condition) or start others (which may move the table).
        std::function<bool()> condition = std::move(e.condition);
        ready = !condition || condition();
        if (!ready && entries_[slot].live) entries_[slot].condition = std::move(condition);
        break;
      }
      case WaitKind::Sequence: ready = !Running(SequenceHandle(e.awaitSlot, e.awaitGeneration)); break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    // The condition may have stopped this very sequence.
    if (ready && entries_[slot].live && !entries_[slot].resuming) Resume(slot);
  }
  CompactActive();
}

void SequenceScheduler::ResumeEndOfFrame(int64_t frameNumber) {
  frame = frameNumber;
  g_inEndPhase = true;
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t slot = active_[i];
    const SequenceEntry& e = entries_[slot];
    if (e.live && !e.resuming && e.wait == WaitKind::EndOfFrame && e.until <= static_cast<double>(frameNumber))
      Resume(slot);
  }
  g_inEndPhase = false;
  CompactActive();
}

}  // namespace engine
