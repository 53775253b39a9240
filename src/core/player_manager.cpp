/*
 * Creates the player's record on demand, brings its stored values within limits at start-up, and
 * exports or imports it as JSON. The instance methods reach the record through PlayerData(), which
 * makes it once and then hands out the same one. CheckStoredValues repairs bad values in place,
 * while Read holds a text to the same limits but refuses it whole at the first problem.
 * SaveDataToJson writes the form Read expects, with numbers as strings, and LoadJson supplies a
 * file's text for it.
 */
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

std::filesystem::path PlayerManager::ExportPath() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / "PlayerData.json";
}

::PlayerData& PlayerManager::PlayerData() {
  if (playerData) return *playerData;
  if (engine::Settings::HasKey("IsNewPlayer")) {
    // The marker shares its key with isNewPlayer: 1 from the first run until IsNotNewPlayer stores
    // 0. These branches only log; the values come from the record's own holders, not from the JSON
    // file.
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
  // The old record is destroyed here, so references taken from PlayerData() before this call
  // dangle. Passing null makes the next PlayerData() create a fresh record.
  playerData = std::move(record);
  Log::Error("*****************");
}

void PlayerManager::Init(HealthRecover* recover) {
  healthRecover = recover;
  // PlayerHp() goes through PlayerData(), so the record exists from here on, with or without a
  // recovery.
  const int32_t hp = PlayerHp();
  if (healthRecover != nullptr) {
    PlayerHp(healthRecover->GetRecoverHealth(hp));
  } else {
    Log::Warning("no stamina recovery on the game manager; stamina stays as it was");
  }
  PlayerData();
}

int PlayerManager::CheckStoredValues(const RecordLimits& limits) {
  ::PlayerData& record = PlayerData();
  int changed = 0;
  SaveData* const numbers[] = {&record.playerLevel,
                               &record.playerExp,
                               &record.playerGold,
                               &record.playerDiamond,
                               &record.playerCoupon,
                               &record.playerHitPowerLevel,
                               &record.playerPowerCritRateLevel,
                               &record.playerPowerCritNumLevel,
                               &record.playerAutoClickLevel,
                               &record.playerChangeKnifeLevel,
                               &record.playerChangeGatherLevel};
  for (SaveData* value : numbers) {
    const auto range = limits.IntRange(value->dataSaveString);
    const int32_t stored = value->Data();
    // No range means no rule for this key, and the value is left alone. With a range of 1 to 50, a
    // stored 60 becomes 50 and a stored 0 becomes 1.
    if (!range || range->Contains(stored)) continue;
    const int32_t kept = range->Clamp(stored);
    Log::WarningF("{0}: the stored {1} is outside {2} to {3}; {4} is kept", value->dataSaveString, stored, range->min,
                  range->max, kept);
    value->Data(kept);
    ++changed;
  }
  struct TextRule {
    SaveDataStr* value;
    RecordLimits::TextCheck (RecordLimits::*check)(const std::string&) const;
  };
  const TextRule texts[] = {{&record.playerFoodBag, &RecordLimits::CheckBag},
                            {&record.playerFoodEnumBag, &RecordLimits::CheckDishes},
                            {&record.playerSkillStr, &RecordLimits::CheckSkills}};
  for (const TextRule& rule : texts) {
    const std::optional<std::string> stored = rule.value->Data();
    if (!stored || stored->empty()) continue;  // absent is a state of its own (no bag yet)
    RecordLimits::TextCheck checked = (limits.*rule.check)(*stored);
    // A player always owns a dish: with none left the kitchen would wait for ever.
    if (rule.value == &record.playerFoodEnumBag && checked.kept.empty()) {
      const std::string starting = rule.value->defData.value_or("");
      // The default text goes through the same check, so what is stored is what the limits keep of
      // it.
      checked.kept = limits.CheckDishes(starting).kept;
      // The added problem gets the text past the test below; without it, a text emptied with no
      // problem reported would not be written back.
      checked.problems.push_back("no dish left; the starting dishes are kept");
    }
    if (checked.problems.empty()) continue;
    std::string line = rule.value->dataSaveString + ":";
    for (const std::string& problem : checked.problems) line += " " + problem + ";";
    Log::Warning(line);
    rule.value->Data(checked.kept);
    ++changed;
  }
  return changed;
}

bool PlayerManager::IsNewPlayer() {
  const int32_t value = isNewPlayer.Data();
  Log::Error("IsNewPlayer? : " + std::to_string(value));
  return value == 1;
}

void PlayerManager::IsNotNewPlayer() { isNewPlayer.Data(0); }

const std::vector<std::string>& PlayerManager::ExportKeys() {
  // The whole-number members the range rules know, then the record's three texts.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all = RecordLimits::IntKeys();
    all.insert(all.end(), {"PlayerSkillStr", "PlayerFoodBag", "PlayerFoodEnumBag"});
    return all;
  }();
  return keys;
}

bool PlayerManager::SaveDataToJson() { return SaveDataToJson(ExportPath()); }

bool PlayerManager::SaveDataToJson(const std::filesystem::path& path, std::string* error) {
  Log::Error("SaveDataToJson");
  ::PlayerData& record = PlayerData();
  // ordered_json keeps the members as inserted; the plain json type would sort them by key.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (SaveData* value :
       {&record.playerLevel, &record.playerExp, &record.playerGold, &record.playerDiamond, &record.playerCoupon,
        &record.playerHitPowerLevel, &record.playerPowerCritRateLevel, &record.playerPowerCritNumLevel,
        &record.playerAutoClickLevel, &record.playerChangeKnifeLevel, &record.playerChangeGatherLevel}) {
    int32_t v = 0;
    const std::string key = value->ToDic(v);
    // Written as a string because Read refuses a bare number: level 3 becomes "PlayerLevel": "3".
    out[key] = std::to_string(v);
  }
  for (SaveDataStr* value : {&record.playerSkillStr, &record.playerFoodBag, &record.playerFoodEnumBag}) {
    std::optional<std::string> v;
    const std::string key = value->ToDic(v);
    // An absent text still gets its member, as Read refuses an import with one missing.
    out[key] = v.value_or("");
  }
  // A stored text with bytes that are not UTF-8 (a damaged store) is written with U+FFFD in their place.
  const std::string text = out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  Log::Info(text);
  Log::Error(path.string());
  // Write beside the file and rename over it, so a failed write never leaves half an export.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    // trunc clears what an earlier failed attempt left; binary keeps line ends as they are on
    // Windows.
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes what is still buffered, so a full disk shows in the test below, before the
    // rename.
    file.close();
    if (!file) {
      const std::string why = "cannot write " + partial.string() + ": " + std::strerror(errno);
      Log::Error(why);
      if (error != nullptr) *error = why;
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // The message is built before remove, which reuses ec and would overwrite the reason.
    const std::string why = "cannot replace " + path.string() + ": " + ec.message();
    Log::Error(why);
    if (error != nullptr) *error = why;
    std::filesystem::remove(partial, ec);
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
  // An empty file sets failbit on buffer, not on file, so it comes back as an empty text rather
  // than an error; Read then refuses it as invalid JSON.
  buffer << file.rdbuf();
  if (file.bad()) {
    if (error != nullptr) *error = path + ": cannot read";
    return std::nullopt;
  }
  return std::move(buffer).str();
}

std::unique_ptr<::PlayerData> PlayerManager::Read(const std::string& str, const RecordLimits& limits,
                                                  std::string* error) {
  // Logs, fills error if given and returns null, so each check below can end the import in one
  // statement.
  auto fail = [error](const std::string& why) -> std::unique_ptr<::PlayerData> {
    Log::Error("PlayerData.json: " + why);
    if (error != nullptr) *error = why;
    return nullptr;
  };
  // The false turns off exceptions: bad text gives a discarded value, tested next.
  const nlohmann::json json = nlohmann::json::parse(str, nullptr, false);
  if (json.is_discarded()) return fail("the text is not valid JSON");
  if (!json.is_object()) return fail("the text is not a JSON object");

  // Check every member before anything is written.
  // The integer members, in the order of the record holders below; the range rules keep the list.
  const std::vector<std::string>& kIntegers = RecordLimits::IntKeys();
  static const char* const kTexts[] = {"PlayerFoodBag", "PlayerFoodEnumBag", "PlayerSkillStr"};
  std::vector<int32_t> numbers(kIntegers.size());
  for (std::size_t i = 0; i < std::size(kIntegers); ++i) {
    const auto it = json.find(kIntegers[i]);
    if (it == json.end()) return fail(std::string("member \"") + kIntegers[i] + "\" is missing");
    // A JSON number is refused even when whole: "5" passes, 5 does not.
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
  // Well formed; now in range. The same limits the start-up check holds the stored record to.
  for (std::size_t i = 0; i < std::size(kIntegers); ++i) {
    // Runs after the form of every member is checked, so a missing PlayerSkillStr is reported
    // ahead of a level out of range. A key without a range accepts any 32-bit value.
    const auto range = limits.IntRange(kIntegers[i]);
    if (range && !range->Contains(numbers[i]))
      return fail(std::string("member \"") + kIntegers[i] + "\" is out of range: " + std::to_string(numbers[i]) + " (" +
                  std::to_string(range->min) + " to " + std::to_string(range->max) + ")");
  }
  struct TextRule {
    const char* key;
    RecordLimits::TextCheck (RecordLimits::*check)(const std::string&) const;
  };
  const TextRule textRules[] = {{"PlayerFoodBag", &RecordLimits::CheckBag},
                                {"PlayerFoodEnumBag", &RecordLimits::CheckDishes},
                                {"PlayerSkillStr", &RecordLimits::CheckSkills}};
  for (const TextRule& rule : textRules) {
    // json is const, and operator[] on a const object must not be given a missing key; the loop
    // over kTexts has ruled that out. Unlike CheckStoredValues, which stores the part that passes,
    // one problem here ends the import.
    const auto checked = (limits.*rule.check)(json[rule.key].get<std::string>());
    if (!checked.problems.empty()) return fail(std::string("member \"") + rule.key + "\": " + checked.problems.front());
  }
  // The dish text has reported no problem by now, but it may still list nothing, and a player must
  // keep at least one dish.
  if (limits.CheckDishes(json["PlayerFoodEnumBag"].get<std::string>()).kept.empty())
    return fail("member \"PlayerFoodEnumBag\" unlocks no dish");

  // Nothing has been stored up to here and no check follows, so no refused member can leave the
  // import half written. The caller owns the record; Read is static and does not install it in a
  // manager.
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
  // Position alone pairs them: numbers follows IntKeys, so a key added there needs its holder at
  // the same place in targets.
  for (std::size_t i = 0; i < std::size(targets); ++i) targets[i]->Data(numbers[i]);
  record->playerFoodBag.Data(json["PlayerFoodBag"].get<std::string>());
  record->playerFoodEnumBag.Data(json["PlayerFoodEnumBag"].get<std::string>());
  record->playerSkillStr.Data(json["PlayerSkillStr"].get<std::string>());
  Log::Error(record->ToString());
  return record;
}
