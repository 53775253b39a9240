// Internal to the tween pieces. The kinds of value a tween animates, each with one small step:
// Begin reads the start, Apply sets the value for an eased fraction.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/tween/stepper.h"

namespace engine::tweening {

template <typename T>
T Interpolate(const T& start, const T& change, float x) {
  return start + change * x;
}
template <>
inline int Interpolate<int>(const int& start, const int& change, float x) {
  return static_cast<int>(std::lround(static_cast<double>(start) + static_cast<double>(change) * x));
}
template <>
inline int64_t Interpolate<int64_t>(const int64_t& start, const int64_t& change, float x) {
  return std::llround(static_cast<double>(start) + static_cast<double>(change) * x);
}
template <>
inline double Interpolate<double>(const double& start, const double& change, float x) {
  return start + change * static_cast<double>(x);
}

template <typename T>
T Snap(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::round(v);
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else {
    return glm::round(v);
  }
}

// Any value read and written through a getter and a setter, from its start to `end`.
template <typename T>
struct PropertyCore : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};  // as given (an offset when relative)
  T change{};
  bool snapping = false;

  void Begin() override {
    start = get();
    change = relative ? end : end - start;
  }
  void Apply(float e, int loop) override {
    T v = Interpolate(start, change, e + static_cast<float>(loop));
    if (snapping) v = Snap(v);
    set(v);
  }
};

// Euler angles: with Fast the change per axis takes the short way round.
struct RotateCore : PropertyCore<glm::vec3> {
  RotateMode mode = RotateMode::Fast;
  void Begin() override;
};

// A rotation along the shortest arc.
struct QuaternionCore : TweenCore {
  std::function<glm::quat()> get;
  std::function<void(glm::quat)> set;
  glm::quat start{1, 0, 0, 0};
  glm::quat end{1, 0, 0, 0};
  void Begin() override { start = get(); }
  void Apply(float e, int) override { set(glm::slerp(start, end, e)); }
};

// A shake: a path of random offsets around the start value, walked by the eased fraction.
struct ShakeCore : TweenCore {
  std::function<glm::vec3()> get;
  std::function<void(glm::vec3)> set;
  glm::vec3 strength{1};
  int vibrato = 10;
  float randomness = 90;
  bool snapping = false;
  bool fadeOut = true;
  glm::vec3 base{0};
  std::vector<glm::vec3> points;  // offsets, first and last zero

  void Begin() override;
  void Apply(float e, int) override;
};

}  // namespace engine::tweening
