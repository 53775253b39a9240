// The manager: a slot table of tweens (a handle is slot, generation and the manager's serial), the
// list of roots in the order they were made, and the one frame step of them all.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "platform/engine_service.h"
#include "platform/log.h"
#include "platform/tween/control.h"

namespace engine {

using tweening::Fire;

namespace {
// Each manager takes its own number, so a handle made by an earlier one does not resolve in a
// later one, even where slot and generation match.
uint32_t g_nextSerial = 1;
}

TweenManager::TweenManager() : serial_(g_nextSerial++) {}
TweenManager::~TweenManager() = default;  // no callbacks: the engine around it is going away

TweenManager& TweenManager::Current() { return *detail::EngineService<TweenManager>(true); }
TweenManager* TweenManager::TryCurrent() { return detail::EngineService<TweenManager>(false); }

// Guards nest; the last to close frees what was released meanwhile.
TweenManager::Busy::~Busy() {
  if (--m_.busy_ == 0) m_.Flush();
}

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
  uint32_t slot;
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
  roots_.push_back(slot);
  return Tween(slot, slots_[slot].generation, serial_);
}

TweenCore* TweenManager::Find(const Tween& handle) const {
  if (handle.serial_ != serial_ || handle.slot_ >= slots_.size()) return nullptr;
  const Slot& s = slots_[handle.slot_];
  // A killed core stays in the table until Flush but is already hidden here, so inside OnKill the
  // tween's own handle is inactive.
  if (s.generation != handle.generation_ || !s.core || s.core->killed) return nullptr;
  return s.core.get();
}

TweenCore* TweenManager::CoreAt(uint32_t slot) const {
  if (slot >= slots_.size() || !slots_[slot].core || slots_[slot].core->killed) return nullptr;
  return slots_[slot].core.get();
}

// A null target matches every root. The pointers last until the next Flush, so hold a Busy while
// killing or completing them.
std::vector<TweenCore*> TweenManager::RootsOn(const void* target) const {
  std::vector<TweenCore*> out;
  for (uint32_t slot : roots_)
    if (TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0 && (target == nullptr || c->OnTarget(target)))
      out.push_back(c);
  return out;
}

void TweenManager::Release(TweenCore& core, bool quiet) {
  // A slot listed twice would go onto free_ twice and be handed to two tweens.
  if (std::find(released_.begin(), released_.end(), core.slot) != released_.end()) return;
  core.killed = true;
  released_.push_back(core.slot);
  core.ReleaseChildren(quiet);
  // With no Busy open the core is destroyed here, and the caller must not touch it again.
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
    dying.push_back(std::move(s.core));
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(slot);
  }
  released_.clear();
  // Has to happen before Add reuses a slot: a leftover entry would then point at the new tween,
  // which would be stepped twice a frame. remove_if keeps the order of the rest.
  roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [this](uint32_t slot) { return !slots_[slot].core; }),
               roots_.end());
}

// ---- ending, completing and stepping a root ----

namespace tweening {

TweenCore* Resolve(const Tween& handle) {
  TweenManager* m = TweenManager::TryCurrent();
  return m != nullptr ? m->Find(handle) : nullptr;
}

Tween AddToCurrent(std::unique_ptr<TweenCore> core) {
  TweenManager* m = detail::EngineService<TweenManager>(true);
  if (m == nullptr) {
    Log::Error("tween: no engine to run it");
    return Tween();
  }
  return m->Add(std::move(core));
}

// A quiet release: neither this tween's OnKill nor its children's runs, as the target they may use
// is gone.
void Drop(TweenCore& core) { core.manager->Release(core, true); }

namespace {

void Finish(TweenCore& core) {
  if (core.killed) return;
  core.killed = true;  // from here on no callback but OnKill
  if (core.onKill) {
    const TweenCore::CallbackPtr hold = core.onKill;
    (*hold)();
  }
  core.manager->Release(core, false);
}

void StepRoot(TweenCore& core, float scaled, float unscaled) {
  if (core.killed || core.paused || core.complete) return;
  if (!core.AllTargetsAlive()) {
    Drop(core);
    return;
  }
  core.elapsed += static_cast<double>(core.unscaled ? unscaled : scaled) * core.timeScale;
  // Only local is snapped to the end below. With a delay of 0.5 and a duration of 1, 1.4999995
  // counts as 1.5, so the tween completes in this frame and not the next.
  double local = core.elapsed;
  // Float frame times add up to a hair under whole durations; count that hair as done.
  if (!core.Endless() && std::abs(local - (core.delay + core.Total())) < 1e-6) local = core.delay + core.Total();
  if (!core.Goto(local, true)) return;
  if (core.complete && core.autoKill) Finish(core);
}

}  // namespace

void CompleteNow(TweenCore& core) {
  if (core.killed || core.parent >= 0) return;
  if (!core.AllTargetsAlive()) {
    Drop(core);
    return;
  }
  double end;
  if (core.Endless()) {
    const double d = core.duration;
    // Runs an endless tween to the end of its current loop: with d = 2 and position 5, floor(2.5)
    // + 1 = 3 loops, so end = 6.
    end = d > 0 ? (std::floor(std::max(0.0, core.position) / d) + 1) * d : 0;
  } else {
    end = core.Total();
  }
  if (!core.complete || core.Endless()) {
    if (!core.Goto(core.delay + end, true)) return;
    // UpdateComplete never marks an endless tween complete, so it is done here.
    if (core.Endless() && !core.complete) {
      core.complete = true;
      if (!Fire(core, core.onComplete)) return;
    }
  }
  core.elapsed = core.delay + end;
  if (core.autoKill) Finish(core);
}

void Kill(TweenCore& core, bool complete) {
  if (core.killed) return;
  if (complete) {
    const bool autoKill = core.autoKill;
    // Keeps CompleteNow from finishing the core itself, which is left to Finish below.
    core.autoKill = false;
    CompleteNow(core);
    core.autoKill = autoKill;
    if (core.killed) return;
  }
  Finish(core);
}

}  // namespace tweening

void TweenManager::Step() {
  const TimeState& t = Engine::Current().time();
  Advance(t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta) {
  // A Flush during the loop would shrink roots_ under the index and destroy the core being
  // stepped; Busy puts it off to the end.
  Busy busy(*this);
  // Tweens made while these run start with the next frame.
  const std::size_t count = roots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore* core = CoreAt(roots_[i]);
    // Adopted tweens keep their entry in roots_; parent alone shows that their sequence moves
    // them.
    if (core != nullptr && core->parent < 0) tweening::StepRoot(*core, scaledDelta, unscaledDelta);
  }
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (uint32_t slot : roots_)
    if (const TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0) ++n;
  return n;
}

// A tween still waiting out its delay counts as playing.
int TweenManager::PlayingCount() const {
  int n = 0;
  for (uint32_t slot : roots_)
    if (const TweenCore* c = CoreAt(slot); c != nullptr && c->parent < 0 && !c->paused && !c->complete) ++n;
  return n;
}

}  // namespace engine
