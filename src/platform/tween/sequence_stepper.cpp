/*
 * Moves a sequence's children and runs its callbacks as the playhead travels. Render turns the
 * previous and new times into loops and places within them, mirrors odd yoyo loops, and hands each
 * stretch to Sweep going forwards or Rewind going back. Both drive children through their own Goto
 * and note the time applied in last, so unmoved children are skipped. A callback may kill the
 * sequence, so both report false and Render stops.
 */
#include "platform/tween/sequence_stepper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::tweening {

bool SequenceCore::AllTargetsAlive() const {
  if (!TargetAlive()) return false;
  for (const Item& item : items)
    if (!item.isCallback)
      if (const TweenCore* c = Child(item); c != nullptr && !c->AllTargetsAlive()) return false;
  return true;
}

bool SequenceCore::OnTarget(const void* target) const {
  if (key == target) return true;
  for (const Item& item : items)
    if (!item.isCallback)
      if (const TweenCore* c = Child(item); c != nullptr && c->OnTarget(target)) return true;
  return false;
}

void SequenceCore::ReleaseChildren(bool quiet) {
  for (const Item& item : items)
    if (!item.isCallback)
      if (TweenCore* c = Child(item)) {
        if (!quiet && c->onKill) {
          c->killed = true;
          const CallbackPtr hold = c->onKill;
          (*hold)();
        }
        manager->Release(*c, quiet);
      }
}

bool SequenceCore::Sweep(double a, double b, bool fromStart) {
  for (Item& item : items) {
    if (item.isCallback) {
      // The range leaves out a, so a callback at 1 runs in the step from 0 to 1 and not again from
      // 1 to 2.
      if ((item.at > a || (fromStart && item.at >= a)) && item.at <= b) {
        if (!Fire(*this, item.callback)) return false;
      }
      continue;
    }
    TweenCore* c = Child(item);
    if (c == nullptr || b < item.at) continue;
    const double local = std::min(b - item.at, c->Length());
    if (local == item.last) continue;
    item.last = local;
    c->Goto(local, true);
    if (killed) return false;
  }
  return !killed;
}

bool SequenceCore::Rewind(double b) {
  // Latest first, so where two children set the same value, the earlier one's start value is what
  // remains.
  for (std::size_t i = items.size(); i-- > 0;) {
    Item& item = items[i];
    if (item.isCallback || item.last < 0) continue;
    TweenCore* c = Child(item);
    if (c == nullptr) continue;
    const double local = std::clamp(b - item.at, 0.0, c->Length());
    if (local >= item.last) continue;
    item.last = local > 0 ? local : -1;  // at its start it counts as not reached again
    c->Goto(local, false);
    if (killed) return false;
  }
  return !killed;
}

void SequenceCore::Locate(double t, int& loop, double& within) const {
  if (duration <= 0) {
    loop = 0;
    within = 0;
    return;
  }
  // The end belongs to the last loop: with duration 2 and 3 loops, t = 6 gives loop 2 at 2, not
  // loop 3 at 0.
  if (!Endless() && t >= Total()) {
    loop = loops - 1;
    within = duration;
  } else {
    loop = static_cast<int>(std::floor(t / duration));
    within = t - loop * static_cast<double>(duration);
  }
}

double SequenceCore::Playhead(int loop, double within) const {
  return loopType == LoopType::Yoyo && (loop % 2) == 1 ? duration - within : within;
}

void SequenceCore::Render(double t, bool forward) {
  if (!forward) {
    // Rewound (by Restart, or by a sequence around it playing backwards): no callbacks.
    int loop = 0;
    double within = 0;
    Locate(t, loop, within);
    Rewind(t <= 0 ? 0 : Playhead(loop, within));
    if (t <= 0) entered = false;
    return;
  }
  int fromLoop = 0, toLoop = 0;
  double fromWithin = 0, toWithin = 0;
  const bool first = !entered;
  // position still holds the time of the previous step, as Goto updates it only after Render.
  Locate(position, fromLoop, fromWithin);
  Locate(t, toLoop, toWithin);
  if (first) fromLoop = 0, fromWithin = 0;
  entered = true;
  // A huge step through an endless sequence plays only the last few loops.
  if (toLoop - fromLoop > 8) {
    // The test covers finite sequences too: from loop 0 to loop 20, only 19 and 20 are played.
    fromLoop = toLoop - 1;
    fromWithin = 0;
  }
  for (int loop = fromLoop; loop <= toLoop; ++loop) {
    const bool atLoopStart = first || loop != fromLoop;
    if (loop != fromLoop && loopType != LoopType::Yoyo) {
      if (!Rewind(0)) return;  // back to the start of the loop
    }
    const double a = loop == fromLoop ? fromWithin : 0;
    const double b = loop == toLoop ? toWithin : duration;
    // Yoyo with duration 2, stepping from 1.5 to 2.5: loop 0 sweeps 1.5 to 2, then loop 1 rewinds
    // from 2 to 1.5.
    const double pa = Playhead(loop, a), pb = Playhead(loop, b);
    if (pb >= pa) {
      if (!Sweep(pa, pb, atLoopStart)) return;
    } else if (!Rewind(pb)) {
      return;
    }
  }
}

}  // namespace engine::tweening
