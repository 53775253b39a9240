/*
 * Connects the widgets of the pop-up to the player: a press raises a level, and the player's
 * change actions write the new number into the matching label. The buttons here never touch the
 * labels, so the two sides meet only in PlayerManager. Each label registration leaves an undo
 * entry in a shared list, which runs when the panel is destroyed.
 */
#include "kitchen/player_power_up_panel.h"

#include "core/game_manager.h"
#include "core/game_services.h"
#include "ui/base_button.h"
#include "ui/base_text.h"

void PlayerPowerUpPanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn == nullptr || name.empty()) return;
  // Only the first letter is tested: the panel's other buttons must not start with A, B or C.
  switch (name.front()) {
    case 'A':
      btn->OnClickAdd(engine::Callback<>::Keyed(
          btn,
          [] {
            if (PlayerManager* p = Player()) p->HitPowerLevelUp();
          },
          this));
      break;
    case 'B':
      btn->OnClickAdd(engine::Callback<>::Keyed(
          btn,
          [] {
            if (PlayerManager* p = Player()) p->CritRateLevelUp();
          },
          this));
      break;
    case 'C':
      btn->OnClickAdd(engine::Callback<>::Keyed(
          btn,
          [] {
            if (PlayerManager* p = Player()) p->CritNumLevelUp();
          },
          this));
      break;
    default: break;
  }
}

void PlayerPowerUpPanel::TextSetString(const std::string& name, BaseText* btx) {
  BasePanel::TextSetString(name, btx);
  PlayerManager* player = Player();
  if (btx == nullptr || player == nullptr) return;
  // Remembered so that OnDestroy takes the callbacks off the same manager they were put on.
  registeredOn_ = GameManager::Instance();
  engine::Ref<BaseText> label(btx);
  // The value shown is read after the new level is stored, from the full tap parameters.
  auto shows = [this, label](int32_t MainClickPanelData::*field) {
    // The captured field pointer lets one lambda serve all three labels; the number passed by the
    // action is ignored.
    return engine::Callback<int32_t>::Keyed(
        label.Get(),
        [label, field](int32_t) {
          if (BaseText* text = label.Get()) text->SetNumber(GameManager::Instance()->GetPlayerMianClickData().*field);
        },
        this);
  };
  // The labels start from today's values, not the numbers the pop-up was made with.
  const MainClickPanelData now = GameManager::Instance()->GetPlayerMianClickData();
  // The names are tested by prefix, and none of the three prefixes begins another, so a label
  // follows at most one parameter.
  if (name.starts_with(PlayerPowerNumText)) {
    auto cb = shows(&MainClickPanelData::clickHitNum);
    player->HitPowerChangeActionAdd(cb);
    unbind_.push_back([cb](PlayerManager& p) { p.HitPowerChangeActionRemove(cb); });
    btx->SetNumber(now.clickHitNum);
  }
  if (name.starts_with(PlayerCritRateText)) {
    auto cb = shows(&MainClickPanelData::clickCritRate);
    player->CritRateChangeActionAdd(cb);
    unbind_.push_back([cb](PlayerManager& p) { p.CritRateChangeActionRemove(cb); });
    btx->SetNumber(now.clickCritRate);
  }
  if (name.starts_with(PlayerCritNumText)) {
    auto cb = shows(&MainClickPanelData::clickCritNum);
    player->CritNumChangeActionAdd(cb);
    unbind_.push_back([cb](PlayerManager& p) { p.CritNumChangeActionRemove(cb); });
    btx->SetNumber(now.clickCritNum);
  }
}

void PlayerPowerUpPanel::OnDestroy() {
  GameManager* manager = registeredOn_.Get();
  // The undo entries need a live PlayerManager to work on, so nothing is taken off once the
  // manager or its player has gone.
  if (manager == nullptr || manager->playerManager == nullptr) return;
  for (const auto& off : unbind_) off(*manager->playerManager);
  unbind_.clear();
}
