/*
 * Pins down the engine's seeded random source, its local wall clock and its frame time. The random
 * and clock-text tests need no engine: they build their own sources or use static calls. The
 * others run on the engine fixture, whose time source and frame clock move only as the test drives
 * them, so exact values can be expected. Wall time and frame time are separate: advancing one
 * leaves the other alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/clock.h"
#include "platform/random.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::LocalClock;
using engine::RandomSource;

// ---- random ------------------------------------------------------------------------------------

TEST(RandomSourceTest, TheSameSeedGivesTheSameDraws) {
  RandomSource a(42), b(42), other(43);
  bool anyDifferent = false;
  for (int i = 0; i < 200; ++i) {
    const int draw = a.Range(0, 1000);
    EXPECT_EQ(draw, b.Range(0, 1000));
    EXPECT_EQ(a.value(), b.value());
    EXPECT_EQ(a.Range(-2.5f, 2.5f), b.Range(-2.5f, 2.5f));
    anyDifferent |= draw != other.Range(0, 1000);
    // These results are dropped on purpose: all three sources must make the same calls per round,
    // or the draws compared above would come from different positions in their runs.
    other.value();
    other.Range(-2.5f, 2.5f);
  }
  EXPECT_TRUE(anyDifferent);

  // Seeding again starts the same run over.
  RandomSource fresh(42);
  // By now this source has made 600 draws, so matching a fresh one shows that seeding resets the
  // position too.
  a.Seed(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1 << 30), fresh.Range(0, 1 << 30));
}

TEST(RandomSourceTest, DrawsStayInTheirRanges) {
  RandomSource r(5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const float u = r.value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    // The width of this range, 4294967295, does not fit in an int, so the draw must not compute it
    // in int arithmetic.
    const int wide = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  // Integer ranges leave out the upper bound: 3 to 8 yields five values, and 2000 draws make it
  // practically certain that each turns up.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range returns its first argument instead of failing.
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomSourceTest, ScriptedDrawsComeFirstAndLeaveTheSeededRunAlone) {
  RandomSource scripted(7), plain(7);
  scripted.Script({3, 0.25, 9, -4, 1.75});
  EXPECT_EQ(scripted.ScriptedLeft(), 5u);
  EXPECT_EQ(scripted.Range(0, 5), 3);
  EXPECT_FLOAT_EQ(scripted.value(), 0.25f);
  // The script holds 9, and the largest value in the range is 4 because 5 is excluded; the -4 that
  // follows becomes 0.
  EXPECT_EQ(scripted.Range(0, 5), 4) << "clamped into the range";
  EXPECT_EQ(scripted.Range(0, 5), 0) << "clamped into the range";
  EXPECT_FLOAT_EQ(scripted.Range(10.0f, 20.0f), 1.75f) << "a scripted number is taken as it is";
  EXPECT_EQ(scripted.ScriptedLeft(), 0u);
  // The plain source has not drawn yet, so equality here shows that the five scripted draws used
  // up nothing of the seeded run.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(scripted.Range(0, 100), plain.Range(0, 100));

  scripted.Script({1, 2});
  scripted.Seed(7);
  EXPECT_EQ(scripted.ScriptedLeft(), 0u) << "seeding drops the script";
}

TEST_F(EngineTest, TheRandomFacadeDrawsFromTheEngine) {
  RandomSource same(1);  // the engine's default seed
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), same.Range(0, 1 << 30));
  t->random().Script({6});
  EXPECT_EQ(engine::Random::Range(0, 10), 6);
}

// ---- local clock -------------------------------------------------------------------------------

TEST(LocalClockTest, FormatAndParseRoundTripToTheSecond) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  const Case cases[] = {{2026, 12, 22, 12, 0, 5, "2026-12-22 12:00:05"},
                        {2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59"},
                        {2027, 1, 1, 0, 0, 0, "2027-01-01 00:00:00"},
                        {1999, 7, 4, 6, 7, 8, "1999-07-04 06:07:08"}};
  for (const Case& c : cases) {
    const engine::TimePoint whole = LocalClock::FromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // The text stops at seconds, so the extra 750 ms must be cut off, not rounded up: parsing
    // gives back the whole second.
    const engine::TimePoint t = whole + std::chrono::milliseconds(750);
    EXPECT_EQ(LocalClock::Format(t), c.text);
    const auto back = LocalClock::Parse(LocalClock::Format(t));
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, whole) << c.text;
    const engine::LocalDateTime l = LocalClock::ToLocal(t);
    EXPECT_EQ(std::vector<int>({l.year, l.month, l.day, l.hour, l.minute, l.second}),
              std::vector<int>({c.y, c.mo, c.d, c.h, c.mi, c.s}));
  }
}

TEST(LocalClockTest, ParseRejectsMalformedText) {
  // The first entries lack a part or have one too many; the rest have the right shape but a month,
  // day, hour or minute out of range.
  for (const char* text : {"", "tomorrow", "2026-12-22", "2026-12-22 12:00", "2026-12-22 12:00:00 extra",
                           "2026-13-01 00:00:00", "2026-00-10 00:00:00", "2026-12-32 00:00:00", "2026-12-22 24:00:00",
                           "2026-12-22 12:60:00", "2026-12-22 -1:00:00"})
    EXPECT_FALSE(LocalClock::Parse(text).has_value()) << text;
}

TEST_F(EngineTest, TheLocalClockReadsTheInjectedTimeSource) {
  EXPECT_EQ(LocalClock::Now(), LocalClock::FromLocal(2026, 12, 22, 12, 0, 0));
  EXPECT_EQ(LocalClock::NowLocal().dayOfWeek, 2) << "a Tuesday";
  t.clock().Advance(std::chrono::minutes(90));
  t->RunFrames(10);  // frames do not move the local clock
  EXPECT_EQ(LocalClock::Format(LocalClock::Now()), "2026-12-22 13:30:00");
}

// ---- frame time --------------------------------------------------------------------------------

TEST_F(EngineTest, FrameTimeIsScaledAndCapped) {
  // The reference cast throws if the engine runs on another kind of frame clock, which ends the
  // test here.
  auto& clock = dynamic_cast<engine::ManualFrameClock&>(t->frameClock());
  engine::Time::timeScale(0.5f);
  t->RunFrame();
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.0f / 120.0f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.0f / 60.0f);

  // A long stall counts as at most a third of a second of game time.
  engine::Time::timeScale(1.0f);
  clock.step(5.0);
  t->RunFrame();
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 5.0f);
  EXPECT_NEAR(engine::Time::time(), 1.0 / 120.0 + 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.0 / 60.0 + 5.0, 1e-9);
  EXPECT_EQ(engine::Time::frameCount(), 2);

  engine::Time::timeScale(-1.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Back to normal steps, so one second takes 60 frames and the count goes from 2 to 62 while
  // scaled time stands still.
  clock.step(1.0 / 60.0);
  t->RunFor(1.0);
  EXPECT_EQ(engine::Time::frameCount(), 62);
  EXPECT_NEAR(engine::Time::time(), 1.0 / 120.0 + 1.0 / 3.0, 1e-6) << "paused";
}

}  // namespace
}  // namespace platform_test
