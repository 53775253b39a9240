// The JSON text tables: the player level table, the daily login awards and the task table, plus
// four built-in upgrade formulas that the game no longer uses (the design tables hold the real
// curves).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/data_problem.h"
#include "config/design_types.h"
#include "config/ordered_map.h"

struct AwardDayItem {
  int32_t Login_Day = 0;
  std::string Login_Award;  // "gold:500&hp:5"

  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("Login_Day", &AwardDayItem::Login_Day).Field("Login_Award", &AwardDayItem::Login_Award);
  }
};

struct TaskCfgItem {
  int32_t task_chain_id = 0;
  int32_t task_sub_id = 0;
  std::string icon;
  std::string desc;
  std::string task_target;
  int32_t target_amount = 0;
  std::string award;       // the same form as a login award
  std::string open_chain;  // the chain this task opens when done, "" or "0" for none

  std::string ToString() const;

  template <typename Fields>
  static void Describe(Fields& f) {
    f.Field("task_chain_id", &TaskCfgItem::task_chain_id)
        .Field("task_sub_id", &TaskCfgItem::task_sub_id)
        .Field("icon", &TaskCfgItem::icon)
        .Field("desc", &TaskCfgItem::desc)
        .Field("task_target", &TaskCfgItem::task_target)
        .Field("target_amount", &TaskCfgItem::target_amount)
        .Field("award", &TaskCfgItem::award)
        .Field("open_chain", &TaskCfgItem::open_chain);
  }
};

struct Award {
  int32_t Gold = 0;
  int32_t HP = 0;

  bool operator==(const Award&) const = default;
};

struct LuckyDrawItem {
  int32_t Id = 0;
  ::Award Award;
  int32_t Weight = 0;

  std::string ToString() const;
};

class CfgReader {
 public:
  static constexpr const char* PlayerLevelExpPath = "Cfg/player_level_Cfg";
  static constexpr const char* AwardDayTaskCfgPath = "Cfg/awardDay_Cfg";
  static constexpr const char* TaskCfgPath = "Cfg/Task/task_cfg";

  // What a task's `task_target` names. Counted from the moment the task is handed out:
  static constexpr const char* TargetCutFood = "cut_food";        // ingredient pieces cut
  static constexpr const char* TargetServeDish = "serve_dish";    // dishes eaten and paid
  static constexpr const char* TargetWinAny = "win_any";          // challenges won, either ladder, replays too
  static constexpr const char* TargetUpgradeAny = "upgrade_any";  // tap upgrades bought, any of the four
  static constexpr const char* TargetEarnGold = "earn_gold";      // gold paid by dishes and won challenges
  // Read from the player's record, so what was reached before the task counts:
  static constexpr const char* TargetWinKnife = "win_knife";        // highest ingredient level won
  static constexpr const char* TargetUnlockDish = "unlock_dish";    // dishes unlocked, the first included
  static constexpr const char* TargetPlayerLevel = "player_level";  // the cook's level
  static constexpr const char* TargetUpgradeHit = "upgrade_hit";    // the tap power level
  // The daily chest's row: the three daily tasks claimed.
  static constexpr const char* TargetDayChest = "day_chest";
  static const std::vector<std::string>& TaskTargets();

  OrderedMap<int32_t, OrderedMap<int32_t, TaskCfgItem>> m_cfg;  // chain -> sub id -> task
  OrderedMap<int32_t, AwardDayItem> m_awardDayCfg;              // day -> award
  OrderedMap<int32_t, PlayerLevelExpItem> m_playerLevelExpCfg;  // level -> experience

  // What the loads found wrong, in the order found; each is also an error line in the log.
  DataProblems problems;

  void Init() { LoadPlayerLevelExpCfg(); }

  // Each load replaces its table. A missing file, a text that is not a JSON array, an entry of the
  // wrong shape or a repeated key is a problem; the other entries are still loaded (the first of
  // two entries with one key is kept). True when the load found nothing wrong.
  bool LoadPlayerLevelExpCfg();
  bool LoadAwardDayCfg();
  bool LoadTaskCfg();

  // Absent (no log) when the level is not in the table.
  const PlayerLevelExpItem* GetPlayerLevelExp(int32_t level) const;
  // Absent, with a warning line, when the day is not in the table.
  std::optional<Award> GetAwardDay(int32_t dayTaskId) const;
  // Absent, with a warning line, when either key is missing.
  const TaskCfgItem* GetCfgItem(int32_t chainId, int32_t taskSubId) const;

  // "hp:3&gold:100" -> Gold 100, HP 3. Other names are ignored; a name given twice keeps the last
  // value. A "gold" or "hp" part without ":" or without a whole number is skipped and, when
  // `malformed` is given, added to it.
  static Award ParseAward(std::string_view text, std::vector<std::string>* malformed = nullptr);

  // Built-in formulas, kept for the tools that still call them.
  static int32_t GetPlayerCritNum(int32_t playerCritNumLevel);
  static int32_t GetPlayerCritRate(int32_t playerCritRateLevel);  // 4 -> 8, 5 -> 60
  static int32_t GetPlayerHitPower(int32_t playerHitPowerLevel);
  // There is no formula for automatic taps: an error line and 0.
  static int32_t GetPlayerAutoClick(int32_t playerAutoClickLevel);

 private:
  void Report(DataProblem problem);
};
