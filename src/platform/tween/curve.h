// Keyframed curves: values at times, each stretch with its own easing. Reached through
// platform/tween.h (a curve can be a tween's easing) and used by the animation controllers.
#pragma once

#include <vector>

#include "platform/tween/easing.h"

namespace engine {

// One key of a curve: the value at `time`, and how the value travels from here to the next key.
struct CurveKey {
  float time = 0;
  float value = 0;
  Ease ease = Ease::Linear;
};

// A curve of keys in time order. Before the first key it holds the first value, after the last
// the last value; an empty curve reads 0. Also usable as a tween's easing (time and value 0..1).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<CurveKey> keys);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace engine
