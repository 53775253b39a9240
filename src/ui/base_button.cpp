/*
 * Turns a click on the wrapped engine button into the game's own list of actions. Awake finds or
 * adds that button and ties its click to DebugLog, which applies the input guard and passes on to
 * OnClick. The press and release scaling runs apart from this path, straight from the pointer
 * events.
 */
#include "ui/base_button.h"

#include "audio/audio_manager.h"
#include "core/input_manager.h"
#include "platform/log.h"
#include "platform/tween.h"

engine::Button* BaseButton::button() {
  // Looked up again whenever the reference is empty, so it also works before Awake, where it may
  // return null.
  if (!_button) _button = GetComponent<engine::Button>();
  return _button.Get();
}

void BaseButton::Awake() {
  _rectTransform = &transform();
  // A wrapper without the button it wraps could never be clicked: the button comes with it.
  if (button() == nullptr) _button = gameObject().AddComponent<engine::Button>();
  _buttonCached = _button;
  button()->onClick.Add(engine::Callback<>::Bind(this, &BaseButton::DebugLog));
  BindAction();
}

void BaseButton::BindAction() {
  // Audio is read once, during Awake; changing it later neither adds nor removes the sound.
  if (Audio) onClick.Add(engine::Callback<>::Bind(this, &BaseButton::buttonAudio));
}

void BaseButton::buttonAudio() { Marrowfield::AudioManager::Instance()->PlayAudio("Button"); }

void BaseButton::DebugLog() {
  engine::Log::Info(gameObject().name() + "组件的按钮按下");
  // With the guard switched off, canInput is not called at all.
  if (!EnableClickConnection || Marrowfield::InputManager::Instance()->canInput(0.25f, true)) {
    OnClick();
  } else {
    engine::Log::Warning("无效点击");
  }
}

void BaseButton::OnClick() {
  if (Interactable() && !onClick.Empty()) onClick.Raise();
}

bool BaseButton::Interactable() {
  engine::Button* b = button();
  return b != nullptr && b->interactable();
}

void BaseButton::Interactable(bool value) {
  if (engine::Button* b = button()) b->enabled(value);
}

void BaseButton::OnPointerDown(engine::PointerEventData&) { PlayScaleIn(); }
void BaseButton::OnPointerUp(engine::PointerEventData&) { PlayScaleOut(); }

void BaseButton::PlayScaleIn() {
  engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return;
  // Ends a scale still running on this rect, so a quick release does not compete with the press
  // animation.
  engine::Tweens::Kill(static_cast<const engine::Object*>(rect));
  engine::DOScale(*rect, glm::vec3(_toScaleIn), _animationDurationIn).SetEase(engine::Ease::InOutQuad);
}

void BaseButton::PlayScaleOut() {
  engine::RectTransform* rect = _rectTransform.Get();
  if (rect == nullptr) return;
  engine::Tweens::Kill(static_cast<const engine::Object*>(rect));
  engine::DOScale(*rect, glm::vec3(1.0f), _animationDurationOut).SetEase(engine::Ease::OutBack, _amplitude);
}
