/*
 * Keeps a shared flag for whether taps are accepted and switches the engine's event system along
 * with it. A timed block also starts a sequence that turns both back on.
 */
#include "core/input_manager.h"

namespace Marrowfield {

void InputManager::Awake() {
  Singleton<InputManager>::Awake();
  // A duplicate must stop here: FindEvent would set the static flag, which the real instance
  // shares.
  if (IsDuplicate()) return;
  FindEvent();
}

void InputManager::FindEvent() {
  if (eventSystem) return;
  eventSystem = engine::EventSystem::current();
  isTouchAvailable = true;
}

void InputManager::SetDispatcherEnabled(bool value) {
  if (!eventSystem) eventSystem = engine::EventSystem::current();
  if (eventSystem) eventSystem->enabled(value);
}

void InputManager::RestartPendingEnable(float delay) {
  // Stopping the earlier wait keeps an older delay from ending a newer block too soon.
  StopSequence(pendingEnable_);
  pendingEnable_ = StartSequence(EnableTouchAfterDelay(delay));
}

bool InputManager::canInput(float delay, bool disableOnAvailable) {
  const bool available = isTouchAvailable;
  if (available && disableOnAvailable) {
    isTouchAvailable = false;
    if (eventSystem) eventSystem->enabled(false);
    RestartPendingEnable(delay);
  }
  return available;
}

void InputManager::DisableTouch() {
  isTouchAvailable = false;
  if (eventSystem) eventSystem->enabled(false);
}

void InputManager::DisableTouchForDelay(float delay) {
  DisableTouch();
  RestartPendingEnable(delay);
}

void InputManager::EnableTouch() {
  isTouchAvailable = true;
  SetDispatcherEnabled(true);
}

engine::Sequence InputManager::EnableTouchAfterDelay(float delay) {
  co_await engine::RealSeconds(delay);
  EnableTouch();
}

}  // namespace Marrowfield
