// The checks of the design tables: what a good row of each table looks like (the loaders call
// these row by row), and, once every table is loaded, how the tables fit together.
#include <fmt/format.h>

#include <limits>

#include "config/cfg_manager.h"
#include "config/data_checks.h"

namespace {

// Both bounds are inclusive, and each value outside them gets a line of its own. The row number is
// the position in the list counted from 1, while the level in the text is the one the row itself
// states, so the two can differ when the levels are out of step.
void CheckCurveValues(const char* list, const std::vector<PlayerLevelData>& rows, int32_t min, int32_t max,
                      const char* why, DataProblems& found) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].data < min || rows[i].data > max)
      found.push_back({CfgManager::PlayerDataPath, list, static_cast<int>(i) + 1,
                       fmt::format("{0} at level {1}: {2}", rows[i].data, rows[i].level, why)});
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------

void CfgManager::CheckSkillDescription(const MonsterSkillData& entry, const RowProblem& problem) {
  // LoadSkillData replaces an id of 0 with SkillID before it calls this, so an id that was left
  // out passes and one that was written differently is reported.
  if (entry.data.skillID != entry.SkillID)
    problem(fmt::format("data > skillID {0} differs from SkillID {1}", entry.data.skillID, entry.SkillID));
}

// Serves both ladders. A finding does not hold the level back: LoadChangeLevelData files it all
// the same, so CheckReferences still examines its monsters and awards.
void CfgManager::CheckLadderLevel(const ChangeData& level, const RowProblem& problem) {
  if (level.monsterDatas.empty()) problem("no monsters: the level cannot be played");
  if (level.monsterDatas.size() > 3)
    problem(fmt::format("{0} monsters: the arena has places for three", level.monsterDatas.size()));
  for (std::size_t k = 0; k < level.Award.size(); ++k) {
    const AwardFood& award = level.Award[k];
    // Equal bounds are accepted: 2 to 2 is a fixed amount, while 3 to 2 is reported.
    if (award.minNum > award.maxNum)
      problem(datacheck::Sub("Award", k) + fmt::format("minNum {0} is above maxNum {1}", award.minNum, award.maxNum));
  }
}

// Runs after LoadMonsterData has put the kind's id in place of a 0, so a difference here means
// that the level names another monster.
void CfgManager::CheckMonsterLevel(int32_t kindId, const MonsterData& monster, const RowProblem& problem) {
  if (monster.MonsterID != kindId)
    problem(fmt::format("MonsterID {0} differs from the kind's MonsterID {1}", monster.MonsterID, kindId));
  if (monster.heath < 1) problem(fmt::format("heath {0}: a monster needs at least 1", monster.heath));
}

void CfgManager::CheckDish(const ::FoodEnumData& dish, const RowProblem& problem) {
  if (dish.EnumName.empty()) problem("EnumName is empty: the kitchen would wait for this dish for ever");
  if (dish.NeedFoodData.empty()) problem("NeedFoodData is empty: a dish needs at least one ingredient");
  // An empty list passes through this loop without a word, which is why emptiness has its own
  // check above.
  for (std::size_t k = 0; k < dish.NeedFoodData.size(); ++k)
    if (dish.NeedFoodData[k]._NeedNum < 1)
      problem(datacheck::Sub("NeedFoodData", k) +
              fmt::format("_NeedNum {0}: at least one piece", dish.NeedFoodData[k]._NeedNum));
  if (dish.waitTime < 1) problem(fmt::format("waitTime {0}: a dish cooks for at least 1 second", dish.waitTime));
  // Chance hands back a message only for a value it rejects. The field name travels with the value
  // so that the message can say which of the two is wrong.
  for (const auto& [field, value] : {std::pair{"GoodProb", dish.GoodProb}, std::pair{"BadProb", dish.BadProb}})
    if (auto p = datacheck::Chance(field, value)) problem(std::move(*p));
}

void CfgManager::CheckFood(const ::FoodData& food, const RowProblem& problem) {
  if (food.heath < 1) problem(fmt::format("heath {0}: a piece takes at least 1 point to cut", food.heath));
}

// Takes the problem list itself instead of a row callback, because most of these values are single
// fields. They are reported with row 0, which stands for no particular row; the curve checks give
// real row numbers.
void CfgManager::CheckPlayerValues(const PlayerDataCfg& data, DataProblems& found) {
  const char* path = PlayerDataPath;
  CheckCurveValues("PlayerCritRate", data.PlayerCritRate, 0, 100, "a critical chance is a percentage, 0…100", found);
  // With the largest int32_t as upper bound only the lower one can fail, so this amounts to "at
  // least 1".
  CheckCurveValues("PlayerHealth", data.PlayerHealth, 1, std::numeric_limits<int32_t>::max(),
                   "the player needs at least 1 hit point", found);
  CheckCurveValues("PlayerNeedExp", data.PlayerNeedExp, 1, std::numeric_limits<int32_t>::max(),
                   "every gain of experience at this level would raise it", found);
  for (const auto& [field, value] : {std::pair{"GoodRate", data.GoodRate}, std::pair{"BadRate", data.BadRate}})
    if (auto p = datacheck::Chance(field, value)) found.push_back({path, field, 0, std::move(*p)});
  if (data.awaitTime < 0.0f) found.push_back({path, "awaitTime", 0, "a wait cannot be negative"});
  for (const auto& [field, value] :
       {std::pair{"OffLineGoldPerMinute", data.OffLineGoldPerMinute},
        std::pair{"OnLineGoldPerTick", data.OnLineGoldPerTick}, std::pair{"IdleGoldMax", data.IdleGoldMax}})
    if (value < 0)
      found.push_back({path, field, 0, fmt::format("{0} {1}: idle gold cannot be negative", field, value)});
  // The counters are cut to the cap on every write: a rate under a cap of 0 would never pay.
  if (data.IdleGoldMax == 0 && (data.OffLineGoldPerMinute > 0 || data.OnLineGoldPerTick > 0))
    found.push_back({path, "IdleGoldMax", 0, "IdleGoldMax 0 with an idle gold rate above 0: the counters stay at 0"});
  // The longest absence that counts must fit under the cap, or the cap, not the time away, decides
  // what is paid.
  const int64_t longestAway = static_cast<int64_t>(data.OffLineGoldPerMinute) * kOfflineMinutesCounted;
  // The product is widened to 64 bits before multiplying: 5,000,000 gold a minute over 500 minutes
  // would be 2,500,000,000, more than an int32_t holds. A cap equal to the product passes. A cap
  // of 0 is left to the check above, so it is not reported twice.
  if (data.IdleGoldMax > 0 && longestAway > data.IdleGoldMax)
    found.push_back({path, "IdleGoldMax", 0,
                     fmt::format("IdleGoldMax {0} is below {1} minutes of offline gold ({2})", data.IdleGoldMax,
                                 kOfflineMinutesCounted, longestAway)});
}

// ---- how the tables fit together -----------------------------------------------------------

void CfgManager::CheckReferences() {
  // Findings are collected here and handed to ReportAll at the very end. Init must call this after
  // LoadCfgData, since it reads the filled maps, and before it looks at problems_, since the
  // result counts towards the verdict.
  DataProblems found;
  // Needs rows_ to exist; Init creates it, and LoadTable does so when a loader runs first.
  const Rows& rows = *rows_;
  // A file that could not be read is reported once; nothing is checked against its missing rows.
  auto readable = [&rows](const char* path) { return !rows.unread.contains(path); };
  const bool foods = readable(FoodDataPath), monsters = readable(MonsterDataPath), dishes = readable(EnumDataPath);
  const bool skillTables = readable(SkillLevelDataPath) && readable(SkillDataPath);
  // Recorded rows count from 1, so 0 can only mean that no row is known for the key.
  auto rowOf = [](const std::unordered_map<int32_t, int>& book, int32_t key) {
    const auto it = book.find(key);
    return it == book.end() ? 0 : it->second;
  };
  // A skill reference must find its level and its description.
  auto skillProblem = [this](int32_t id, int32_t level) -> std::optional<std::string> {
    // Stops at the first thing missing, so a reference yields one line at most. The order is id,
    // then level, then description, and the player's skill check further down relies on it when it
    // picks the file to blame.
    const auto* levels = SkillDamegeDic.Find(id);
    if (levels == nullptr) return fmt::format("skill {0} is not in {1}", id, SkillLevelDataPath);
    if (levels->Find(level) == nullptr)
      return fmt::format("skill {0} has no level {1} in {2}", id, level, SkillLevelDataPath);
    if (!SkillDetailDic.Contains(id)) return fmt::format("skill {0} has no description in {1}", id, SkillDataPath);
    return std::nullopt;
  };

  for (const auto& [id, dish] : FoodEnumData)
    for (std::size_t k = 0; k < dish->NeedFoodData.size(); ++k) {
      const int32_t food = dish->NeedFoodData[k].foodData.FoodID;
      // When the ingredient file was unreadable its map cannot be trusted to be complete, and
      // every dish would be blamed for it; the flag prevents that.
      if (foods && !FoodDataDic.Contains(food))
        found.push_back(
            {EnumDataPath, "FoodEnumData", rowOf(rows.dish, id),
             datacheck::Sub("NeedFoodData", k) + fmt::format("ingredient {0} is not in {1}", food, FoodDataPath)});
    }

  // Shared by both ladders. An unknown monster id gets one line and its level is not looked at;
  // the level is checked only once the kind is found.
  auto checkLineUp = [&](const char* list, int row, const std::vector<MonsterData>& lineUp) {
    if (!monsters) return;
    for (std::size_t k = 0; k < lineUp.size(); ++k) {
      const MonsterData& m = lineUp[k];
      const auto* levels = MonsterDataDic.Find(m.MonsterID);
      if (levels == nullptr) {
        found.push_back({ChangeLevelDataPath, list, row,
                         datacheck::Sub("monsterDatas", k) +
                             fmt::format("monster {0} is not in {1}", m.MonsterID, MonsterDataPath)});
      } else if (!levels->Contains(m.MonsterLevel)) {
        found.push_back(
            {ChangeLevelDataPath, list, row,
             datacheck::Sub("monsterDatas", k) +
                 fmt::format("monster {0} has no level {1} in {2}", m.MonsterID, m.MonsterLevel, MonsterDataPath)});
      }
    }
  };
  for (const auto& [level, lineUp] : KnifeChange) {
    const int row = rowOf(rows.knife, level);
    checkLineUp("KnifeChange", row, lineUp);
    // Awards are filed under the same level as the line-up, so the level key joins the two maps.
    // Find returns a pointer to a shared pointer, hence the double dereference to reach the list.
    if (const auto* awards = FoodAwardDic.Find(level))
      for (std::size_t k = 0; k < (*awards)->size(); ++k) {
        const int32_t food = (**awards)[k].FoodID;
        if (foods && !FoodDataDic.Contains(food))
          found.push_back(
              {ChangeLevelDataPath, "KnifeChange", row,
               datacheck::Sub("Award", k) + fmt::format("ingredient {0} is not in {1}", food, FoodDataPath)});
      }
  }
  for (const auto& [level, lineUp] : GatherChange) {
    const int row = rowOf(rows.gather, level);
    checkLineUp("GatherChange", row, lineUp);
    if (const auto* awards = GatherFoodAwardDic.Find(level))
      for (std::size_t k = 0; k < (*awards)->size(); ++k) {
        const int32_t food = (**awards)[k].FoodID;
        if (foods && !FoodDataDic.Contains(food))
          found.push_back(
              {ChangeLevelDataPath, "GatherChange", row,
               datacheck::Sub("Award", k) + fmt::format("ingredient {0} is not in {1}", food, FoodDataPath)});
      }
    // A level without an entry and a level with a stored 0 both come out as 0 and are reported
    // alike. That check does not depend on the dish table, so it runs even when that file was
    // unreadable; the lookup of a nonzero id does depend on it.
    const int32_t dish = FoodEnumLockDic.Find(level) != nullptr ? *FoodEnumLockDic.Find(level) : 0;
    if (dish == 0) {
      found.push_back(
          {ChangeLevelDataPath, "GatherChange", row, "FoodEnumUnLockID is 0: a recipe level must unlock a dish"});
    } else if (dishes && !FoodEnumData.Contains(dish)) {
      found.push_back({ChangeLevelDataPath, "GatherChange", row,
                       fmt::format("FoodEnumUnLockID {0} is not a dish of {1}", dish, EnumDataPath)});
    }
  }

  // Leaves on the first pass when either skill table was unreadable, since each reference would
  // then fail for the same reason.
  for (const auto& [id, levels] : MonsterDataDic) {
    if (!skillTables) break;
    const int row = rowOf(rows.monster, id);
    for (const auto& [level, monster] : levels) {
      // The stored inner row counts from 1 but Sub expects an index from 0: a stored 3 is passed
      // as 2. Without a stored row the index falls back to 0.
      const auto inner = rows.monsterLevel.find(Rows::MonsterLevelKey(id, level));
      const std::string at = datacheck::Sub("monsterDatas", inner != rows.monsterLevel.end() ? inner->second - 1 : 0);
      // LoadMonsterData gives skill 1 at level 1 to a monster that names no normal attack, so a
      // missing skill 1 shows up here for those monsters too.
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
    // A copy, so that adding the normal attack, skill 1 at level 1, leaves the stored list of
    // default skills as Init received it.
    SkillLevelList skills = playerSkills_;
    skills.insert(skills.begin(), {1, 1});
    for (const auto& [id, level] : skills)
      if (auto p = skillProblem(id, level)) {
        // When id and level are both known, the only thing skillProblem can have missed is the
        // description, so the line goes to the description file; otherwise the level table is at
        // fault.
        const bool levelKnown = SkillDamegeDic.Find(id) != nullptr && SkillDamegeDic.Find(id)->Contains(level);
        found.push_back({levelKnown ? SkillDataPath : SkillLevelDataPath, "", 0,
                         (id == 1 && level == 1 ? std::string("the normal attack: ")
                                                : std::string("a default skill of the player: ")) +
                             *p});
      }
  }

  // A player can always rise one level past the last PlayerNeedExp entry; the fight curves must
  // cover every level up to there.
  const int32_t top = static_cast<int32_t>(playerNeedExp.size()) + 1;
  // With 9 entries in PlayerNeedExp the top level is 10, and each of these three curves must hold
  // levels 1 to 10.
  const std::pair<const char*, const OrderedMap<int32_t, int32_t>*> fightCurves[] = {
      {"PlayerHealth", &playerHealthDic}, {"PlayerAttack", &playerAttackDic}, {"PlayerDefense", &playerDefenseDic}};
  for (const auto& [list, curve] : fightCurves) {
    for (int32_t level = 1; level <= top; ++level)
      if (!curve->Contains(level)) {
        found.push_back({PlayerDataPath, list, 0,
                         fmt::format("no level {0}, which the player reaches through PlayerNeedExp", level)});
        // One line per curve is enough: a curve that ends at level 5 is reported for level 6 and
        // not again for 7 to 10.
        break;
      }
  }

  // The level table repeats PlayerNeedExp; the two must agree.
  if (cfgReader) {
    // This pass walks the level table and finds levels the design does not have or values that
    // differ. The pass after it goes the other way and finds only levels absent from the level
    // table, so no level is reported by both.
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
    for (const auto& [level, exp] : playerNeedExp)
      if (!cfgReader->m_playerLevelExpCfg.Contains(level))
        found.push_back({CfgReader::PlayerLevelExpPath, "", 0,
                         fmt::format("level {0} of {1} PlayerNeedExp is missing", level, PlayerDataPath)});
  }

  // The daily award and task tables are loaded by the daily features; check them now all the same.
  CfgReader daily;
  // The reader is local: its tables are dropped when this method ends, and only its problems are
  // kept.
  daily.LoadAwardDayCfg();
  daily.LoadTaskCfg();
  for (const DataProblem& p : daily.problems) problems_.push_back(p);  // already logged by the reader

  // Goes through Report, so each finding is logged and added to problems_, behind those of the
  // daily tables.
  ReportAll(std::move(found));
}
