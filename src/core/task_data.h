// The task book: each task's progress, stored as JSON text in the player record, and the daily
// refresh of the three daily tasks. The daily award's per-day amounts are in the login award table;
// `AwardDayLogic` is the fixed part that pays nothing by itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/clock.h"
#include "platform/engine.h"

class PlayerManager;
class CfgReader;
struct TaskCfgItem;

struct TaskDataItem {
  int32_t task_chain_id = 0;
  int32_t task_sub_id = 0;
  int32_t progress = 0;
  int16_t award_is_get = 0;  // 0: not claimed yet

  TaskDataItem() = default;
  TaskDataItem(int32_t chainId, int32_t subId, int32_t progressNow, int16_t awardIsGet)
      : task_chain_id(chainId), task_sub_id(subId), progress(progressNow), award_is_get(awardIsGet) {}

  bool Claimed() const { return award_is_get != 0; }
  // Four lines for the log.
  std::string ToString() const;
  bool operator==(const TaskDataItem&) const = default;
};

class TaskData {
 public:
  // The daily chains; each holds one task, chain × 100 + 1.
  static constexpr std::array<int32_t, 3> DayChains{7, 8, 9};
  static constexpr const char* DayTaskTimeKey = "DayTaskTime";
  // The daily chest's award is this row of the task table; its progress is the daily tasks claimed.
  static constexpr int32_t ChestChain = 10;
  static constexpr int32_t ChestSub = 1001;

  // The book reads and writes its text through `owner`'s record.
  explicit TaskData(PlayerManager* owner) : owner_(owner) {}

  // Today's daily chains; absent until the book knows them (the first refresh, or a load that
  // finds them in the stored text).
  std::optional<std::vector<int32_t>> s_DayTask;
  // Kept sorted by chain id.
  std::vector<TaskDataItem> m_taskDatas;

  // The moment of the last daily refresh ("DayTaskTime").
  std::optional<engine::TimePoint> dayLastDataTime() const;
  void dayLastDataTime(std::optional<engine::TimePoint> moment);

  // Reads the stored text, then runs the daily refresh. A text that is not a list of tasks is
  // logged and the book starts empty; false then.
  bool GetTaskDataFromDB(const engine::Callback<>& cb = {});
  // Replaces the entry with the same chain and sub id in its place, or appends; sorts and stores.
  void AddOrUpdateData(const TaskDataItem& itemData);
  TaskDataItem* GetData(int32_t chainId, int32_t subId);
  void RemoveData(int32_t chainId, int32_t subId);
  void CrealDayTask();
  // The daily refresh: on the first use, or on a later calendar date than the last refresh, the
  // daily tasks start again at 0 and the chest closes. Anything else (a restart the same day, a
  // clock that went back) keeps them as they are; a daily task missing from the book is added.
  // True when it refreshed.
  bool AddDayTask();
  void SaveDataToDB();
  bool ResetData(const engine::Callback<>& cb = {});
  const std::vector<TaskDataItem>& taskDatas() const { return m_taskDatas; }

  static bool IsDayChain(int32_t chainId);
  // Chains the main line never shows: the daily three and the chest.
  static bool IsDailyRow(int32_t chainId) { return IsDayChain(chainId) || chainId == ChestChain; }

  // ---- what the task panel and the game's events use ----
  // Adds `amount` to every unclaimed task in the book that counts `target`; stores once when any
  // changed. Targets that follow the record (levels, unlocked dishes) are set, not counted.
  void Count(const CfgReader& cfg, const std::string& target, int64_t amount);
  // Sets the progress of the unclaimed tasks whose target follows the record.
  void SyncRecordTargets(const CfgReader& cfg);
  // The first task of every chain that nothing opens (the main line's start) joins an empty main
  // line; each later one comes with the claim of the task before it.
  void OpenFirstChains(const CfgReader& cfg);
  // The tasks the panel shows: the daily three (claimed or not), then each open main-line chain's
  // one current task, in chain order.
  std::vector<const TaskDataItem*> ShownTasks() const;
  bool IsDone(const CfgReader& cfg, const TaskDataItem& item) const;
  // Claims a finished, unclaimed task: marks it, opens what follows, and returns the award text
  // (absent when there is nothing to claim). The caller pays it.
  std::optional<std::string> Claim(const CfgReader& cfg, int32_t chainId, int32_t subId);
  // Finished tasks waiting to be claimed.
  int ClaimableCount(const CfgReader& cfg) const;
  // The daily chest opens when every daily task is claimed.
  bool AllDailyClaimed() const;

 private:
  // While held, SaveDataToDB only marks the book changed; the last release stores it once. A start
  // that passes a dozen entries through the book then writes the stored text once, not each time.
  class HeldSaves {
   public:
    explicit HeldSaves(TaskData& book) : book_(book) { ++book_.held_; }
    ~HeldSaves();
    HeldSaves(const HeldSaves&) = delete;
    HeldSaves& operator=(const HeldSaves&) = delete;

   private:
    TaskData& book_;
  };
  int held_ = 0;
  bool unsaved_ = false;
  // The record's value for a target that follows it; absent for counted targets.
  std::optional<int32_t> RecordValue(const std::string& target) const;
  PlayerManager* owner_;
};

class AwardDayLogic {
 public:
  // The fixed part of the daily award: nothing for any day (the per-day table pays).
  static int32_t GetDayAwardGold(int32_t day);
  static int32_t GetDayAwardHP(int32_t day);
};

// What the daily features paid in this run, for the headless summary. One set per engine.
struct DailyStats {
  int64_t tasksClaimed = 0;  // task awards claimed, the chest not included
  int64_t chestsOpened = 0;
  int64_t signIns = 0;

  static DailyStats& Current() { return engine::Engine::Current().Service<DailyStats>(); }
};
