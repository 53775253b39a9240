// The out-of-ingredients pop-up: its "GoBuy" button leads to the challenge tab, where
// ingredients are won. The kitchen opens it without Init, so it binds itself on its first start.
#pragma once

#include <string>

#include "ui/base_panel.h"

class BuyFoodPanel : public BasePanel {
 public:
  std::string_view TypeName() const override { return "BuyFoodPanel"; }

  // Switches the navigation's challenge tab, then closes.
  void GoBuy();

 protected:
  void Start() override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;
};
