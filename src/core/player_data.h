// The player's whole persistent state. Each value is a stored value, so every change is written
// at once and survives a restart without a save step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/save_data.h"

// Entries of the encoded lists, in the order of the text: (skill id, level) or (food id, count).
using IdValueList = std::vector<std::pair<int32_t, int32_t>>;

class PlayerData {
 public:
  SaveData playerLevel{"PlayerLevel", 1};
  SaveData playerExp{"PlayerExp", 0};
  SaveData playerGold{"PlayerGold", 0};
  SaveData playerDiamond{"PlayerDiamond", 0};
  SaveData playerCoupon{"PlayerCoupon", 0};
  SaveData playerHitPowerLevel{"PlayerHitPowerLevel", 1};
  SaveData playerPowerCritRateLevel{"PlayerPowerCritRateLevel", 1};
  SaveData playerPowerCritNumLevel{"PlayerPowerCritNumLevel", 1};
  SaveData playerAutoClickLevel{"PlayerAutoClickLevel", 1};
  SaveDataStr playerSkillStr{"PlayerSkillStr", std::string("2:1;3:1;4:1;")};
  SaveDataStr playerFoodBag{"PlayerFoodBag", std::string()};
  SaveDataStr playerFoodEnumBag{"PlayerFoodEnumBag", std::string("1")};
  SaveData playerChangeKnifeLevel{"PlayerChangeKnifeLevel", 1};
  SaveData playerChangeGatherLevel{"PlayerChangeGatherLevel", 1};
  SaveData gameLevel{"PlayerGameLevel", 1};
  SaveData playerHp{"PlayerHp", 10};
  SaveData signDay{"PlayerSignDay", 0};
  SaveDataStr taskData{"PlayerTaskData", std::string("[]")};
  SaveData dayChestOpen{"PlayerDayChestOpen", 0};

  // One labelled line per value, read through the holders.
  std::string ToString();

  // ---- text encodings ("id:value;" lists and ";"-separated id sets) ----
  // "2:1;3:1;" -> {(2,1),(3,1)}; a part that is not a number counts as 0; pieces without an id are skipped.
  static IdValueList DecodeIdValues(const std::string& text);
  static std::string EncodeIdValues(const IdValueList& entries);
  // The skills a new player starts with: the stored default of `playerSkillStr`, decoded.
  static IdValueList StartingSkills();
  // The bag: an empty text is an absent bag, not an empty one.
  static std::optional<IdValueList> DecodeFoodBag(const std::string& text);
  // Unlocked dishes: "1;4;" or "1" -> {1, 4}; empty text is an absent set; a piece that is not a
  // whole number is left out with an error line.
  static std::optional<std::vector<int32_t>> DecodeDishSet(const std::string& text);
  static std::string EncodeDishSet(const std::vector<int32_t>& ids);
};
