// Internal to the tween pieces. A sequence: children and callbacks at set times on one playhead.
// Its step sweeps the playhead forwards through what it passes (callbacks run) or rewinds the
// children it passed going backwards (no callbacks).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/tween/stepper.h"

namespace engine::tweening {

struct SequenceCore : TweenCore {
  struct Item {
    double at = 0;
    uint32_t child = 0;  // slot, for tweens
    CallbackPtr callback;
    bool isCallback = false;
    double last = -1;  // the child's local time last applied; -1 before it was reached
  };
  std::vector<Item> items;
  double lastStart = 0;  // where the last appended or joined tween started
  bool entered = false;  // the playhead has left the start since it was last there

  TweenCore* Child(const Item& item) const { return manager->CoreAt(item.child); }

  bool AllTargetsAlive() const override;
  bool OnTarget(const void* target) const override;
  void ReleaseChildren(bool quiet) override;
  void Render(double t, bool forward) override;

 private:
  // Sweeps the playhead of one loop forwards from `a` to `b`, running the callbacks it passes;
  // `fromStart` includes those at `a` itself.
  bool Sweep(double a, double b, bool fromStart);
  // Moves the playhead back to `b`, rewinding the tweens passed (latest first), without callbacks.
  bool Rewind(double b);
  // The playhead within a loop for overall time t, and the loop's index.
  void Locate(double t, int& loop, double& within) const;
  double Playhead(int loop, double within) const;
};

}  // namespace engine::tweening
