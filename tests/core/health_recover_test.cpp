/*
 * Checks stamina regained while away, and the stamps that tell one local day from the next. A case
 * writes a stamp through Settings or CheckTime, moves the test clock or places the stamp in the
 * past, then reads the result back. Each case in the loops builds its own TestEngine, so no stamp
 * leaks from one row into the next.
 */
#include <gtest/gtest.h>

#include "core/check_time.h"
#include "core/health_recover.h"
#include "support/test_engine.h"

using engine::LocalClock;
using engine::Settings;
using testing_support::TestEngine;

namespace {

// The unused parameter makes the caller hold a live engine before the game object is created.
HealthRecover* MakeRecover(TestEngine&) {
  return engine::GameObject::Create("GameManager")->AddComponent<HealthRecover>();
}

}  // namespace

TEST(HealthRecover, RegainsOnePointPerWholeIntervalUpToTheCeiling) {
  struct Case {
    int hp;
    int minutesAway;
    int expected;
  };
  const Case cases[] = {
      {3, 17, 6},    // three full intervals; the two spare minutes are dropped
      {3, 60, 10},   // capped at the ceiling
      {12, 60, 12},  // above the ceiling stays as it was
      {3, -30, 3},   // the clock went back: nothing is lost
      {0, 4, 0},
  };
  for (const Case& c : cases) {
    TestEngine t;
    HealthRecover* recover = MakeRecover(t);
    // The stamp must be written before GetRecoverHealth, which reads it and then replaces it.
    Settings::SetString(HealthRecover::HealthRecoverLastTime,
                        LocalClock::Format(t.clock().Now() - std::chrono::minutes(c.minutesAway)));
    engine::LogCapture log;
    EXPECT_EQ(recover->GetRecoverHealth(c.hp), c.expected) << c.hp << " after " << c.minutesAway << " min";
    // The log carries the uncapped amount: 60 minutes give 60 / 5 = 12 although only 7 points fit.
    // Division drops the remainder towards zero, so -30 minutes log -6 while the stamina stays at
    // 3.
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Info,
        "经过 " + std::to_string(c.minutesAway) + " 分钟，预计恢复的体力值：" + std::to_string(c.minutesAway / 5)));
    EXPECT_EQ(Settings::GetString(HealthRecover::HealthRecoverLastTime), LocalClock::Format(t.clock().Now()));
  }
}

TEST(HealthRecover, NoTimestampMeansNoTimeAwayAndShutdownStampsNow) {
  TestEngine t;
  HealthRecover* recover = MakeRecover(t);
  EXPECT_EQ(recover->GetRecoverHealth(4), 4);
  EXPECT_TRUE(Settings::HasKey(HealthRecover::HealthRecoverLastTime));

  // Moving the clock first keeps the stamp left by GetRecoverHealth from passing for the shutdown
  // one.
  t.clock().Advance(std::chrono::hours(2));
  engine::Destroy(&recover->gameObject());
  t->RunFrame();
  EXPECT_EQ(Settings::GetString(HealthRecover::HealthRecoverLastTime), LocalClock::Format(t.clock().Now()));
}

TEST(CheckTime, NewDayTestAndLostTime) {
  struct Case {
    engine::TimePoint stored, now;
    bool newDay;
  };
  // The local calendar date decides, not the hours passed: 22:00 to 00:05 is a new day, 00:00 to
  // 23:59:59 is not.
  const Case cases[] = {
      {LocalClock::FromLocal(2026, 1, 31, 23), LocalClock::FromLocal(2026, 2, 1, 1), true},  // 31st -> 1st
      {LocalClock::FromLocal(2026, 2, 28, 22), LocalClock::FromLocal(2026, 3, 1, 0, 5), true},
      {LocalClock::FromLocal(2026, 3, 4, 8), LocalClock::FromLocal(2026, 4, 4, 8), true},  // same day next month
      {LocalClock::FromLocal(2026, 12, 31, 23), LocalClock::FromLocal(2027, 1, 1, 0), true},
      {LocalClock::FromLocal(2026, 3, 4, 8), LocalClock::FromLocal(2026, 4, 13, 8), true},  // +40 days
      {LocalClock::FromLocal(2026, 3, 3, 23), LocalClock::FromLocal(2026, 3, 4, 0), true},
      {LocalClock::FromLocal(2026, 3, 4, 0), LocalClock::FromLocal(2026, 3, 4, 23, 59, 59), false},
      {LocalClock::FromLocal(2026, 3, 4, 9), LocalClock::FromLocal(2026, 3, 4, 8), false},  // clock back an hour
      {LocalClock::FromLocal(2026, 3, 5, 0, 30), LocalClock::FromLocal(2026, 3, 4, 23, 30),
       false},                                                                              // back past midnight
      {LocalClock::FromLocal(2026, 4, 4, 8), LocalClock::FromLocal(2026, 3, 5, 8), false},  // back a month
  };
  for (const Case& c : cases) {
    TestEngine t;
    CheckTime stamp("Stamp");
    EXPECT_TRUE(stamp.Check());  // nothing stored
    // No stamp gives no value at all, which callers can tell from zero seconds.
    EXPECT_EQ(stamp.GetLostTime(), std::nullopt);
    t.clock().Set(c.stored);
    stamp.Update();
    t.clock().Set(c.now);
    EXPECT_EQ(CheckTime::Check("Stamp"), c.newDay)
        << LocalClock::Format(c.stored) << " -> " << LocalClock::Format(c.now);
    EXPECT_EQ(CheckTime::IsLaterDay(c.stored, c.now), c.newDay);
    // The difference keeps its sign: a clock set back an hour gives -3600 seconds.
    EXPECT_EQ(stamp.GetLostTime(), std::chrono::duration_cast<std::chrono::seconds>(c.now - c.stored));
  }
}
