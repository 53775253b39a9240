// Easings: how a tween's fraction of time becomes its fraction of the way. One table of kinds,
// each with its own small function (easing.cpp); reached through platform/tween.h, and read alone
// by the keyframe readers that only name easings.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Unset = 0,  // the default easing (OutQuad)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;  // back easings
inline constexpr float kDefaultElasticPeriod = 0.3f;  // elastic easings, as a fraction of the duration

std::string_view EaseName(Ease ease);
// "OutQuad" -> Ease::OutQuad; absent for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

// The eased fraction for time fraction t in [0, 1]. `overshoot` is the overshoot of the back
// easings and the amplitude of the elastic ones; `period` the elastic period (0: the default).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
