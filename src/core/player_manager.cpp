#include "core/player_manager.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/health_recover.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/parse_int.h"

using engine::Log;

namespace {

std::filesystem::path ExportPath() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / "PlayerData.json";
}

}  // namespace

::PlayerData& PlayerManager::PlayerData() {
  if (playerData) return *playerData;
  if (engine::Settings::HasKey("IsNewPlayer")) {
    if (engine::Settings::GetInt("IsNewPlayer", 0) == 0) {
      Log::Error("未读取Json");
    } else {
      // The log writes it relative to the data folder: "PlayerData.json".
      Log::Info(ExportPath().string());
      Log::Error("尝试读取Json");
    }
  } else {
    Log::Error("未读取Json");
    engine::Settings::SetInt("IsNewPlayer", 1);
  }
  playerData = std::make_unique<::PlayerData>();
  return *playerData;
}

void PlayerManager::PlayerData(std::unique_ptr<::PlayerData> record) {
  playerData = std::move(record);
  Log::Error("*****************");
}

void PlayerManager::Init(HealthRecover* recover) {
  healthRecover = recover;
  const int32_t hp = PlayerHp();
  if (healthRecover != nullptr) {
    PlayerHp(healthRecover->GetRecoverHealth(hp));
  } else {
    Log::Warning("no stamina recovery on the game manager; stamina stays as it was");
  }
  PlayerData();
}

bool PlayerManager::IsNewPlayer() {
  const int32_t value = isNewPlayer.Data();
  Log::Error("IsNewPlayer? : " + std::to_string(value));
  return value == 1;
}

void PlayerManager::IsNotNewPlayer() { isNewPlayer.Data(0); }

const std::vector<std::string>& PlayerManager::ExportKeys() {
  static const std::vector<std::string> keys{"PlayerLevel",
                                             "PlayerExp",
                                             "PlayerGold",
                                             "PlayerDiamond",
                                             "PlayerCoupon",
                                             "PlayerHitPowerLevel",
                                             "PlayerPowerCritRateLevel",
                                             "PlayerPowerCritNumLevel",
                                             "PlayerAutoClickLevel",
                                             "PlayerChangeKnifeLevel",
                                             "PlayerChangeGatherLevel",
                                             "PlayerSkillStr",
                                             "PlayerFoodBag",
                                             "PlayerFoodEnumBag"};
  return keys;
}

bool PlayerManager::SaveDataToJson() {
  Log::Error("SaveDataToJson");
  ::PlayerData& record = PlayerData();
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (SaveData* value :
       {&record.playerLevel, &record.playerExp, &record.playerGold, &record.playerDiamond, &record.playerCoupon,
        &record.playerHitPowerLevel, &record.playerPowerCritRateLevel, &record.playerPowerCritNumLevel,
        &record.playerAutoClickLevel, &record.playerChangeKnifeLevel, &record.playerChangeGatherLevel}) {
    int32_t v = 0;
    const std::string key = value->ToDic(v);
    out[key] = std::to_string(v);
  }
  for (SaveDataStr* value : {&record.playerSkillStr, &record.playerFoodBag, &record.playerFoodEnumBag}) {
    std::optional<std::string> v;
    const std::string key = value->ToDic(v);
    out[key] = v.value_or("");
  }
  const std::string text = out.dump(2);
  const std::filesystem::path path = ExportPath();
  Log::Info(text);
  Log::Error(path.string());
  // Write beside the file and rename over it, so a failed write never leaves half an export.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
      Log::Error("cannot write " + partial.string() + ": " + std::strerror(errno));
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    Log::Error("cannot replace " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> PlayerManager::LoadJson(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error != nullptr) *error = path + ": cannot open: " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << file.rdbuf();
  if (file.bad()) {
    if (error != nullptr) *error = path + ": cannot read";
    return std::nullopt;
  }
  return std::move(buffer).str();
}

std::unique_ptr<::PlayerData> PlayerManager::Read(const std::string& str, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<::PlayerData> {
    Log::Error("PlayerData.json: " + why);
    if (error != nullptr) *error = why;
    return nullptr;
  };
  const nlohmann::json json = nlohmann::json::parse(str, nullptr, false);
  if (json.is_discarded()) return fail("the text is not valid JSON");
  if (!json.is_object()) return fail("the text is not a JSON object");

  // Check every member before anything is written.
  static const char* const kIntegers[] = {"PlayerLevel",
                                          "PlayerExp",
                                          "PlayerGold",
                                          "PlayerDiamond",
                                          "PlayerCoupon",
                                          "PlayerHitPowerLevel",
                                          "PlayerPowerCritRateLevel",
                                          "PlayerPowerCritNumLevel",
                                          "PlayerAutoClickLevel",
                                          "PlayerChangeKnifeLevel",
                                          "PlayerChangeGatherLevel"};
  static const char* const kTexts[] = {"PlayerFoodBag", "PlayerFoodEnumBag", "PlayerSkillStr"};
  int32_t numbers[std::size(kIntegers)];
  for (std::size_t i = 0; i < std::size(kIntegers); ++i) {
    const auto it = json.find(kIntegers[i]);
    if (it == json.end()) return fail(std::string("member \"") + kIntegers[i] + "\" is missing");
    if (!it->is_string()) return fail(std::string("member \"") + kIntegers[i] + "\" is not a string");
    const auto value = engine::ParseInt<int32_t>(it->get_ref<const std::string&>());
    if (!value)
      return fail(std::string("member \"") + kIntegers[i] + "\" is not a whole decimal number: \"" +
                  it->get<std::string>() + "\"");
    numbers[i] = *value;
  }
  for (const char* key : kTexts) {
    const auto it = json.find(key);
    if (it == json.end()) return fail(std::string("member \"") + key + "\" is missing");
    if (!it->is_string()) return fail(std::string("member \"") + key + "\" is not a string");
  }

  auto record = std::make_unique<::PlayerData>();
  SaveData* const targets[] = {&record->playerLevel,
                               &record->playerExp,
                               &record->playerGold,
                               &record->playerDiamond,
                               &record->playerCoupon,
                               &record->playerHitPowerLevel,
                               &record->playerPowerCritRateLevel,
                               &record->playerPowerCritNumLevel,
                               &record->playerAutoClickLevel,
                               &record->playerChangeKnifeLevel,
                               &record->playerChangeGatherLevel};
  for (std::size_t i = 0; i < std::size(targets); ++i) targets[i]->Data(numbers[i]);
  record->playerFoodBag.Data(json["PlayerFoodBag"].get<std::string>());
  record->playerFoodEnumBag.Data(json["PlayerFoodEnumBag"].get<std::string>());
  record->playerSkillStr.Data(json["PlayerSkillStr"].get<std::string>());
  Log::Error(record->ToString());
  return record;
}
