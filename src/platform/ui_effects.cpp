#include "platform/ui_effects.h"

#include <algorithm>

#include "platform/time.h"

namespace engine {

void UIGreyscale::Describe(FieldList<UIGreyscale>& f) { f.Field("amount", &UIGreyscale::amount_); }

void UIGreyscale::amount(float value) {
  amount_ = std::clamp(value, 0.0f, 1.0f);
  fading_ = false;
}

void UIGreyscale::FadeTo(float target, float duration) {
  target = std::clamp(target, 0.0f, 1.0f);
  if (duration <= 0) {
    amount(target);
    return;
  }
  from_ = amount_;
  to_ = target;
  elapsed_ = 0;
  duration_ = duration;
  fading_ = true;
}

void UIGreyscale::Update() {
  if (!fading_) return;
  elapsed_ += Time::unscaledDeltaTime();
  const float t = std::min(1.0f, elapsed_ / duration_);
  amount_ = from_ + (to_ - from_) * t;
  if (t >= 1) fading_ = false;
}

void UIShine::Describe(FieldList<UIShine>& f) {
  f.Field("width", &UIShine::width_)
      .Field("softness", &UIShine::softness_)
      .Field("brightness", &UIShine::brightness_)
      .Field("rotation", &UIShine::rotation_)
      .Field("color", &UIShine::color_)
      .Field("duration", &UIShine::duration_)
      .Field("delay", &UIShine::delay_)
      .Field("loop", &UIShine::loop_)
      .Field("playOnEnable", &UIShine::playOnEnable_);
}

void UIShine::Play() {
  playing_ = true;
  elapsed_ = 0;
}

void UIShine::Stop() {
  playing_ = false;
  elapsed_ = 0;
}

float UIShine::position() const {
  const float t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
  return -width_ / 2 + (1 + width_) * t;
}

void UIShine::OnEnable() {
  if (playOnEnable_) Play();
}

void UIShine::Update() {
  if (!playing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (!loop_) {
    if (elapsed_ >= duration_) Stop();
    return;
  }
  const float period = duration_ + delay_;
  if (elapsed_ >= period) elapsed_ = period > 0 ? std::fmod(elapsed_, period) : 0.0f;
}

}  // namespace engine
