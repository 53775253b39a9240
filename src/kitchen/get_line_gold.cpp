/*
 * Keeps a button's label and visibility in step with the player manager's line gold count. Awake
 * finds or adds the button and text, Start subscribes to the count, and OnDestroy unsubscribes
 * from the manager remembered at Start. Without a player manager at Start, nothing is bound.
 */
#include "kitchen/get_line_gold.h"

#include <string>

#include "core/game_manager.h"
#include "ui/base_button.h"
#include "ui/base_text.h"

void GetLineGold::Awake() {
  button = GetComponent<BaseButton>();
  if (!button) button = gameObject().AddComponent<BaseButton>();
  if (engine::GameObject* label = gameObject().FindChild("GoldNumText")) {
    text = label->GetComponent<BaseText>();
    if (!text) text = label->AddComponent<BaseText>();
  }
}

void GetLineGold::Start() {
  GameManager* manager = GameManager::Instance();
  PlayerManager* player = manager->playerManager.get();
  if (player == nullptr) return;
  if (BaseButton* b = button.Get()) b->OnClickAdd(engine::Callback<>::Bind(this, &GetLineGold::Claim));
  player->AddLineGoldAction(engine::Callback<int32_t>::Bind(this, &GetLineGold::UpdateGold));
  registeredOn_ = manager;
  // Sets the first number without waiting for a notification; 0 hides the button.
  UpdateGold(player->GetLineGoldNum());
}

void GetLineGold::Claim() {
  if (PlayerManager* player = GameManager::Instance()->playerManager.get()) player->GetLineGold();
}

void GetLineGold::UpdateGold(int32_t num) {
  if (BaseText* label = text.Get()) label->SetText(std::to_string(num));
  // Nothing to press for: the button waits out of sight until the next tick brings gold.
  gameObject().SetActive(num > 0);
}

void GetLineGold::OnDestroy() {
  GameManager* manager = registeredOn_.Get();
  // Null covers a Start that stopped before subscribing, so nothing is removed then.
  if (manager == nullptr || manager->playerManager == nullptr) return;
  manager->playerManager->RemoveLineGoldAction(engine::Callback<int32_t>::Bind(this, &GetLineGold::UpdateGold));
}
