// The pop-up after a dish the family did not like; closing it runs the kitchen's reaction.
#pragma once

#include <functional>

#include "ui/base_panel.h"

class EnumOverPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "EnumOverPanel"; }

  std::function<void()> action;

  void SetOnExit(std::function<void()> value) { action = std::move(value); }
  // Closes as every panel does, then runs `action`.
  void PushPanel() override;
};
