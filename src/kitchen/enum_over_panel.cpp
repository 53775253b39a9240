/*
 * Runs a stored callback once the panel has been closed.
 */
#include "kitchen/enum_over_panel.h"

#include "ui/panel.h"

void EnumOverPanel::PushPanel() {
  Panel::PushPanel(&gameObject());
  if (action) action();
}
