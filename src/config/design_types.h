// The design records: what the balance data in assets/Design/ is made of, the records the
// look-ups hand out, and the enumerations whose numbers are part of the data format.
//
// Several enumerations belong to other parts of the game by name (`Monster::InjuryType`,
// `ActorParent::ChangeType`, `Guset::EatType`, ...). They live here at namespace scope because
// the design records carry them, and the owning classes alias them.
//
// Each record read from a file lists its fields once, in a static `Describe`, as components do
// (`f.Field("name", &Record::member)`); it takes any field list, so the engine's `FieldList` and
// the design reader (design_json.cpp) walk the same list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/action.h"

// ---- enumerations --------------------------------------------------------------------------

enum class SkillType : int32_t { Normal = 0, Multiple = 1, Control = 2 };
enum class FoodType : int32_t { Vegetable = 0, Meat = 1, None = 2 };
// The two challenge ladders (`ActorParent::ChangeType`): ingredients (the knife ladder) and
// recipes (the gather ladder).
enum class ChangeType : int32_t { Food = 0, FoodEnum = 1 };
enum class VegetableType : int32_t { None = 0, A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9 };
// How a hit is taken (`Monster::InjuryType`); passed along, no effect of its own.
enum class InjuryType : int32_t { Unknown = 0, Normal = 1, StrikeToFly = 2, BeatBack = 3 };
// How a skill is delivered (`Monster::AttackAnimation`): `Normal` runs in and strikes, every other
// value stands still and throws. There is no value 0.
enum class AttackAnimation : int32_t { Normal = 1, StrikeToFly = 2, BeatBack = 3, Immobility = 4 };
// Reward particle kinds; also the cut particles of each ingredient.
enum class ShowParticleType : int32_t {
  Gold = 0,
  Diamond = 1,
  Coupon = 2,
  Food_Cabbage = 3,
  Food_Bokchoy = 4,
  Food_Broccoli = 5,
  Food_Coriander = 6,
  Food_Meat = 7,
  Food_SweetPepper = 8,
};
// A guest's reaction to a dish (`Guset::EatType`).
enum class EatType : int32_t { Normal = 0, Good = 1, Bad = 2 };

// Names for log lines; a value without a name prints as its number.
std::string EnumName(SkillType v);
std::string EnumName(FoodType v);
std::string EnumName(ChangeType v);
std::string EnumName(VegetableType v);
std::string EnumName(InjuryType v);
std::string EnumName(AttackAnimation v);
std::string EnumName(ShowParticleType v);
std::string EnumName(EatType v);

// Whether a number read from the data is one of the enumeration's values.
bool IsKnown(SkillType v);
bool IsKnown(FoodType v);
bool IsKnown(ChangeType v);
bool IsKnown(VegetableType v);
bool IsKnown(InjuryType v);
bool IsKnown(AttackAnimation v);
bool IsKnown(ShowParticleType v);
bool IsKnown(EatType v);

// ---- skills --------------------------------------------------------------------------------

struct SkillLevelDicData {
  int32_t Percentage = 0;  // damage, in percent of the attacker's attack value
  int32_t Cd = 0;          // cool-down, in the user's own turns

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("Percentage", &SkillLevelDicData::Percentage).Field("Cd", &SkillLevelDicData::Cd);
  }
};

struct SkillLevelDicDataLevel {
  int32_t level = 0;
  SkillLevelDicData data;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("level", &SkillLevelDicDataLevel::level).Field("data", &SkillLevelDicDataLevel::data);
  }
};

struct SkillLevelDicDataAll {
  int32_t SkillID = 0;
  std::vector<SkillLevelDicDataLevel> datas;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("SkillID", &SkillLevelDicDataAll::SkillID).Field("datas", &SkillLevelDicDataAll::datas);
  }
};

struct SkillDicData {
  int32_t skillID = 0;
  std::string skillName;
  std::string skillDetail;
  std::string skillIcon;  // an image name; nothing reads it
  ::AttackAnimation attackAnimation{};
  ::InjuryType InjuryType{};
  ::SkillType skillType{};
  int32_t rounds = 1;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("skillID", &SkillDicData::skillID)
        .Field("skillName", &SkillDicData::skillName)
        .Field("skillDetail", &SkillDicData::skillDetail)
        .Field("skillIcon", &SkillDicData::skillIcon)
        .Field("attackAnimation", &SkillDicData::attackAnimation)
        .Field("InjuryType", &SkillDicData::InjuryType)
        .Field("skillType", &SkillDicData::skillType)
        .Field("rounds", &SkillDicData::rounds);
  }
};

struct MonsterSkillData {
  int32_t SkillID = 0;
  SkillDicData data;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("SkillID", &MonsterSkillData::SkillID).Field("data", &MonsterSkillData::data);
  }
};

// One skill of a combatant at one level, with its description.
class SkillData {
 public:
  int32_t SkillID = 0;
  int32_t SkillLevel = 0;
  std::string Name;
  std::string Description;
  int32_t SkillCD = 0;
  ::InjuryType InjuryType{};
  ::AttackAnimation AttackAnimation{};
  ::SkillType SkillType{};
  int32_t Rounds = 0;

  SkillData() = default;
  SkillData(const SkillData&) = default;
  SkillData& operator=(const SkillData&) = default;
  SkillData(int32_t id, int32_t level) : SkillID(id), SkillLevel(level) {}
  SkillData(int32_t id, int32_t level, std::string name, std::string description, int32_t cd, ::InjuryType injury,
            ::AttackAnimation animation, ::SkillType type, int32_t rounds)
      : SkillID(id),
        SkillLevel(level),
        Name(std::move(name)),
        Description(std::move(description)),
        SkillCD(cd),
        InjuryType(injury),
        AttackAnimation(animation),
        SkillType(type),
        Rounds(rounds) {}

  bool operator==(const SkillData&) const = default;

  // Eight lines for the log.
  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("SkillID", &SkillData::SkillID)
        .Field("SkillLevel", &SkillData::SkillLevel)
        .Field("Name", &SkillData::Name)
        .Field("Description", &SkillData::Description)
        .Field("SkillCD", &SkillData::SkillCD)
        .Field("InjuryType", &SkillData::InjuryType)
        .Field("AttackAnimation", &SkillData::AttackAnimation)
        .Field("SkillType", &SkillData::SkillType)
        .Field("Rounds", &SkillData::Rounds);
  }
};

struct SkillDamageData {
  std::vector<SkillLevelDicDataAll> SkillDamegeDic;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("SkillDamegeDic", &SkillDamageData::SkillDamegeDic);
  }
};

struct Skill {
  std::vector<MonsterSkillData> skillData;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("skillData", &Skill::skillData);
  }
};

// ---- combatants and ladders ----------------------------------------------------------------

// A combatant: a monster at one level, or the player's unit built for a fight.
class MonsterData {
 public:
  int32_t MonsterID = 0;
  int32_t MonsterLevel = 0;
  int32_t heath = 0;  // hit points
  int32_t AttackNum = 0;
  int32_t Defense = 0;
  std::optional<SkillData> NormalAttack;
  std::vector<SkillData> skills;

  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("MonsterID", &MonsterData::MonsterID)
        .Field("MonsterLevel", &MonsterData::MonsterLevel)
        .Field("heath", &MonsterData::heath)
        .Field("AttackNum", &MonsterData::AttackNum)
        .Field("Defense", &MonsterData::Defense)
        .Field("NormalAttack", &MonsterData::NormalAttack)
        .Field("skills", &MonsterData::skills);
  }
};

struct AwardFood {
  int32_t FoodID = 0;
  int32_t minNum = 0;
  int32_t maxNum = 0;  // excluded when the count is rolled

  bool operator==(const AwardFood&) const = default;
  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("FoodID", &AwardFood::FoodID).Field("minNum", &AwardFood::minNum).Field("maxNum", &AwardFood::maxNum);
  }
};

// One level of a challenge ladder.
struct ChangeData {
  int32_t Level = 0;
  std::vector<MonsterData> monsterDatas;  // only MonsterID and MonsterLevel are used
  int32_t GoldNum_Award = 0;
  std::vector<AwardFood> Award;  // the ingredient ladder's prize
  int32_t FoodEnumUnLockID = 0;  // the recipe ladder's prize, 0 for none

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("Level", &ChangeData::Level)
        .Field("monsterDatas", &ChangeData::monsterDatas)
        .Field("GoldNum_Award", &ChangeData::GoldNum_Award)
        .Field("Award", &ChangeData::Award)
        .Field("FoodEnumUnLockID", &ChangeData::FoodEnumUnLockID);
  }
};

struct ChangeLevelData {
  std::vector<ChangeData> KnifeChange;
  std::vector<ChangeData> GatherChange;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("KnifeChange", &ChangeLevelData::KnifeChange).Field("GatherChange", &ChangeLevelData::GatherChange);
  }
};

struct MonsterLevelData {
  int32_t MonsterID = 0;
  std::vector<MonsterData> monsterDatas;  // one per monster level

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("MonsterID", &MonsterLevelData::MonsterID).Field("monsterDatas", &MonsterLevelData::monsterDatas);
  }
};

struct MonsterCfg {
  std::vector<MonsterLevelData> monsters;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("monsters", &MonsterCfg::monsters);
  }
};

// ---- ingredients and dishes ----------------------------------------------------------------

struct FoodData {
  int32_t FoodID = 0;
  std::string FoodName;
  std::string FoodDescribe;
  int32_t heath = 0;  // tap progress one piece takes
  ShowParticleType showParticleType{};
  int32_t exp = 0;  // experience for cutting one piece
  FoodType foodType{};

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("FoodID", &FoodData::FoodID)
        .Field("FoodName", &FoodData::FoodName)
        .Field("FoodDescribe", &FoodData::FoodDescribe)
        .Field("heath", &FoodData::heath)
        .Field("showParticleType", &FoodData::showParticleType)
        .Field("exp", &FoodData::exp)
        .Field("foodType", &FoodData::foodType);
  }
};

struct NeedFood {
  int32_t _NeedNum = 0;  // pieces the dish needs, as authored
  int32_t NeedNum = 0;   // pieces still to cut while the dish is being prepared
  FoodData foodData;

  NeedFood() = default;
  NeedFood(int32_t needNum, FoodData food) : _NeedNum(needNum), NeedNum(needNum), foodData(std::move(food)) {}
  void Clear() { NeedNum = _NeedNum; }

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("_NeedNum", &NeedFood::_NeedNum)
        .Field("NeedNum", &NeedFood::NeedNum)
        .Field("foodData", &NeedFood::foodData);
  }
};

// A dish.
struct FoodEnumData {
  int32_t EnumID = 0;
  std::string EnumName;
  std::string EnumDescribe;
  std::vector<NeedFood> NeedFoodData;
  int32_t waitTime = 0;  // cooking time, whole seconds
  int32_t EnumGold = 0;
  int32_t GoodProb = 0;  // chances of the guest's reaction, in 1/10000
  int32_t BadProb = 0;

  void Clear() {
    for (NeedFood& need : NeedFoodData) need.Clear();
  }

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("EnumID", &FoodEnumData::EnumID)
        .Field("EnumName", &FoodEnumData::EnumName)
        .Field("EnumDescribe", &FoodEnumData::EnumDescribe)
        .Field("NeedFoodData", &FoodEnumData::NeedFoodData)
        .Field("waitTime", &FoodEnumData::waitTime)
        .Field("EnumGold", &FoodEnumData::EnumGold)
        .Field("GoodProb", &FoodEnumData::GoodProb)
        .Field("BadProb", &FoodEnumData::BadProb);
  }
};

struct EnumData {
  std::vector<::FoodEnumData> FoodEnumData;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("FoodEnumData", &EnumData::FoodEnumData);
  }
};

struct FoodDataCfg {
  std::vector<::FoodData> FoodData;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("FoodData", &FoodDataCfg::FoodData);
  }
};

// ---- player curves -------------------------------------------------------------------------

struct PlayerLevelData {
  int32_t level = 0;
  int32_t data = 0;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("level", &PlayerLevelData::level).Field("data", &PlayerLevelData::data);
  }
};

// The most minutes away that earn offline gold (the idle gold component's default).
inline constexpr int32_t kOfflineMinutesCounted = 120;

struct PlayerDataCfg {
  std::vector<PlayerLevelData> PlayerHitPower;
  std::vector<PlayerLevelData> PlayerCritNum;
  std::vector<PlayerLevelData> PlayerCritRate;
  std::vector<PlayerLevelData> PlayerAutoClick;
  std::vector<PlayerLevelData> PlayerHealth;
  std::vector<PlayerLevelData> PlayerAttack;
  std::vector<PlayerLevelData> PlayerDefense;
  std::vector<PlayerLevelData> PlayerNeedExp;
  int32_t GoodRate = 1000;  // chances of the cook's faces per tap, in 1/10000
  int32_t BadRate = 1000;
  float awaitTime = 3.0f;  // seconds before the cook's face after a well-liked dish
  // Idle gold: per minute away, per online tick (3 s of play), and the most either counter holds.
  // Left out, they are 0: no idle gold at all.
  int32_t OffLineGoldPerMinute = 0;
  int32_t OnLineGoldPerTick = 0;
  int32_t IdleGoldMax = 0;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("PlayerHitPower", &PlayerDataCfg::PlayerHitPower)
        .Field("PlayerCritNum", &PlayerDataCfg::PlayerCritNum)
        .Field("PlayerCritRate", &PlayerDataCfg::PlayerCritRate)
        .Field("PlayerAutoClick", &PlayerDataCfg::PlayerAutoClick)
        .Field("PlayerHealth", &PlayerDataCfg::PlayerHealth)
        .Field("PlayerAttack", &PlayerDataCfg::PlayerAttack)
        .Field("PlayerDefense", &PlayerDataCfg::PlayerDefense)
        .Field("PlayerNeedExp", &PlayerDataCfg::PlayerNeedExp)
        .Field("GoodRate", &PlayerDataCfg::GoodRate)
        .Field("BadRate", &PlayerDataCfg::BadRate)
        .Field("awaitTime", &PlayerDataCfg::awaitTime)
        .Field("OffLineGoldPerMinute", &PlayerDataCfg::OffLineGoldPerMinute)
        .Field("OnLineGoldPerTick", &PlayerDataCfg::OnLineGoldPerTick)
        .Field("IdleGoldMax", &PlayerDataCfg::IdleGoldMax);
  }
};

// ---- records built by the look-ups ---------------------------------------------------------

// The player's four tap upgrade levels, which the tap parameters are looked up by.
struct TapLevels {
  int32_t hitPower = 1;
  int32_t critRate = 1;
  int32_t critNum = 1;
  int32_t autoClick = 1;
};

// The kitchen's tap parameters. A value record: copied, never shared. The kitchen keeps its
// current value for every field that is 0.
struct MainClickPanelData {
  int32_t clickValue = 0;
  int32_t clickMaxValue = 0;   // progress one piece takes
  int32_t clickHitNum = 0;     // progress per tap
  float clickWithTime = 0.0f;  // one automatic tap every 100 / clickWithTime seconds
  int32_t clickCritRate = 0;   // percent
  int32_t clickCritNum = 0;    // percent of clickHitNum

  bool operator==(const MainClickPanelData&) const = default;
};

// A finished dish on its way through the pots (`PotParent::CookingData`). The look-up fills the
// numbers; the kitchen fills the callbacks.
struct CookingData {
  int32_t waitTime = 0;
  engine::Action<> action;
  std::function<void(EatType)> eatAc;
  int32_t EnumGold = 0;
};

struct PlayerLevelExpItem {
  int32_t Level = 0;
  int32_t Exp = 0;

  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("Level", &PlayerLevelExpItem::Level).Field("Exp", &PlayerLevelExpItem::Exp);
  }
};

// The ingredient grades of the choice panel: grade number to tap progress.
class VegetableData {
 public:
  void Init() {}
  // The grade taken as a VegetableType and back, times 100 (1 -> 100, 9 -> 900).
  int32_t GetVegetableData(int32_t vegetableNum) const;
};

class ChosseVegetable {};
