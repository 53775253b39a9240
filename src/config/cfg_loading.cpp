// Loading the design tables: one loader reads a file and reports what it found; each table's part
// only keys its rows and files them into the maps (the row checks are in cfg_checks.cpp).
#include <fmt/format.h>

#include "config/cfg_manager.h"
#include "config/data_checks.h"
#include "config/design_json.h"
#include "platform/log.h"

using datacheck::RowReport;
using engine::Log;

namespace {

// Lines about the rows of one list of a design file.
RowReport ListRows(const char* path, const char* list, DataProblems& found) {
  // Turns the index from 0 into a row from 1. The callback keeps a reference to the problem list
  // and bare pointers to the names, so it must not outlive any of them; the loaders use it only
  // inside LoadTable's fill step.
  return [path, list, &found](std::size_t i, std::string what) {
    found.push_back({path, list, static_cast<int>(i) + 1, std::move(what)});
  };
}

// Lines about the rows of a list inside row `row`: they name the outer row and lead with
// "inner row k: ".
RowReport InnerRows(const char* path, const char* list, int row, const char* inner, DataProblems& found) {
  // The outer row is fixed when the callback is made and arrives already counted from 1, while k
  // is an index from 0 that goes into the text through Sub.
  return [path, list, row, inner, &found](std::size_t k, std::string what) {
    found.push_back({path, list, row, datacheck::Sub(inner, k) + what});
  };
}

// The problems of the row at `index`, for the row checks.
auto AtRow(const RowReport& report, std::size_t index) {
  // Holds the report by reference, so the report must be a named local that lives as long as the
  // check runs. That is why loaders with row checks keep it in a variable instead of passing
  // ListRows directly.
  return [&report, index](std::string what) { report(index, std::move(what)); };
}

// One player curve: level -> value, levels 1, 2, 3, ….
void LoadCurve(const char* list, const std::vector<PlayerLevelData>& rows, OrderedMap<int32_t, int32_t>& into,
               DataProblems& found) {
  const char* path = CfgManager::PlayerDataPath;
  // An empty list has no row that could be blamed, so it is reported with row 0.
  if (rows.empty()) found.push_back({path, list, 0, "the list is empty"});
  datacheck::RunRows(rows, "level", "levels", &PlayerLevelData::level, ListRows(path, list, found),
                     [&](std::size_t, const PlayerLevelData& row) { into.Add(row.level, row.data); });
}

}  // namespace

CfgManager::CfgManager() = default;
CfgManager::~CfgManager() = default;

// Logging comes first because the move then empties the problem. problems_ is also what Init
// judges the load by, so a problem that is only logged would not stop the game from starting.
void CfgManager::Report(DataProblem problem) {
  Log::Error(problem.ToString());
  problems_.push_back(std::move(problem));
}

// Takes the list by value, so callers can move theirs in and each entry is moved on without a
// copy.
void CfgManager::ReportAll(DataProblems problems) {
  for (DataProblem& p : problems) Report(std::move(p));
}

// Can be run again: problems and row records start afresh here, and each loader clears its own
// maps. It returns normally whether or not the data is good, with the findings left in problems_.
void CfgManager::Init(const SkillLevelList& playerSkills) {
  // Stored before anything is loaded, because CheckReferences reads it to check the default
  // skills.
  playerSkills_ = playerSkills;
  problems_.clear();
  // A new record also forgets which files were unreadable last time; an old mark would switch off
  // cross checks for a file that now reads well.
  rows_ = std::make_unique<Rows>();
  cfgReader = std::make_unique<CfgReader>();
  FoodEnumLockDic.clear();
  FoodAwardDic.clear();
  cfgReader->LoadPlayerLevelExpCfg();
  for (const DataProblem& p : cfgReader->problems) problems_.push_back(p);  // the reader logged them
  LoadCfgData();
  CheckReferences();
  if (problems_.empty()) {
    Log::Info("design tables loaded");
  } else {
    Log::Error(fmt::format("the design data has {0} problem(s); the game cannot start on it", problems_.size()));
  }
}

// Cross checks are not part of this step, so a table may refer to one that is loaded later, as
// dishes do to ingredients. Only the skill references of monsters need their tables first.
void CfgManager::LoadCfgData() {
  // In this order: the monster table completes its skill references from the two skill tables.
  for (void (CfgManager::*load)() :
       {&CfgManager::LoadSkillLevelData, &CfgManager::LoadSkillData, &CfgManager::LoadChangeLevelData,
        &CfgManager::LoadMonsterData, &CfgManager::LoadEnumData, &CfgManager::LoadFoodData, &CfgManager::LoadPlayerExp})
    (this->*load)();
}

// The frame around each loader: read the file into a fresh Record, let `fill` check and file its
// rows, then report. `fill` runs even when the read failed, so it must cope with a record that
// holds only defaults. The record dies on return, so whatever is kept has to be copied or moved
// out of it.
template <typename Record, typename Fill>
void CfgManager::LoadTable(const char* path, Fill&& fill, SkillLookup completeSkill) {
  // Lets a loader run without Init before it; the fill steps write row numbers through rows_
  // without testing it.
  if (!rows_) rows_ = std::make_unique<Rows>();
  DataProblems found;
  Record data;
  DesignReader reader(path, found);
  // Must be set before ReadFile, the only step that uses the reader afterwards.
  reader.completeSkill = std::move(completeSkill);
  // A file that cannot be read is reported once; the cross checks leave its missing rows alone.
  if (!reader.ReadFile(data)) rows_->unread.insert(path);
  fill(data, found);
  // Problems from reading and from the rows share one list, so they are reported together, those
  // from reading first.
  ReportAll(std::move(found));
}

// Builds a map of maps, skill id to level to values. FindSkill and CheckReferences both look up
// the id first and the level second.
void CfgManager::LoadSkillLevelData() {
  SkillDamegeDic.clear();
  const char* path = SkillLevelDataPath;
  LoadTable<SkillDamageData>(path, [&](SkillDamageData& data, DataProblems& found) {
    datacheck::KeyedRows(data.SkillDamegeDic, "SkillID", &SkillLevelDicDataAll::SkillID,
                         ListRows(path, "SkillDamegeDic", found), [&](std::size_t i, const SkillLevelDicDataAll& all) {
                           // The row is needed before the inner list is walked, because problems
                           // of the inner rows are reported under it.
                           const int row = static_cast<int>(i) + 1;
                           OrderedMap<int32_t, SkillLevelDicData> levels;
                           datacheck::RunRows(all.datas, "level", "levels", &SkillLevelDicDataLevel::level,
                                              InnerRows(path, "SkillDamegeDic", row, "datas", found),
                                              [&](std::size_t, const SkillLevelDicDataLevel& level) {
                                                levels.Add(level.level, level.data);
                                              });
                           // The inner map is moved in once it is complete, so `levels` must not
                           // be used after this line. A skill whose level list is empty is still
                           // filed and counts as known, but with no levels.
                           SkillDamegeDic.Add(all.SkillID, std::move(levels));
                           rows_->skillLevel[all.SkillID] = row;
                         });
  });
}

void CfgManager::LoadSkillData() {
  SkillDetailDic.clear();
  const char* path = SkillDataPath;
  LoadTable<Skill>(path, [&](Skill& data, DataProblems& found) {
    const RowReport report = ListRows(path, "skillData", found);
    // Rows arrive by non-const reference because the id that was left out is written into them.
    datacheck::KeyedRows(data.skillData, "SkillID", &MonsterSkillData::SkillID, report,
                         [&](std::size_t i, MonsterSkillData& entry) {
                           // The description's own id may be left out.
                           if (entry.data.skillID == 0) entry.data.skillID = entry.SkillID;
                           // Has to follow the fill-in above, or each omitted id would be reported
                           // as differing from SkillID.
                           CheckSkillDescription(entry, AtRow(report, i));
                           // Copies the description into a shared object of its own, because the
                           // record it sits in is gone once LoadTable returns.
                           SkillDetailDic.Add(entry.SkillID, std::make_shared<const SkillDicData>(entry.data));
                           rows_->skill[entry.SkillID] = static_cast<int>(i) + 1;
                         });
  });
}

// One file holds two ladders of the same row type. A single lambda walks both, and its flag
// chooses the maps; only the recipe ladder also files the dish that a level unlocks.
void CfgManager::LoadChangeLevelData() {
  KnifeChange.clear();
  GatherChange.clear();
  FoodAwardDic.clear();
  GatherFoodAwardDic.clear();
  FoodEnumLockDic.clear();
  KnifeGoldDic.clear();
  GatherGoldDic.clear();
  const char* path = ChangeLevelDataPath;
  LoadTable<ChangeLevelData>(path, [&](ChangeLevelData& data, DataProblems& found) {
    auto ladder = [&](const char* list, const std::vector<ChangeData>& rows, bool knife) {
      const RowReport report = ListRows(path, list, found);
      datacheck::RunRows(rows, "Level", "levels", &ChangeData::Level, report,
                         [&](std::size_t i, const ChangeData& level) {
                           // The result is not looked at: a faulty level is filed as well, and the
                           // problem in the list is what makes the load fail.
                           CheckLadderLevel(level, AtRow(report, i));
                           const int row = static_cast<int>(i) + 1;
                           if (knife) {
                             KnifeChange.Add(level.Level, level.monsterDatas);
                             FoodAwardDic.Add(level.Level, std::make_shared<const AwardList>(level.Award));
                             KnifeGoldDic.Add(level.Level, level.GoldNum_Award);
                             // Row numbers are kept per ladder because both have a level 1, and
                             // CheckReferences has to name the right row for each.
                             rows_->knife[level.Level] = row;
                           } else {
                             GatherChange.Add(level.Level, level.monsterDatas);
                             FoodEnumLockDic.Add(level.Level, level.FoodEnumUnLockID);
                             GatherFoodAwardDic.Add(level.Level, std::make_shared<const AwardList>(level.Award));
                             GatherGoldDic.Add(level.Level, level.GoldNum_Award);
                             rows_->gather[level.Level] = row;
                           }
                         });
    };
    ladder("KnifeChange", data.KnifeChange, true);
    ladder("GatherChange", data.GatherChange, false);
  });
}

// Depends on both skill maps being filled: the lookup handed to the reader and the default normal
// attack below go through FindSkill.
void CfgManager::LoadMonsterData() {
  MonsterDataDic.clear();
  const char* path = MonsterDataPath;
  // Skill references name an id and a level; the skill tables (loaded before) fill in the rest.
  const auto completeSkill = [this](int32_t id, int32_t level) { return FindSkill(id, level); };
  LoadTable<MonsterCfg>(
      path,
      [&](MonsterCfg& data, DataProblems& found) {
        datacheck::KeyedRows(data.monsters, "MonsterID", &MonsterLevelData::MonsterID,
                             ListRows(path, "monsters", found), [&](std::size_t i, MonsterLevelData& kind) {
                               // For the third level of the second kind, `row` is 2 and the
                               // recorded inner row is 3; CheckReferences uses both to say where a
                               // bad skill reference stands.
                               const int row = static_cast<int>(i) + 1;
                               OrderedMap<int32_t, std::shared_ptr<const MonsterData>> levels;
                               const RowReport inner = InnerRows(path, "monsters", row, "monsterDatas", found);
                               datacheck::RunRows(
                                   kind.monsterDatas, "MonsterLevel", "levels", &MonsterData::MonsterLevel, inner,
                                   [&](std::size_t k, MonsterData& monster) {
                                     // Each level may leave its kind's id out.
                                     if (monster.MonsterID == 0) monster.MonsterID = kind.MonsterID;
                                     // Comes after the omitted id has been filled in, so that a 0
                                     // is not taken for a different monster.
                                     CheckMonsterLevel(kind.MonsterID, monster, AtRow(inner, k));
                                     // Without a normal attack of its own a monster hits with skill 1, as the
                                     // player does.
                                     if (!monster.NormalAttack)
                                       monster.NormalAttack = FindSkill(1, 1).value_or(SkillData(1, 1));
                                     // Makes a copy, so the id and the normal attack must be in
                                     // place by now; later changes to `monster` would not reach
                                     // the map. If skill 1 cannot be found, the copy carries a
                                     // bare SkillData(1, 1), which CheckReferences then reports.
                                     levels.Add(monster.MonsterLevel, std::make_shared<const MonsterData>(monster));
                                     // Keyed by the kind's id, not the level's own, to match
                                     // MonsterDataDic, whose keys CheckReferences uses for this
                                     // lookup.
                                     rows_->monsterLevel[Rows::MonsterLevelKey(kind.MonsterID, monster.MonsterLevel)] =
                                         static_cast<int>(k) + 1;
                                   });
                               MonsterDataDic.Add(kind.MonsterID, std::move(levels));
                               rows_->monster[kind.MonsterID] = row;
                             });
      },
      completeSkill);
}

void CfgManager::LoadEnumData() {
  FoodEnumData.clear();
  const char* path = EnumDataPath;
  LoadTable<EnumData>(path, [&](EnumData& data, DataProblems& found) {
    const RowReport report = ListRows(path, "FoodEnumData", found);
    // Inside this class the plain name FoodEnumData means the map, so the row type needs the
    // leading `::`.
    datacheck::KeyedRows(data.FoodEnumData, "EnumID", &::FoodEnumData::EnumID, report,
                         [&](std::size_t i, const ::FoodEnumData& dish) {
                           CheckDish(dish, AtRow(report, i));
                           FoodEnumData.Add(dish.EnumID, std::make_shared<const ::FoodEnumData>(dish));
                           rows_->dish[dish.EnumID] = static_cast<int>(i) + 1;
                         });
  });
}

void CfgManager::LoadFoodData() {
  FoodDataDic.clear();
  const char* path = FoodDataPath;
  LoadTable<FoodDataCfg>(path, [&](FoodDataCfg& data, DataProblems& found) {
    const RowReport report = ListRows(path, "FoodData", found);
    datacheck::KeyedRows(data.FoodData, "FoodID", &::FoodData::FoodID, report,
                         [&](std::size_t i, const ::FoodData& food) {
                           CheckFood(food, AtRow(report, i));
                           // Filed even when CheckFood complained, so dishes and awards that use
                           // this ingredient are not reported as pointing to a missing one as
                           // well.
                           FoodDataDic.Add(food.FoodID, std::make_shared<const ::FoodData>(food));
                           rows_->food[food.FoodID] = static_cast<int>(i) + 1;
                         });
  });
}

void CfgManager::LoadPlayerExp() {
  // The eight curves share one map type, which is what lets a single loop clear them. A curve
  // added to the loads below belongs in this list too, or a second load would add to its old
  // levels.
  for (auto* map : {&PlayerHitPower, &PlayerCritNum, &PlayerCritRate, &PlayerAutoClick, &playerDefenseDic,
                    &playerAttackDic, &playerHealthDic, &playerNeedExp})
    map->clear();
  LoadTable<PlayerDataCfg>(PlayerDataPath, [&](PlayerDataCfg& data, DataProblems& found) {
    // The name in quotes goes into the problem lines, so it must match the list that is passed
    // next to it.
    LoadCurve("PlayerHitPower", data.PlayerHitPower, PlayerHitPower, found);
    LoadCurve("PlayerCritNum", data.PlayerCritNum, PlayerCritNum, found);
    LoadCurve("PlayerCritRate", data.PlayerCritRate, PlayerCritRate, found);
    LoadCurve("PlayerAutoClick", data.PlayerAutoClick, PlayerAutoClick, found);
    LoadCurve("PlayerDefense", data.PlayerDefense, playerDefenseDic, found);
    LoadCurve("PlayerAttack", data.PlayerAttack, playerAttackDic, found);
    LoadCurve("PlayerHealth", data.PlayerHealth, playerHealthDic, found);
    LoadCurve("PlayerNeedExp", data.PlayerNeedExp, playerNeedExp, found);
    // Works on the rows as read, not on the maps, because a map no longer knows which row a value
    // came from.
    CheckPlayerValues(data, found);
    // The single values are taken over even when a check rejected them; the reported problem, not
    // the value, marks the load as failed.
    goodCutRate = data.GoodRate;
    badCutRate = data.BadRate;
    awaitTime = data.awaitTime;
    offLineGoldPerMinute = data.OffLineGoldPerMinute;
    onLineGoldPerTick = data.OnLineGoldPerTick;
    idleGoldMax = data.IdleGoldMax;
  });
}

// Joins the two skill tables: skill 3 at level 2 gets its Cd from the level entry and everything
// else from the description of skill 3. If either half is missing the result is empty, never half
// filled.
std::optional<SkillData> CfgManager::FindSkill(int32_t id, int32_t level) const {
  const auto* levels = SkillDamegeDic.Find(id);
  // An unknown id leaves `levels` null, and the test passes that on as a null `at`, so one check
  // below covers both a missing id and a missing level.
  const SkillLevelDicData* at = levels != nullptr ? levels->Find(level) : nullptr;
  const auto* detail = SkillDetailDic.Find(id);
  if (at == nullptr || detail == nullptr) return std::nullopt;
  const SkillDicData& d = **detail;
  // The result holds its own id and level from the arguments, not from the description, whose
  // skillID can differ when the data is faulty.
  return SkillData(id, level, d.skillName, d.skillDetail, at->Cd, d.InjuryType, d.attackAnimation, d.skillType,
                   d.rounds);
}
