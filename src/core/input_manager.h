// The global click guard: after an accepted tap, all interface input is blocked for a moment so
// that one tap cannot trigger two buttons.
#pragma once

#include "platform/event_system.h"
#include "platform/sequence.h"
#include "util/singleton.h"

namespace Marrowfield {

class InputManager final : public Singleton<InputManager> {
 public:
  static inline bool isTouchAvailable = true;
  engine::Ref<engine::EventSystem> eventSystem;

  std::string_view TypeName() const override { return "InputManager"; }

  void FindEvent();
  // The availability on entry. When it was available and `disableOnAvailable` is set, input is
  // blocked and re-enabled after `delay` seconds of real time.
  bool canInput(float delay, bool disableOnAvailable);
  void DisableTouch();
  void DisableTouchForDelay(float delay);
  void EnableTouch();
  // Waits `delay` seconds of real time, then enables input. At most one runs at a time.
  engine::Sequence EnableTouchAfterDelay(float delay);

 protected:
  void Awake() override;

 private:
  engine::SequenceHandle pendingEnable_;
  void SetDispatcherEnabled(bool value);
  void RestartPendingEnable(float delay);
};

}  // namespace Marrowfield
