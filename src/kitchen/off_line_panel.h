// The welcome-back pop-up: how long the player was away and the offline gold waiting, with a
// button that claims it. Closing it without claiming leaves the gold for later.
#pragma once

#include <string>

#include "ui/base_panel.h"

class OffLinePanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "OffLinePanel"; }

  static constexpr const char* path = "Prefab/UI/OffLinePanel";
  static constexpr const char* buttonPath = "Mid/Right/OffLineGold_Button";  // under "MainUI"

  engine::Ref<BaseText> offLineTimeNum;
  engine::Ref<BaseText> offLineGoldNum;

  // Binds once; a reopened panel shows the current time away and amount instead.
  void Init() override;
  void UpData() override;
  // Claims, shows 0 and closes; the main screen's gold button hides until it has gold again.
  void GetAward();
  // Closes without claiming: the main screen's gold button shows again.
  void PushPanel() override;

  // Opens the panel on the pop-up layer, bound and filled; absent when its resource is missing.
  static OffLinePanel* Show();

 protected:
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  static void ShowGoldButton(bool show);
};
