/*
 * Turns the wrapped toggle's changes into a sound and two listener lists. Awake makes sure the
 * toggle exists, and Start subscribes the handler that later changes go through.
 */
#include "ui/base_toggle.h"

#include "audio/audio_manager.h"
#include "platform/log.h"

void BaseToggle::Awake() {
  // A wrapper without the toggle it wraps could never change: the toggle comes with it.
  if (toggle() == nullptr) gameObject().AddComponent<engine::Toggle>();
}

void BaseToggle::Start() {
  BingAction();
  if (engine::Toggle* t = toggle())
    t->onValueChanged.Add(engine::Callback<bool>::Bind(this, &BaseToggle::OnToggleChangeFunc));
}

bool BaseToggle::IsOn() const {
  const engine::Toggle* t = toggle();
  return t != nullptr && t->isOn();
}

bool BaseToggle::Interactable() const {
  const engine::Toggle* t = toggle();
  return t != nullptr && t->interactable();
}

void BaseToggle::Interactable(bool value) {
  if (engine::Toggle* t = toggle()) t->interactable(value);
}

// The sound plays only on switching on, and looks hear of a change before the plain listeners do.
void BaseToggle::OnToggleChangeFunc(bool Change) {
  if (Change) Marrowfield::AudioManager::Instance()->PlayAudio("Toggle");
  if (!OnToggleChange.Empty()) OnToggleChange.Raise(ani(), Change);
  if (!OnToggleChangeAction.Empty()) OnToggleChangeAction.Raise(Change);
}

void BaseToggle::OnPointerDown(engine::PointerEventData&) {
  if (!Interactable() && !NotOpen.Empty()) NotOpen.Raise();
}

void BaseToggle::OnPointerUp(engine::PointerEventData&) {}

void BaseToggle::OnClick() {
  if (engine::Toggle* t = toggle()) t->isOn(!t->isOn());
}

void BaseToggle::ToggleActionAdd(engine::Callback<engine::Animator*, bool> action) {
  OnToggleChange.Add(std::move(action));
  // Raising here bypasses OnToggleChangeFunc, so no sound plays and plain listeners hear nothing,
  // but looks bound earlier get true again and must bear the repeat.
  if (IsOn()) OnToggleChange.Raise(ani(), true);
}

void BaseToggle::Selected() { engine::Log::Info("Selected"); }
