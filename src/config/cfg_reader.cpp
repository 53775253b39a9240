/*
 * Reads the level, daily award and task tables into keyed maps, checks their rows, and answers
 * look-ups from those maps. A loader clears its own map, gathers what is wrong in a local list and
 * passes that list to `Report` at the end, so one bad row does not hide the next. Its result is
 * false when anything was found, yet the rows it accepted stay loaded. The look-ups depend on the
 * matching loader having run. Award texts stay as text in the tables: the loaders parse them only
 * to check them, and the daily look-up parses again to get the amounts. The last few functions are
 * plain formulas that use no table.
 */
#include "config/cfg_reader.h"

#include <algorithm>

#include "config/data_checks.h"
#include "config/design_json.h"
#include "platform/log.h"
#include "platform/parse_int.h"

using engine::Log;

namespace {

// Reads one text table into `items`.
template <typename T>
void ReadTable(const char* path, std::vector<T>& items, DataProblems& problems) {
  DesignReader(path, problems).ReadFile(items);
}

// Writes the same form that `ParseAward` reads: 5 gold and 2 hp give "gold:5&hp:2".
std::string AwardText(const Award& award) {
  return "gold:" + std::to_string(award.Gold) + "&hp:" + std::to_string(award.HP);
}

}  // namespace

std::string AwardDayItem::ToString() const {
  return "DayTaskId:" + std::to_string(Login_Day) + "\n Award:" + Login_Award + "\n ";
}

std::string TaskCfgItem::ToString() const {
  std::string out;
  // Ends each field with a line break and a space, so the next label starts indented by one.
  auto pair = [&out](const char* label, const std::string& value) {
    out += label;
    out += value;
    out += "\n ";
  };
  pair("task_chain_id:", std::to_string(task_chain_id));
  pair("task_sub_id:", std::to_string(task_sub_id));
  pair("icon:", icon);
  pair("desc:", desc);
  pair("task_target:", task_target);
  pair("target_amount:", std::to_string(target_amount));
  pair("award:", award);
  pair("open_chain:", open_chain);
  return out;
}

std::string LuckyDrawItem::ToString() const {
  return "Id:" + std::to_string(Id) + "\n Award:" + AwardText(Award) + "\n Weight:" + std::to_string(Weight) + "\n ";
}

void CfgReader::Report(DataProblem problem) {
  // Logged before the move, which may leave the record's strings empty.
  Log::Error(problem.ToString());
  problems.push_back(std::move(problem));
}

bool CfgReader::LoadPlayerLevelExpCfg() {
  m_playerLevelExpCfg.clear();
  DataProblems found;
  std::vector<PlayerLevelExpItem> items;
  ReadTable(PlayerLevelExpPath, items, found);
  const datacheck::RowReport report = [&](std::size_t i, std::string what) {
    // The index counts from 0 and rows from 1, so the first item is reported as row 1.
    found.push_back({PlayerLevelExpPath, "", static_cast<int>(i) + 1, std::move(what)});
  };
  datacheck::RunRows(
      items, "Level", "levels", &PlayerLevelExpItem::Level, report, [&](std::size_t i, const PlayerLevelExpItem& item) {
        if (item.Exp < 1)
          report(i, "Exp " + std::to_string(item.Exp) + ": every gain of experience at this level would raise it");
        // A level with a bad `Exp` is reported but still stored, so later look-ups find it.
        m_playerLevelExpCfg.Add(item.Level, item);
      });
  // The loop moves the records out but leaves the list its length, so `found.empty()` below still
  // tells whether there were problems.
  for (DataProblem& p : found) Report(std::move(p));
  return found.empty();
}

bool CfgReader::LoadAwardDayCfg() {
  m_awardDayCfg.clear();
  DataProblems found;
  std::vector<AwardDayItem> items;
  ReadTable(AwardDayTaskCfgPath, items, found);
  const datacheck::RowReport report = [&](std::size_t i, std::string what) {
    found.push_back({AwardDayTaskCfgPath, "", static_cast<int>(i) + 1, std::move(what)});
  };
  datacheck::RunRows(items, "Login_Day", "days", &AwardDayItem::Login_Day, report,
                     [&](std::size_t i, const AwardDayItem& item) {
                       std::vector<std::string> malformed;
                       // Parsed only for the list of bad parts; the amounts are dropped here and
                       // the row is stored with its text.
                       ParseAward(item.Login_Award, &malformed);
                       for (const std::string& part : malformed)
                         report(i, "Login_Award part \"" + part + "\" is not a name, \":\" and a whole number");
                       m_awardDayCfg.Add(item.Login_Day, item);
                     });
  for (DataProblem& p : found) Report(std::move(p));
  return found.empty();
}

bool CfgReader::LoadTaskCfg() {
  m_cfg.clear();
  DataProblems found;
  std::vector<TaskCfgItem> items;
  ReadTable(TaskCfgPath, items, found);
  datacheck::FirstRows<int64_t> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const TaskCfgItem& item = items[i];
    // Packs both ids into one key, the chain in the upper 32 bits. The sub id goes through
    // unsigned because a negative one would otherwise extend its sign over the chain's bits.
    const int64_t key = (static_cast<int64_t>(item.task_chain_id) << 32) | static_cast<uint32_t>(item.task_sub_id);
    if (const auto first = rows.Seen(key, row)) {
      found.push_back({TaskCfgPath, "", row,
                       "task " + std::to_string(item.task_chain_id) + "/" + std::to_string(item.task_sub_id) +
                           " occurs twice (first in row " + std::to_string(*first) + ")"});
      // The first row of a chain and sub id wins; a repeat is neither stored nor put through the
      // checks below.
      continue;
    }
    std::vector<std::string> malformed;
    ParseAward(item.award, &malformed);
    for (const std::string& part : malformed)
      found.push_back({TaskCfgPath, "", row, "award part \"" + part + "\" is not a name, \":\" and a whole number"});
    // The comparison is exact, so a target that differs only in case is reported too.
    const auto& targets = TaskTargets();
    if (std::find(targets.begin(), targets.end(), item.task_target) == targets.end())
      found.push_back(
          {TaskCfgPath, "", row, "task_target \"" + item.task_target + "\" is not a target the game counts"});
    if (item.target_amount <= 0)
      found.push_back(
          {TaskCfgPath, "", row, "target_amount " + std::to_string(item.target_amount) + " is not above 0"});
    if (!item.open_chain.empty() && !engine::ParseInt<int32_t>(item.open_chain))
      found.push_back({TaskCfgPath, "", row, "open_chain \"" + item.open_chain + "\" is not a chain id"});
    // The chain's inner map has to exist before the task can be added to it; it is created by the
    // first task of that chain.
    if (m_cfg.Find(item.task_chain_id) == nullptr) m_cfg.Add(item.task_chain_id, {});
    m_cfg.Find(item.task_chain_id)->Add(item.task_sub_id, item);
  }
  // A chain a task opens must exist.
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Needs a pass of its own, since a task may open a chain that stands further down the file. 0
    // opens nothing, and text that does not parse is passed over here.
    const auto opens = engine::ParseInt<int32_t>(items[i].open_chain);
    if (opens && *opens != 0 && !m_cfg.Contains(*opens))
      found.push_back({TaskCfgPath, "", static_cast<int>(i) + 1,
                       "open_chain " + std::to_string(*opens) + " is not a chain of the table"});
  }
  // The daily refresh hands out tasks 701, 801 and 901.
  for (const int32_t chain : {7, 8, 9}) {
    const OrderedMap<int32_t, TaskCfgItem>* subs = m_cfg.Find(chain);
    // The sub id follows from the chain: 7 * 100 + 1 is 701. A missing entry belongs to no row, so
    // it is reported with row 0.
    if (subs == nullptr || !subs->Contains(chain * 100 + 1))
      found.push_back({TaskCfgPath, "", 0,
                       "daily task " + std::to_string(chain) + "/" + std::to_string(chain * 100 + 1) + " is missing"});
  }
  // The daily chest pays the award of its own row.
  const OrderedMap<int32_t, TaskCfgItem>* chest = m_cfg.Find(10);
  if (chest == nullptr || !chest->Contains(1001))
    found.push_back({TaskCfgPath, "", 0, "the daily chest's row 10/1001 is missing"});
  for (DataProblem& p : found) Report(std::move(p));
  return found.empty();
}

// The list is built on the first call and shared afterwards. `LoadTaskCfg` reports every target
// that is not in it, so a new target has to be added here as well.
const std::vector<std::string>& CfgReader::TaskTargets() {
  static const std::vector<std::string> targets{TargetCutFood,    TargetServeDish, TargetWinAny,     TargetUpgradeAny,
                                                TargetEarnGold,   TargetWinKnife,  TargetUnlockDish, TargetPlayerLevel,
                                                TargetUpgradeHit, TargetDayChest};
  return targets;
}

// The pointer leads into the table, so it must not be kept across another `LoadPlayerLevelExpCfg`,
// which clears it.
const PlayerLevelExpItem* CfgReader::GetPlayerLevelExp(int32_t level) const { return m_playerLevelExpCfg.Find(level); }

// An unknown day gives no award at all, while a day with a malformed part still gives the parts
// that could be read.
std::optional<Award> CfgReader::GetAwardDay(int32_t dayTaskId) const {
  const AwardDayItem* item = m_awardDayCfg.Find(dayTaskId);
  if (item == nullptr) {
    Log::Warning("No Find Task Form TaskCfg! dayTaskId = " + std::to_string(dayTaskId));
    return std::nullopt;
  }
  std::vector<std::string> malformed;
  const Award award = ParseAward(item->Login_Award, &malformed);
  for (const std::string& part : malformed)
    Log::Error(std::string(AwardDayTaskCfgPath) + ": day " + std::to_string(dayTaskId) + ": award part \"" + part +
               "\" is malformed and is left out");
  return award;
}

// Null when either the chain or the task within it is unknown. The result points into the table
// and does not outlive the next `LoadTaskCfg`.
const TaskCfgItem* CfgReader::GetCfgItem(int32_t chainId, int32_t taskSubId) const {
  const OrderedMap<int32_t, TaskCfgItem>* chain = m_cfg.Find(chainId);
  const TaskCfgItem* item = chain != nullptr ? chain->Find(taskSubId) : nullptr;
  if (item == nullptr)
    Log::Warning("No Find Task Form TaskCfg! chainId = " + std::to_string(chainId) +
                 ", taskSubId = " + std::to_string(taskSubId));
  return item;
}

// Splits the text at "&" and each part at its first ":". "gold:100&hp:5" gives 100 gold and 5 hp;
// when a name occurs twice, the later value stands. `malformed` may be null when the caller does
// not want the bad parts.
Award CfgReader::ParseAward(std::string_view text, std::vector<std::string>* malformed) {
  Award award;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    // Steps past the "&". After the last part this is one more than the text's length, which ends
    // the loop; an empty text gives a single empty part.
    start = end + 1;
    const std::size_t colon = part.find(':');
    const std::string_view name = part.substr(0, colon);
    // Other names, and empty parts, are skipped without being counted as malformed.
    if (name != "gold" && name != "hp") continue;
    const auto value =
        colon == std::string_view::npos ? std::nullopt : engine::ParseInt<int32_t>(part.substr(colon + 1));
    if (!value) {
      if (malformed != nullptr) malformed->emplace_back(part);
      continue;
    }
    (name == "gold" ? award.Gold : award.HP) = *value;
  }
  return award;
}

int32_t CfgReader::GetPlayerCritNum(int32_t playerCritNumLevel) { return playerCritNumLevel; }

int32_t CfgReader::GetPlayerCritRate(int32_t playerCritRateLevel) {
  // Widened so that the arithmetic cannot overflow; only the result is narrowed. Level 4 gives 8,
  // level 5 gives 60.
  const int64_t level = playerCritRateLevel;
  return static_cast<int32_t>(level < 5 ? level * 2 : level * 10 + 10);
}

int32_t CfgReader::GetPlayerHitPower(int32_t playerHitPowerLevel) {
  // Multiplied in 64 bits for the same reason; level 3 gives 30.
  return static_cast<int32_t>(static_cast<int64_t>(playerHitPowerLevel) * 10);
}

int32_t CfgReader::GetPlayerAutoClick(int32_t playerAutoClickLevel) {
  Log::Error("GetPlayerAutoClick(" + std::to_string(playerAutoClickLevel) +
             "): there is no built-in formula for automatic taps; read Design/PlayerData instead");
  return 0;
}
