// Currencies, level and experience, stamina and the tap upgrades of the player manager.
#include <algorithm>
#include <cstdint>

#include "audio/audio_manager.h"
#include "config/cfg_manager.h"
#include "core/health_recover.h"
#include "core/player_manager.h"
#include "platform/log.h"

using engine::Log;

CfgManager* PlayerManager::Cfg() {
  if (CfgManager* cfg = cfgManager.Get()) return cfg;
  if (CfgManager* found = engine::GameObject::FindObjectOfType<CfgManager>()) {
    cfgManager = found;
    return found;
  }
  return nullptr;
}

void PlayerManager::PlayerGoldAdd(int32_t addGold) {
  PlayerData().playerGold.Data(SaturatingAdd(addGold, PlayerGold()));
  // Gold from play counts for the tasks; the tasks' own awards do not pay into them.
  if (addGold > 0 && !paying_) TaskCount(CfgReader::TargetEarnGold, addGold);
}

void PlayerManager::PlayerExp(int32_t value) {
  // The threshold of the level held at the start of the write, before it changes.
  const int32_t threshold = PlayerMaxExp();
  // The last level of the table is the top: past it every threshold would read as 0 and each
  // write would raise another level.
  if (CfgManager* cfg = Cfg(); cfg != nullptr && !cfg->playerNeedExp.empty()) {
    int32_t last = cfg->playerNeedExp.at(0).first;
    for (const auto& [level, exp] : cfg->playerNeedExp) last = std::max(last, level);
    if (PlayerLevel() >= last) {
      PlayerData().playerExp.Data(std::min(value, PlayerMaxExpByLevel(last)));
      return;
    }
  }
  if (value >= threshold) {
    PlayerLevel(SaturatingAdd(PlayerLevel(), 1));
    Marrowfield::AudioManager::Instance()->PlayAudio("UpLevel");
    value = 0;
  }
  PlayerData().playerExp.Data(value);
}

int32_t PlayerManager::PlayerMaxExpByLevel(int32_t level) {
  CfgManager* cfg = Cfg();
  if (cfg == nullptr) {
    Log::Error("no design tables: the experience needed at level " + std::to_string(level) + " reads as 0");
    return 0;
  }
  return cfg->GetPlayerLevelExp(level).Exp;
}

int32_t PlayerManager::PlayerHpMax() const { return healthRecover != nullptr ? healthRecover->MaxHealth : 10; }

bool PlayerManager::TryUsePalyerHp(int32_t cost, const engine::Callback<>& True, const engine::Callback<>& False) {
  const int32_t hp = PlayerHp();
  if (hp < cost) {
    Log::Warning("体力不足");
    False();
    return false;
  }
  PlayerHp(static_cast<int32_t>(static_cast<int64_t>(hp) - cost));
  Log::Info("体力消耗成功");
  True();
  return true;
}

void PlayerManager::LevelUp(SaveData& level) {
  level.Data(SaturatingAdd(level.Data(), 1));
  TaskCount(CfgReader::TargetUpgradeAny, 1);
  if (!PlayerPowerChange.Empty()) PlayerPowerChange.Raise();
}
