/*
 * Shows the time away and the waiting gold, and pays the gold out on request. Show opens the panel
 * and calls Init, which binds the first time and only refreshes later. There are two ways out:
 * GetAward claims and hides the main screen's gold button, while PushPanel closes without claiming
 * and shows it again.
 */
#include "kitchen/off_line_panel.h"

#include "core/game_manager.h"
#include "kitchen/get_line_gold.h"
#include "platform/log.h"
#include "ui/base_button.h"
#include "ui/base_text.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace {

// The manager owns the player; callers borrow the pointer for one call and test it for null.
PlayerManager* IdlePlayer() { return GameManager::Instance()->playerManager.get(); }

}  // namespace

OffLinePanel* OffLinePanel::Show() {
  engine::GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), path);
  if (go == nullptr) return nullptr;
  auto* panel = go->GetComponent<OffLinePanel>();
  if (panel == nullptr) {
    engine::Log::Error(std::string(path) + " has no OffLinePanel");
    return nullptr;
  }
  panel->Init();
  return panel;
}

void OffLinePanel::Init() {
  if (IsInit()) {
    UpData();
    return;
  }
  BasePanel::Init();
}

void OffLinePanel::UpData() {
  PlayerManager* player = IdlePlayer();
  if (player == nullptr) return;
  if (BaseText* t = offLineTimeNum.Get()) t->SetText(player->GetOffLineTime());
  if (BaseText* g = offLineGoldNum.Get()) g->SetNumber("X", player->GetOffLineGoldNum());
}

// Besides filling the texts, this remembers them for UpData and GetAward. Without a player neither
// is remembered, and later refreshes skip them.
void OffLinePanel::TextSetString(const std::string& name, BaseText* btx) {
  PlayerManager* player = IdlePlayer();
  if (btx == nullptr || player == nullptr) return;
  if (name.starts_with("OffLineTimeNum")) {
    btx->SetText(player->GetOffLineTime());
    offLineTimeNum = btx;
  } else if (name.starts_with("OffLineGoldNum")) {
    btx->SetNumber("X", player->GetOffLineGoldNum());
    offLineGoldNum = btx;
  }
}

void OffLinePanel::ButtonBindAction(const std::string& name, BaseButton* btn) {
  BasePanel::ButtonBindAction(name, btn);
  if (btn != nullptr && name.starts_with("GetAward"))
    btn->OnClickAdd(engine::Callback<>::Bind(this, &OffLinePanel::GetAward));
}

void OffLinePanel::GetAward() {
  PlayerManager* player = IdlePlayer();
  // Claimed before the texts are set, so they show what is left: with nothing left the gold reads
  // "X0".
  if (player != nullptr) player->GetOffLineGold();
  if (BaseText* t = offLineTimeNum.Get()) t->SetText(player != nullptr ? player->GetOffLineTime() : std::string());
  if (BaseText* g = offLineGoldNum.Get()) {
    const int32_t left = player != nullptr ? player->GetOffLineGoldNum() : 0;
    g->SetText(std::string("X").append(std::to_string(left)));
    // SetText receives only the string, so the stored number is brought into line by hand.
    g->numText = left;
  }
  ShowGoldButton(false);
  // Named with its class on purpose: this panel's own PushPanel would show the gold button again.
  BasePanel::PushPanel();
}

void OffLinePanel::PushPanel() {
  ShowGoldButton(true);
  BasePanel::PushPanel();
}

void OffLinePanel::ShowGoldButton(bool show) {
  engine::GameObject* mainUI = engine::GameObject::Find("MainUI");
  engine::GameObject* button = mainUI != nullptr ? mainUI->FindChild(buttonPath) : nullptr;
  if (button == nullptr) return;
  // Made active before UpdateGold, so the counter has the last word.
  button->SetActive(show);
  // Shown again, it asks its own counter whether there is anything to press for.
  if (show)
    if (auto* gold = button->GetComponent<GetLineGold>())
      if (PlayerManager* player = IdlePlayer()) gold->UpdateGold(player->GetLineGoldNum());
}
