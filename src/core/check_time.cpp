#include "core/check_time.h"

#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"

using engine::LocalClock;

std::optional<engine::TimePoint> CheckTime::lastDataTime() const {
  const auto text = engine::Settings::GetString(name);
  if (!text || text->empty()) return std::nullopt;
  const auto moment = LocalClock::Parse(*text);
  if (!moment) {
    // Shown as JSON escapes, so a damaged stored text cannot break the log line.
    engine::Log::Warning(
        name + ": the stored time " +
        nlohmann::json(text->substr(0, 64)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) +
        " is not a readable moment; it counts as absent");
  }
  return moment;
}

void CheckTime::lastDataTime(std::optional<engine::TimePoint> moment) {
  engine::Settings::SetString(name, moment ? LocalClock::Format(*moment) : std::string());
}

void CheckTime::Update() { lastDataTime(LocalClock::Now()); }

std::optional<std::chrono::seconds> CheckTime::GetLostTime() const {
  const auto last = lastDataTime();
  if (!last) return std::nullopt;
  // In whole seconds before subtracting: nanoseconds between now and a moment near either end of
  // what the clock holds would overflow.
  using std::chrono::seconds;
  return std::chrono::time_point_cast<seconds>(LocalClock::Now()) - std::chrono::time_point_cast<seconds>(*last);
}

bool CheckTime::Check() const {
  const auto last = lastDataTime();
  if (!last) return true;
  return IsLaterDay(*last, LocalClock::Now());
}

bool CheckTime::IsLaterDay(engine::TimePoint last, engine::TimePoint now) {
  if (now <= last) return false;
  const engine::LocalDateTime a = LocalClock::ToLocal(last);
  const engine::LocalDateTime b = LocalClock::ToLocal(now);
  // Compared as a date, not a moment: a later moment can read an earlier date only across a
  // daylight-saving change, which is no new day.
  return std::tie(b.year, b.month, b.day) > std::tie(a.year, a.month, a.day);
}
