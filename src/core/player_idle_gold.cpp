// The player manager's idle gold: claims paid into the player's gold.
#include "core/offline_gold.h"
#include "core/player_manager.h"
#include "platform/log.h"

int32_t PlayerManager::GetOffLineGold() {
  OfflineGold* idle = offlineGo.Get();
  if (idle == nullptr) return 0;
  const int32_t amount = idle->GetOffLineGold();
  // Paid before IdleGoldClaimed is raised, so a listener that reads the player's gold finds the
  // claim in it. A claim of 0 is raised too.
  PlayerGoldAdd(amount);
  offlineGoldClaimed += amount;
  IdleGoldClaimed.Raise(amount);
  return amount;
}

int32_t PlayerManager::GetOffLineGoldNum() {
  OfflineGold* idle = offlineGo.Get();
  return idle != nullptr ? idle->PeekGoldNum() : 0;
}

std::string PlayerManager::GetOffLineTime() {
  OfflineGold* idle = offlineGo.Get();
  return idle != nullptr ? idle->GetOffLineTime() : std::string();
}

int32_t PlayerManager::GetLineGold() {
  OfflineGold* idle = offlineGo.Get();
  if (idle == nullptr) return 0;
  const int32_t amount = idle->GetLineGold();
  PlayerGoldAdd(amount);
  // Counted apart from offline claims; otherwise the steps and their order match GetOffLineGold.
  onlineGoldClaimed += amount;
  IdleGoldClaimed.Raise(amount);
  return amount;
}

int32_t PlayerManager::GetLineGoldNum() {
  OfflineGold* idle = offlineGo.Get();
  return idle != nullptr ? idle->LineGold() : 0;
}

void PlayerManager::AddLineGoldAction(engine::Callback<int32_t> action) {
  engine::Log::Info("Add Action");
  // Called before the move below, which may leave action empty. The call with 1 happens even
  // without the idle gold component; an empty action is skipped here but still handed on.
  if (action) action(1);
  if (OfflineGold* idle = offlineGo.Get()) idle->AddLineAction(std::move(action));
}

void PlayerManager::RemoveLineGoldAction(const engine::Callback<int32_t>& action) {
  if (OfflineGold* idle = offlineGo.Get()) idle->RemoveLineAction(action);
}
