// The upgrade pop-up: buttons "A", "B" and "C" raise tap power, critical chance and critical
// multiplier by one level each (free, no limit); labels "PlayerPowerNum", "PlayerCritRate" and
// "PlayerCritNum" roll to the new tap parameters whenever their level changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/base_panel.h"

class GameManager;
class PlayerManager;

class PlayerPowerUpPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "PlayerPowerUpPanel"; }

  static constexpr std::string_view PlayerPowerNumText = "PlayerPowerNum";
  static constexpr std::string_view PlayerCritRateText = "PlayerCritRate";
  static constexpr std::string_view PlayerCritNumText = "PlayerCritNum";

 protected:
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void TextSetString(const std::string& name, BaseText* btx) override;
  void OnDestroy() override;

 private:
  // Where the label callbacks were registered, and how to take each off again.
  engine::Ref<GameManager> registeredOn_;
  std::vector<std::function<void(PlayerManager&)>> unbind_;
};
