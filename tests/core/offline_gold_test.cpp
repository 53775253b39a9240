// Idle gold: the first frame's offline accrual, the online ticks, the claims and the shutdown stamp.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/offline_gold.h"
#include "core/player_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/test_engine.h"

using engine::LocalClock;
using engine::LogLevel;
using engine::Settings;
using testing_support::TestEngine;

namespace {

// In order: offline gold per minute, online gold per tick, and the cap at which either counter
// stops.
constexpr IdleGoldRates kShippedLike{10, 1, 1200};

// Adding the component pays nothing yet; the time away is counted by Init, so tests can prepare
// the stamp and listeners in between.
OfflineGold* MakeIdleGold() { return engine::GameObject::Create("GameManager")->AddComponent<OfflineGold>(); }

// A negative duration puts the stamp in the future, which is how the table plays a clock that was
// set back.
void StampAway(TestEngine& t, std::chrono::minutes away) {
  Settings::SetString(OfflineGold::OFFLINE_TIME, LocalClock::Format(t.clock().Now() - away));
}

}  // namespace

TEST(OfflineGold, FirstFrameCountsTheTimeAwayUpToTheLimitAndTheCap) {
  struct Case {
    const char* what;
    std::optional<std::chrono::minutes> away;  // none: nothing stored
    int32_t unclaimed;
    IdleGoldRates rates;
    // Minutes that are paid for, after the limit of 120. The -1 marks the row without a stamp,
    // where a different log line is expected.
    int64_t counted;
    // Waiting gold plus minutes times rate, cut to the cap: 30 + 7 * 10 = 100, and 1000 + 60 * 10
    // = 1600 becomes 1200.
    int32_t gold;
    // The text shows the whole absence, not the paid part: 200 minutes read as 3 hours 20 minutes
    // although 120 are paid.
    const char* shown;
  };
  using std::chrono::hours;
  using std::chrono::minutes;
  const Case cases[] = {
      {"never stamped", std::nullopt, 0, kShippedLike, -1, 0, ""},
      {"200 minutes", minutes(200), 0, kShippedLike, 120, 1200, "3小时20分钟"},
      {"a few minutes, on top of what waited", minutes(7), 30, kShippedLike, 7, 100, "0小时7分钟"},
      {"26 h 5 min: whole days stay in the hours", hours(26) + minutes(5), 0, kShippedLike, 120, 1200, "26小时5分钟"},
      {"clock jumped 40 days ahead", hours(24 * 40), 0, kShippedLike, 120, 1200, "960小时0分钟"},
      {"waiting gold stops at the cap", minutes(60), 1000, kShippedLike, 60, 1200, "1小时0分钟"},
      {"clock back an hour: nothing paid, nothing taken", minutes(-60), 40, kShippedLike, 0, 40, "0小时0分钟"},
      {"rates and cap of 0", minutes(200), 0, IdleGoldRates{}, 120, 0, "3小时20分钟"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    if (c.away) StampAway(t, *c.away);
    // Gold left over from an earlier run has to be in the store before Init adds the time away to
    // it.
    Settings::SetInt("OffGoldNum", c.unclaimed);
    OfflineGold* idle = MakeIdleGold();
    engine::LogCapture log;
    idle->Init(c.rates);
    EXPECT_EQ(idle->PeekGoldNum(), c.gold);
    // The new total is stored during Init, so it does not depend on a later claim or a clean
    // shutdown.
    EXPECT_EQ(Settings::GetInt("OffGoldNum"), c.gold);
    EXPECT_EQ(idle->GetOffLineTime(), c.shown);
    if (c.counted < 0) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "离线收益：0"));
      // Without a stamp the field stays unset, while GetOffLineTime turns that into an empty text
      // for display.
      EXPECT_EQ(idle->timeStr, std::nullopt);
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "离线总收益：" + std::to_string(c.gold)));
      EXPECT_TRUE(log.Contains(LogLevel::Info, "离线时长 :" + std::to_string(c.counted) + " 分钟  金币基数 ：" +
                                                   std::to_string(c.rates.offlinePerMinute)));
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.shown));
    }
    // The stamp restarts from now, so a second start at once counts nothing more.
    EXPECT_EQ(Settings::GetString(OfflineGold::OFFLINE_TIME), LocalClock::Format(t.clock().Now()));
  }
}

TEST(OfflineGold, InitCountsOnce) {
  TestEngine t;
  StampAway(t, std::chrono::minutes(30));
  OfflineGold* idle = MakeIdleGold();
  idle->Init(kShippedLike);
  // The stamp is moved back again on purpose: a second count would give 600, so 300 proves that
  // the repeated Init paid nothing.
  StampAway(t, std::chrono::minutes(30));
  idle->Init(kShippedLike);
  EXPECT_EQ(idle->PeekGoldNum(), 300);
}

TEST(OfflineGold, ClaimsReturnTheAmountAndLeaveZero) {
  TestEngine t;
  StampAway(t, std::chrono::minutes(200));
  OfflineGold* idle = MakeIdleGold();
  idle->Init(kShippedLike);
  // Sets the online counter directly, with no need to run three seconds per tick.
  idle->lineGold(17);
  engine::LogCapture log;
  EXPECT_EQ(idle->GetOffLineGold(), 1200);
  // A claim empties its own counter only: the 17 online gold is still there afterwards. Claiming
  // nothing is allowed, returns 0 and still writes its log line.
  EXPECT_EQ(idle->GetOffLineGold(), 0);
  EXPECT_EQ(idle->GetLineGold(), 17);
  EXPECT_EQ(idle->GetLineGold(), 0);
  EXPECT_EQ(Settings::GetInt("OffGoldNum"), 0);
  EXPECT_EQ(Settings::GetInt("LineGold"), 0);
  EXPECT_EQ(log.Lines(LogLevel::Info),
            (std::vector<std::string>{"领取离线金币1200", "领取离线金币0", "领取在线金币17", "领取在线金币0"}));
}

TEST(OfflineGold, OnlineTicksEveryThreeSecondsOfPlayUpToTheCapAndNotifyEachWrite) {
  TestEngine t;
  OfflineGold* idle = MakeIdleGold();
  std::vector<int32_t> seen;
  // The listener goes in before Init so that it hears the very first tick.
  idle->AddLineAction(engine::Callback<int32_t>::Keyed(&seen, [&seen](int32_t v) { seen.push_back(v); }));
  idle->Init({10, 4, 10});
  // 2.9 seconds fall just short of a tick; the next 0.2 pass the three-second mark, and 6 more
  // bring the ticks at 6 and 9 seconds.
  t->RunFor(2.9);
  EXPECT_EQ(idle->LineGold(), 0);
  t->RunFor(0.2);
  EXPECT_EQ(idle->LineGold(), 4);
  t->RunFor(6.0);
  EXPECT_EQ(idle->LineGold(), 10);  // 12 cut to the cap
  // A tick writes twice, first the sum and then the value after the cap, and both writes notify.
  // Listeners therefore see 12 for a moment before 10.
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 4, 8, 8, 12, 10}));
  // Paused play earns nothing.
  engine::Time::timeScale(0.0f);
  // The claim sets the counter to zero, so 30 seconds of frames, worth ten ticks at normal speed,
  // would show up at once if paused time counted.
  EXPECT_EQ(idle->GetLineGold(), 10);
  t->RunFor(30.0);
  EXPECT_EQ(idle->LineGold(), 0);
}

TEST(OfflineGold, ShutdownStampsNowOnlyAfterAStart) {
  {
    // The inner scope ends this engine before the second one is made.
    TestEngine t;
    StampAway(t, std::chrono::minutes(50));
    const std::string before = *Settings::GetString(OfflineGold::OFFLINE_TIME);
    OfflineGold* idle = MakeIdleGold();  // a start stopped by broken data never initialises it
    engine::Destroy(&idle->gameObject());
    t->RunFrame();
    EXPECT_EQ(Settings::GetString(OfflineGold::OFFLINE_TIME), before);
  }
  TestEngine t;
  StampAway(t, std::chrono::minutes(50));
  OfflineGold* idle = MakeIdleGold();
  idle->Init(kShippedLike);
  t.clock().Advance(std::chrono::minutes(90));
  engine::LogCapture log;
  engine::Destroy(&idle->gameObject());
  t->RunFrame();
  EXPECT_EQ(Settings::GetString(OfflineGold::OFFLINE_TIME), LocalClock::Format(t.clock().Now()));
  // The shutdown line reports the unclaimed offline gold: 50 minutes at 10 make 500.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "结余金币：500"));
}

TEST(OfflineGold, AKilledGameCountsItsTimeAwayFromTheLastTick) {
  TestEngine t;
  StampAway(t, std::chrono::minutes(5));
  OfflineGold* idle = MakeIdleGold();
  idle->Init(kShippedLike);
  // Advance moves the local clock only. Ticks follow play time, so the RunFor below is what brings
  // one tick and its stamp.
  t.clock().Advance(std::chrono::minutes(90));  // played on
  t->RunFor(3.1);
  // Killed here: no shutdown hook, yet the stamp is the last tick's.
  EXPECT_EQ(Settings::GetString(OfflineGold::OFFLINE_TIME), LocalClock::Format(t.clock().Now()));
}

TEST(OfflineGold, PlayerManagerPaysClaimsIntoGoldAndShowsTheLineCounter) {
  TestEngine t;
  StampAway(t, std::chrono::minutes(12));
  OfflineGold* idle = MakeIdleGold();
  PlayerManager player;
  EXPECT_EQ(player.GetOffLineGold(), 0);  // no idle gold component yet: nothing, no crash
  player.offlineGo = idle;
  idle->Init(kShippedLike);
  std::vector<int32_t> claimed, shown;
  player.IdleGoldClaimed.Add(
      engine::Callback<int32_t>::Keyed(&claimed, [&claimed](int32_t v) { claimed.push_back(v); }));
  engine::LogCapture log;
  player.AddLineGoldAction(engine::Callback<int32_t>::Keyed(&shown, [&shown](int32_t v) { shown.push_back(v); }));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Add Action"));
  EXPECT_EQ(shown, std::vector<int32_t>{1});  // at once, before any tick
  // Reading the amount, 12 * 10 = 120, leaves it in place; the claim further down still gets all
  // of it.
  EXPECT_EQ(player.GetOffLineGoldNum(), 120);
  EXPECT_EQ(player.GetOffLineTime(), "0小时12分钟");
  const int32_t gold = player.PlayerGold();
  EXPECT_EQ(player.GetOffLineGold(), 120);
  t->RunFor(3.1);
  EXPECT_EQ(player.GetLineGoldNum(), 1);
  EXPECT_EQ(player.GetLineGold(), 1);
  // Both claims land in the player's gold: 120 offline and 1 online.
  EXPECT_EQ(player.PlayerGold(), gold + 121);
  EXPECT_EQ(claimed, (std::vector<int32_t>{120, 1}));
  EXPECT_EQ(player.offlineGoldClaimed, 120);
  EXPECT_EQ(player.onlineGoldClaimed, 1);
  // The first 1 comes from registering, the next two from the tick's two writes, and the 0 from
  // the claim. The offline claim does not reach this list.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 1, 0}));
}
