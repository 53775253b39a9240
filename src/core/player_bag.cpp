// The ingredient bag, the unlocked dishes, the player's skills and combatant, and the two
// challenge ladders. Nothing is cached: every read decodes the stored text and every change
// writes the whole text again, so the stored text is the only truth.
#include <algorithm>
#include <cstdint>

#include "config/cfg_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "platform/log.h"

using engine::Log;

// An undecodable bag comes back as nullopt, which callers must tell apart from an empty one:
// BagFoodAdd starts afresh, BagFoodRemove refuses.
std::optional<PlayerManager::FoodBag> PlayerManager::BagFood() {
  const auto entries = ::PlayerData::DecodeFoodBag(PlayerData().playerFoodBag.Data().value_or(""));
  if (!entries) return std::nullopt;
  FoodBag bag;
  for (const auto& [id, count] : *entries) bag.Add(id, bagFood(id, count));
  return bag;
}

void PlayerManager::BagFood(const FoodBag& bag) {
  IdValueList entries;
  entries.reserve(bag.size());
  // Entries are written in the bag's own order, so the order in which callers build it is what
  // gets stored.
  for (const auto& [id, entry] : bag) entries.emplace_back(entry.FoodID, entry.FoodNum);
  PlayerData().playerFoodBag.Data(::PlayerData::EncodeIdValues(entries));
}

void PlayerManager::BagFoodAdd(int32_t FoodID, int32_t num) {
  // Both the amount and the resulting count are held within plus or minus kMaxFoodCount. A
  // negative amount is accepted and lowers the count.
  num = std::clamp(num, -RecordLimits::kMaxFoodCount, RecordLimits::kMaxFoodCount);
  const std::optional<FoodBag> bag = BagFood();
  FoodBag next;
  if (!bag) {
    next.Add(FoodID, bagFood(FoodID, num));
  } else if (bag->Contains(FoodID)) {
    // The bag is rebuilt entry by entry, so a changed ingredient keeps its place; the others are
    // copied unchanged.
    for (const auto& [id, entry] : *bag) {
      const int32_t count =
          std::clamp(SaturatingAdd(entry.FoodNum, num), -RecordLimits::kMaxFoodCount, RecordLimits::kMaxFoodCount);
      next.Add(id, id == FoodID ? bagFood(FoodID, count) : entry);
    }
  } else {
    next.Add(FoodID, bagFood(FoodID, num));  // a new ingredient comes first
    for (const auto& [id, entry] : *bag) next.Add(id, entry);
  }
  BagFood(next);
}

void PlayerManager::BagFoodAdd(const std::vector<AwardFood>& awards) {
  // The amount paid is minNum. Each award reads and rewrites the bag, so two awards of the same
  // ingredient add up.
  for (const AwardFood& award : awards) BagFoodAdd(award.FoodID, award.minNum);
}

// Each refusal returns before the write, so a false result means the stored bag is unchanged.
bool PlayerManager::BagFoodRemove(int32_t FoodID, int32_t num) {
  const std::optional<FoodBag> bag = BagFood();
  if (!bag) {
    Log::Error("BagFood==NULL");
    return false;
  }
  const bagFood* entry = bag->Find(FoodID);
  if (entry == nullptr) {
    Log::Error("No Find Food,ID:" + std::to_string(FoodID));
    return false;
  }
  if (entry->FoodNum <= 0) {
    Log::Error("背包食材不足");
    return false;
  }
  FoodBag next;
  for (const auto& [id, e] : *bag) {
    // Negating INT32_MIN would overflow, so INT32_MAX is used in its place. The count is worked
    // out for every entry but used only for the matching one.
    const int32_t count = std::clamp(SaturatingAdd(e.FoodNum, num == INT32_MIN ? INT32_MAX : -num),
                                     -RecordLimits::kMaxFoodCount, RecordLimits::kMaxFoodCount);
    next.Add(id, id == FoodID ? bagFood(FoodID, count) : e);
  }
  BagFood(next);
  return true;
}

std::optional<OrderedMap<int32_t, int32_t>> PlayerManager::FoodEnum() {
  const auto ids = ::PlayerData::DecodeDishSet(PlayerData().playerFoodEnumBag.Data().value_or(""));
  if (!ids) return std::nullopt;
  OrderedMap<int32_t, int32_t> dishes;
  // The stored text is a plain list of ids; key and value are the same id, which lets FoodEnumAdd
  // look a dish up by key.
  for (int32_t id : *ids) dishes.Add(id, id);
  return dishes;
}

void PlayerManager::FoodEnum(const OrderedMap<int32_t, int32_t>& dishes) {
  std::vector<int32_t> ids;
  ids.reserve(dishes.size());
  // The values are saved, not the keys, so both must stay equal for a dish to survive a write and
  // a read.
  for (const auto& [id, value] : dishes) ids.push_back(value);
  const std::string text = ::PlayerData::EncodeDishSet(ids);
  PlayerData().playerFoodEnumBag.Data(text);
  Log::Error(text);
}

void PlayerManager::FoodEnumAdd(int32_t FoodID) {
  const auto dishes = FoodEnum();
  if (dishes) {
    const int32_t* value = dishes->Find(FoodID);
    // A dish that is already unlocked leaves the stored text unwritten.
    if (value != nullptr && *value == FoodID) {
      Log::Error("重复解锁？");
      return;
    }
  }
  OrderedMap<int32_t, int32_t> next;
  if (dishes)
    for (const auto& [id, value] : *dishes) next.Add(id, value);
  // The new dish goes last, whereas a new ingredient goes first in the bag. Undecodable text
  // leaves the new dish as the sole entry.
  next.Add(FoodID, FoodID);
  FoodEnum(next);
}

// Empty text gives nullopt, not an empty list. With design tables, each stored id and level pair
// is passed through GetSkillData; without them the bare pair is returned.
std::optional<std::vector<SkillData>> PlayerManager::SkillDatas() {
  const std::string text = PlayerSkillStr();
  if (text.empty()) return std::nullopt;
  Log::Error("玩家技能信息：" + text);
  CfgManager* cfg = Cfg();
  std::vector<SkillData> skills;
  for (const auto& [id, level] : ::PlayerData::DecodeIdValues(text))
    skills.push_back(cfg != nullptr ? cfg->GetSkillData(SkillData(id, level)) : SkillData(id, level));
  return skills;
}

void PlayerManager::SkillDatas(const std::vector<SkillData>& skills) {
  IdValueList entries;
  entries.reserve(skills.size());
  // Only id and level are saved. Other changes made to a SkillData are lost here, because reading
  // starts again from that pair.
  for (const SkillData& skill : skills) entries.emplace_back(skill.SkillID, skill.SkillLevel);
  PlayerSkillStr(::PlayerData::EncodeIdValues(entries));
}

std::shared_ptr<MonsterData> PlayerManager::GetPlayerMonsterData() {
  CfgManager* cfg = Cfg();
  std::shared_ptr<MonsterData> data =
      cfg != nullptr ? cfg->GetPlayerMonsterData(PlayerLevel()) : std::make_shared<MonsterData>();
  // Skill 1 at level 1 is the normal attack.
  data->NormalAttack = cfg != nullptr ? cfg->GetSkillData(SkillData(1, 1)) : SkillData(1, 1);
  data->skills = SkillDatas().value_or(std::vector<SkillData>{});
  return data;
}

// FoodEnum goes with the gather level and Food with the knife level, the same pairing
// getChangeData uses. A value outside the two cases gives 1.
int32_t PlayerManager::GetChangeLevel(ChangeType changeType) {
  switch (changeType) {
    case ChangeType::FoodEnum: return PlayerGatherLevel();
    case ChangeType::Food: return PlayerKnifeLevel();
  }
  return 1;
}

// The caller passes the level it believes is current, and a mismatch changes nothing. At level 4,
// a call with 4 stores 5; repeating that call is refused, so one win cannot count twice.
void PlayerManager::PlayerKnifeLevelUp(int32_t level) {
  if (level != PlayerKnifeLevel()) {
    Log::Error("Food关卡等级提升失败！！");
    return;
  }
  const int32_t next = SaturatingAdd(level, 1);
  PlayerKnifeLevel(next);
  Log::Error("Knife关卡等级提升！！" + std::to_string(next));
}

// Same rule as PlayerKnifeLevelUp, applied to the recipe ladder: only the current level can be
// raised, one step at a time.
void PlayerManager::PlayerGatherLevelUp(int32_t level) {
  if (level != PlayerGatherLevel()) {
    Log::Error("Food关卡等级提升失败！！");
    return;
  }
  const int32_t next = SaturatingAdd(level, 1);
  PlayerGatherLevel(next);
  Log::Error("Food关卡等级提升！！" + std::to_string(next));
}

// Subscribes to the knife level alone, on the manager that Player() returns, which must exist by
// then. Gather level changes do not reach the action.
void PlayerManager::AddChangeBack(engine::Callback<> action) { Player()->PlayerKnifeLevelChange(std::move(action)); }

// Builds the menu entry for one challenge key. A and B read their ladder's level: 0 shows the
// entry closed with its unlock text, 3 shows it open at level 3. C, D and E set just a title and
// unlock text, leaving the other fields at their defaults. An unknown key returns an untouched
// object, never null.
std::shared_ptr<ChangeItemData> PlayerManager::getChangeData(const std::string& v) {
  auto data = std::make_shared<ChangeItemData>();
  if (v == "A") {
    const int32_t level = PlayerKnifeLevel();
    data->Open = level > 0;
    data->Level = level;
    data->Title = "食材挑战";
    data->Detile = data->Open ? "关卡" : "等级2开放";
    data->iconId = 10;
    data->changeType = ChangeType::Food;
  } else if (v == "B") {
    const int32_t level = PlayerGatherLevel();
    data->Open = level > 0;
    data->Level = level;
    data->Title = "食谱挑战";
    data->Detile = data->Open ? "等级" : "等级5开放";
    data->iconId = 1;
    data->changeType = ChangeType::FoodEnum;
  } else if (v == "C") {
    data->Title = "左右挑战";
    data->Detile = "等级10开放";
  } else if (v == "D") {
    data->Title = "前后挑战";
    data->Detile = "等级20开放";
  } else if (v == "E") {
    data->Title = "上下挑战";
    data->Detile = "等级50开放";
  }
  return data;
}
