/*
 * Loads the JSON design tables into maps keyed by id or level, checks them, and answers balance
 * look-ups from those maps. Init drives it all: the level table is read first, then LoadCfgData
 * runs one loader for each design file, and CheckReferences compares the finished tables with each
 * other. Loaders drop a row whose key was seen before and report bad values, but otherwise keep
 * the row. Problems gather in problems_, while rows_ remembers where each key stood so that late
 * checks can name its row. The look-ups are const and answer a missing key with a neutral value.
 */
#include "config/cfg_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "config/data_checks.h"
#include "config/design_json.h"
#include "core/player_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

using engine::Log;

// Where each loaded key came from, so that a check run after all files are loaded can name the row.
struct CfgManager::Rows {
  // Rows count from 1 in these books, which leaves 0 free to mean that no row is known.
  std::unordered_map<int32_t, int> skillLevel;   // SkillDamegeDic row of a SkillID
  std::unordered_map<int32_t, int> skill;        // skillData row of a SkillID
  std::unordered_map<int32_t, int> knife;        // KnifeChange row of a Level
  std::unordered_map<int32_t, int> gather;       // GatherChange row of a Level
  std::unordered_map<int32_t, int> monster;      // monsters row of a MonsterID
  // The key is packed by MonsterLevelKey. The value is the position inside that monster's own
  // monsterDatas list, not a row of monsters.
  std::unordered_map<int64_t, int> monsterLevel; // monsterDatas row of a (MonsterID, MonsterLevel)
  std::unordered_map<int32_t, int> dish;         // FoodEnumData row of an EnumID
  std::unordered_map<int32_t, int> food;         // FoodData row of a FoodID
  // Holds paths. CheckReferences asks it before blaming a reference, since with an unread file
  // every reference into it would look broken.
  std::unordered_set<std::string> unread;        // files that could not be read at all
};

namespace {

// The row is that of the first occurrence, the one that is kept, for example "level 3 occurs twice
// (first in row 2)".
std::string Twice(const char* key, int32_t value, int firstRow) {
  return fmt::format("{0} {1} occurs twice (first in row {2})", key, value, firstRow);
}

// Takes an index counted from 0 and prints a row counted from 1: index 0 of datas gives "datas row
// 1: ".
std::string Sub(const char* list, std::size_t index) { return fmt::format("{0} row {1}: ", list, index + 1); }

// The id fills the upper 32 bits and the level the lower ones: id 2 with level 3 gives 2 *
// 4294967296 + 3 = 8589934595. The unsigned cast matters for a negative level, whose sign bits
// would otherwise overwrite the id.
int64_t MonsterLevelKey(int32_t id, int32_t level) { return (static_cast<int64_t>(id) << 32) | static_cast<uint32_t>(level); }

// Reads one design record; false when the file could not be read at all.
template <typename T>
bool LoadRecord(const char* path, T& out, DataProblems& found,
                std::function<std::optional<SkillData>(int32_t, int32_t)> completeSkill = {}) {
  // The reader is given the caller's list, so problems met while reading join those the loader
  // finds itself and are reported together.
  DesignReader reader(path, found);
  // Must be in place before Read fills the record. Only LoadMonsterData passes a function; for the
  // other loaders it stays empty.
  reader.completeSkill = std::move(completeSkill);
  const auto asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) {
    reader.Problem("", 0, "the file is missing or cannot be read");
    return false;
  }
  const auto json = reader.Parse(asset->text, true);
  // On this path and the one above, out has not been touched, so the caller goes on with the
  // record as it was default-made.
  if (!json) return false;
  // From here the answer is true even if rows have problems; false is kept for a file that gave no
  // usable JSON.
  reader.Read(*json, out);
  return true;
}

// One player curve: level -> value, levels 1, 2, 3, ….
void LoadCurve(const char* list, const std::vector<PlayerLevelData>& rows, OrderedMap<int32_t, int32_t>& into,
               DataProblems& found) {
  const char* path = CfgManager::PlayerDataPath;
  if (rows.empty()) found.push_back({path, list, 0, "the list is empty"});
  datacheck::FirstRows<int32_t> first;
  std::vector<int32_t> levels;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // Noted before the duplicate test, so that the positions in levels stay equal to the positions
    // in the list and CheckRun's index names the right row.
    levels.push_back(rows[i].level);
    if (const auto earlier = first.Seen(rows[i].level, row)) {
      found.push_back({path, list, row, Twice("level", rows[i].level, *earlier)});
      // The first row wins. With levels 1, 2, 2 the third row is reported and the curve keeps the
      // value of the second.
      continue;
    }
    into.Add(rows[i].level, rows[i].data);
  }
  datacheck::CheckRun(levels, [&](std::size_t i, int32_t value, int32_t expected) {
    found.push_back({path, list, static_cast<int>(i) + 1,
                     fmt::format("level {0} where {1} was expected (levels run 1, 2, 3, …)", value, expected)});
  });
}

// Both limits are allowed values. It walks the rows as read, not the finished curve, so a dropped
// duplicate is checked too and the row numbers fit the file.
void CheckCurveValues(const char* list, const std::vector<PlayerLevelData>& rows, int32_t min, int32_t max,
                      const char* why, DataProblems& found) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].data < min || rows[i].data > max)
      found.push_back({CfgManager::PlayerDataPath, list, static_cast<int>(i) + 1,
                       fmt::format("{0} at level {1}: {2}", rows[i].data, rows[i].level, why)});
}

// Both ends are allowed: 0 never happens, 10000 is certain, and 250 means 2.5 %. For a single
// field outside any list the caller passes row 0.
void CheckChance(const char* path, const char* list, int row, const char* field, int32_t value, DataProblems& found) {
  if (value < 0 || value > 10000)
    found.push_back({path, list, row, fmt::format("{0} {1} is outside 0…10000 (chances are in 1/10000)", field, value)});
}

}  // namespace

// Constructor and destructor are defined here, after Rows, because destroying the unique_ptr
// behind rows_ needs the complete type.
CfgManager::CfgManager() = default;
CfgManager::~CfgManager() = default;

void CfgManager::Report(DataProblem problem) {
  // Has to come before the move, which may leave the problem's texts empty.
  Log::Error(problem.ToString());
  problems_.push_back(std::move(problem));
}

void CfgManager::ReportAll(DataProblems problems) {
  for (DataProblem& p : problems) Report(std::move(p));
}

// ---- loading -------------------------------------------------------------------------------

void CfgManager::Init() {
  // Starts from nothing, so a second Init neither repeats old problems nor finds rows of an
  // earlier load.
  problems_.clear();
  rows_ = std::make_unique<Rows>();
  cfgReader = std::make_unique<CfgReader>();
  FoodEnumLockDic.clear();
  FoodAwardDic.clear();
  // Read before the rest, though only CheckReferences needs it, to compare it with PlayerNeedExp.
  cfgReader->LoadPlayerLevelExpCfg();
  // Added directly and not through Report, which would log them a second time.
  for (const DataProblem& p : cfgReader->problems) problems_.push_back(p);  // the reader logged them
  LoadCfgData();
  // Has to follow all loaders, since tables refer to each other in both directions of the load
  // order: levels name monsters that are read after them.
  CheckReferences();
  if (problems_.empty()) {
    Log::Info("design tables loaded");
  } else {
    // Init only logs here and returns normally. The tables stay filled with what could be read,
    // and the list in problems_ is what marks the load as failed.
    Log::Error(fmt::format("the design data has {0} problem(s); the game cannot start on it", problems_.size()));
  }
}

// The order matters for the monsters: they are completed through FindSkill, which needs both skill
// tables. The other loaders look at their own file only and leave links between tables to
// CheckReferences.
void CfgManager::LoadCfgData() {
  LoadSkillLevelData();
  LoadSkillData();
  LoadChangeLevelData();
  LoadMonsterData();
  LoadEnumData();
  LoadFoodData();
  LoadPlayerExp();
}

// The steps here are shared by the other table loaders: clear the map, read the record, test and
// store each row, note its row number, and report everything at the end.
void CfgManager::LoadSkillLevelData() {
  SkillDamegeDic.clear();
  // Init has already made the book; this serves a loader that is called on its own.
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = SkillLevelDataPath;
  DataProblems found;
  SkillDamageData data;
  if (!LoadRecord(path, data, found)) rows_->unread.insert(path);
  datacheck::FirstRows<int32_t> first;
  for (std::size_t i = 0; i < data.SkillDamegeDic.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const SkillLevelDicDataAll& all = data.SkillDamegeDic[i];
    // An id below 1 is reported, but the row is still stored, so later references to it are not
    // reported as missing as well.
    if (all.SkillID < 1) found.push_back({path, "SkillDamegeDic", row, "SkillID must be 1 or more"});
    if (const auto earlier = first.Seen(all.SkillID, row)) {
      found.push_back({path, "SkillDamegeDic", row, Twice("SkillID", all.SkillID, *earlier)});
      // Skips the whole skill, its levels included, so levels of two rows with the same id are
      // never mixed.
      continue;
    }
    OrderedMap<int32_t, SkillLevelDicData> levels;
    datacheck::FirstRows<int32_t> firstLevel;
    std::vector<int32_t> order;
    for (std::size_t k = 0; k < all.datas.size(); ++k) {
      const SkillLevelDicDataLevel& level = all.datas[k];
      // Collected before the duplicate test so that index k keeps naming the right row of datas.
      order.push_back(level.level);
      if (const auto earlier = firstLevel.Seen(level.level, static_cast<int>(k) + 1)) {
        found.push_back({path, "SkillDamegeDic", row, Sub("datas", k) + Twice("level", level.level, *earlier)});
        continue;
      }
      levels.Add(level.level, level.data);
    }
    datacheck::CheckRun(order, [&](std::size_t k, int32_t value, int32_t expected) {
      // The row given is that of the skill; the position within its levels can only go into the
      // text, which is why Sub is put in front.
      found.push_back({path, "SkillDamegeDic", row,
                       Sub("datas", k) + fmt::format("level {0} where {1} was expected (levels run 1, 2, 3, …)", value, expected)});
    });
    // Stored even when some levels were reported. The move empties the local map, so nothing may
    // use it after this.
    SkillDamegeDic.Add(all.SkillID, std::move(levels));
    rows_->skillLevel[all.SkillID] = row;
  }
  ReportAll(std::move(found));
}

void CfgManager::LoadSkillData() {
  SkillDetailDic.clear();
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = SkillDataPath;
  DataProblems found;
  Skill data;
  if (!LoadRecord(path, data, found)) rows_->unread.insert(path);
  datacheck::FirstRows<int32_t> first;
  for (std::size_t i = 0; i < data.skillData.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    MonsterSkillData& entry = data.skillData[i];
    if (entry.SkillID < 1) found.push_back({path, "skillData", row, "SkillID must be 1 or more"});
    if (const auto earlier = first.Seen(entry.SkillID, row)) {
      found.push_back({path, "skillData", row, Twice("SkillID", entry.SkillID, *earlier)});
      // The earlier description stays in force, and rows_ goes on pointing at its row.
      continue;
    }
    // An id of 0 counts as left out and is filled in from the entry. It is done before the copy
    // into the table, so the stored record carries the id. A different id is only reported, and
    // the entry is stored under the outer SkillID.
    if (entry.data.skillID == 0) {
      entry.data.skillID = entry.SkillID;  // the description's own id may be left out
    } else if (entry.data.skillID != entry.SkillID) {
      found.push_back({path, "skillData", row,
                       fmt::format("data > skillID {0} differs from SkillID {1}", entry.data.skillID, entry.SkillID)});
    }
    // The table keeps a const copy of its own, independent of the record read here, which ends
    // with this function.
    SkillDetailDic.Add(entry.SkillID, std::make_shared<const SkillDicData>(entry.data));
    rows_->skill[entry.SkillID] = row;
  }
  ReportAll(std::move(found));
}

// One file holds two ladders of levels. Both go through the same checks but fill different maps,
// so all six maps are cleared together before reading.
void CfgManager::LoadChangeLevelData() {
  KnifeChange.clear();
  GatherChange.clear();
  FoodAwardDic.clear();
  FoodEnumLockDic.clear();
  KnifeGoldDic.clear();
  GatherGoldDic.clear();
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = ChangeLevelDataPath;
  DataProblems found;
  ChangeLevelData data;
  if (!LoadRecord(path, data, found)) rows_->unread.insert(path);

  // The flag chooses the target maps only; the tests are the same for both lists. The list name
  // must match the one in the file, because it goes into the reports.
  auto ladder = [&](const char* list, const std::vector<ChangeData>& rows, bool knife) {
    datacheck::FirstRows<int32_t> first;
    std::vector<int32_t> levels;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      const ChangeData& level = rows[i];
      levels.push_back(level.Level);
      if (const auto earlier = first.Seen(level.Level, row)) {
        found.push_back({path, list, row, Twice("Level", level.Level, *earlier)});
        // Leaves before any map is filled, so line-up, award and gold of a level come from the
        // same row.
        continue;
      }
      if (level.monsterDatas.empty())
        found.push_back({path, list, row, "no monsters: the level cannot be played"});
      if (level.monsterDatas.size() > 3)
        found.push_back({path, list, row,
                         fmt::format("{0} monsters: the arena has places for three", level.monsterDatas.size())});
      for (std::size_t k = 0; k < level.Award.size(); ++k) {
        const AwardFood& award = level.Award[k];
        // Equal limits are fine and mean a fixed number. With minNum 5 and maxNum 3 the range
        // would be empty, so that is reported.
        if (award.minNum > award.maxNum)
          found.push_back({path, list, row,
                           Sub("Award", k) + fmt::format("minNum {0} is above maxNum {1}", award.minNum, award.maxNum)});
      }
      // A knife level pays a list of ingredients and gold; a gather level unlocks a dish and pays
      // gold. For each ladder the maps get the same keys, which CheckReferences uses when it goes
      // from a line-up to its award or dish.
      if (knife) {
        KnifeChange.Add(level.Level, level.monsterDatas);
        FoodAwardDic.Add(level.Level, std::make_shared<const AwardList>(level.Award));
        KnifeGoldDic.Add(level.Level, level.GoldNum_Award);
        rows_->knife[level.Level] = row;
      } else {
        GatherChange.Add(level.Level, level.monsterDatas);
        FoodEnumLockDic.Add(level.Level, level.FoodEnumUnLockID);
        GatherGoldDic.Add(level.Level, level.GoldNum_Award);
        rows_->gather[level.Level] = row;
      }
    }
    // Runs after the loop over all noted levels, duplicates included, so a gap and a repeated
    // level can both be reported for one list.
    datacheck::CheckRun(levels, [&](std::size_t i, int32_t value, int32_t expected) {
      found.push_back({path, list, static_cast<int>(i) + 1,
                       fmt::format("Level {0} where {1} was expected (levels run 1, 2, 3, …)", value, expected)});
    });
  };
  ladder("KnifeChange", data.KnifeChange, true);
  ladder("GatherChange", data.GatherChange, false);
  ReportAll(std::move(found));
}

void CfgManager::LoadMonsterData() {
  MonsterDataDic.clear();
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = MonsterDataPath;
  DataProblems found;
  // Not const: the loop below completes the monsters in place before they are copied into the
  // table.
  MonsterCfg data;
  // Skill references name an id and a level; the skill tables (loaded before) fill in the rest.
  if (!LoadRecord(path, data, found, [this](int32_t id, int32_t level) { return FindSkill(id, level); }))
    rows_->unread.insert(path);
  datacheck::FirstRows<int32_t> first;
  for (std::size_t i = 0; i < data.monsters.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    MonsterLevelData& kind = data.monsters[i];
    if (kind.MonsterID < 1) found.push_back({path, "monsters", row, "MonsterID must be 1 or more"});
    if (const auto earlier = first.Seen(kind.MonsterID, row)) {
      found.push_back({path, "monsters", row, Twice("MonsterID", kind.MonsterID, *earlier)});
      // Goes on before MonsterDataDic is touched, so the levels of the first row with this id stay
      // as they are.
      continue;
    }
    OrderedMap<int32_t, std::shared_ptr<const MonsterData>> levels;
    datacheck::FirstRows<int32_t> firstLevel;
    std::vector<int32_t> order;
    for (std::size_t k = 0; k < kind.monsterDatas.size(); ++k) {
      MonsterData& monster = kind.monsterDatas[k];
      const std::string at = Sub("monsterDatas", k);
      // Noted ahead of the duplicate test for the same reason as in the other loaders: k must stay
      // the position in monsterDatas.
      order.push_back(monster.MonsterLevel);
      if (const auto earlier = firstLevel.Seen(monster.MonsterLevel, static_cast<int>(k) + 1)) {
        found.push_back({path, "monsters", row, at + Twice("MonsterLevel", monster.MonsterLevel, *earlier)});
        continue;
      }
      // With 0 the level takes the id of its kind, so a record handed out by GetMonsterData can
      // name itself. A different id is reported, yet the level is still filed under the kind's id.
      if (monster.MonsterID == 0) {
        monster.MonsterID = kind.MonsterID;  // each level may leave its kind's id out
      } else if (monster.MonsterID != kind.MonsterID) {
        found.push_back({path, "monsters", row,
                         at + fmt::format("MonsterID {0} differs from the kind's MonsterID {1}", monster.MonsterID,
                                          kind.MonsterID)});
      }
      if (monster.heath < 1)
        found.push_back({path, "monsters", row, at + fmt::format("heath {0}: a monster needs at least 1", monster.heath)});
      // Without a normal attack of its own a monster hits with skill 1, as the player does.
      if (!monster.NormalAttack) monster.NormalAttack = FindSkill(1, 1).value_or(SkillData(1, 1));
      // Copied only now, after id and normal attack are filled in, because the table's record is
      // const. A NormalAttack is then set on every stored monster; if the tables lack skill 1 at
      // level 1 it is a bare SkillData(1, 1), which CheckReferences can report.
      levels.Add(monster.MonsterLevel, std::make_shared<const MonsterData>(monster));
      // Uses the kind's id, the same key as MonsterDataDic, so that CheckReferences finds the row
      // again while walking that map.
      rows_->monsterLevel[MonsterLevelKey(kind.MonsterID, monster.MonsterLevel)] = static_cast<int>(k) + 1;
    }
    datacheck::CheckRun(order, [&](std::size_t k, int32_t value, int32_t expected) {
      found.push_back({path, "monsters", row,
                       Sub("monsterDatas", k) +
                           fmt::format("MonsterLevel {0} where {1} was expected (levels run 1, 2, 3, …)", value, expected)});
    });
    MonsterDataDic.Add(kind.MonsterID, std::move(levels));
    rows_->monster[kind.MonsterID] = row;
  }
  ReportAll(std::move(found));
}

void CfgManager::LoadEnumData() {
  FoodEnumData.clear();
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = EnumDataPath;
  DataProblems found;
  EnumData data;
  if (!LoadRecord(path, data, found)) rows_->unread.insert(path);
  datacheck::FirstRows<int32_t> first;
  for (std::size_t i = 0; i < data.FoodEnumData.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // The leading :: is needed: inside this class the plain name FoodEnumData means the member
    // map, not the type.
    const ::FoodEnumData& dish = data.FoodEnumData[i];
    if (dish.EnumID < 1) found.push_back({path, "FoodEnumData", row, "EnumID must be 1 or more"});
    if (const auto earlier = first.Seen(dish.EnumID, row)) {
      found.push_back({path, "FoodEnumData", row, Twice("EnumID", dish.EnumID, *earlier)});
      continue;
    }
    // This and the tests below do not leave the loop early, so one dish can collect several
    // reports in a single run.
    if (dish.EnumName.empty())
      found.push_back({path, "FoodEnumData", row, "EnumName is empty: the kitchen would wait for this dish for ever"});
    if (dish.NeedFoodData.empty())
      found.push_back({path, "FoodEnumData", row, "NeedFoodData is empty: a dish needs at least one ingredient"});
    for (std::size_t k = 0; k < dish.NeedFoodData.size(); ++k)
      if (dish.NeedFoodData[k]._NeedNum < 1)
        found.push_back({path, "FoodEnumData", row,
                         Sub("NeedFoodData", k) + fmt::format("_NeedNum {0}: at least one piece", dish.NeedFoodData[k]._NeedNum)});
    if (dish.waitTime < 1)
      found.push_back({path, "FoodEnumData", row,
                       fmt::format("waitTime {0}: a dish cooks for at least 1 second", dish.waitTime)});
    // Both are tested alone; nothing here looks at their sum.
    CheckChance(path, "FoodEnumData", row, "GoodProb", dish.GoodProb, found);
    CheckChance(path, "FoodEnumData", row, "BadProb", dish.BadProb, found);
    // Stored in spite of reported values, so that references to the dish from the gather levels
    // are not reported on top.
    FoodEnumData.Add(dish.EnumID, std::make_shared<const ::FoodEnumData>(dish));
    rows_->dish[dish.EnumID] = row;
  }
  ReportAll(std::move(found));
}

void CfgManager::LoadFoodData() {
  FoodDataDic.clear();
  if (!rows_) rows_ = std::make_unique<Rows>();
  const char* path = FoodDataPath;
  DataProblems found;
  FoodDataCfg data;
  if (!LoadRecord(path, data, found)) rows_->unread.insert(path);
  datacheck::FirstRows<int32_t> first;
  for (std::size_t i = 0; i < data.FoodData.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // As with the dishes, :: picks the type, here to keep it apart from data.FoodData and other
    // uses of the name.
    const ::FoodData& food = data.FoodData[i];
    if (food.FoodID < 1) found.push_back({path, "FoodData", row, "FoodID must be 1 or more"});
    if (const auto earlier = first.Seen(food.FoodID, row)) {
      found.push_back({path, "FoodData", row, Twice("FoodID", food.FoodID, *earlier)});
      continue;
    }
    // GetFoodHealth answers 0 for an unknown ingredient, so with this rule kept 0 cannot also be a
    // real value.
    if (food.heath < 1)
      found.push_back({path, "FoodData", row, fmt::format("heath {0}: a piece takes at least 1 point to cut", food.heath)});
    FoodDataDic.Add(food.FoodID, std::make_shared<const ::FoodData>(food));
    rows_->food[food.FoodID] = row;
  }
  ReportAll(std::move(found));
}

void CfgManager::LoadPlayerExp() {
  // LoadCurve only adds to its map, so each of the eight must be emptied first or a second load
  // would mix old and new levels.
  for (auto* map : {&PlayerHitPower, &PlayerCritNum, &PlayerCritRate, &PlayerAutoClick, &playerDefenseDic,
                    &playerAttackDic, &playerHealthDic, &playerNeedExp})
    map->clear();
  const char* path = PlayerDataPath;
  DataProblems found;
  PlayerDataCfg data;
  const bool read = LoadRecord(path, data, found);
  // Curves have no book of rows, so none is made here; only the failure is noted, and only if a
  // book exists.
  if (!read && rows_) rows_->unread.insert(path);
  LoadCurve("PlayerHitPower", data.PlayerHitPower, PlayerHitPower, found);
  LoadCurve("PlayerCritNum", data.PlayerCritNum, PlayerCritNum, found);
  LoadCurve("PlayerCritRate", data.PlayerCritRate, PlayerCritRate, found);
  LoadCurve("PlayerAutoClick", data.PlayerAutoClick, PlayerAutoClick, found);
  // From here the list names in the file and the names of the maps differ; the text must be the
  // file's name, as it appears in reports.
  LoadCurve("PlayerDefense", data.PlayerDefense, playerDefenseDic, found);
  LoadCurve("PlayerAttack", data.PlayerAttack, playerAttackDic, found);
  LoadCurve("PlayerHealth", data.PlayerHealth, playerHealthDic, found);
  LoadCurve("PlayerNeedExp", data.PlayerNeedExp, playerNeedExp, found);
  // Without a file there are no values to judge, so the range tests would only speak about the
  // defaults of the record.
  if (read) {
    // The limits are 0 and 100 because this chance is in percent, unlike the cut rates below,
    // which are in 1/10000.
    CheckCurveValues("PlayerCritRate", data.PlayerCritRate, 0, 100, "a critical chance is a percentage, 0…100", found);
    CheckCurveValues("PlayerHealth", data.PlayerHealth, 1, std::numeric_limits<int32_t>::max(),
                     "the player needs at least 1 hit point", found);
    // A need of 0 would be met by any gain at all. The rule also lets GetPlayerLevelExp use 0 for
    // a level without an entry.
    CheckCurveValues("PlayerNeedExp", data.PlayerNeedExp, 1, std::numeric_limits<int32_t>::max(),
                     "every gain of experience at this level would raise it", found);
    CheckChance(path, "GoodRate", 0, "GoodRate", data.GoodRate, found);
    CheckChance(path, "BadRate", 0, "BadRate", data.BadRate, found);
    if (data.awaitTime < 0.0f) found.push_back({path, "awaitTime", 0, "a wait cannot be negative"});
  }
  // Copied whatever the tests said. If the file was not read, these are the defaults of
  // PlayerDataCfg.
  goodCutRate = data.GoodRate;
  badCutRate = data.BadRate;
  awaitTime = data.awaitTime;
  ReportAll(std::move(found));
}

// Joins the two skill tables and answers only if both know the skill, with no log line.
// GetSkillData, by contrast, logs what is missing and returns a partly filled skill. Here the
// caller decides: LoadMonsterData uses it to complete skill references and to find the default
// normal attack.
std::optional<SkillData> CfgManager::FindSkill(int32_t id, int32_t level) const {
  const auto* levels = SkillDamegeDic.Find(id);
  const SkillLevelDicData* at = levels != nullptr ? levels->Find(level) : nullptr;
  const auto* detail = SkillDetailDic.Find(id);
  if (at == nullptr || detail == nullptr) return std::nullopt;
  const SkillDicData& d = **detail;
  return SkillData(id, level, d.skillName, d.skillDetail, at->Cd, d.InjuryType, d.attackAnimation, d.skillType, d.rounds);
}

// ---- how the tables fit together -----------------------------------------------------------

void CfgManager::CheckReferences() {
  DataProblems found;
  // Needs the book that Init makes; this function does not create one itself.
  const Rows& rows = *rows_;
  // A file that could not be read is reported once; nothing is checked against its missing rows.
  auto readable = [&rows](const char* path) { return !rows.unread.contains(path); };
  // One flag for each table that others refer to. A false flag switches off only the checks that
  // would look into that table.
  const bool foods = readable(FoodDataPath), monsters = readable(MonsterDataPath), dishes = readable(EnumDataPath);
  const bool skillTables = readable(SkillLevelDataPath) && readable(SkillDataPath);
  // Gives 0 for a key without a noted row, so the report still appears, just without a row.
  auto rowOf = [](const std::unordered_map<int32_t, int>& book, int32_t key) {
    const auto it = book.find(key);
    return it == book.end() ? 0 : it->second;
  };
  // A skill reference must find its level and its description.
  auto skillProblem = [this](int32_t id, int32_t level) -> std::optional<std::string> {
    // The tests go from general to special and stop at the first miss, so one bad reference gives
    // one message. The description belongs to the skill as a whole, so it is looked up by id
    // alone.
    const auto* levels = SkillDamegeDic.Find(id);
    if (levels == nullptr) return fmt::format("skill {0} is not in {1}", id, SkillLevelDataPath);
    if (levels->Find(level) == nullptr) return fmt::format("skill {0} has no level {1} in {2}", id, level, SkillLevelDataPath);
    if (!SkillDetailDic.Contains(id)) return fmt::format("skill {0} has no description in {1}", id, SkillDataPath);
    return std::nullopt;
  };

  for (const auto& [id, dish] : FoodEnumData)
    for (std::size_t k = 0; k < dish->NeedFoodData.size(); ++k) {
      // Only the id of the ingredient matters here; its data are in FoodDataDic.
      const int32_t food = dish->NeedFoodData[k].foodData.FoodID;
      if (foods && !FoodDataDic.Contains(food))
        found.push_back({EnumDataPath, "FoodEnumData", rowOf(rows.dish, id),
                         Sub("NeedFoodData", k) + fmt::format("ingredient {0} is not in {1}", food, FoodDataPath)});
    }

  auto checkLineUp = [&](const char* list, int row, const std::vector<MonsterData>& lineUp) {
    // Everything below looks into the monster table, so without its file the whole line-up is
    // passed over.
    if (!monsters) return;
    for (std::size_t k = 0; k < lineUp.size(); ++k) {
      const MonsterData& m = lineUp[k];
      const auto* levels = MonsterDataDic.Find(m.MonsterID);
      if (levels == nullptr) {
        found.push_back({ChangeLevelDataPath, list, row,
                         Sub("monsterDatas", k) + fmt::format("monster {0} is not in {1}", m.MonsterID, MonsterDataPath)});
      } else if (!levels->Contains(m.MonsterLevel)) {
        found.push_back({ChangeLevelDataPath, list, row,
                         Sub("monsterDatas", k) +
                             fmt::format("monster {0} has no level {1} in {2}", m.MonsterID, m.MonsterLevel, MonsterDataPath)});
      }
    }
  };
  for (const auto& [level, lineUp] : KnifeChange) {
    const int row = rowOf(rows.knife, level);
    checkLineUp("KnifeChange", row, lineUp);
    // Awards are looked up by the same level as the line-up and blamed on the same row, because
    // both were taken from it.
    if (const auto* awards = FoodAwardDic.Find(level))
      for (std::size_t k = 0; k < (*awards)->size(); ++k) {
        const int32_t food = (**awards)[k].FoodID;
        if (foods && !FoodDataDic.Contains(food))
          found.push_back({ChangeLevelDataPath, "KnifeChange", row,
                           Sub("Award", k) + fmt::format("ingredient {0} is not in {1}", food, FoodDataPath)});
      }
  }
  for (const auto& [level, lineUp] : GatherChange) {
    const int row = rowOf(rows.gather, level);
    checkLineUp("GatherChange", row, lineUp);
    const int32_t dish = FoodEnumLockDic.Find(level) != nullptr ? *FoodEnumLockDic.Find(level) : 0;
    // Tested first and without asking for the dish file, since 0 is wrong whatever that file
    // holds. Only another id has to be searched among the dishes.
    if (dish == 0) {
      found.push_back({ChangeLevelDataPath, "GatherChange", row,
                       "FoodEnumUnLockID is 0: a recipe level must unlock a dish"});
    } else if (dishes && !FoodEnumData.Contains(dish)) {
      found.push_back({ChangeLevelDataPath, "GatherChange", row,
                       fmt::format("FoodEnumUnLockID {0} is not a dish of {1}", dish, EnumDataPath)});
    }
  }

  for (const auto& [id, levels] : MonsterDataDic) {
    // Skill tables are either both readable or not for the whole run, so this leaves the loop at
    // its first step.
    if (!skillTables) break;
    const int row = rowOf(rows.monster, id);
    for (const auto& [level, monster] : levels) {
      const auto inner = rows.monsterLevel.find(MonsterLevelKey(id, level));
      // The book counts from 1 and Sub from 0, hence the minus one: a stored 3 goes in as 2 and is
      // printed as row 3 again.
      const std::string at = Sub("monsterDatas", inner != rows.monsterLevel.end() ? inner->second - 1 : 0);
      if (monster->NormalAttack)
        if (auto p = skillProblem(monster->NormalAttack->SkillID, monster->NormalAttack->SkillLevel))
          found.push_back({MonsterDataPath, "monsters", row, at + "NormalAttack: " + *p});
      for (const SkillData& skill : monster->skills)
        if (auto p = skillProblem(skill.SkillID, skill.SkillLevel))
          found.push_back({MonsterDataPath, "monsters", row, at + "skills: " + *p});
    }
  }

  // The player's normal attack and default skills.
  if (skillTables) {
    const ::PlayerData fresh;
    // The default skills are taken from a freshly made PlayerData, so the check covers what its
    // defaults name, not a player's saved skills.
    IdValueList skills = ::PlayerData::DecodeIdValues(fresh.playerSkillStr.defData.value_or(""));
    // The normal attack, skill 1 at level 1, is put in front so that it goes through the same test
    // as the default skills.
    skills.insert(skills.begin(), {1, 1});
    for (const auto& [id, level] : skills)
      if (auto p = skillProblem(id, level)) {
        // Finds the file to blame. If the level is there, only the description can be missing, so
        // the description file is named; otherwise it is the file with the levels.
        const bool levelKnown = SkillDamegeDic.Find(id) != nullptr && SkillDamegeDic.Find(id)->Contains(level);
        found.push_back({levelKnown ? SkillDataPath : SkillLevelDataPath, "", 0,
                         (id == 1 && level == 1 ? std::string("the normal attack: ") : std::string("a default skill of the player: ")) + *p});
      }
  }

  // A player can always rise one level past the last PlayerNeedExp entry; the fight curves must
  // cover every level up to there.
  const int32_t top = static_cast<int32_t>(playerNeedExp.size()) + 1;
  // With 10 entries in PlayerNeedExp the top level is 11, so each of these three curves must have
  // the levels 1 to 11.
  const std::pair<const char*, const OrderedMap<int32_t, int32_t>*> fightCurves[] = {
      {"PlayerHealth", &playerHealthDic}, {"PlayerAttack", &playerAttackDic}, {"PlayerDefense", &playerDefenseDic}};
  for (const auto& [list, curve] : fightCurves) {
    for (int32_t level = 1; level <= top; ++level)
      if (!curve->Contains(level)) {
        found.push_back({PlayerDataPath, list, 0,
                         fmt::format("no level {0}, which the player reaches through PlayerNeedExp", level)});
        // One report is enough for a curve: if it ends at level 8 and the top is 11, only level 9
        // is named, not 10 and 11.
        break;
      }
  }

  // The level table repeats PlayerNeedExp; the two must agree.
  if (cfgReader) {
    // This direction finds levels that PlayerNeedExp lacks and levels where the two numbers
    // differ.
    for (const auto& [level, item] : cfgReader->m_playerLevelExpCfg) {
      const int32_t* design = playerNeedExp.Find(level);
      if (design == nullptr) {
        found.push_back({CfgReader::PlayerLevelExpPath, "", 0,
                         fmt::format("level {0} is not in {1} PlayerNeedExp", level, PlayerDataPath)});
      } else if (*design != item.Exp) {
        found.push_back({CfgReader::PlayerLevelExpPath, "", 0,
                         fmt::format("level {0} needs {1} experience, but {2} PlayerNeedExp says {3}", level, item.Exp,
                                     PlayerDataPath, *design)});
      }
    }
    // The other direction finds levels missing from the level table. Amounts were compared above,
    // so only presence is tested.
    for (const auto& [level, exp] : playerNeedExp)
      if (!cfgReader->m_playerLevelExpCfg.Contains(level))
        found.push_back({CfgReader::PlayerLevelExpPath, "", 0,
                         fmt::format("level {0} of {1} PlayerNeedExp is missing", level, PlayerDataPath)});
  }

  // The daily award and task tables are loaded by the daily features; check them now all the same.
  CfgReader daily;
  // The reader is local, so the tables it loads are thrown away at the end of the function; only
  // its problems are kept.
  daily.LoadAwardDayCfg();
  daily.LoadTaskCfg();
  for (const DataProblem& p : daily.problems) problems_.push_back(p);  // already logged by the reader

  ReportAll(std::move(found));
}

// ---- kitchen and tap values ----------------------------------------------------------------

void CfgManager::GetRate(int32_t& goodRate, int32_t& badReta) const {
  // Hands out the values LoadPlayerExp stored, in 1/10000, the unit that CheckChance tests them
  // in.
  goodRate = goodCutRate;
  badReta = badCutRate;
}

namespace {

// Serves the tap curves. CheckReferences does not demand that they reach the player's top level,
// so a miss here is logged.
int32_t LevelValue(const OrderedMap<int32_t, int32_t>& curve, int32_t level) {
  if (const int32_t* value = curve.Find(level)) return *value;
  Log::ErrorF("该等级数据未载入：{0}", level);
  return 0;
}

}  // namespace

int32_t CfgManager::GetPlayerHitPower(int32_t level) const { return LevelValue(PlayerHitPower, level); }
int32_t CfgManager::GetPlayerCritNum(int32_t level) const { return LevelValue(PlayerCritNum, level); }
int32_t CfgManager::GetPlayerCritRate(int32_t level) const { return LevelValue(PlayerCritRate, level); }
float CfgManager::GetPlayerAutoClick(int32_t level) const { return static_cast<float>(LevelValue(PlayerAutoClick, level)); }

// Asks the player manager for four levels and looks each one up in its own curve. A missing level
// zeroes its own field and leaves the others as they are.
MainClickPanelData CfgManager::GetPlayerHitPowerLevel(PlayerManager& playerManager) const {
  const int32_t critNum = GetPlayerCritNum(playerManager.PlayerCritNumLevel());
  const int32_t critRate = GetPlayerCritRate(playerManager.PlayerCritRateLevel());
  const int32_t hitPower = GetPlayerHitPower(playerManager.PlayerHitPowerLevel());
  const float autoClick = GetPlayerAutoClick(playerManager.PlayerAutoClickLevel());
  MainClickPanelData data;
  data.clickHitNum = hitPower;
  data.clickWithTime = autoClick;
  data.clickCritRate = critRate;
  data.clickCritNum = critNum;
  return data;
}

// ---- dishes and ingredients ----------------------------------------------------------------

std::shared_ptr<const ::FoodEnumData> CfgManager::GetFoodEnumData(int32_t id) const {
  if (const auto* dish = FoodEnumData.Find(id)) return *dish;
  Log::ErrorF("没有该菜品ID:{0}", id);
  return nullptr;
}

// The result is a fresh object with two copied values, free for the caller to change, while
// GetFoodEnumData shares the const record. Null means the dish is unknown.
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

// The answer for an unknown id is a valid type too, so a caller that must know the difference has
// to test GetFoodData for null.
FoodType CfgManager::GetFoodType(int32_t foodID) const {
  if (const auto* food = FoodDataDic.Find(foodID)) return (*food)->foodType;
  Log::ErrorF("没有该食材ID:{0}", foodID);
  return FoodType::Vegetable;
}

// A miss is silent here, while the other ingredient look-ups log it.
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
  // The level asked for is always put into the item, with 0 as its need when the curve has ended.
  const int32_t* exp = playerNeedExp.Find(level);
  return PlayerLevelExpItem{level, exp != nullptr ? *exp : 0};
}

// Returns a new object on each call, so damage done to it in a fight does not reach the curves.
// The misses are silent; for levels the player can reach, CheckReferences has already reported
// gaps in these three curves.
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

// Searches first by skill, then by level, and returns a pointer into the table or null.
// LoadSkillLevelData clears that table, so the pointer is for immediate use only.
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
  // Limits the 64-bit result before the cast: 2,000,000,000 at 200 % would be 4,000,000,000 and is
  // cut to 2,147,483,647. An unknown skill or level yields 0 through its percentage.
  return static_cast<int32_t>(std::clamp<int64_t>(damage, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Needs no level, as the description is the same for all of them. What depends on the level is
// added by GetSkillData.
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

// Id and level of the argument choose the skill; its other fields are ignored. Cooldown and
// description come from separate tables, so one can be missing, and logged, while the other is
// filled in.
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

// Null means there is no such level. A level that exists but awards nothing gives an empty list
// instead.
std::shared_ptr<const AwardList> CfgManager::GetKnifeAward(int32_t level) const {
  if (const auto* awards = FoodAwardDic.Find(level)) return *awards;
  Log::ErrorF("Level:{0}，奖励数据空", level);
  return nullptr;
}

// Gives 0 without a log line for an unknown level. CheckReferences reports a stored 0, so on good
// data 0 means that the level does not exist.
int32_t CfgManager::GetGatherAward(int32_t level) const {
  const int32_t* dish = FoodEnumLockDic.Find(level);
  return dish != nullptr ? *dish : 0;
}

void CfgManager::GetChangeAward(ChangeType changeType, int32_t level, int32_t& enumUnLock,
                                std::shared_ptr<const AwardList>& foodsAward) const {
  // Reset before the choice, so the output that does not belong to the type reads as "nothing" and
  // not as a leftover.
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
  // An empty list for a type that is neither case; nullopt is kept for a level the table does not
  // have.
  return MonsterList{};
}

std::optional<MonsterList> CfgManager::GetKnifeMonsterData(int32_t changeLevel) const {
  const auto* lineUp = KnifeChange.Find(changeLevel);
  if (lineUp == nullptr) {
    Log::ErrorF("该关卡等级没有怪物:{0}", changeLevel);
    return std::nullopt;
  }
  MonsterList data;
  // Resolves the references of the line-up into full records. The outcome is not tested, so a
  // reference that fails shows only in the log and in a shorter list.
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

// Line-up entries serve only as pairs of id and level; the values come from MonsterDataDic. The
// first pair not found ends the work, with the monsters before it still in data: if the second of
// three is unknown, one is left.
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
