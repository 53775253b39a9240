/*
 * Turns progress between 0 and 1 into eased progress through a table of plain functions, indexed
 * by the enumeration's value. EaseValue settles both ends itself and hands the stretch between
 * them to the table's function, so a formula need not hit 0 or 1 exactly. The functions share one
 * signature to fit the table, and leave unnamed the parameters they do not use. The same table
 * serves the name lookups in both directions.
 */
#include "platform/tween/easing.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float PowIn(float t, int p) {
  float r = 1;
  for (int i = 0; i < p; ++i) r *= t;
  return r;
}
// PowIn reversed in time and value: t = 0.5 with p = 2 gives 1 - 0.25 = 0.75.
float PowOut(float t, int p) { return 1 - PowIn(1 - t, p); }
// Two half-size curves that meet at 0.5. With p = 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float PowInOut(float t, int p) { return t < 0.5f ? PowIn(2 * t, p) / 2 : 1 - PowIn(2 - 2 * t, p) / 2; }

// Four arcs of one parabola. Since n = d * d, the first reaches 1 at t = 1 / d. Each later arc is
// centred on its lowest point and raised by its constant, so neighbours meet at 1: at t = 1 / d
// the second gives 0.25 + 0.75. Changing one constant alone breaks a joint.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: `a` the amplitude (at least 1), `p` the period as a fraction of the whole.
float ElasticShift(float& a, float p) {
  // The arcsine below needs 1 / a to be at most 1. The amplitude is raised in place because the
  // caller multiplies by it afterwards; a quarter period is what the formula gives for a = 1.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  // Picks the shift at which a * sin(shift * 2 * kPi / p) is 1, so the wave meets its resting
  // value. For a = 2 and p = 0.3 it is 0.3 / 12 = 0.025.
  return p / (2 * kPi) * std::asin(1 / a);
}

// ---- one function per kind, for t strictly between 0 and 1 ----
// `o`: the overshoot (back) or amplitude (elastic); `p`: the elastic period, 0 for the default.

float Linear(float t, float, float) { return t; }

float InSine(float t, float, float) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t, float, float) { return std::sin(t * kPi / 2); }
float InOutSine(float t, float, float) { return -(std::cos(kPi * t) - 1) / 2; }

float InQuad(float t, float, float) { return PowIn(t, 2); }
float OutQuad(float t, float, float) { return PowOut(t, 2); }
float InOutQuad(float t, float, float) { return PowInOut(t, 2); }
float InCubic(float t, float, float) { return PowIn(t, 3); }
float OutCubic(float t, float, float) { return PowOut(t, 3); }
float InOutCubic(float t, float, float) { return PowInOut(t, 3); }
float InQuart(float t, float, float) { return PowIn(t, 4); }
float OutQuart(float t, float, float) { return PowOut(t, 4); }
float InOutQuart(float t, float, float) { return PowInOut(t, 4); }
float InQuint(float t, float, float) { return PowIn(t, 5); }
float OutQuint(float t, float, float) { return PowOut(t, 5); }
float InOutQuint(float t, float, float) { return PowInOut(t, 5); }

// At t = 0 this would give 2^-10, about 0.001, so an exact start depends on the end checks in
// EaseValue.
float InExpo(float t, float, float) { return std::exp2(10 * t - 10); }
float OutExpo(float t, float, float) { return 1 - std::exp2(-10 * t); }
float InOutExpo(float t, float, float) {
  // Both exponents are 0 at t = 0.5, so the halves meet at 0.5.
  return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
}

float InCirc(float t, float, float) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t, float, float) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t, float, float) {
  // Two quarter circles of half size: t = 0.3 gives (1 - 0.8) / 2 = 0.1, t = 0.7 gives (0.8 + 1) /
  // 2 = 0.9.
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
}

float InElastic(float t, float o, float p) {
  float a = o;
  p = p > 0 ? p : kDefaultElasticPeriod;
  const float s = ElasticShift(a, p);
  const float u = t - 1;
  // As u climbs from -1 to 0 the swing grows; at 0 the shifted sine is -1 / a, which makes the
  // result 1.
  return -(a * std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / p));
}
float OutElastic(float t, float o, float p) {
  float a = o;
  p = p > 0 ? p : kDefaultElasticPeriod;
  const float s = ElasticShift(a, p);
  return a * std::exp2(-10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
float InOutElastic(float t, float o, float p) {
  float a = o;
  // Only the default is stretched by half; a period given by the caller is used as it is.
  p = p > 0 ? p : kDefaultElasticPeriod * 1.5f;
  const float s = ElasticShift(a, p);
  const float u = 2 * t - 1;
  if (u < 0) return -0.5f * a * std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / p);
  // At u = 0 both branches give 0.5, so the halves join without a jump.
  return 0.5f * a * std::exp2(-10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
}

// Falls below 0 while t < o / (o + 1): with o = 1, t = 0.25 gives -0.03125. Users of the result
// must accept values outside 0..1.
float InBack(float t, float o, float) { return (o + 1) * t * t * t - o * t * t; }
float OutBack(float t, float o, float) {
  const float u = t - 1;
  // InBack mirrored, so it passes 1 before settling: with o = 1, t = 0.75 gives 1.03125.
  return 1 + (o + 1) * u * u * u + o * u * u;
}
float InOutBack(float t, float o, float) {
  // Each half is drawn at half height, which would shrink the overshoot; the larger factor offsets
  // that.
  const float s = o * 1.525f;
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((s + 1) * u - s) / 2;
  }
  const float u = 2 * t - 2;
  return (u * u * ((s + 1) * u + s) + 2) / 2;
}

float InBounce(float t, float, float) { return 1 - BounceOut(1 - t); }
float OutBounce(float t, float, float) { return BounceOut(t); }
float InOutBounce(float t, float, float) {
  // Each half runs BounceOut at double speed and half height, the first one mirrored so that the
  // bounces come at both ends.
  return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
}

struct EaseKind {
  Ease ease;
  std::string_view name;
  float (*value)(float t, float overshoot, float period);
};

// In the order of the enumeration, so that a kind is found by its value.
constexpr std::array kEases{
    EaseKind{Ease::Unset, "Unset", OutQuad},
    EaseKind{Ease::Linear, "Linear", Linear},
    EaseKind{Ease::InSine, "InSine", InSine},
    EaseKind{Ease::OutSine, "OutSine", OutSine},
    EaseKind{Ease::InOutSine, "InOutSine", InOutSine},
    EaseKind{Ease::InQuad, "InQuad", InQuad},
    EaseKind{Ease::OutQuad, "OutQuad", OutQuad},
    EaseKind{Ease::InOutQuad, "InOutQuad", InOutQuad},
    EaseKind{Ease::InCubic, "InCubic", InCubic},
    EaseKind{Ease::OutCubic, "OutCubic", OutCubic},
    EaseKind{Ease::InOutCubic, "InOutCubic", InOutCubic},
    EaseKind{Ease::InQuart, "InQuart", InQuart},
    EaseKind{Ease::OutQuart, "OutQuart", OutQuart},
    EaseKind{Ease::InOutQuart, "InOutQuart", InOutQuart},
    EaseKind{Ease::InQuint, "InQuint", InQuint},
    EaseKind{Ease::OutQuint, "OutQuint", OutQuint},
    EaseKind{Ease::InOutQuint, "InOutQuint", InOutQuint},
    EaseKind{Ease::InExpo, "InExpo", InExpo},
    EaseKind{Ease::OutExpo, "OutExpo", OutExpo},
    EaseKind{Ease::InOutExpo, "InOutExpo", InOutExpo},
    EaseKind{Ease::InCirc, "InCirc", InCirc},
    EaseKind{Ease::OutCirc, "OutCirc", OutCirc},
    EaseKind{Ease::InOutCirc, "InOutCirc", InOutCirc},
    EaseKind{Ease::InElastic, "InElastic", InElastic},
    EaseKind{Ease::OutElastic, "OutElastic", OutElastic},
    EaseKind{Ease::InOutElastic, "InOutElastic", InOutElastic},
    EaseKind{Ease::InBack, "InBack", InBack},
    EaseKind{Ease::OutBack, "OutBack", OutBack},
    EaseKind{Ease::InOutBack, "InOutBack", InOutBack},
    EaseKind{Ease::InBounce, "InBounce", InBounce},
    EaseKind{Ease::OutBounce, "OutBounce", OutBounce},
    EaseKind{Ease::InOutBounce, "InOutBounce", InOutBounce},
};

// Find indexes without comparing, so a misplaced row would silently run another easing. The last
// check catches a table that stops short; a kind added after InOutBounce must replace it here.
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kEases.size(); ++i)
    if (static_cast<std::size_t>(kEases[i].ease) != i) return false;
  return static_cast<std::size_t>(Ease::InOutBounce) + 1 == kEases.size();
}
static_assert(InEnumerationOrder(), "one entry per easing, in the order of the enumeration");

const EaseKind* Find(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  // A negative value wraps to a huge index, so one comparison rejects both sides of the range.
  return i < kEases.size() ? &kEases[i] : nullptr;
}

}  // namespace

std::string_view EaseName(Ease ease) {
  const EaseKind* kind = Find(ease);
  return kind != nullptr ? kind->name : "Unset";
}

// Matches the exact spelling, case included. "Unset" is a valid name and returns Ease::Unset, not
// an empty result.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const auto& e : kEases)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

float EaseValue(Ease ease, float t, float overshoot, float period) {
  // Both ends are exact for every easing, so a tween always lands on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const EaseKind* kind = Find(ease);
  // A value outside the table runs linearly, unlike Ease::Unset, whose row runs OutQuad.
  return kind != nullptr ? kind->value(t, overshoot, period) : t;
}

}  // namespace engine
