// The balance report's arithmetic on small timelines written by hand, the reading of timelines and
// seed lists, and the charts it draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/report.h"
#include "frontend/chart.h"
#include "frontend/png.h"
#include "support/test_engine.h"

namespace report_test {
namespace {

using app::LadderSupply;
using app::RunSummary;
using app::TimelineRow;

// A row: game second, level, gold, pieces cut, dishes served, dishes owned, kitchen state, missing
// ingredient, ingredient ladder level.
TimelineRow Row(double seconds, int64_t level, int64_t gold, int64_t pieces, int64_t served, int64_t dishes,
                const char* state = "Cutting", int32_t missing = 0, int64_t knife = 2) {
  TimelineRow row;
  row.seconds = seconds;
  row.level = level;
  row.gold = gold;
  row.pieces = pieces;
  row.served = served;
  row.dishes = dishes;
  row.state = state;
  row.missing = missing;
  row.knife = knife;
  return row;
}

// Levels 1 and 2 pay 白菜 (1), level 3 pays 猪肉 (5).
LadderSupply Supply() {
  LadderSupply supply;
  supply.knifePrizes = {{1}, {1, 2}, {5}};
  supply.dishCount = 3;
  return supply;
}

// One made-up run across the first hour's end: a slow start, a wait for 白菜 (which level 1 pays:
// a wait, not a stall), a wait for 猪肉 with the ladder at 2 (only level 3 pays it: a stall), a
// level-up in each hour and gold spent once (spending is not earning).
std::vector<TimelineRow> ARun() {
  return {
      Row(0, 1, 0, 0, 0, 1),
      Row(40, 1, 0, 1, 0, 1),
      Row(50, 2, 0, 3, 0, 1),                          // first level-up
      Row(70, 2, 12, 3, 1, 1, "OutOfIngredients", 1),  // first dish; waits for 白菜
      Row(100, 2, 12, 3, 1, 1, "OutOfIngredients", 1),
      Row(130, 2, 40, 6, 2, 2),                             // a win, back to cutting, a new dish
      Row(3500, 3, 30, 100, 20, 2, "OutOfIngredients", 5),  // 30 gold spent; stalls on 猪肉
      Row(3700, 3, 30, 100, 20, 2, "OutOfIngredients", 5),
      Row(3800, 4, 90, 140, 25, 3),
  };
}

TEST(Report, SummaryOfARun) {
  const RunSummary s = app::Summarize(7, ARun(), Supply());
  EXPECT_EQ(s.seed, 7u);
  EXPECT_DOUBLE_EQ(s.seconds, 3800);
  EXPECT_DOUBLE_EQ(s.firstDish, 70);
  EXPECT_DOUBLE_EQ(s.firstLevelUp, 50);
  EXPECT_THAT(s.dishUnlocks, ::testing::ElementsAre(130, 3800));
  EXPECT_DOUBLE_EQ(s.longestDishGap, 3800 - 130);
  EXPECT_THAT(s.levelsPerHour, ::testing::ElementsAre(2, 1));
  EXPECT_THAT(s.goldPerHour, ::testing::ElementsAre(40, 60));
  EXPECT_THAT(s.piecesPerHour, ::testing::ElementsAre(100, 40));
  // No piece from 130 to 3500; the first hour counts only up to its end.
  EXPECT_DOUBLE_EQ(s.longestNoCut, 3500 - 130);
  EXPECT_DOUBLE_EQ(s.longestNoCutHour1, 3500 - 130);
  ASSERT_EQ(s.waits.size(), 2u);
  EXPECT_DOUBLE_EQ(s.waits[0].from, 70);
  EXPECT_DOUBLE_EQ(s.waits[0].to, 130);
  EXPECT_DOUBLE_EQ(s.longestWait, 300);
  ASSERT_EQ(s.stalls.size(), 1u);
  EXPECT_DOUBLE_EQ(s.stalls[0].from, 3500);
  EXPECT_DOUBLE_EQ(s.stalls[0].to, 3800);
  EXPECT_DOUBLE_EQ(s.stallSeconds, 300);
  EXPECT_EQ(s.level, 4);
  EXPECT_EQ(s.dishes, 3);
}

// A run that ends while waiting, not all dishes owned: the open stretches close at its end, and the
// wait for the next dish runs to the end too.
TEST(Report, StretchesStillOpenAtTheEndCount) {
  const std::vector<TimelineRow> rows = {Row(0, 1, 0, 0, 0, 1), Row(10, 1, 0, 1, 0, 1),
                                         Row(20, 1, 0, 1, 0, 1, "OutOfIngredients", 5, 1),
                                         Row(200, 1, 0, 1, 0, 1, "OutOfIngredients", 5, 1)};
  const RunSummary s = app::Summarize(1, rows, Supply());
  EXPECT_DOUBLE_EQ(s.longestNoCut, 190);
  EXPECT_DOUBLE_EQ(s.longestNoCutHour1, 190);
  EXPECT_DOUBLE_EQ(s.stallSeconds, 180);
  EXPECT_DOUBLE_EQ(s.longestDishGap, 200);
  EXPECT_DOUBLE_EQ(s.firstDish, -1);
  EXPECT_DOUBLE_EQ(s.firstLevelUp, -1);
}

// Within reach: a level below the open one (won already), or level 1 on a fresh ladder.
TEST(Report, AnIngredientIsWithinReachWhenALevelBelowTheOpenOnePaysIt) {
  const LadderSupply supply = Supply();
  struct Case {
    int32_t food;
    int64_t knife;
    bool obtainable;
  };
  for (const Case& c : {Case{1, 1, true}, Case{2, 1, false}, Case{2, 2, false}, Case{2, 3, true}, Case{5, 3, false},
                        Case{5, 4, true}, Case{5, 40, true}, Case{6, 40, false}}) {
    SCOPED_TRACE(testing::Message() << "food " << c.food << " at knife level " << c.knife);
    EXPECT_EQ(supply.Obtainable(c.food, c.knife), c.obtainable);
  }
}

TEST(Report, TimelinesAndSeedListsAreReadWhole) {
  std::vector<TimelineRow> rows;
  std::string error;
  std::istringstream good(std::string(app::kTimelineHeader) +
                          "\n1.00,1,0,0,0,0,0,0,1,1,1,Cutting,0\n2.50,2,5,0,9,1,1,0,2,1,1,OutOfIngredients,5\n");
  ASSERT_TRUE(app::ReadTimeline(good, rows, error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[1].seconds, 2.5);
  EXPECT_EQ(rows[1].pieces, 9);
  EXPECT_EQ(rows[1].state, "OutOfIngredients");
  EXPECT_EQ(rows[1].missing, 5);
  for (const char* bad : {"1.00,1,0,0,0,0,0,0,1,1,1,Cutting\n", "1.00,1,x,0,0,0,0,0,1,1,1,Cutting,0\n"}) {
    std::istringstream in(std::string(app::kTimelineHeader) + "\n" + bad);
    rows.clear();
    EXPECT_FALSE(app::ReadTimeline(in, rows, error)) << bad;
    EXPECT_THAT(error, ::testing::HasSubstr("line 2"));
  }
  std::istringstream headless("1.00,1,0,0,0,0,0,0,1,1,1,Cutting,0\n");
  EXPECT_FALSE(app::ReadTimeline(headless, rows, error));

  struct Seeds {
    const char* text;
    std::vector<uint64_t> seeds;
  };
  for (const Seeds& c : {Seeds{"1-5", {1, 2, 3, 4, 5}}, Seeds{"3", {3}}, Seeds{"1,4,7-9", {1, 4, 7, 8, 9}}}) {
    std::vector<uint64_t> parsed;
    EXPECT_TRUE(app::ParseSeeds(c.text, parsed)) << c.text;
    EXPECT_EQ(parsed, c.seeds) << c.text;
  }
  for (const char* bad : {"", "5-1", "a", "1-", "1,,2", "-3"}) {
    std::vector<uint64_t> parsed{42};
    EXPECT_FALSE(app::ParseSeeds(bad, parsed)) << bad;
    EXPECT_THAT(parsed, ::testing::ElementsAre(42u)) << bad;
  }
}

// The table a designer reads: a row per seed and the worst of them.
TEST(Report, TheSummaryTableEndsWithTheWorstOfTheSeeds) {
  RunSummary better = app::Summarize(1, ARun(), Supply());
  std::vector<TimelineRow> slower = ARun();
  slower[3].seconds = 80;  // the first dish 10 s later
  const RunSummary worse = app::Summarize(2, slower, Supply());
  const std::string table = app::SummaryTable({better, worse});
  EXPECT_THAT(table, ::testing::HasSubstr("| 1 | 70 | 50 |"));
  EXPECT_THAT(table, ::testing::HasSubstr("| 2 | 80 | 50 |"));
  EXPECT_THAT(table, ::testing::HasSubstr("| worst | 80 | 50 |"));
}

// A chart of one series: the size asked for, the series' colour along its line and a light band of
// it where it is shaded, white elsewhere.
TEST(Chart, DrawsTheLineAndTheShadedStretch) {
  testing_support::TempDir dir;
  frontend::Chart chart;
  chart.width = 400;
  chart.height = 300;
  frontend::ChartSeries series;
  series.colour = 0xFFD62728;
  series.points = {{0, 0}, {10, 10}};
  series.shaded = {{2, 4}};
  chart.series.push_back(series);
  std::string error;
  const auto file = dir.path() / "chart.png";
  ASSERT_TRUE(frontend::WriteChart(file, chart, error)) << error;
  frontend::Picture picture;
  ASSERT_TRUE(frontend::ReadPng(file, picture, error)) << error;
  ASSERT_EQ(picture.width, 400);
  ASSERT_EQ(picture.height, 300);
  // The plot spans x 80..230 and y 64..244 (margins for the axis texts and the legend).
  auto at = [&](double x, double y) {
    return picture.At(80 + static_cast<int>(x / 10 * 150), 244 - static_cast<int>(y / 10 * 180));
  };
  auto reddish = [](uint32_t px) { return ((px >> 16) & 0xFF) > 150 && (px & 0xFF) < 120; };
  EXPECT_TRUE(reddish(at(5, 5))) << std::hex << at(5, 5);
  const uint32_t band = at(3.5, 7);  // between the grid lines
  EXPECT_NE(band, 0xFFFFFFFFu);
  EXPECT_GT((band >> 16) & 0xFF, band & 0xFF);  // the red's light tint
  const uint32_t plain = at(7.5, 2.5);
  EXPECT_EQ(plain, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace report_test
