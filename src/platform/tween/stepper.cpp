#include "platform/tween/stepper.h"

#include <algorithm>
#include <cmath>

namespace engine {

using tweening::Fire;

namespace {

// The pieces of a step (TweenCore::Goto), each false when a callback killed the tween. Kept
// local so that the compiler folds them back into the one step.

// Rewound into the delay: show the start values again.
bool RewindIntoDelay(TweenCore& core, bool forward) {
  if (core.started && !forward) {
    core.Render(0, false);
    core.position = 0;
    core.complete = false;
  }
  return !core.killed;
}

bool StartOnce(TweenCore& core) {
  core.started = true;
  core.Begin();
  return Fire(core, core.onStart);
}

// Loops finished by time t (endless tweens count theirs as they go).
bool CountLoops(TweenCore& core, double t, bool forward) {
  int done = 0;
  if (core.duration > 0) {
    done = static_cast<int>(std::floor(t / core.duration + 1e-9));
  } else {
    done = core.Endless() ? core.completedLoops + 1 : core.loops;
  }
  if (!core.Endless()) done = std::min(done, core.loops);
  if (forward) {
    while (core.completedLoops < done) {
      ++core.completedLoops;
      if (!Fire(core, core.onStepComplete)) return false;
    }
  } else {
    core.completedLoops = std::min(core.completedLoops, done);
  }
  return true;
}

bool UpdateComplete(TweenCore& core, double t, bool forward) {
  if (forward && !core.Endless() && t >= core.Total() - 1e-9) {
    if (!core.complete) {
      core.complete = true;
      if (!Fire(core, core.onComplete)) return false;
    }
  } else {
    core.complete = false;
  }
  return !core.killed;
}

}  // namespace

void TweenCore::Render(double t, bool forward) {
  int loop = 0;
  float fraction = 1;
  if (duration > 0) {
    const double d = duration;
    if (!Endless() && t >= Total()) {
      loop = loops - 1;
      fraction = 1;
    } else {
      loop = static_cast<int>(std::floor(t / d));
      fraction = static_cast<float>((t - loop * d) / d);
    }
  } else {
    // Nothing to play through: the end value going forwards, the start value when rewound.
    loop = Endless() ? 0 : loops - 1;
    fraction = forward ? 1.0f : 0.0f;
  }
  if (loopType == LoopType::Yoyo && (loop % 2) == 1) fraction = 1 - fraction;
  Apply(Eased(fraction), loopType == LoopType::Incremental ? loop : 0);
}

bool TweenCore::Goto(double local, bool forward) {
  double t = local - delay;
  if (t < 0) return RewindIntoDelay(*this, forward);
  if (!started && !StartOnce(*this)) return false;
  if (!Endless()) t = std::min(t, Total());
  const double before = position;
  Render(t, forward);
  position = t;
  if (killed) return false;
  if ((t != before || !forward) && !Fire(*this, onUpdate)) return false;
  return CountLoops(*this, t, forward) && UpdateComplete(*this, t, forward);
}

}  // namespace engine
