// Idle gold: one unclaimed counter for the time the game was closed ("OffGoldNum") and one for
// the time it was played ("LineGold"). The offline counter grows once, on the first frame, by
// the minutes since "OFFLINE_TIME" (at most MAX_OFFLINE_TIME); the online one every GetTime
// seconds of play. Both stop at the cap. The rates and the cap come from the design data.
// "OFFLINE_TIME" is stamped at start, on every online tick and at shutdown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/design_types.h"
#include "core/check_time.h"
#include "core/save_data.h"
#include "platform/fields.h"
#include "platform/sequence.h"

// The three numbers of the design data that decide idle gold.
struct IdleGoldRates {
  int32_t offlinePerMinute = 0;  // gold per counted minute away
  int32_t onlinePerTick = 0;     // gold per online tick
  int32_t cap = 0;               // the most either counter holds
};

class OfflineGold final : public engine::Component {
 public:
  static constexpr const char* OFFLINE_TIME = "OFFLINE_TIME";

  CheckTime offlineTime{OFFLINE_TIME};
  int MAX_OFFLINE_TIME = kOfflineMinutesCounted;  // the most minutes away that count
  SaveData _OffGold{"OffGoldNum", 0};
  SaveData _LineGold{"LineGold", 0};
  int GetTime = 3;  // seconds of play between online ticks
  std::optional<std::string> timeStr;
  IdleGoldRates rates;

  static void Describe(engine::FieldList<OfflineGold>& f) {
    f.Field("MAX_OFFLINE_TIME", &OfflineGold::MAX_OFFLINE_TIME).Field("GetTime", &OfflineGold::GetTime);
  }
  std::string_view TypeName() const override { return "OfflineGold"; }

  int32_t GoldSpace() const { return rates.offlinePerMinute; }
  int32_t LineGoldSpace() const { return rates.onlinePerTick; }
  int32_t MaxGold() const { return rates.cap; }
  int32_t offGold() { return _OffGold.Data(); }
  void offGold(int32_t value) { _OffGold.Data(value); }
  int32_t OffGold() { return _OffGold.Data(); }
  int32_t lineGold() { return _LineGold.Data(); }
  void lineGold(int32_t value) { _LineGold.Data(value); }
  int32_t LineGold() { return _LineGold.Data(); }

  // The first frame, once the design data is loaded: the offline accrual, the stamp, and the
  // online ticks from now on. Only the first call counts.
  void Init(const IdleGoldRates& designRates);
  bool IsInit() const { return started_; }

  int32_t PeekGoldNum() { return _OffGold.Data(); }
  // Claims: the amount, and the counter left at 0.
  int32_t GetOffLineGold();
  int32_t GetLineGold();
  // The time away as shown to the player, in total hours and minutes ("26小时5分钟"); "" before Init.
  std::string GetOffLineTime() const { return timeStr.value_or(std::string()); }
  void AddLineAction(engine::Callback<int32_t> action) { _LineGold.DataChangeActionAdd(std::move(action)); }
  void RemoveLineAction(const engine::Callback<int32_t>& action) { _LineGold.RemoveDataChangeAciton(action); }

  // "H小时M分钟" of whole minutes; a negative time (the clock went back) reads as none.
  static std::string FormatTimeAway(std::chrono::seconds away);

 protected:
  // The game quits or the scene ends: the time away counts from now.
  void OnDestroy() override;

 private:
  bool started_ = false;
  void Accrue();
  engine::Sequence OnlineTicks();
};
