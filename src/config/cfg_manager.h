// The design tables and every balance look-up. `CfgManager` sits on the game manager's object in
// the main scene; the game manager's first frame calls `Init`, which loads the seven design
// records and the level table once. Afterwards nothing is parsed: every look-up is a map look-up.
// Loading is in cfg_loading.cpp, the checks in cfg_checks.cpp, the look-ups in cfg_lookups.cpp.
//
// Records handed out are shared with the tables (pointers to const): a caller that wants to
// change one copies it first.
//
// Broken data does not stop the load half-way: every problem of every file is collected (and
// written to the log), the first row of a repeated key is kept, and `Problems()` tells the game
// not to start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/cfg_reader.h"
#include "config/data_problem.h"
#include "config/design_types.h"
#include "config/ordered_map.h"
#include "platform/object.h"

using MonsterList = std::vector<std::shared_ptr<const MonsterData>>;
using AwardList = std::vector<AwardFood>;
// (skill id, level) pairs.
using SkillLevelList = std::vector<std::pair<int32_t, int32_t>>;

class CfgManager final : public engine::Component {
 public:
  static constexpr const char* SkillLevelDataPath = "Design/SkillLevelData";
  static constexpr const char* SkillDataPath = "Design/SkillData";
  static constexpr const char* ChangeLevelDataPath = "Design/ChangeLevelData";
  static constexpr const char* MonsterDataPath = "Design/MonsterData";
  static constexpr const char* EnumDataPath = "Design/EnumData";
  static constexpr const char* FoodDataPath = "Design/FoodData";
  static constexpr const char* PlayerDataPath = "Design/PlayerData";

  CfgManager();
  ~CfgManager() override;
  std::string_view TypeName() const override { return "CfgManager"; }

  // ---- the tables, in declaration order ----------------------------------------------------
  std::unique_ptr<CfgReader> cfgReader;
  int32_t goodCutRate = 0;
  int32_t badCutRate = 0;
  float awaitTime = 0.0f;
  // Idle gold per minute away, per online tick, and the cap of both counters.
  int32_t offLineGoldPerMinute = 0;
  int32_t onLineGoldPerTick = 0;
  int32_t idleGoldMax = 0;
  OrderedMap<int32_t, int32_t> FoodEnumLockDic;                              // recipe level -> dish
  OrderedMap<int32_t, std::shared_ptr<const AwardList>> FoodAwardDic;        // ingredient level -> prize
  OrderedMap<int32_t, std::shared_ptr<const AwardList>> GatherFoodAwardDic;  // recipe level -> ingredients paid
  OrderedMap<int32_t, int32_t> KnifeGoldDic;
  OrderedMap<int32_t, int32_t> GatherGoldDic;
  OrderedMap<int32_t, OrderedMap<int32_t, SkillLevelDicData>> SkillDamegeDic;  // skill -> level -> data
  OrderedMap<int32_t, std::shared_ptr<const SkillDicData>> SkillDetailDic;
  OrderedMap<int32_t, std::vector<MonsterData>> KnifeChange;  // level -> line-up ids
  OrderedMap<int32_t, std::vector<MonsterData>> GatherChange;
  OrderedMap<int32_t, OrderedMap<int32_t, std::shared_ptr<const MonsterData>>> MonsterDataDic;
  OrderedMap<int32_t, int32_t> playerNeedExp;
  OrderedMap<int32_t, int32_t> playerHealthDic;
  OrderedMap<int32_t, int32_t> playerAttackDic;
  OrderedMap<int32_t, int32_t> playerDefenseDic;
  OrderedMap<int32_t, std::shared_ptr<const ::FoodEnumData>> FoodEnumData;  // dish id -> dish
  OrderedMap<int32_t, std::shared_ptr<const ::FoodData>> FoodDataDic;       // ingredient id -> ingredient
  OrderedMap<int32_t, int32_t> PlayerHitPower;
  OrderedMap<int32_t, int32_t> PlayerCritNum;
  OrderedMap<int32_t, int32_t> PlayerCritRate;
  OrderedMap<int32_t, int32_t> PlayerAutoClick;

  // ---- loading -----------------------------------------------------------------------------
  // Loads the level table and the seven design records, then checks how they fit together (and
  // the daily award and task tables). `playerSkills` are the skills a new player starts with (the
  // player record's defaults); they are checked with the normal attack, skill 1 at level 1.
  // Calling it again loads everything afresh.
  void Init(const SkillLevelList& playerSkills);
  void LoadCfgData();
  // One design file each; a problem found is logged and kept in `Problems()`.
  void LoadSkillLevelData();
  void LoadSkillData();
  void LoadChangeLevelData();
  void LoadMonsterData();
  void LoadEnumData();
  void LoadFoodData();
  void LoadPlayerExp();

  // Everything wrong with the data found by `Init`, in file order. Empty: the game may start.
  const DataProblems& Problems() const { return problems_; }
  bool DataOk() const { return problems_.empty(); }

  // ---- kitchen and tap values --------------------------------------------------------------
  void GetRate(int32_t& goodRate, int32_t& badReta) const;
  float GetAwaitTime() const { return awaitTime; }
  int32_t GetPlayerHitPower(int32_t playerHitPowerLevel) const;
  int32_t GetPlayerCritNum(int32_t playerCritNumLevel) const;
  int32_t GetPlayerCritRate(int32_t playerCritRateLevel) const;
  float GetPlayerAutoClick(int32_t playerAutoClickLevel) const;
  MainClickPanelData GetPlayerHitPowerLevel(const TapLevels& levels) const;

  // ---- dishes and ingredients --------------------------------------------------------------
  std::shared_ptr<const ::FoodEnumData> GetFoodEnumData(int32_t id) const;
  std::shared_ptr<CookingData> GEtCookingData(int32_t id) const;
  std::shared_ptr<const ::FoodData> GetFoodData(int32_t id) const;
  int32_t GetFoodHealth(int32_t FoodId) const;
  FoodType GetFoodType(int32_t foodID) const;
  int32_t GetFoodExp(int32_t FoodID) const;
  ShowParticleType GetFoodParticleType(int32_t foodID) const;

  // ---- player level values -----------------------------------------------------------------
  PlayerLevelExpItem GetPlayerLevelExp(int32_t level) const;
  // A new record with the level's hit points, attack and defense; no normal attack or skills.
  std::shared_ptr<MonsterData> GetPlayerMonsterData(int32_t level) const;

  // ---- skills ------------------------------------------------------------------------------
  int32_t GetLevelPercentage(int32_t skillID, int32_t skillLevel) const;
  int32_t GetSkillLevelCD(int32_t skillID, int32_t skillLevel) const;
  int32_t GetSkillDamage(int32_t skillID, int32_t skillLevel, int32_t attackNum) const;
  std::optional<SkillData> GetSkillDetail(int32_t SkillId) const;
  // Always a record: a skill without a description still gets its id, level and cool-down, so a
  // fight never meets an absent skill.
  SkillData GetSkillData(const SkillData& data) const;

  // ---- challenges --------------------------------------------------------------------------
  int32_t GetKnifeGold(int32_t changeLevel) const;
  int32_t GetGatherGold(int32_t changeLevel) const;
  std::shared_ptr<const AwardList> GetKnifeAward(int32_t level) const;
  int32_t GetGatherAward(int32_t level) const;
  // The ingredients a recipe win pays beside its dish (empty when the level pays none).
  std::shared_ptr<const AwardList> GetGatherFoodAward(int32_t level) const;
  // How much a win's ingredient counts grow with the kitchen's speed, in percent: the tap power at
  // `hitPowerLevel` against level 1's, so a fight buys as much cutting time as it ever did.
  int32_t GetPrizeScale(int32_t hitPowerLevel) const;
  void GetChangeAward(ChangeType changeType, int32_t level, int32_t& enumUnLock,
                      std::shared_ptr<const AwardList>& foodsAward) const;
  // The line-up of a level: the monster table's own records.
  std::optional<MonsterList> GetMonsterData(ChangeType changeType, int32_t changeLevel) const;
  std::optional<MonsterList> GetKnifeMonsterData(int32_t changeLevel) const;
  std::optional<MonsterList> GetGatherMonsterData(int32_t level) const;
  // Appends the records of `dic`'s ids and levels to `data`, stopping at the first one missing.
  void GetMonsterData(MonsterList& data, const std::vector<MonsterData>& dic) const;

 private:
  // Where each loaded key came from, so that a check run after all files are loaded can name the row.
  struct Rows {
    std::unordered_map<int32_t, int> skillLevel;    // SkillDamegeDic row of a SkillID
    std::unordered_map<int32_t, int> skill;         // skillData row of a SkillID
    std::unordered_map<int32_t, int> knife;         // KnifeChange row of a Level
    std::unordered_map<int32_t, int> gather;        // GatherChange row of a Level
    std::unordered_map<int32_t, int> monster;       // monsters row of a MonsterID
    std::unordered_map<int64_t, int> monsterLevel;  // monsterDatas row of a (MonsterID, MonsterLevel)
    std::unordered_map<int32_t, int> dish;          // FoodEnumData row of an EnumID
    std::unordered_map<int32_t, int> food;          // FoodData row of a FoodID
    std::unordered_set<std::string> unread;         // files that could not be read at all

    static int64_t MonsterLevelKey(int32_t id, int32_t level) {
      return (static_cast<int64_t>(id) << 32) | static_cast<uint32_t>(level);
    }
  };
  std::unique_ptr<Rows> rows_;
  DataProblems problems_;
  SkillLevelList playerSkills_;

  void Report(DataProblem problem);
  void ReportAll(DataProblems problems);
  // The one table loader: reads the design file at `path` into a `Record`, hands it to
  // `fill(record, found)` and reports what was found. `completeSkill` fills in the skill
  // references the file leaves short.
  using SkillLookup = std::function<std::optional<SkillData>(int32_t id, int32_t level)>;
  template <typename Record, typename Fill>
  void LoadTable(const char* path, Fill&& fill, SkillLookup completeSkill = {});
  // Quiet: the complete skill record, or absent when the tables lack the skill or its level.
  std::optional<SkillData> FindSkill(int32_t id, int32_t level) const;

  // ---- checks (cfg_checks.cpp) -------------------------------------------------------------
  // What a good row of a table looks like. The loaders call them row by row, so the lines keep
  // the order of the file.
  using RowProblem = std::function<void(std::string what)>;
  static void CheckSkillDescription(const MonsterSkillData& entry, const RowProblem& problem);
  static void CheckLadderLevel(const ChangeData& level, const RowProblem& problem);
  static void CheckMonsterLevel(int32_t kindId, const MonsterData& monster, const RowProblem& problem);
  static void CheckDish(const ::FoodEnumData& dish, const RowProblem& problem);
  static void CheckFood(const ::FoodData& food, const RowProblem& problem);
  static void CheckPlayerValues(const PlayerDataCfg& data, DataProblems& found);
  // How the tables fit together; runs at the end of Init.
  void CheckReferences();
};
