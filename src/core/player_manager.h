// The player manager: owns the player record and every operation on it, and exports or imports
// the record as "PlayerData.json".
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/design_types.h"
#include "config/ordered_map.h"
#include "core/change_item_data.h"
#include "core/player_data.h"
#include "core/record_limits.h"
#include "core/save_data.h"
#include "core/task_data.h"
#include "platform/action.h"
#include "platform/object.h"

class CfgManager;
class HealthRecover;
class OfflineGold;
struct Award;

class PlayerManager {
 public:
  std::unique_ptr<::PlayerData> playerData;
  HealthRecover* healthRecover = nullptr;  // set by Init; lives on the game manager's object
  SaveData isNewPlayer{"IsNewPlayer", 1};
  engine::Action<> PlayerPowerChange;
  // The design tables the progression reads (level thresholds, skills, fight values); the game
  // manager sets it. Without one every table value reads as missing.
  engine::Ref<CfgManager> cfgManager;
  // The idle gold on the game manager's object; the game manager sets it.
  engine::Ref<OfflineGold> offlineGo;
  // Raised with every idle gold claim's amount, after it is paid: the game manager shows the
  // award window (the panels sit above this layer).
  engine::Action<int32_t> IdleGoldClaimed;

  // The record, created on first use (and, on the very first run, the "IsNewPlayer" marker).
  ::PlayerData& PlayerData();
  void PlayerData(std::unique_ptr<::PlayerData> record);

  // Start-up: the record is created and stamina restored for the time away.
  void Init(HealthRecover* recover);
  // Start-up, once the design tables are loaded: every stored value outside `limits` is clamped
  // or dropped and written back, with one warning line per value. Returns how many were changed.
  int CheckStoredValues(const RecordLimits& limits);

  bool IsNewPlayer();
  void IsNotNewPlayer();

  // ---- currencies ----
  int32_t PlayerGold() { return PlayerData().playerGold.Data(); }
  // Adds (or, negative, spends) gold; nothing stops the total from going below 0. The sum stops at
  // the ends of the 32-bit range.
  void PlayerGoldAdd(int32_t addGold);
  int32_t PlayerDiamond() { return PlayerData().playerDiamond.Data(); }
  void PlayerDiamond(int32_t value) { PlayerData().playerDiamond.Data(value); }
  int32_t PlayerCoupon() { return PlayerData().playerCoupon.Data(); }
  void PlayerCoupon(int32_t value) { PlayerData().playerCoupon.Data(value); }
  void PlayerGoldChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerGold.DataChangeActionAdd(std::move(action));
  }
  void PlayerGoldChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerGold.RemoveDataChangeAciton(action);
  }
  void PlayerGoldChangeActionAdd(engine::Callback<> action) {
    PlayerData().playerGold.DataChangeActionAdd(std::move(action));
  }
  void PlayerGoldChangeActionRemove(const engine::Callback<>& action) {
    PlayerData().playerGold.RemoveDataChangeAciton(action);
  }
  void PlayerDiamondChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerDiamond.DataChangeActionAdd(std::move(action));
  }
  void PlayerDiamondChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerDiamond.RemoveDataChangeAciton(action);
  }
  void PlayerDiamondChangeActionAdd(engine::Callback<> action) {
    PlayerData().playerDiamond.DataChangeActionAdd(std::move(action));
  }
  void PlayerDiamondChangeActionRemove(const engine::Callback<>& action) {
    PlayerData().playerDiamond.RemoveDataChangeAciton(action);
  }
  void PlayerCouponChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerCoupon.DataChangeActionAdd(std::move(action));
  }
  void PlayerCouponChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerCoupon.RemoveDataChangeAciton(action);
  }
  void PlayerCouponChangeActionAdd(engine::Callback<> action) {
    PlayerData().playerCoupon.DataChangeActionAdd(std::move(action));
  }
  void PlayerCouponChangeActionRemove(const engine::Callback<>& action) {
    PlayerData().playerCoupon.RemoveDataChangeAciton(action);
  }

  // ---- level and experience ----
  int32_t PlayerLevel() { return PlayerData().playerLevel.Data(); }
  void PlayerLevel(int32_t value) { PlayerData().playerLevel.Data(value); }
  void PlayerLevelChangeActionAdd(engine::Callback<int32_t> changeLevel) {
    PlayerData().playerLevel.DataChangeActionAdd(std::move(changeLevel));
  }
  void PlayerLevelChangeActionRemove(const engine::Callback<int32_t>& changeLevel) {
    PlayerData().playerLevel.RemoveDataChangeAciton(changeLevel);
  }
  int32_t PlayerExp() { return PlayerData().playerExp.Data(); }
  // Reaching the current level's threshold raises the level by one (with the sound "UpLevel")
  // and stores 0: at most one level per write, the excess is dropped. At the level table's last
  // level the level stays and the experience stops at the threshold.
  void PlayerExp(int32_t value);
  void PlayerExpAdd(int32_t num) { PlayerExp(SaturatingAdd(num, PlayerExp())); }
  // Experience needed at the current level (0 when the level is not in the table).
  int32_t PlayerMaxExp() { return PlayerMaxExpByLevel(PlayerLevel()); }
  int32_t PlayerMaxExpByLevel(int32_t level);
  void PlayerExpChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerExp.DataChangeActionAdd(std::move(action));
  }
  void PlayerExpChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerExp.RemoveDataChangeAciton(action);
  }
  void PlayerExpChangeActionAdd(engine::Callback<> action) {
    PlayerData().playerExp.DataChangeActionAdd(std::move(action));
  }
  void PlayerExpChangeActionRemove(const engine::Callback<>& action) {
    PlayerData().playerExp.RemoveDataChangeAciton(action);
  }

  // ---- stamina ----
  int32_t PlayerHp() { return PlayerData().playerHp.Data(); }
  void PlayerHp(int32_t value) { PlayerData().playerHp.Data(value); }
  // The stamina recovery's MaxHealth (10 without one).
  int32_t PlayerHpMax() const;
  // Not capped at PlayerHpMax.
  void PlayerHpAdd(int32_t addHp) { PlayerHp(addHp + PlayerHp()); }
  // Spends `cost` when there is at least that much: "体力消耗成功" and `True`; otherwise "体力不足",
  // `False`, and nothing changes.
  bool TryUsePalyerHp(int32_t cost, const engine::Callback<>& True, const engine::Callback<>& False);
  bool TryUsePalyerHp(int32_t cost) { return TryUsePalyerHp(cost, {}, {}); }
  void PlayerHpChangeActionAdd(engine::Callback<> action) {
    PlayerData().playerHp.DataChangeActionAdd(std::move(action));
  }
  void PlayerHpChangeActionRemove(const engine::Callback<>& action) {
    PlayerData().playerHp.RemoveDataChangeAciton(action);
  }

  // ---- tap upgrades: no cost, no limit; each level-up then raises PlayerPowerChange ----
  int32_t PlayerHitPowerLevel() { return PlayerData().playerHitPowerLevel.Data(); }
  void PlayerHitPowerLevel(int32_t value) { PlayerData().playerHitPowerLevel.Data(value); }
  int32_t PlayerCritRateLevel() { return PlayerData().playerPowerCritRateLevel.Data(); }
  void PlayerCritRateLevel(int32_t value) { PlayerData().playerPowerCritRateLevel.Data(value); }
  int32_t PlayerCritNumLevel() { return PlayerData().playerPowerCritNumLevel.Data(); }
  void PlayerCritNumLevel(int32_t value) { PlayerData().playerPowerCritNumLevel.Data(value); }
  int32_t PlayerAutoClickLevel() { return PlayerData().playerAutoClickLevel.Data(); }
  void PlayerAutoClickLevel(int32_t value) { PlayerData().playerAutoClickLevel.Data(value); }
  // The four tap upgrade levels, as the design tables look them up.
  TapLevels TapUpgradeLevels() {
    return {PlayerHitPowerLevel(), PlayerCritRateLevel(), PlayerCritNumLevel(), PlayerAutoClickLevel()};
  }
  void HitPowerLevelUp() { LevelUp(PlayerData().playerHitPowerLevel); }
  void CritRateLevelUp() { LevelUp(PlayerData().playerPowerCritRateLevel); }
  void CritNumLevelUp() { LevelUp(PlayerData().playerPowerCritNumLevel); }
  void AutoClickLevelUp() { LevelUp(PlayerData().playerAutoClickLevel); }
  void HitPowerChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerHitPowerLevel.DataChangeActionAdd(std::move(action));
  }
  void HitPowerChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerHitPowerLevel.RemoveDataChangeAciton(action);
  }
  void CritRateChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerPowerCritRateLevel.DataChangeActionAdd(std::move(action));
  }
  void CritRateChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerPowerCritRateLevel.RemoveDataChangeAciton(action);
  }
  void CritNumChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerPowerCritNumLevel.DataChangeActionAdd(std::move(action));
  }
  void CritNumChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerPowerCritNumLevel.RemoveDataChangeAciton(action);
  }
  void AutoClickChangeActionAdd(engine::Callback<int32_t> action) {
    PlayerData().playerAutoClickLevel.DataChangeActionAdd(std::move(action));
  }
  void AutoClickChangeActionRemove(const engine::Callback<int32_t>& action) {
    PlayerData().playerAutoClickLevel.RemoveDataChangeAciton(action);
  }
  // There is no removal.
  void PlayerPowerChangeActionAdd(engine::Callback<> action) { PlayerPowerChange.Add(std::move(action)); }

  // ---- other values ----
  int32_t GameLevel() { return PlayerData().gameLevel.Data(); }
  void GameLevel(int32_t value) { PlayerData().gameLevel.Data(value); }
  void GameLevelChange(int32_t NewLevel) { GameLevel(NewLevel); }
  int32_t PlayerSignDay() { return PlayerData().signDay.Data(); }
  void PlayerSignDay(int32_t value) { PlayerData().signDay.Data(value); }

  // ---- the ingredient bag ----
  struct bagFood {
    int32_t FoodID = 0;
    int32_t FoodNum = 0;
    bagFood() = default;
    bagFood(int32_t foodID, int32_t foodNum) : FoodID(foodID), FoodNum(foodNum) {}
    bool operator==(const bagFood&) const = default;
  };
  using FoodBag = OrderedMap<int32_t, bagFood>;
  // Decoded from the stored text on every read, in its order; an empty text is no bag at all.
  std::optional<FoodBag> BagFood();
  void BagFood(const FoodBag& bag);
  // A new ingredient comes first; a known one keeps its place. `num` may be negative.
  void BagFoodAdd(int32_t FoodID, int32_t num);
  // Adds each award's minNum (the rolled count), in list order.
  void BagFoodAdd(const std::vector<AwardFood>& awards);
  // Refused only when there is no bag, no such ingredient, or a count of 0 or less; a count above
  // 0 but below `num` goes negative.
  bool BagFoodRemove(int32_t FoodID, int32_t num);

  // ---- unlocked dishes (a set kept as id -> id, in the stored order) ----
  std::optional<OrderedMap<int32_t, int32_t>> FoodEnum();
  void FoodEnum(const OrderedMap<int32_t, int32_t>& dishes);
  void FoodEnumAdd(int32_t FoodID);

  // ---- skills and the player's combatant ----
  std::string PlayerSkillStr() { return PlayerData().playerSkillStr.Data().value_or(""); }
  void PlayerSkillStr(std::string value) { PlayerData().playerSkillStr.Data(std::move(value)); }
  // Complete skill records (cool-down and description from the design tables), or absent when
  // the skill text is empty.
  std::optional<std::vector<SkillData>> SkillDatas();
  void SkillDatas(const std::vector<SkillData>& skills);
  // A new record each call: the fight values of the player's level, skill 1 as the normal
  // attack and the player's skills.
  std::shared_ptr<MonsterData> GetPlayerMonsterData();

  // ---- challenge ladders ----
  int32_t PlayerKnifeLevel() { return PlayerData().playerChangeKnifeLevel.Data(); }
  void PlayerKnifeLevel(int32_t value) { PlayerData().playerChangeKnifeLevel.Data(value); }
  int32_t PlayerGatherLevel() { return PlayerData().playerChangeGatherLevel.Data(); }
  void PlayerGatherLevel(int32_t value) { PlayerData().playerChangeGatherLevel.Data(value); }
  int32_t GetChangeLevel(ChangeType changeType);
  // Raises the ladder by one when `level` (the level just won) is its current level.
  void PlayerKnifeLevelUp(int32_t level);
  void PlayerGatherLevelUp(int32_t level);
  void PlayerKnifeLevelChange(engine::Callback<> action) {
    PlayerData().playerChangeKnifeLevel.DataChangeActionAdd(std::move(action));
  }
  void PlayerGatherLevelChange(engine::Callback<> action) {
    PlayerData().playerChangeGatherLevel.DataChangeActionAdd(std::move(action));
  }
  // Registers on the ingredient ladder of the game manager's player manager.
  static void AddChangeBack(engine::Callback<> action);
  // The challenge menu's entry "A" to "E"; a new record each call.
  std::shared_ptr<ChangeItemData> getChangeData(const std::string& v);

  // ---- idle gold (0 everywhere without the idle gold component) ----
  // Claims the offline gold into the player's gold and shows it; returns the amount.
  int32_t GetOffLineGold();
  int32_t GetOffLineGoldNum();
  std::string GetOffLineTime();
  // Claims the online gold the same way.
  int32_t GetLineGold();
  int32_t GetLineGoldNum();
  // Calls `action` at once with 1, then registers it on the online counter's changes.
  void AddLineGoldAction(engine::Callback<int32_t> action);
  void RemoveLineGoldAction(const engine::Callback<int32_t>& action);
  // Offline and online gold claimed since this player manager was made.
  int64_t offlineGoldClaimed = 0;
  int64_t onlineGoldClaimed = 0;
  // ---- daily tasks, the daily chest and the daily sign-in ----
  AwardDayLogic awardDayLogic;
  // The task book, made by LoadDayTasks at start-up (absent before).
  std::unique_ptr<::TaskData> dayTasks;
  // Raised after every change to the book, the chest or the sign-in, for the panels and badges.
  engine::Action<> DailyChange;
  // How an award is shown: the panel layer fills it in at start-up (kinds as Panel::AwardType:
  // 0 gold, 1 stamina; a second kind of -1 shows one award). Nothing is shown without it.
  std::function<void(int32_t kind, int32_t num, int32_t kind2, int32_t num2)> showAward;
  // The date of the last sign-in (the day itself is PlayerSignDay).
  SaveDataStr signDate{"PlayerSignDate", std::string()};

  std::string TaskData() { return PlayerData().taskData.Data().value_or("[]"); }
  void TaskData(std::string text) { PlayerData().taskData.Data(std::move(text)); }
  void DeleteTaskData() { PlayerData().taskData.DeleteData(); }
  int32_t DayChestOpen() { return PlayerData().dayChestOpen.Data(); }
  void DayChestOpen(int32_t value) { PlayerData().dayChestOpen.Data(value); }
  void TryGetAward(int32_t day, int32_t& gold, int32_t& hp);
  // Shows the fixed daily award of `day` (which pays nothing by itself; crediting is the caller's).
  void GetAwardDay(int32_t day);
  // "Hp" and "Gold" give `amount` back; "Multip" also stores it; anything else is -1.
  int32_t GetRotaryAward(const std::string& v, int32_t amount);

  // Start-up, after the design tables: the award and task tables, the book and its daily refresh.
  void LoadDayTasks();
  // Play that a task may count (a CfgReader target name), e.g. TaskCount("cut_food", 1).
  void TaskCount(const std::string& target, int64_t amount);
  // Claims a finished task: pays its award, shows it, opens what follows. False when there is
  // nothing to claim.
  bool ClaimTask(int32_t chainId, int32_t subId);
  int TaskClaimableCount();
  // The chest: once a day, after the three daily tasks are claimed.
  bool CanOpenDayChest();
  bool OpenDayChest();
  // The sign-in: the login day shown as today (the next one while it can be claimed, else the one
  // claimed today), whether it can be claimed, and the claim, which pays the login table's gold
  // and stamina. A clock set back before the last sign-in claims nothing.
  int32_t SignInDay();
  bool CanSignIn();
  bool SignIn();

  // ---- export and import ----
  // Writes "PlayerData.json" in the data folder; false (with an error line) when it cannot.
  bool SaveDataToJson();
  // The same export to another file. Bytes of a stored text that are not UTF-8 are written as
  // U+FFFD: an export never stops on a damaged value.
  bool SaveDataToJson(const std::filesystem::path& path, std::string* error = nullptr);
  // The export file in the data folder.
  static std::filesystem::path ExportPath();
  // The whole text of a file, or absent with `error` naming the file and the problem.
  static std::optional<std::string> LoadJson(const std::string& path, std::string* error = nullptr);
  // Imports an exported record into the stored settings. The whole text is checked first: on any
  // missing, malformed or out-of-range member (against `limits`) nothing is written, and `error`
  // names the member.
  static std::unique_ptr<::PlayerData> Read(const std::string& str, const RecordLimits& limits,
                                            std::string* error = nullptr);
  // Without design tables: levels below 1 and negative currencies are still refused.
  static std::unique_ptr<::PlayerData> Read(const std::string& str, std::string* error = nullptr) {
    return Read(str, RecordLimits(), error);
  }

  // The export's members, in file order.
  static const std::vector<std::string>& ExportKeys();

 private:
  void LevelUp(SaveData& level);
  // Gold and stamina of an award text, paid and shown; awards are not counted as gold earned.
  void PayAward(const ::Award& award);
  bool paying_ = false;
  CfgManager* Cfg();
};
