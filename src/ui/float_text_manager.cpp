/*
 * Launches pooled words that rise, fade and return to the pool, and offers number shortening,
 * number roll-ups and state playback beside them. A launched word is cleared of its last use,
 * styled, placed, then handed to a tween whose completion gives it back, so callers must not keep
 * the returned object past its flight. Tweens and sequences hold Refs, since their targets can be
 * destroyed first.
 */
#include "ui/float_text_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui_tweens.h"
#include "ui/base_text.h"
#include "util/delay_action.h"
#include "util/extension.h"
#include "util/object_pool.h"

std::string EnumName(FloatTextManager::SwpanType type) {
  switch (type) {
    case FloatTextManager::SwpanType::Normal: return "Normal";
    case FloatTextManager::SwpanType::Crit: return "Crit";
    case FloatTextManager::SwpanType::Compolete: return "Compolete";
  }
  // A value outside the enum gives its number, so 7 becomes "7".
  return std::to_string(static_cast<int32_t>(type));
}

engine::Color FloatTextManager::ColorOf(SwpanType type) {
  switch (type) {
    case SwpanType::Normal: return {247 / 255.0f, 181 / 255.0f, 41 / 255.0f, 1};
    case SwpanType::Crit: return {254 / 255.0f, 93 / 255.0f, 3 / 255.0f, 1};
    case SwpanType::Compolete: return {0, 1, 0, 1};
  }
  return engine::colors::white;
}

engine::GameObject* FloatTextManager::Swpan(int32_t num, engine::Transform* parent, SwpanType swpanType) {
  return Swpan(ScientificCount::ToScientificCounting(static_cast<float>(num)), parent, swpanType);
}

engine::GameObject* FloatTextManager::Swpan(const std::string& str, engine::Transform* parent, SwpanType swpanType) {
  engine::GameObject* go = ObjPool::ObjectPool::Instance().GetObject(std::string(kWordPath));
  if (go == nullptr) return nullptr;
  engine::Transform& t = go->transform();
  // A reused word may still carry a move from its last flight, whose completion would push this
  // one back to the pool too early.
  engine::Tweens::Kill(static_cast<const engine::Object*>(&t));

  auto* group = go->GetComponent<engine::CanvasGroup>();
  if (group == nullptr) {
    engine::Log::Error("Word_hurt.CanvasGroup == NUll");
  } else {
    engine::Tweens::Kill(static_cast<const engine::Object*>(group));
    // The last fade may have ended at 0.25, so full opacity must be restored before a new one
    // starts.
    group->alpha(1);
    engine::DOFade(*group, 0.25f, _floatTime);
  }

  go->SetParent(parent != nullptr ? &parent->gameObject() : nullptr, false);
  Extension::ResetTransform(t);

  if (auto* text = go->GetComponentInChildren<BaseText>()) {
    switch (swpanType) {
      case SwpanType::Normal:
      case SwpanType::Compolete: text->SetColor(ColorOf(swpanType)); break;
      case SwpanType::Crit:
        text->SetColor(ColorOf(swpanType));
        t.localScale(swpanScale);
        break;
    }
    text->SetText(str);
  }
  // The dark copies behind the word outline it, so pale numbers read on light backgrounds too.
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    engine::GameObject* edge = go->GetChild(i);
    // Just direct children count, and their names must begin with Edge.
    if (edge == nullptr || !edge->name().starts_with("Edge")) continue;
    if (auto* copy = edge->GetComponent<engine::Text>()) copy->text(str);
  }

  // The scatter is drawn for every word, so the random stream does not depend on the kind.
  float x = engine::Random::Range(-50.0f, 50.0f);
  int y = engine::Random::Range(-50, 50);
  float up = _up;
  if (swpanType == SwpanType::Compolete) {
    // The completion word has a free spot of its own: it rises there without scatter, a short way,
    // so it covers neither the bar nor the cook.
    x = 0;
    y = 0;
    up = _upComplete;
  }
  t.localPosition({x, static_cast<float>(y), 0});
  engine::Ref<engine::GameObject> word(go);
  // The target is start plus rise: a Normal word placed at y = 20 ends at 320, the completion word
  // at 130. The fade runs for the same _floatTime, so both end together.
  engine::DOLocalMoveY(t, static_cast<float>(y) + up, _floatTime).OnComplete([word] {
    if (engine::GameObject* w = word.Get()) ObjPool::ObjectPool::Instance().PushObject(w);
  });
  return go;
}

// Thresholds are tested from the largest down: 2500000 gives 2.50M and 1500 gives 1.50K. Negative
// numbers pass none of them, so -5000 stays -5000.
std::string ScientificCount::ToScientificCounting(float num) {
  if (num >= 1000000000.0f) return fmt::format("{:.2f}B", num / 1000000000.0f);
  if (num >= 1000000.0f) return fmt::format("{:.2f}M", num / 1000000.0f);
  if (num >= 1000.0f) return fmt::format("{:.2f}K", num / 1000.0f);
  return GeneralNumber(num);
}

void NumberEffectUtility::PlayEffect(engine::Animator* animator, const std::string& stateName,
                                     std::function<void()> callback) {
  // Without an animator the callback is dropped, not run.
  if (animator == nullptr) return;
  animator->Update(0.0f);
  animator->Play(stateName);
  if (callback)
    Marrowfield::DelayAction::Instance()->StartSequence(
        DelayRunEffectCallback(engine::Ref<engine::Animator>(animator), stateName, std::move(callback)));
}

// Arguments are taken by value because the sequence outlives the call that started it. An animator
// destroyed before its state length is read ends the sequence without the callback; after that the
// animator is no longer checked and the callback runs regardless. A state of 0.8 s gives 0.8 s of
// waiting from the frame end at which its length was read.
engine::Sequence NumberEffectUtility::DelayRunEffectCallback(engine::Ref<engine::Animator> animator,
                                                             std::string stateName, std::function<void()> callback) {
  co_await engine::EndOfFrame();
  if (!animator) co_return;
  engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  if (!info.IsName(stateName)) {
    // Played after the controllers ran this frame, the state starts in the next one: wait for it
    // (to that frame's end, after the controllers) and take its length, not that of the state it
    // replaces.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    if (!animator) co_return;
    info = animator->GetCurrentAnimatorStateInfo(0);
  }
  co_await engine::Seconds(info.length);
  if (callback) callback();
}

namespace {

// Naming the label as target lets Tweens::Kill on it stop the count. Each step goes through
// GeneralNumber, so 12345678 is shown as 1.234568E+07.
engine::Tween CountOn(engine::Text& numberText, int32_t start, int32_t end, float duration) {
  engine::Ref<engine::Text> label(&numberText);
  return engine::Tweens::Int(start, end, duration,
                             [label](int v) {
                               if (engine::Text* t = label.Get()) t->text(GeneralNumber(static_cast<float>(v)));
                             })
      .SetUpdate(true)
      .SetTarget(static_cast<const engine::Object*>(&numberText));
}

}  // namespace

engine::Tween NumberEffectUtility::DoNumber(engine::Text& numberText, int32_t start, int32_t end, float duration,
                                            engine::Ease easeType) {
  engine::Tween tween = CountOn(numberText, start, end, duration);
  tween.SetEase(easeType);
  return tween;
}

engine::Tween NumberEffectUtility::DoNumber(engine::Text& numberText, int32_t start, int32_t end, float duration,
                                            const engine::AnimationCurve& animCurve) {
  engine::Tween tween = CountOn(numberText, start, end, duration);
  tween.SetEase(animCurve);
  return tween;
}

engine::Tween NumberEffectUtility::DoNum(engine::Image& image, float start, float end, float duration,
                                         engine::Ease easeType) {
  // A tween value of 2.7 is written as 2, so the fill changes only on crossing a whole number.
  engine::Ref<engine::Image> target(&image);
  return engine::Tweens::Float(start, end, duration,
                               [target](float v) {
                                 if (engine::Image* i = target.Get()) i->fillAmount(std::floor(v));
                               })
      .SetEase(easeType)
      .SetUpdate(true)
      .SetTarget(static_cast<const engine::Object*>(&image));
}
