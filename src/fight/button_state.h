// Switching a wrapped button on or off for both the press and the look: the wrapper's switch stops
// presses, the engine button's own flag gives it the disabled tint.
#pragma once

#include "platform/ui_controls.h"
#include "ui/base_button.h"

inline void SetPressable(BaseButton* btn, bool value) {
  if (btn == nullptr) return;
  btn->Interactable(value);
  if (engine::Button* b = btn->button()) b->interactable(value);
}

// Whether a press would reach the button's actions.
inline bool IsPressable(BaseButton* btn) {
  if (btn == nullptr) return false;
  engine::Button* b = btn->button();
  return b != nullptr && b->enabled() && b->interactable();
}
