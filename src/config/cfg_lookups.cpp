// The balance look-ups: map look-ups in the loaded tables. A key the tables lack logs an error
// line and gives a neutral answer (0, empty, absent), so the game goes on.
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "config/cfg_manager.h"
#include "platform/log.h"

using engine::Log;

// ---- kitchen and tap values ----------------------------------------------------------------

void CfgManager::GetRate(int32_t& goodRate, int32_t& badReta) const {
  // Both values leave through the reference parameters, the good rate first. No table is searched,
  // so the call cannot miss or log.
  goodRate = goodCutRate;
  badReta = badCutRate;
}

namespace {

// A result of 0 may be a real entry or the answer for a level the curve lacks; only the log line
// tells the two apart.
int32_t LevelValue(const OrderedMap<int32_t, int32_t>& curve, int32_t level) {
  if (const int32_t* value = curve.Find(level)) return *value;
  Log::ErrorF("该等级数据未载入：{0}", level);
  return 0;
}

}  // namespace

int32_t CfgManager::GetPlayerHitPower(int32_t level) const { return LevelValue(PlayerHitPower, level); }
int32_t CfgManager::GetPlayerCritNum(int32_t level) const { return LevelValue(PlayerCritNum, level); }
int32_t CfgManager::GetPlayerCritRate(int32_t level) const { return LevelValue(PlayerCritRate, level); }
float CfgManager::GetPlayerAutoClick(int32_t level) const {
  return static_cast<float>(LevelValue(PlayerAutoClick, level));
}

// Each tap value has a level of its own, so four separate look-ups are made. A level missing from
// one curve logs and zeroes that field alone.
MainClickPanelData CfgManager::GetPlayerHitPowerLevel(const TapLevels& levels) const {
  const int32_t critNum = GetPlayerCritNum(levels.critNum);
  const int32_t critRate = GetPlayerCritRate(levels.critRate);
  const int32_t hitPower = GetPlayerHitPower(levels.hitPower);
  const float autoClick = GetPlayerAutoClick(levels.autoClick);
  MainClickPanelData data;
  data.clickHitNum = hitPower;
  data.clickWithTime = autoClick;
  data.clickCritRate = critRate;
  data.clickCritNum = critNum;
  return data;
}

// ---- dishes and ingredients ----------------------------------------------------------------

std::shared_ptr<const ::FoodEnumData> CfgManager::GetFoodEnumData(int32_t id) const {
  // The caller shares the table's record instead of getting a copy. The record lives as long as
  // the caller holds the pointer, and const keeps it from being changed.
  if (const auto* dish = FoodEnumData.Find(id)) return *dish;
  Log::ErrorF("没有该菜品ID:{0}", id);
  return nullptr;
}

// Builds a new object on each call, so a caller may change it without touching the table. An
// unknown dish gives null, which the caller must test for.
std::shared_ptr<CookingData> CfgManager::GEtCookingData(int32_t id) const {
  const auto* dish = FoodEnumData.Find(id);
  if (dish == nullptr) {
    Log::ErrorF("没有该菜品ID:{0}", id);
    return nullptr;
  }
  auto data = std::make_shared<CookingData>();
  data->waitTime = (*dish)->waitTime;
  data->EnumGold = (*dish)->EnumGold;
  return data;
}

std::shared_ptr<const ::FoodData> CfgManager::GetFoodData(int32_t id) const {
  if (const auto* food = FoodDataDic.Find(id)) return *food;
  Log::ErrorF("没有该食材ID:{0}", id);
  return nullptr;
}

int32_t CfgManager::GetFoodHealth(int32_t FoodId) const {
  if (const auto* food = FoodDataDic.Find(FoodId)) return (*food)->heath;
  Log::ErrorF("没有该食材ID:{0}", FoodId);
  return 0;
}

// An unknown ingredient is answered as a vegetable, so the result alone cannot tell it from a real
// one.
FoodType CfgManager::GetFoodType(int32_t foodID) const {
  if (const auto* food = FoodDataDic.Find(foodID)) return (*food)->foodType;
  Log::ErrorF("没有该食材ID:{0}", foodID);
  return FoodType::Vegetable;
}

// Unlike its neighbours this look-up logs nothing: an unknown ingredient is worth 0 experience.
int32_t CfgManager::GetFoodExp(int32_t FoodID) const {
  const auto* food = FoodDataDic.Find(FoodID);
  return food != nullptr ? (*food)->exp : 0;
}

ShowParticleType CfgManager::GetFoodParticleType(int32_t foodID) const {
  if (const auto* food = FoodDataDic.Find(foodID)) return (*food)->showParticleType;
  Log::ErrorF("没有该食材ID:{0}", foodID);
  return ShowParticleType::Gold;
}

// ---- player level values -------------------------------------------------------------------

PlayerLevelExpItem CfgManager::GetPlayerLevelExp(int32_t level) const {
  // A level beyond the curve comes back with a need of 0 and no log line, so 0 stands for "no
  // entry", not for a free level.
  const int32_t* exp = playerNeedExp.Find(level);
  return PlayerLevelExpItem{level, exp != nullptr ? *exp : 0};
}

// Puts the player's fight values into the type used for monsters. Only health, attack and defence
// are set, and a level missing from a curve gives 0 there without a log line.
std::shared_ptr<MonsterData> CfgManager::GetPlayerMonsterData(int32_t level) const {
  auto data = std::make_shared<MonsterData>();
  auto at = [level](const OrderedMap<int32_t, int32_t>& curve) {
    const int32_t* value = curve.Find(level);
    return value != nullptr ? *value : 0;
  };
  data->heath = at(playerHealthDic);
  data->AttackNum = at(playerAttackDic);
  data->Defense = at(playerDefenseDic);
  return data;
}

// ---- skills --------------------------------------------------------------------------------

namespace {

// Logs the two misses differently: an unknown skill, or a known skill without that level. The
// result points into the table, so it must not be kept across a reload.
const SkillLevelDicData* SkillLevel(const OrderedMap<int32_t, OrderedMap<int32_t, SkillLevelDicData>>& table,
                                    int32_t skillID, int32_t skillLevel) {
  const auto* levels = table.Find(skillID);
  if (levels == nullptr) {
    Log::Error("没有技能ID：" + std::to_string(skillID));
    return nullptr;
  }
  const SkillLevelDicData* at = levels->Find(skillLevel);
  if (at == nullptr) Log::Error(fmt::format("技能ID:{0},没有等级:", skillID) + std::to_string(skillLevel));
  return at;
}

}  // namespace

int32_t CfgManager::GetLevelPercentage(int32_t skillID, int32_t skillLevel) const {
  const SkillLevelDicData* at = SkillLevel(SkillDamegeDic, skillID, skillLevel);
  return at != nullptr ? at->Percentage : 0;
}

int32_t CfgManager::GetSkillLevelCD(int32_t skillID, int32_t skillLevel) const {
  const SkillLevelDicData* at = SkillLevel(SkillDamegeDic, skillID, skillLevel);
  return at != nullptr ? at->Cd : 0;
}

int32_t CfgManager::GetSkillDamage(int32_t skillID, int32_t skillLevel, int32_t attackNum) const {
  // Product first, then division truncating toward zero (37 at 150 % is 55).
  const int64_t damage = static_cast<int64_t>(attackNum) * GetLevelPercentage(skillID, skillLevel) / 100;
  // The product of two 32-bit numbers fits in 64 bits, and the clamp brings it back into range: an
  // attack of 2,000,000,000 at 150 % makes 3,000,000,000 and is returned as 2,147,483,647. An
  // unknown skill counts as 0 %, so it does 0 damage.
  return static_cast<int32_t>(
      std::clamp<int64_t>(damage, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Fills in only what the description table holds. Id, level and cooldown are not set here;
// GetSkillData joins them with this part.
std::optional<SkillData> CfgManager::GetSkillDetail(int32_t SkillId) const {
  const auto* detail = SkillDetailDic.Find(SkillId);
  if (detail == nullptr) {
    Log::ErrorF("报错！技能描述字典无【{0}】技能", SkillId);
    return std::nullopt;
  }
  const SkillDicData& d = **detail;
  SkillData data;
  data.Name = d.skillName;
  data.Description = d.skillDetail;
  data.InjuryType = d.InjuryType;
  data.AttackAnimation = d.attackAnimation;
  data.SkillType = d.skillType;
  data.Rounds = d.rounds;
  return data;
}

// Only the id and level of the argument are used; the rest is looked up afresh. Without a
// description the skill is still returned, with its texts and types as the constructor left them.
SkillData CfgManager::GetSkillData(const SkillData& data) const {
  SkillData skill(data.SkillID, data.SkillLevel);
  skill.SkillCD = GetSkillLevelCD(data.SkillID, data.SkillLevel);
  if (const std::optional<SkillData> detail = GetSkillDetail(data.SkillID)) {
    skill.Description = detail->Description;
    skill.AttackAnimation = detail->AttackAnimation;
    skill.Name = detail->Name;
    skill.InjuryType = detail->InjuryType;
    skill.SkillType = detail->SkillType;
    skill.Rounds = detail->Rounds;
  }
  return skill;
}

// ---- challenges ----------------------------------------------------------------------------

int32_t CfgManager::GetKnifeGold(int32_t changeLevel) const {
  const int32_t* gold = KnifeGoldDic.Find(changeLevel);
  return gold != nullptr ? *gold : 0;
}

int32_t CfgManager::GetGatherGold(int32_t changeLevel) const {
  const int32_t* gold = GatherGoldDic.Find(changeLevel);
  return gold != nullptr ? *gold : 0;
}

std::shared_ptr<const AwardList> CfgManager::GetKnifeAward(int32_t level) const {
  if (const auto* awards = FoodAwardDic.Find(level)) return *awards;
  Log::ErrorF("Level:{0}，奖励数据空", level);
  return nullptr;
}

// A missing level gives a new empty list, so the result can be walked without a null test.
// GetKnifeAward answers the same case with null.
std::shared_ptr<const AwardList> CfgManager::GetGatherFoodAward(int32_t level) const {
  if (const auto* awards = GatherFoodAwardDic.Find(level)) return *awards;
  return std::make_shared<const AwardList>();
}

int32_t CfgManager::GetPrizeScale(int32_t hitPowerLevel) const {
  // The result is a percentage of the tap power at level 1: with 10 at level 1 and 25 at the given
  // level, 25 * 100 / 10 gives 250. Levels below 1 count as level 1.
  const int64_t base = GetPlayerHitPower(1);
  const int64_t now = GetPlayerHitPower(std::max(hitPowerLevel, 1));
  // Keeps a missing or zero base out of the division below. A missing level reads as power 0 and
  // also ends here, so the scale is at least 100.
  if (base <= 0 || now <= base) return 100;
  return static_cast<int32_t>(std::min<int64_t>(now * 100 / base, 100000));
}

int32_t CfgManager::GetGatherAward(int32_t level) const {
  const int32_t* dish = FoodEnumLockDic.Find(level);
  return dish != nullptr ? *dish : 0;
}

void CfgManager::GetChangeAward(ChangeType changeType, int32_t level, int32_t& enumUnLock,
                                std::shared_ptr<const AwardList>& foodsAward) const {
  // Both outputs are reset first, because each case sets only one of them and the caller's old
  // value must not survive in the other.
  enumUnLock = 0;
  foodsAward = nullptr;
  switch (changeType) {
    case ChangeType::FoodEnum: enumUnLock = GetGatherAward(level); break;
    case ChangeType::Food: foodsAward = GetKnifeAward(level); break;
  }
}

std::optional<MonsterList> CfgManager::GetMonsterData(ChangeType changeType, int32_t changeLevel) const {
  switch (changeType) {
    case ChangeType::FoodEnum: return GetGatherMonsterData(changeLevel);
    case ChangeType::Food: return GetKnifeMonsterData(changeLevel);
  }
  // Reached only by a value outside the two cases. It gives an empty list, while a level missing
  // from a table gives nullopt.
  return MonsterList{};
}

std::optional<MonsterList> CfgManager::GetKnifeMonsterData(int32_t changeLevel) const {
  const auto* lineUp = KnifeChange.Find(changeLevel);
  if (lineUp == nullptr) {
    Log::ErrorF("该关卡等级没有怪物:{0}", changeLevel);
    return std::nullopt;
  }
  MonsterList data;
  GetMonsterData(data, *lineUp);
  return data;
}

std::optional<MonsterList> CfgManager::GetGatherMonsterData(int32_t level) const {
  const auto* lineUp = GatherChange.Find(level);
  if (lineUp == nullptr) {
    Log::Error("该关卡等级没有怪物");
    return std::nullopt;
  }
  MonsterList data;
  GetMonsterData(data, *lineUp);
  return data;
}

// Stops at the first reference it cannot resolve. Monsters added before it stay in the list, so
// the result can be shorter than the line-up.
void CfgManager::GetMonsterData(MonsterList& data, const std::vector<MonsterData>& dic) const {
  for (const MonsterData& wanted : dic) {
    const auto* levels = MonsterDataDic.Find(wanted.MonsterID);
    if (levels == nullptr) {
      Log::ErrorF("没有该怪物ID:{0}", wanted.MonsterID);
      return;
    }
    const auto* monster = levels->Find(wanted.MonsterLevel);
    if (monster == nullptr) {
      Log::ErrorF("没有该怪物ID:{0}的等级:{1}", wanted.MonsterID, wanted.MonsterLevel);
      return;
    }
    // The records carry their own id and level from the load, so they are handed out unchanged.
    data.push_back(*monster);
  }
}
