/*
 * Ties the bar's named controls to the player's values. As the children are bound, each matching
 * control shows the present value and gets a callback on that value's change list, while a removal
 * holding the same callback goes on unbind_. OnDestroy runs those removals against the manager
 * noted in registeredOn_, so an add without its removal would stay on the player's list.
 * Separately, Update watches the Escape key and hands it to BackKey, which works with the pop-up
 * OpenPlayerInfo remembered.
 */
#include "kitchen/main_lable.h"

#include <string>

#include "core/game_manager.h"
#include "core/game_services.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"
#include "ui/player_info_panel.h"
#include "ui/progress.h"

namespace {

std::string ExpLine(int32_t exp, int32_t max) {
  return "PlaeyrEXP:" + std::to_string(exp) + ",MAXExp:" + std::to_string(max);
}

}  // namespace

// Has to run before the controls are bound: the setters below test isInitProperty_ as each control
// comes by, and nothing here goes back to controls already passed.
void MainLable::InitProperty(std::shared_ptr<const engine::Sprite> diamond, std::shared_ptr<const engine::Sprite> gold,
                             std::shared_ptr<const engine::Sprite> coupon,
                             std::shared_ptr<const engine::Sprite> headPortrait) {
  _diamondSprite = std::move(diamond);
  _goldSprite = std::move(gold);
  _couponSprite = std::move(coupon);
  _headPortraitSprite = std::move(headPortrait);
  isInitProperty_ = true;
}

// Hides the global Player() and notes the game manager whenever a player is found, so that
// callbacks added through this pointer can be taken off in OnDestroy. Without a player
// registeredOn_ keeps its old value.
PlayerManager* MainLable::Player() {
  PlayerManager* player = ::Player();
  if (player != nullptr) registeredOn_ = GameManager::Instance();
  return player;
}

void MainLable::FindChild() {
  BasePanel::FindChild();
  for (const auto& ref : AllChild) {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) continue;
    const std::string& name = go->name();
    // Both ends of the name must fit: "PlayerExp_Progress" is taken, "PlayerExp_Text" is not.
    if (!name.starts_with(PlayerExp) || !name.ends_with("Progress")) continue;
    auto* bar = go->GetComponent<ProgressParent>();
    PlayerManager* player = Player();
    if (bar == nullptr || player == nullptr) continue;
    const int32_t max = player->PlayerMaxExp();
    const int32_t exp = player->PlayerExp();
    engine::Log::Warning(ExpLine(exp, max) + " \nTODO:");
    bar->SetProgress(exp, max, false, true);
    // The callback holds a Ref instead of the raw bar, so a change arriving after the bar is gone
    // finds null and returns.
    engine::Ref<ProgressParent> target(bar);
    auto follow = engine::Callback<int32_t>::Keyed(
        bar,
        [target, player](int32_t e) {
          ProgressParent* shown = target.Get();
          if (shown == nullptr) return;
          // Asked for again at each change, since the maximum read at binding would give a wrong
          // fill once the player's limit has moved.
          const int32_t newMax = player->PlayerMaxExp();
          shown->SetProgress(e, newMax, false, true);
          engine::Log::Warning(ExpLine(e, newMax));
        },
        this);
    player->PlayerExpChangeActionAdd(follow);
    unbind_.push_back([follow](PlayerManager& p) { p.PlayerExpChangeActionRemove(follow); });
  }
}

void MainLable::TextSetString(const std::string& name, BaseText* btx) {
  BasePanel::TextSetString(name, btx);
  if (btx == nullptr) return;
  PlayerManager* player = Player();
  if (player == nullptr) return;
  engine::Ref<BaseText> label(btx);
  // Shared by the three currencies, which differ only in the list it joins. The prefixes tested
  // below do not overlap, so a text joins one list at most.
  auto rolling = engine::Callback<int32_t>::Keyed(
      btx,
      [label](int32_t value) {
        if (BaseText* text = label.Get()) text->SetNumber(value);
      },
      this);
  if (name.starts_with(Gold)) {
    player->PlayerGoldChangeActionAdd(rolling);
    unbind_.push_back([rolling](PlayerManager& p) { p.PlayerGoldChangeActionRemove(rolling); });
    btx->SetNumber(player->PlayerGold());
  }
  if (name.starts_with(Diamond)) {
    player->PlayerDiamondChangeActionAdd(rolling);
    unbind_.push_back([rolling](PlayerManager& p) { p.PlayerDiamondChangeActionRemove(rolling); });
    btx->SetNumber(player->PlayerDiamond());
  }
  if (name.starts_with(Coupon)) {
    player->PlayerCouponChangeActionAdd(rolling);
    unbind_.push_back([rolling](PlayerManager& p) { p.PlayerCouponChangeActionRemove(rolling); });
    btx->SetNumber(player->PlayerCoupon());
  }
  // The level needs a callback of its own because its text carries a prefix: level 7 shows "Lv:7".
  if (name.starts_with(PlayerLevel)) {
    auto level = engine::Callback<int32_t>::Keyed(
        btx,
        [label](int32_t value) {
          if (BaseText* text = label.Get()) text->SetText("Lv:" + std::to_string(value));
        },
        this);
    player->PlayerLevelChangeActionAdd(level);
    unbind_.push_back([level](PlayerManager& p) { p.PlayerLevelChangeActionRemove(level); });
    btx->SetText("Lv:" + std::to_string(player->PlayerLevel()));
  }
}

void MainLable::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn == nullptr || !name.starts_with(HeadPortrait)) return;
  btn->OnClickAdd(engine::Callback<>::Bind(this, &MainLable::OpenPlayerInfo));
  if (isInitProperty_)
    if (auto* image = btn->GetComponent<engine::Image>()) image->sprite(_headPortraitSprite);
}

void MainLable::IconSetting(const std::string& name, engine::Image* icon) {
  if (!isInitProperty_ || icon == nullptr) return;
  if (name.starts_with(Diamond)) icon->sprite(_diamondSprite);
  if (name.starts_with(Gold)) icon->sprite(_goldSprite);
  if (name.starts_with(Coupon)) icon->sprite(_couponSprite);
}

void MainLable::ImageSetting(const std::string& name, engine::Image* image) {
  if (isInitProperty_ && image != nullptr && name == CurrencyBg) image->sprite(_currencyBgSprite);
}

void MainLable::OpenPlayerInfo() {
  engine::GameObject* go = Panel::ShowPanel(CanvasLayers::OverCanvas(), PanelType::PlayerInfoPanel);
  if (go == nullptr) return;
  auto* info = go->GetComponent<PlayerInfoPanel>();
  if (info == nullptr) {
    engine::Log::Error(go->name() + " has no PlayerInfoPanel");
    return;
  }
  // Kept so that BackKey can tell whether this pop-up is still up.
  infoPanel_ = info;
  info->Init();
  // Outside a fight there is no fight to leave: the button stays hidden.
  info->ExitActionAdd(nullptr);
}

void MainLable::BackKey() {
  // Pressed again while the settings are up, the same panel is opened again: bound already (its
  // Init only logs that), with the exit action set afresh, and no second copy stacked on it.
  if (PlayerInfoPanel* open = infoPanel_.Get(); open != nullptr && open->gameObject().activeInHierarchy()) {
    open->Init();
    open->ExitActionAdd(nullptr);
    return;
  }
  OpenPlayerInfo();
}

void MainLable::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKey();
}

// Uses the manager noted at binding, not the current instance. If it or its player is gone, there
// is no list to take the callbacks off and the removals are not run.
void MainLable::OnDestroy() {
  GameManager* manager = registeredOn_.Get();
  if (manager == nullptr || manager->playerManager == nullptr) return;
  for (const auto& off : unbind_) off(*manager->playerManager);
  unbind_.clear();
}
