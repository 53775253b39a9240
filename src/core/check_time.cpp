#include "core/check_time.h"

#include "platform/engine.h"

using engine::LocalClock;

std::optional<engine::TimePoint> CheckTime::lastDataTime() const {
  const auto text = engine::Settings::GetString(name);
  if (!text || text->empty()) return std::nullopt;
  return LocalClock::Parse(*text);
}

void CheckTime::lastDataTime(std::optional<engine::TimePoint> moment) {
  engine::Settings::SetString(name, moment ? LocalClock::Format(*moment) : std::string());
}

void CheckTime::Update() { lastDataTime(LocalClock::Now()); }

std::optional<std::chrono::seconds> CheckTime::GetLostTime() const {
  const auto last = lastDataTime();
  if (!last) return std::nullopt;
  return std::chrono::duration_cast<std::chrono::seconds>(LocalClock::Now() - *last);
}

bool CheckTime::Check() const {
  const auto last = lastDataTime();
  if (!last) return true;
  const auto now = LocalClock::Now();
  return now > *last && LocalClock::ToLocal(now).day > LocalClock::ToLocal(*last).day;
}
