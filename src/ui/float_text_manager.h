// Floating words and numbers (tap values, "下一个食材", damage): a pooled word rises 300 units and
// fades to a quarter over 1 s, then goes back to the pool (the completion word rises 130, from its
// own spot, unscattered). Each word is outlined by dark copies behind it. Also the K/M/B shortening of large
// numbers, and number roll-ups and state playback with a callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/animator.h"
#include "platform/sequence.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "util/singleton.h"

class FloatTextManager : public Marrowfield::Singleton<FloatTextManager> {
 public:
  enum class SwpanType : int32_t { Normal = 1, Crit = 2, Compolete = 3 };
  static constexpr std::string_view kWordPath = "Prefab/UI/Word_hurt";
  static constexpr float _up = 300.0f;
  static constexpr float _upComplete = 130.0f;  // the completion word's rise

  std::string_view TypeName() const override { return "FloatTextManager"; }

  float _floatTime = 1.0f;
  glm::vec3 swpanScale{1.5f};

  // The word shown under `parent`; absent when the word's resource is missing.
  engine::GameObject* Swpan(int32_t num, engine::Transform* parent, SwpanType swpanType);
  engine::GameObject* Swpan(const std::string& str, engine::Transform* parent, SwpanType swpanType);

  static engine::Color ColorOf(SwpanType type);
};

std::string EnumName(FloatTextManager::SwpanType type);

class ScientificCount {
 public:
  // 1.50K, 2.50M, 1.00B; below a thousand the number as it is.
  static std::string ToScientificCounting(float num);
};

class NumberEffectUtility {
 public:
  // Plays `stateName`; with a callback, runs it once that state has played (on the delayed-action
  // holder, so a hidden caller still hears of it).
  static void PlayEffect(engine::Animator* animator, const std::string& stateName, std::function<void()> callback);
  static engine::Sequence DelayRunEffectCallback(engine::Ref<engine::Animator> animator, std::string stateName,
                                                 std::function<void()> callback);
  // Counts the text from `start` to `end` on real time.
  static engine::Tween DoNumber(engine::Text& numberText, int32_t start, int32_t end, float duration,
                                engine::Ease easeType);
  static engine::Tween DoNumber(engine::Text& numberText, int32_t start, int32_t end, float duration,
                                const engine::AnimationCurve& animCurve);
  // Tweens the image's fill, each step rounded down to a whole number.
  static engine::Tween DoNum(engine::Image& image, float start, float end, float duration, engine::Ease easeType);
};
