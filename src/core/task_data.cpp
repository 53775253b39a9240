/*
 * Keeps the player's tasks as a list in memory and mirrors it as JSON text in the owner's record.
 * Loading decodes the text, merges it entry by entry and then runs the daily refresh, which may
 * restart the daily tasks. Game events raise progress through Count, while SyncRecordTargets
 * copies values such as levels from the record; a claim then marks a finished task and opens its
 * successors. Changes end in SaveDataToDB, and a HeldSaves on the stack folds the saves of a
 * longer operation into one. Progress and claims depend on the design table: an entry without a
 * row there is neither advanced nor claimable.
 */
#include "core/task_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "config/cfg_reader.h"
#include "core/check_time.h"
#include "core/player_manager.h"
#include "platform/log.h"
#include "platform/parse_int.h"

using engine::Log;

std::string TaskDataItem::ToString() const {
  return "链id : " + std::to_string(task_chain_id) + "\n任务子id : " + std::to_string(task_sub_id) +
         "\n进度 : " + std::to_string(progress) + "\n是否领取 : " + (Claimed() ? "已被领取" : "未被领取");
}

int32_t AwardDayLogic::GetDayAwardGold(int32_t) { return 0; }
int32_t AwardDayLogic::GetDayAwardHP(int32_t) { return 0; }

bool TaskData::IsDayChain(int32_t chainId) {
  return std::find(DayChains.begin(), DayChains.end(), chainId) != DayChains.end();
}

std::optional<engine::TimePoint> TaskData::dayLastDataTime() const { return CheckTime(DayTaskTimeKey).lastDataTime(); }

void TaskData::dayLastDataTime(std::optional<engine::TimePoint> moment) {
  CheckTime(DayTaskTimeKey).lastDataTime(moment);
}

namespace {

// The stored text as entries, or absent when it is not a list of whole tasks. Numbers outside
// their field's range count as damage too: a wrapped progress would pay a task nobody finished.
std::optional<std::vector<TaskDataItem>> DecodeTasks(const std::string& text) {
  // With exceptions switched off, malformed text yields a discarded value, which the next line
  // turns into absent.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<TaskDataItem> items;
  for (const nlohmann::json& entry : doc) {
    if (!entry.is_object()) return std::nullopt;
    // The slots follow the order of `names` and of the TaskDataItem constructor, so the three must
    // change together. Slot 3, the claim mark, is the 16-bit one.
    int64_t v[4] = {};
    const char* names[4] = {"task_chain_id", "task_sub_id", "progress", "award_is_get"};
    for (int k = 0; k < 4; ++k) {
      const auto it = entry.find(names[k]);
      if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
      v[k] = it->get<int64_t>();
      const bool small = k == 3;
      const int64_t lo = small ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
      const int64_t hi = small ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
      // Checked before the narrowing casts: a progress of 4294967297 would become 1, and a claim
      // mark of 65536 would become 0, making the task claimable again. One bad entry rejects the
      // whole text.
      if (v[k] < lo || v[k] > hi) return std::nullopt;
    }
    items.emplace_back(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                       static_cast<int16_t>(v[3]));
  }
  return items;
}

}  // namespace

// Holds nest: during a load AddDayTask takes a second one, so its release brings held_ from 2 to 1
// and writes nothing. The count must drop before the save, because SaveDataToDB just sets the mark
// while held_ is above 0.
TaskData::HeldSaves::~HeldSaves() {
  if (--book_.held_ == 0 && book_.unsaved_) book_.SaveDataToDB();
}

bool TaskData::GetTaskDataFromDB(const engine::Callback<>& cb) {
  const HeldSaves hold(*this);
  Log::Warning("ReadTaskDataFormDB");
  const std::string text = owner_->TaskData();
  // An empty text counts as an empty list, so a player without stored tasks is not reported as
  // damaged.
  auto items = DecodeTasks(text.empty() ? "[]" : text);
  const bool ok = items.has_value();
  if (!ok) {
    // Cutting at 80 bytes can split a multi-byte character. The replace handler substitutes the
    // broken bytes, where the default strict one would throw.
    Log::Error("the stored task book is not a list of tasks; it starts again empty: " +
               nlohmann::json(text.substr(0, 80)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    // Gives the loop below an empty list to walk. The save here is held back like the others, so
    // the damaged text is overwritten when `hold` is released.
    items.emplace();
    m_taskDatas.clear();
    SaveDataToDB();
  }
  // Entries are merged into what the list already holds. If the text repeats a chain and sub id,
  // the later entry wins.
  for (const TaskDataItem& item : *items) AddOrUpdateData(item);
  // A book that already holds the daily three knows them without a refresh.
  if (!s_DayTask &&
      std::all_of(DayChains.begin(), DayChains.end(), [this](int32_t c) { return GetData(c, c * 100 + 1) != nullptr; }))
    s_DayTask = std::vector<int32_t>(DayChains.begin(), DayChains.end());
  // The callback runs before the daily refresh, so it can still see the previous day's daily
  // tasks, and before the held save is written.
  if (cb) cb();
  AddDayTask();
  return ok;
}

void TaskData::AddOrUpdateData(const TaskDataItem& itemData) {
  if (TaskDataItem* found = GetData(itemData.task_chain_id, itemData.task_sub_id)) {
    *found = itemData;
  } else {
    m_taskDatas.push_back(itemData);
  }
  // Compares chain ids alone; being stable, it keeps the tasks of one chain in the order they were
  // added.
  std::stable_sort(m_taskDatas.begin(), m_taskDatas.end(),
                   [](const TaskDataItem& a, const TaskDataItem& b) { return a.task_chain_id < b.task_chain_id; });
  SaveDataToDB();
}

// The pointer leads into m_taskDatas. Adding, sorting or removing an entry can leave it dangling
// or on another task, so use it before the next such call.
TaskDataItem* TaskData::GetData(int32_t chainId, int32_t subId) {
  const auto it = std::find_if(m_taskDatas.begin(), m_taskDatas.end(), [&](const TaskDataItem& item) {
    return item.task_chain_id == chainId && item.task_sub_id == subId;
  });
  return it != m_taskDatas.end() ? &*it : nullptr;
}

void TaskData::RemoveData(int32_t chainId, int32_t subId) {
  const auto it = std::find_if(m_taskDatas.begin(), m_taskDatas.end(), [&](const TaskDataItem& item) {
    return item.task_chain_id == chainId && item.task_sub_id == subId;
  });
  if (it == m_taskDatas.end()) return;
  m_taskDatas.erase(it);
  SaveDataToDB();
}

// Removes entries 701, 801 and 901. One that is absent is passed over without a save.
void TaskData::CrealDayTask() {
  for (const int32_t chain : DayChains) RemoveData(chain, chain * 100 + 1);
}

bool TaskData::AddDayTask() {
  const HeldSaves hold(*this);
  const auto last = dayLastDataTime();
  const auto now = engine::LocalClock::Now();
  // Only a later calendar date refreshes: a restart the same day keeps the day's progress, and a
  // clock set back (the stored refresh then lies ahead) resets nothing.
  const bool due = !last || CheckTime::IsLaterDay(*last, now);
  if (due) {
    s_DayTask = std::vector<int32_t>(DayChains.begin(), DayChains.end());
    // Once this moment is stored, further calls on the same date take the path below and leave
    // progress alone.
    dayLastDataTime(now);
    Log::Warning("获取新每日任务！");
    CrealDayTask();
    if (owner_->DayChestOpen() != 0) owner_->DayChestOpen(0);
    // Fresh entries clear the claim mark along with the progress. The removals and additions reach
    // the record as one write when `hold` ends.
    for (const int32_t chain : *s_DayTask) AddOrUpdateData(TaskDataItem(chain, chain * 100 + 1, 0, 0));
    return true;
  }
  // Not due, but a daily task lost from the book (a damaged text) comes back at 0.
  s_DayTask = std::vector<int32_t>(DayChains.begin(), DayChains.end());
  // The lookup matters because AddOrUpdateData replaces an existing entry, which would wipe
  // today's progress and claim.
  for (const int32_t chain : *s_DayTask)
    if (GetData(chain, chain * 100 + 1) == nullptr) AddOrUpdateData(TaskDataItem(chain, chain * 100 + 1, 0, 0));
  return false;
}

// Under a hold this just notes that a save is due; the last release calls it again to do the
// writing.
void TaskData::SaveDataToDB() {
  if (held_ > 0) {
    unsaved_ = true;
    return;
  }
  unsaved_ = false;
  // The members in the item's own order.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TaskDataItem& item : m_taskDatas)
    list.push_back({{"task_chain_id", item.task_chain_id},
                    {"task_sub_id", item.task_sub_id},
                    {"progress", item.progress},
                    {"award_is_get", item.award_is_get}});
  std::string text = list.dump();
  // An unchanged book produces identical text, since the key order is fixed, and the record is
  // then left untouched.
  if (text != owner_->TaskData()) owner_->TaskData(std::move(text));
}

// The list is cleared before reloading because a load merges into it. If the last refresh still
// counts as today, the daily tasks return at 0 through AddDayTask's path for lost entries, which
// does not touch the chest.
bool TaskData::ResetData(const engine::Callback<>& cb) {
  owner_->DeleteTaskData();
  m_taskDatas.clear();
  s_DayTask.reset();
  return GetTaskDataFromDB(cb);
}

// ---- progress and claims ----

std::optional<int32_t> TaskData::RecordValue(const std::string& target) const {
  if (target == CfgReader::TargetPlayerLevel) return owner_->PlayerLevel();
  if (target == CfgReader::TargetUpgradeHit) return owner_->PlayerHitPowerLevel();
  // The ladder's current level is the first one not yet won.
  if (target == CfgReader::TargetWinKnife) return std::max(0, owner_->PlayerKnifeLevel() - 1);
  if (target == CfgReader::TargetUnlockDish) {
    const auto dishes = owner_->FoodEnum();
    return dishes ? static_cast<int32_t>(dishes->size()) : 0;
  }
  // Absent marks a target that is counted by events, and SyncRecordTargets leaves such a task's
  // progress alone.
  return std::nullopt;
}

// Zero and negative amounts are ignored, so counting cannot lower progress. With progress 8, a
// target of 10 and an amount of 5, the entry stops at 10.
void TaskData::Count(const CfgReader& cfg, const std::string& target, int64_t amount) {
  if (amount <= 0) return;
  bool changed = false;
  for (TaskDataItem& item : m_taskDatas) {
    if (item.Claimed()) continue;
    const OrderedMap<int32_t, TaskCfgItem>* chain = cfg.m_cfg.Find(item.task_chain_id);
    const TaskCfgItem* task = chain != nullptr ? chain->Find(item.task_sub_id) : nullptr;
    if (task == nullptr || task->task_target != target) continue;
    // Past the target there is nothing more to count; holding it there keeps the sum in range.
    const int64_t next = std::min<int64_t>(static_cast<int64_t>(item.progress) + amount, task->target_amount);
    // Also covers progress already above the target, for instance 12 of 10 after a table change:
    // the capped value 10 must not pull it down.
    if (next <= item.progress) continue;
    item.progress = static_cast<int32_t>(next);
    changed = true;
  }
  if (changed) SaveDataToDB();
}

// Copies the record's value as it is, so progress can fall as well as rise and may pass the
// target; IsDone therefore compares with "at least". Claimed tasks keep the value they had.
void TaskData::SyncRecordTargets(const CfgReader& cfg) {
  bool changed = false;
  for (TaskDataItem& item : m_taskDatas) {
    if (item.Claimed()) continue;
    const OrderedMap<int32_t, TaskCfgItem>* chain = cfg.m_cfg.Find(item.task_chain_id);
    const TaskCfgItem* task = chain != nullptr ? chain->Find(item.task_sub_id) : nullptr;
    if (task == nullptr) continue;
    const auto value = RecordValue(task->task_target);
    if (!value || *value == item.progress) continue;
    item.progress = *value;
    changed = true;
  }
  if (changed) SaveDataToDB();
}

void TaskData::OpenFirstChains(const CfgReader& cfg) {
  const bool mainLineStarted = std::any_of(m_taskDatas.begin(), m_taskDatas.end(),
                                           [](const TaskDataItem& item) { return !IsDailyRow(item.task_chain_id); });
  // A claimed main-line entry counts as started too, so a player who has finished chains does not
  // get them again.
  if (mainLineStarted) return;
  const HeldSaves hold(*this);
  // Gathers the chains named by any row's open_chain, daily rows included; text that does not
  // parse, or 0, names none. If chain 1 opens chain 2, chain 2 is left out below and waits for
  // that claim.
  std::vector<int32_t> opened;
  for (const auto& [chainId, subs] : cfg.m_cfg)
    for (const auto& [subId, task] : subs)
      if (const auto to = engine::ParseInt<int32_t>(task.open_chain); to && *to != 0) opened.push_back(*to);
  for (const auto& [chainId, subs] : cfg.m_cfg) {
    if (IsDailyRow(chainId) || subs.size() == 0) continue;
    if (std::find(opened.begin(), opened.end(), chainId) != opened.end()) continue;
    AddOrUpdateData(TaskDataItem(chainId, subs.at(0).first, 0, 0));
  }
  // A new task that follows the record starts at the current level or count instead of 0.
  SyncRecordTargets(cfg);
}

// The result points into m_taskDatas, so it must not be kept across a change to the book. Walking
// DayChains on the outside puts the daily tasks first, in that array's order.
std::vector<const TaskDataItem*> TaskData::ShownTasks() const {
  std::vector<const TaskDataItem*> shown;
  for (const int32_t chain : DayChains)
    for (const TaskDataItem& item : m_taskDatas)
      if (item.task_chain_id == chain && item.task_sub_id == chain * 100 + 1) shown.push_back(&item);
  // A main-line chain shows its unclaimed task; a chain whose every task is claimed is done.
  for (const TaskDataItem& item : m_taskDatas)
    if (!IsDailyRow(item.task_chain_id) && !item.Claimed()) shown.push_back(&item);
  return shown;
}

// Says nothing about the claim mark, which callers test separately. A task missing from the design
// table is never done.
bool TaskData::IsDone(const CfgReader& cfg, const TaskDataItem& item) const {
  const OrderedMap<int32_t, TaskCfgItem>* chain = cfg.m_cfg.Find(item.task_chain_id);
  const TaskCfgItem* task = chain != nullptr ? chain->Find(item.task_sub_id) : nullptr;
  return task != nullptr && item.progress >= task->target_amount;
}

std::optional<std::string> TaskData::Claim(const CfgReader& cfg, int32_t chainId, int32_t subId) {
  const HeldSaves hold(*this);
  TaskDataItem* item = GetData(chainId, subId);
  if (item == nullptr || item->Claimed() || !IsDone(cfg, *item)) return std::nullopt;
  const TaskCfgItem* task = cfg.GetCfgItem(chainId, subId);
  if (task == nullptr) return std::nullopt;
  const std::string award = task->award;
  const std::string opens = task->open_chain;
  // `item` is last used before the additions below, which may reallocate the list and invalidate
  // it.
  item->award_is_get = 1;
  Log::Info("领取任务奖励\n" + item->ToString());
  SaveDataToDB();
  // The chain's next task, then the chain this one opens.
  const OrderedMap<int32_t, TaskCfgItem>* subs = cfg.m_cfg.Find(chainId);
  if (!IsDailyRow(chainId) && subs != nullptr) {
    // Writing the bound as i + 1 keeps an empty chain from wrapping below zero and stops before
    // the last task, which has no successor. With subs 101, 102 and 103, claiming 102 opens 103,
    // and claiming 103 opens nothing here.
    for (std::size_t i = 0; i + 1 < subs->size(); ++i)
      if (subs->at(i).first == subId) {
        const int32_t next = subs->at(i + 1).first;
        if (GetData(chainId, next) == nullptr) AddOrUpdateData(TaskDataItem(chainId, next, 0, 0));
        break;
      }
  }
  // Chains 7 to 10 cannot be opened this way. As above, a task already in the book is left alone,
  // so its progress and claim survive.
  if (const auto to = engine::ParseInt<int32_t>(opens); to && *to != 0 && !IsDailyRow(*to)) {
    const OrderedMap<int32_t, TaskCfgItem>* next = cfg.m_cfg.Find(*to);
    if (next != nullptr && next->size() > 0 && GetData(*to, next->at(0).first) == nullptr)
      AddOrUpdateData(TaskDataItem(*to, next->at(0).first, 0, 0));
  }
  // Runs after the additions, so a task opened just now may already be finished when the claim
  // returns.
  SyncRecordTargets(cfg);
  return award;
}

// Builds on ShownTasks, so a finished chest row is not counted.
int TaskData::ClaimableCount(const CfgReader& cfg) const {
  int count = 0;
  for (const TaskDataItem* item : ShownTasks())
    if (!item->Claimed() && IsDone(cfg, *item)) ++count;
  return count;
}

// A daily task missing from the book counts as unclaimed and keeps the chest shut.
bool TaskData::AllDailyClaimed() const {
  return std::all_of(DayChains.begin(), DayChains.end(), [this](int32_t chain) {
    const auto it = std::find_if(m_taskDatas.begin(), m_taskDatas.end(), [chain](const TaskDataItem& item) {
      return item.task_chain_id == chain && item.task_sub_id == chain * 100 + 1;
    });
    return it != m_taskDatas.end() && it->Claimed();
  });
}
