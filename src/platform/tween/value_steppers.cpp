/*
 * Works out the change per axis for rotations, and builds and walks the random path of a shake.
 * Begin must run before Apply, which reads the points made there.
 */
#include "platform/tween/value_steppers.h"

#include <algorithm>
#include <cstddef>

#include "platform/random.h"

namespace engine::tweening {

namespace {

// Brings an angle into the range above -180 up to 180: 350 gives -10, and -180 gives 180.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

void RotateCore::Begin() {
  start = get();
  if (relative) {
    change = end;
  } else if (mode == RotateMode::Fast) {
    // From 350 to 10 the change is 20, not -340.
    change = {WrapDegrees(end.x - start.x), WrapDegrees(end.y - start.y), WrapDegrees(end.z - start.z)};
  } else {
    change = end - start;
  }
}

void ShakeCore::Begin() {
  base = get();
  // At least two segments, so that one point lies between the zero ends.
  const int segments = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
  points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0));
  RandomSource& random = Random::Source();
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 1; i < segments; ++i) {
    // Roughly the opposite direction each time, within spread degrees, so the shake swings across
    // the base.
    if (i > 1) angle += 180 + random.Range(-spread, spread);
    const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
    const float a = glm::radians(angle);
    glm::vec3 offset{std::cos(a) * strength.x, std::sin(a) * strength.y, std::cos(a) * strength.z};
    offset *= fade;
    if (snapping) offset = glm::round(offset);
    points[static_cast<std::size_t>(i)] = offset;
  }
}

void ShakeCore::Apply(float e, int) {
  const float along = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
  // Capped so that i + 1 exists: with 6 points, e = 1 gives i = 4 and f = 1.
  const std::size_t i = std::min(points.size() - 2, static_cast<std::size_t>(along));
  const float f = along - static_cast<float>(i);
  glm::vec3 v = base + glm::mix(points[i], points[i + 1], f);
  if (snapping) v = glm::round(v);
  set(v);
}

}  // namespace engine::tweening
