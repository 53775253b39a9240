// A named moment in the stored settings, kept as local "YYYY-MM-DD HH:MM:SS" text.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/clock.h"

class CheckTime {
 public:
  std::string name;

  explicit CheckTime(std::string key) : name(std::move(key)) {}

  // The stored moment, or none when the key is absent, empty or unreadable.
  std::optional<engine::TimePoint> lastDataTime() const;
  void lastDataTime(std::optional<engine::TimePoint> moment);

  // Stores the current moment.
  void Update();
  // Now minus the stored moment; none when nothing is stored.
  std::optional<std::chrono::seconds> GetLostTime() const;
  // True when nothing is stored, or when now falls on a later local calendar date.
  bool Check() const;

  // True when `now` falls on a later local calendar date than `last` (year, month, day compared as
  // one date, so the 1st after the 31st is a new day and the same day a month later is too). A clock
  // that went back never makes a new day. The one rule every daily refresh uses.
  static bool IsLaterDay(engine::TimePoint last, engine::TimePoint now);

  static void Update(const std::string& key) { CheckTime(key).Update(); }
  static std::optional<std::chrono::seconds> GetLostTime(const std::string& key) {
    return CheckTime(key).GetLostTime();
  }
  static bool Check(const std::string& key) { return CheckTime(key).Check(); }
};
