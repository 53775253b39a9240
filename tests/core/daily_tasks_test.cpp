// The task book, its daily refresh, the daily chest and the sign-in, on the design fixture's
// tables: daily tasks 701 (cut 10), 801 (serve 5), 901 (win 2), the chest row 10/1001 and two
// login days (100 gold and 2 stamina, then 150 and 3).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/cfg_reader.h"
#include "core/check_time.h"
#include "core/player_manager.h"
#include "core/task_data.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "player_fixture.h"
#include "support/test_engine.h"

using engine::LocalClock;
using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

// A player whose task book can be started at a chosen moment. The stored settings outlast the
// book, so a second StartAt on the same player acts as a restart of the game.
struct DailyPlayer : core_test::Player {
  // Starts the book as the game does at start-up, at `now`.
  void StartAt(engine::TimePoint now) {
    // The clock is set first, because loading decides on a refresh by comparing the present date
    // with the stored one.
    t.clock().Set(now);
    // Drops the old book, so what the new one knows about earlier progress has to come from
    // storage.
    manager.dayTasks.reset();
    manager.LoadDayTasks();
  }
  // Valid only once a book exists, since the pointer is dereferenced without a check.
  TaskData& book() { return *manager.dayTasks; }
  int32_t Progress(int32_t chain) {
    // The fixture numbers the first task of a chain as chain * 100 + 1, so chain 8 gives 801. A
    // task not in the book gives -1, which cannot be mistaken for a progress of 0.
    const TaskDataItem* item = book().GetData(chain, chain * 100 + 1);
    return item != nullptr ? item->progress : -1;
  }
  const CfgReader& reader() { return *cfg->cfgReader; }
};

// Keeps the book's own order, so comparing the result checks the sorting as well as the content.
std::vector<std::pair<int32_t, int32_t>> BookIds(const TaskData& book) {
  std::vector<std::pair<int32_t, int32_t>> ids;
  for (const TaskDataItem& item : book.taskDatas()) ids.emplace_back(item.task_chain_id, item.task_sub_id);
  return ids;
}

}  // namespace

TEST(TaskBook, FirstBookOnEmptyStorageHoldsTheDailyThree) {
  DailyPlayer p;
  const auto now = LocalClock::FromLocal(2026, 12, 22, 9);
  LogCapture log;
  p.StartAt(now);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReadTaskDataFormDB"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "获取新每日任务！"));
  for (const int32_t chain : {7, 8, 9}) {
    const TaskDataItem* item = p.book().GetData(chain, chain * 100 + 1);
    ASSERT_NE(item, nullptr) << chain;
    EXPECT_EQ(item->progress, 0);
    EXPECT_FALSE(item->Claimed());
  }
  EXPECT_EQ(Settings::GetString("DayTaskTime"), LocalClock::Format(now));
  EXPECT_EQ(p.manager.DayChestOpen(), 0);
  EXPECT_EQ(p.book().s_DayTask, (std::vector<int32_t>{7, 8, 9}));
}

TEST(TaskBook, EntriesStaySortedAndStoredAsCompactJson) {
  DailyPlayer p;
  p.StartAt(LocalClock::FromLocal(2026, 12, 22, 9));
  TaskData& book = p.book();
  book.AddOrUpdateData(TaskDataItem(2, 201, 4, 0));
  // Added last but found first: entries are ordered by id, not by time of arrival.
  EXPECT_EQ(book.taskDatas().front(), TaskDataItem(2, 201, 4, 0));
  // Same ids: replaced in place, not appended.
  book.AddOrUpdateData(TaskDataItem(8, 801, 3, 1));
  EXPECT_EQ(BookIds(book), (std::vector<std::pair<int32_t, int32_t>>{{2, 201}, {7, 701}, {8, 801}, {9, 901}}));
  EXPECT_EQ(book.GetData(8, 801)->award_is_get, 1);
  book.RemoveData(5, 501);  // not there: nothing changes
  book.RemoveData(7, 701);
  // No save call is needed before this, because each add and remove has already updated the stored
  // text.
  EXPECT_EQ(p.manager.TaskData(), R"([{"task_chain_id":2,"task_sub_id":201,"progress":4,"award_is_get":0},)"
                                  R"({"task_chain_id":8,"task_sub_id":801,"progress":3,"award_is_get":1},)"
                                  R"({"task_chain_id":9,"task_sub_id":901,"progress":0,"award_is_get":0}])");
  EXPECT_EQ(book.GetData(7, 701), nullptr);
  EXPECT_EQ(TaskDataItem(7, 701, 12, 0).ToString(), "链id : 7\n任务子id : 701\n进度 : 12\n是否领取 : 未被领取");
  // Any value but 0 shows as claimed, here 3 in place of the usual 1.
  EXPECT_EQ(TaskDataItem(7, 701, 12, 3).ToString(), "链id : 7\n任务子id : 701\n进度 : 12\n是否领取 : 已被领取");
}

TEST(TaskBook, DamagedStoredTextStartsAnEmptyBook) {
  // Each text breaks a different rule: not an array, missing fields, text in place of a number,
  // two numbers too large for their fields, and no JSON at all.
  const char* damaged[] = {
      "{}",
      "[{\"task_chain_id\":7}]",
      "[{\"task_chain_id\":7,\"task_sub_id\":701,\"progress\":\"5\",\"award_is_get\":0}]",
      "[{\"task_chain_id\":7,\"task_sub_id\":701,\"progress\":5,\"award_is_get\":70000}]",
      "[{\"task_chain_id\":7,\"task_sub_id\":701,\"progress\":5000000000,\"award_is_get\":0}]",
      "not json",
  };
  for (const char* text : damaged) {
    DailyPlayer p;
    p.manager.TaskData(text);
    LogCapture log;
    // The book is made by hand instead of through LoadDayTasks, so that the test can see what the
    // read itself returns.
    p.manager.dayTasks = std::make_unique<TaskData>(&p.manager);
    EXPECT_FALSE(p.book().GetTaskDataFromDB()) << text;
    EXPECT_FALSE(log.Lines(LogLevel::Error).empty()) << text;
    // The read reports failure yet leaves a usable book. The damaged entry is dropped whole and
    // the daily three are put in.
    EXPECT_EQ(BookIds(p.book()), (std::vector<std::pair<int32_t, int32_t>>{{7, 701}, {8, 801}, {9, 901}})) << text;
    // The damaged text has also been replaced in storage by a valid array, so the next start does
    // not meet it again.
    EXPECT_TRUE(nlohmann::json::parse(p.manager.TaskData()).is_array()) << text;
  }
}

// When the daily three start again: only on a later calendar date than the last refresh. A restart
// the same day, or with a clock set back, keeps the day's progress and the opened chest.
TEST(TaskBook, DailyRefreshOnlyOnALaterDate) {
  struct Case {
    engine::TimePoint first, second;
    bool refreshed;
    const char* why;
  };
  // Calendar dates decide, not hours passed: 40 minutes across midnight refresh, 14 hours within
  // one day do not. The month cases would fail if only the day number were compared, since 31 to 1
  // looks like a step back and 4 March to 4 April like the same day.
  const Case cases[] = {
      {LocalClock::FromLocal(2026, 3, 4, 8), LocalClock::FromLocal(2026, 3, 4, 22), false, "restart same day"},
      {LocalClock::FromLocal(2026, 3, 4, 23, 30), LocalClock::FromLocal(2026, 3, 5, 0, 10), true, "past midnight"},
      {LocalClock::FromLocal(2026, 1, 31, 20), LocalClock::FromLocal(2026, 2, 1, 8), true, "31st -> 1st"},
      {LocalClock::FromLocal(2026, 2, 28, 20), LocalClock::FromLocal(2026, 3, 1, 8), true, "28 Feb -> 1 Mar"},
      {LocalClock::FromLocal(2026, 3, 4, 8), LocalClock::FromLocal(2026, 4, 4, 8), true, "same day next month"},
      {LocalClock::FromLocal(2026, 3, 4, 8), LocalClock::FromLocal(2026, 4, 13, 8), true, "+40 days"},
      {LocalClock::FromLocal(2026, 3, 5, 0, 30), LocalClock::FromLocal(2026, 3, 4, 23, 30), false, "back an hour"},
  };
  for (const Case& c : cases) {
    DailyPlayer p;
    p.StartAt(c.first);
    p.book().AddOrUpdateData(TaskDataItem(7, 701, 6, 0));
    p.book().AddOrUpdateData(TaskDataItem(9, 901, 2, 1));
    p.manager.DayChestOpen(1);
    // Opened after the first start, which logs the refresh message too. Only the second start is
    // judged.
    LogCapture log;
    p.StartAt(c.second);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "获取新每日任务！"), c.refreshed) << c.why;
    EXPECT_EQ(p.Progress(7), c.refreshed ? 0 : 6) << c.why;
    EXPECT_EQ(p.book().GetData(9, 901)->Claimed(), !c.refreshed) << c.why;
    EXPECT_EQ(p.manager.DayChestOpen(), c.refreshed ? 0 : 1) << c.why;
    // A start without a refresh leaves the stored time alone. In the last case it stays at 5 March
    // 00:30, so reaching midnight again after the clock was set back does not bring a second
    // refresh.
    EXPECT_EQ(Settings::GetString("DayTaskTime"), LocalClock::Format(c.refreshed ? c.second : c.first)) << c.why;
    // Asked again in the same session: still nothing reset.
    p.book().AddOrUpdateData(TaskDataItem(8, 801, 4, 0));
    EXPECT_FALSE(p.book().AddDayTask()) << c.why;
    EXPECT_EQ(p.Progress(8), 4) << c.why;
  }
}

TEST(TaskBook, CountsClaimsOnceAndOpensTheChest) {
  DailyPlayer p;
  p.StartAt(LocalClock::FromLocal(2026, 12, 22, 9));
  // Starting amounts are remembered, so the checks below are about differences and do not depend
  // on what a new player owns.
  const int32_t gold = p.manager.PlayerGold();
  const int32_t hp = p.manager.PlayerHp();
  EXPECT_FALSE(p.manager.ClaimTask(7, 701));  // not finished
  // Twelve single cuts against a target of 10, then one count of 7 against a target of 5. Both
  // ways of going over are held at the target.
  for (int i = 0; i < 12; ++i) p.manager.TaskCount(CfgReader::TargetCutFood, 1);
  p.manager.TaskCount(CfgReader::TargetServeDish, 7);
  p.manager.TaskCount(CfgReader::TargetWinAny, 1);
  EXPECT_EQ(p.Progress(7), 10);  // held at the target
  EXPECT_EQ(p.Progress(8), 5);
  EXPECT_EQ(p.Progress(9), 1);
  // Tasks 701 and 801 are finished, while 901 stands at 1 of 2.
  EXPECT_EQ(p.manager.TaskClaimableCount(), 2);
  EXPECT_TRUE(p.manager.ClaimTask(7, 701));
  EXPECT_FALSE(p.manager.ClaimTask(7, 701));  // once
  EXPECT_TRUE(p.manager.ClaimTask(8, 801));
  EXPECT_EQ(p.manager.PlayerGold(), gold + 50 + 60);
  // Two of the three daily tasks are claimed, and the chest needs all of them.
  EXPECT_FALSE(p.manager.CanOpenDayChest());
  p.manager.TaskCount(CfgReader::TargetWinAny, 1);
  // Counting a claimed task changes nothing.
  p.manager.TaskCount(CfgReader::TargetCutFood, 5);
  EXPECT_EQ(p.Progress(7), 10);
  EXPECT_TRUE(p.manager.ClaimTask(9, 901));
  EXPECT_EQ(p.manager.PlayerHp(), hp + 2);
  // Task awards are not gold earned: nothing here counts earn_gold, so the sum is exact.
  EXPECT_EQ(p.manager.PlayerGold(), gold + 110);
  // The two refused claims of task 701 are not counted, only the three that paid.
  EXPECT_EQ(DailyStats::Current().tasksClaimed, 3);
  ASSERT_TRUE(p.manager.CanOpenDayChest());
  EXPECT_TRUE(p.manager.OpenDayChest());
  EXPECT_FALSE(p.manager.OpenDayChest());
  // The chest adds 70 gold to the 110 from the tasks, and 1 stamina to the 2 from task 901. The
  // refused second opening adds nothing.
  EXPECT_EQ(p.manager.PlayerGold(), gold + 180);
  EXPECT_EQ(p.manager.PlayerHp(), hp + 3);
  EXPECT_EQ(p.manager.DayChestOpen(), 1);
}

// A main line: chain 1 (101 cut, then 102 reach level 2, which opens chain 3), and chain 3 (301
// earn gold). Chain 3 is opened by another task, so only chain 1 starts.
TEST(TaskBook, MainLineOpensEachTaskAfterTheOneBefore) {
  DailyPlayer p;
  auto& tasks = p.cfg->cfgReader->m_cfg;
  // The fixture's daily rows are loaded first. The main line rows are then added to the same
  // table, and all of it must be in place before StartAt builds the book.
  p.cfg->cfgReader->LoadTaskCfg();
  auto row = [](int32_t chain, int32_t sub, const char* target, int32_t amount, const char* opens) {
    TaskCfgItem item;
    item.task_chain_id = chain;
    item.task_sub_id = sub;
    item.task_target = target;
    item.target_amount = amount;
    item.award = "gold:5";
    item.open_chain = opens;
    return item;
  };
  // The chain has to exist before Find can return it for adding rows.
  tasks.Add(1, {});
  tasks.Find(1)->Add(101, row(1, 101, CfgReader::TargetCutFood, 2, ""));
  tasks.Find(1)->Add(102, row(1, 102, CfgReader::TargetPlayerLevel, 2, "3"));
  tasks.Add(3, {});
  tasks.Find(3)->Add(301, row(3, 301, CfgReader::TargetEarnGold, 100, ""));
  p.StartAt(LocalClock::FromLocal(2026, 12, 22, 9));
  auto shownIds = [&p] {
    std::vector<int32_t> ids;
    for (const TaskDataItem* item : p.book().ShownTasks()) ids.push_back(item->task_sub_id);
    return ids;
  };
  // The daily tasks come first and the main line after them, although chain 1 has the lowest
  // number. Task 301 is missing because 102 names chain 3 as the one it opens.
  EXPECT_EQ(shownIds(), (std::vector<int32_t>{701, 801, 901, 101}));
  p.manager.TaskCount(CfgReader::TargetCutFood, 2);
  ASSERT_TRUE(p.manager.ClaimTask(1, 101));
  EXPECT_EQ(shownIds(), (std::vector<int32_t>{701, 801, 901, 102}));
  // A record target reads the record, also what was reached before the task came.
  EXPECT_EQ(p.book().GetData(1, 102)->progress, 1);
  p.manager.PlayerExpAdd(90);  // level 2
  p.manager.TaskCount(CfgReader::TargetCutFood, 1);
  ASSERT_TRUE(p.manager.ClaimTask(1, 102));
  EXPECT_EQ(shownIds(), (std::vector<int32_t>{701, 801, 901, 301}));
  p.manager.PlayerGoldAdd(60);
  // Spending takes nothing off the earned total: 60 + 60 makes 120, held at the target of 100. A
  // net sum would be far below it.
  p.manager.PlayerGoldAdd(-500);
  p.manager.PlayerGoldAdd(60);
  EXPECT_EQ(p.book().GetData(3, 301)->progress, 100);
  // A restart keeps the main line where it was.
  p.StartAt(LocalClock::FromLocal(2026, 12, 23, 9));
  EXPECT_EQ(shownIds(), (std::vector<int32_t>{701, 801, 901, 301}));
  // The new date has reset the daily three, so the finished task 301 is the only one left to
  // claim.
  EXPECT_EQ(p.manager.TaskClaimableCount(), 1);
}

TEST(DailyAward, SignInPaysTheTableOncePerDay) {
  DailyPlayer p;
  p.StartAt(LocalClock::FromLocal(2026, 12, 22, 9));
  const int32_t gold = p.manager.PlayerGold();
  const int32_t hp = p.manager.PlayerHp();
  // Before signing in this is the day about to be paid. After signing in it stays on the day just
  // paid until the date changes.
  EXPECT_EQ(p.manager.SignInDay(), 1);
  ASSERT_TRUE(p.manager.SignIn());
  EXPECT_FALSE(p.manager.SignIn());
  EXPECT_EQ(p.manager.SignInDay(), 1);
  EXPECT_EQ(p.manager.PlayerGold(), gold + 100);
  EXPECT_EQ(p.manager.PlayerHp(), hp + 2);
  EXPECT_EQ(Settings::GetInt("PlayerSignDay", 0), 1);
  EXPECT_EQ(Settings::GetString("PlayerSignDate"), "2026-12-22 09:00:00");
  // A clock set back a day pays nothing.
  p.t.clock().Set(LocalClock::FromLocal(2026, 12, 21, 9));
  // The stored date is the 22nd, and a sign-in needs a later date, not just a different one.
  EXPECT_FALSE(p.manager.SignIn());
  // Five minutes past midnight is enough, because the calendar date counts and not a full 24
  // hours.
  p.t.clock().Set(LocalClock::FromLocal(2026, 12, 23, 0, 5));
  EXPECT_EQ(p.manager.SignInDay(), 2);
  ASSERT_TRUE(p.manager.SignIn());
  // Day 1 paid 100 and day 2 pays 150, which makes 250 in all.
  EXPECT_EQ(p.manager.PlayerGold(), gold + 250);
  // After the table's last day the week starts again.
  p.t.clock().Set(LocalClock::FromLocal(2026, 12, 24, 8));
  // The fixture's table has two days, so the third date in a row leads back to day 1.
  EXPECT_EQ(p.manager.SignInDay(), 1);
}

TEST(DailyAward, FixedAwardAndWheelAward) {
  DailyPlayer p;
  std::vector<std::vector<int32_t>> shown;
  // Records each call of the award display as four numbers: a kind and its amount, twice.
  p.manager.showAward = [&shown](int32_t k, int32_t n, int32_t k2, int32_t n2) { shown.push_back({k, n, k2, n2}); };
  // Both start at -1, so the zeros below prove that the call writes them.
  int32_t gold = -1;
  int32_t hp = -1;
  p.manager.TryGetAward(3, gold, hp);
  EXPECT_EQ(gold, 0);
  EXPECT_EQ(hp, 0);
  LogCapture log;
  p.manager.GetAwardDay(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Get Award : Gold = 0,hp = 0"));
  // One call only, with -1 as the kind where there is no second award.
  EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{1, 0, -1, 0}}));  // a stamina award of 0

  struct Case {
    const char* v;
    int32_t amount, result;
  };
  // Names must match in case as well: "multip" and the empty name give -1, while the accepted ones
  // give back their amount.
  const Case cases[] = {{"Hp", 4, 4}, {"Gold", 9, 9}, {"Multip", 3, 3}, {"multip", 3, -1}, {"", 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(p.manager.GetRotaryAward(c.v, c.amount), c.result) << c.v;
  // The accepted multiplier is kept in the settings, and the refused entries after it leave the 3
  // as it was.
  EXPECT_EQ(Settings::GetInt("Multip", 0), 3);
}
