// The player manager: owns the player record and every operation on it, and exports or imports
// the record as "PlayerData.json".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/player_data.h"
#include "core/save_data.h"
#include "platform/action.h"

class HealthRecover;

class PlayerManager {
 public:
  std::unique_ptr<::PlayerData> playerData;
  HealthRecover* healthRecover = nullptr;  // set by Init; lives on the game manager's object
  SaveData isNewPlayer{"IsNewPlayer", 1};
  engine::Action<> PlayerPowerChange;

  // The record, created on first use (and, on the very first run, the "IsNewPlayer" marker).
  ::PlayerData& PlayerData();
  void PlayerData(std::unique_ptr<::PlayerData> record);

  // Start-up: the record is created and stamina restored for the time away.
  void Init(HealthRecover* recover);

  bool IsNewPlayer();
  void IsNotNewPlayer();

  // ---- stamina (used at start-up) ----
  int32_t PlayerHp() { return PlayerData().playerHp.Data(); }
  void PlayerHp(int32_t value) { PlayerData().playerHp.Data(value); }

  // ---- export and import ----
  // Writes "PlayerData.json" in the data folder; false (with an error line) when it cannot.
  bool SaveDataToJson();
  // The whole text of a file, or absent with `error` naming the file and the problem.
  static std::optional<std::string> LoadJson(const std::string& path, std::string* error = nullptr);
  // Imports an exported record into the stored settings. The whole text is checked first: on any
  // missing or malformed member nothing is written, and `error` names the member.
  static std::unique_ptr<::PlayerData> Read(const std::string& str, std::string* error = nullptr);

  // The export's members, in file order.
  static const std::vector<std::string>& ExportKeys();
};
