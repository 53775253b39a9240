// Building a sequence through its handle: tweens, intervals and callbacks placed on its playhead,
// all before it starts.
#include <algorithm>
#include <utility>

#include "platform/log.h"
#include "platform/tween/control.h"
#include "platform/tween/sequence_stepper.h"

namespace engine {

using tweening::Resolve;
using tweening::SequenceCore;
using tweening::Share;

namespace {

// An inactive handle gives null without a warning; a plain tween or a started sequence gives null
// with one.
SequenceCore* OpenSequence(const Tween& t) {
  TweenCore* c = Resolve(t);
  auto* seq = dynamic_cast<SequenceCore*>(c);
  if (c != nullptr && seq == nullptr) Log::Warning("tween: only a sequence takes other tweens");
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
  // The test on elapsed also refuses a tween that has been stepped but is still in its delay.
  if (c == &seq || c->parent >= 0 || c->started || c->elapsed > 0) {
    Log::Warning("tween: a tween that has started, or is already in a sequence, cannot be added to one");
    return -1;
  }
  c->parent = static_cast<int32_t>(seq.slot);
  if (c->Endless()) c->loops = 1;  // an endless tween would never let the sequence end
  c->paused = false;
  // Delay and loops count: a delay of 0.5 and 2 loops of 1 second take 2.5.
  return c->Length();
}

void Grow(SequenceCore& seq, double end) { seq.duration = std::max(seq.duration, static_cast<float>(end)); }

}  // namespace

Tween& Tween::Append(Tween tween) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double length = Adopt(*s, tween);
    if (length >= 0) {
      // With 2 seconds built, a tween of length 1 goes in at 2 and the sequence grows to 3.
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
      // Starts with the tween placed last and leaves lastStart alone, so several joins in a row
      // share one start.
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
      // items stay in building order, not time order, and Sweep visits them in that order within
      // one step.
      s->items.push_back({at, tween.slot_, nullptr, false});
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
      for (auto& item : s->items) item.at += length;
      s->duration += static_cast<float>(length);
      // The prepended tween is now the one a following Join starts with.
      s->lastStart = 0;
      s->items.insert(s->items.begin(), {0.0, tween.slot_, nullptr, false});
    }
  }
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  // lastStart stays put, so a Join after the interval still starts with the tween before it.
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
  // Child slot 0 is a filler; isCallback is tested before the slot is looked up. The callback sits
  // at the present end and adds no length.
  if (SequenceCore* s = OpenSequence(*this)) s->items.push_back({s->duration, 0, Share(std::move(callback)), true});
  return *this;
}

Tween& Tween::InsertCallback(float atTime, std::function<void()> callback) {
  if (SequenceCore* s = OpenSequence(*this)) {
    const double at = std::max(0.0f, atTime);
    s->items.push_back({at, 0, Share(std::move(callback)), true});
    // Without this a callback past the end would lie beyond the playhead's range and not run.
    Grow(*s, at);
  }
  return *this;
}

}  // namespace engine
