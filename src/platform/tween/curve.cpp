/*
 * Interpolates between keys that the constructor sorts by time, an order Evaluate relies on to
 * find its stretch by binary search.
 */
#include "platform/tween/curve.h"

#include <algorithm>
#include <utility>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Stable: keys sharing a time keep their given order, and mid-curve the last of them starts the
  // next stretch.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, Ease::Linear}, {timeEnd, valueEnd, Ease::Linear}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; keys are few, and sorted.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // The earlier key's ease shapes the stretch. Linear keys (0, 10) and (2, 20) at time 0.5 give 10
  // + 10 * 0.25 = 12.5.
  return a.value + (b.value - a.value) * EaseValue(a.ease, (time - a.time) / span);
}

}  // namespace engine
