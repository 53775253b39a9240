/*
 * Turns the time since the stored stamp into stamina points and moves the stamp to now.
 */
#include "core/health_recover.h"

#include <algorithm>

#include "core/check_time.h"
#include "platform/clock.h"
#include "platform/log.h"

int32_t HealthRecover::GetRecoverHealth(int32_t hp) {
  CheckTime stamp(HealthRecoverLastTime);
  const engine::TimePoint now = engine::LocalClock::Now();
  // With no stamp to read, the time away is zero and nothing is gained.
  const engine::TimePoint last = stamp.lastDataTime().value_or(now);
  // duration_cast truncates toward zero, negative when the clock went back.
  const auto minutes = static_cast<int64_t>(std::chrono::duration_cast<std::chrono::minutes>(now - last).count());
  const int64_t points = HealthMinutes != 0 ? minutes / HealthMinutes : 0;
  engine::Log::InfoF("经过 {0} 分钟，预计恢复的体力值：{1}", minutes, points);
  stamp.lastDataTime(now);
  const int64_t recovered = std::min<int64_t>(MaxHealth, static_cast<int64_t>(hp) + points);
  // With the default fields, 27 minutes away give 5 points: 7 becomes 10, while 14 stays 14.
  return static_cast<int32_t>(std::max<int64_t>(hp, recovered));
}

void HealthRecover::OnDestroy() { CheckTime(HealthRecoverLastTime).Update(); }
