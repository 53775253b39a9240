// The bar across the top of the main screen: gold, diamonds, coupons, "Lv:" and the level, the
// experience bar, and the head portrait that opens the settings. It follows the player's values
// through their change lists, and owns the back key on the main screen (settings, quitting as
// the exit action).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sprite.h"
#include "ui/base_panel.h"

class GameManager;
class PlayerInfoPanel;
class PlayerManager;

class MainLable : public BasePanel {
 public:
  std::string_view TypeName() const override { return "MainLable"; }

  static constexpr std::string_view Diamond = "Diamond";
  static constexpr std::string_view Gold = "Gold";
  static constexpr std::string_view Coupon = "Coupon";
  static constexpr std::string_view CurrencyBg = "CurrencyBg";
  static constexpr std::string_view HeadPortrait = "HeadPortrait";
  static constexpr std::string_view PlayerExp = "PlayerExp";
  static constexpr std::string_view PlayerLevel = "PlayerLevel";

  // Sprite overrides for controls bound after this call (nothing calls it in the game).
  void InitProperty(std::shared_ptr<const engine::Sprite> diamond, std::shared_ptr<const engine::Sprite> gold,
                    std::shared_ptr<const engine::Sprite> coupon, std::shared_ptr<const engine::Sprite> headPortrait);
  bool isInitProperty() const { return isInitProperty_; }

  // The settings pop-up on the top layer, quitting the game as its exit action.
  void OpenPlayerInfo();
  // The back key: the settings pop-up, or closing it when this bar's one is already up.
  void BackKey();

 protected:
  void FindChild() override;
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
  void IconSetting(const std::string& name, engine::Image* icon) override;
  void ImageSetting(const std::string& name, engine::Image* image) override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const engine::Sprite> _diamondSprite, _goldSprite, _couponSprite, _currencyBgSprite,
      _headPortraitSprite;
  bool isInitProperty_ = false;
  // The settings pop-up this bar opened last: the back key closes it while it is up.
  engine::Ref<PlayerInfoPanel> infoPanel_;
  // Where the change-list callbacks were registered, and how to take each off again.
  engine::Ref<GameManager> registeredOn_;
  std::vector<std::function<void(PlayerManager&)>> unbind_;
  PlayerManager* Player();
};
