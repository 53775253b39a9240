#include "kitchen/buy_food_panel.h"

#include "kitchen/mian_controller.h"
#include "platform/log.h"
#include "ui/base_button.h"

void BuyFoodPanel::Start() {
  if (!IsInit()) Init();
}

void BuyFoodPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn != nullptr && name.starts_with("GoBuy"))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &BuyFoodPanel::GoBuy));
}

void BuyFoodPanel::GoBuy() {
  if (auto* nav = engine::GameObject::FindObjectOfType<MianController>(true)) {
    nav->OpenScene(MianController::SceneTtpe::Shop);
  } else {
    engine::Log::Error("BuyFoodPanel: the scene has no MianController to open the challenge tab");
  }
  PushPanel();
}
