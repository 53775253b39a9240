// The balance report: the bot plays a few seeds headless from fresh data folders (in parallel
// processes), each run writes its timeline, and the report sums the timelines up for a designer:
// when the first dish and level came, how often new dishes and levels come, how long the kitchen
// stood still, how much gold came in; plus pictures of gold, level and pieces over time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace app {

// The columns of a run's timeline (one line per game second).
inline constexpr const char* kTimelineHeader =
    "seconds,level,exp,gold,pieces_cut,dishes_served,fights_won,fights_lost,knife_level,gather_level,dishes,"
    "kitchen_state,missing_food";

struct TimelineRow {
  double seconds = 0;
  int64_t level = 0, exp = 0, gold = 0, pieces = 0, served = 0, won = 0, lost = 0, knife = 0, gather = 0, dishes = 0;
  std::string state;    // the kitchen: Cutting, Paused, OutOfIngredients, WaitingForDish, None
  int32_t missing = 0;  // the ingredient the kitchen waits for, 0: none
};

// Reads a timeline written by a headless run; false (and why) on a line that does not parse.
bool ReadTimeline(std::istream& in, std::vector<TimelineRow>& rows, std::string& error);

// What the design data says about supply: for each ingredient-ladder level, the ingredients its prize
// pays; the number of dishes there are.
struct LadderSupply {
  std::vector<std::set<int32_t>> knifePrizes;  // [level - 1]
  int64_t dishCount = 0;
  // Whether a player whose ingredient ladder stands at `knifeLevel` (the level open to fight) can win
  // `food`: some level below it (won already, so replayable) pays it; level 1 is always within reach.
  bool Obtainable(int32_t food, int64_t knifeLevel) const;
};
bool ReadLadderSupply(const std::filesystem::path& assetsDir, LadderSupply& supply, std::string& error);

// A stretch of game time [from, to).
struct Stretch {
  double from = 0, to = 0;
  double length() const { return to - from; }
};

struct RunSummary {
  uint64_t seed = 0;
  double seconds = 0;               // game time played
  double firstDish = -1;            // first dish served (-1: none)
  double firstLevelUp = -1;         // first level-up
  std::vector<double> dishUnlocks;  // game time of each dish beyond the first
  double longestDishGap = 0;        // longest wait for a new dish while not all are owned
  std::vector<int64_t> levelsPerHour;
  std::vector<int64_t> goldPerHour;  // gold earned (rises only) per hour
  std::vector<int64_t> piecesPerHour;
  double longestNoCutHour1 = 0;  // longest stretch without a piece cut that starts in the first hour
  double longestNoCut = 0;       // ... anywhere
  double longestWait = 0;        // longest stretch out of ingredients
  std::vector<Stretch> waits;    // out of ingredients
  std::vector<Stretch> stalls;   // out of an ingredient no level within reach pays
  double stallSeconds = 0;
  int64_t level = 0, gold = 0, dishes = 0, knife = 0, gather = 0, won = 0, lost = 0, pieces = 0;
};

RunSummary Summarize(uint64_t seed, const std::vector<TimelineRow>& rows, const LadderSupply& supply);

struct ReportOptions {
  double seconds = 3600;
  std::vector<uint64_t> seeds;
  std::filesystem::path out = "report";
  std::filesystem::path assetsDir;
  std::filesystem::path executable;  // the jiachu that plays the runs
  int jobs = 0;                      // processes at once; 0: one per core
};

// Reads "1-5", "3" or "1,4,7-9"; false on anything else.
bool ParseSeeds(const std::string& text, std::vector<uint64_t>& seeds);

// The summary as a Markdown table (one row per seed, then the worst of them), as docs/data.md shows it.
std::string SummaryTable(const std::vector<RunSummary>& runs);

// Plays the runs, writes OUT/runs/seed-N/ (data folder, timeline.csv, summary.json), OUT/summary.csv,
// OUT/summary.md and the plots OUT/gold.png, OUT/level.png, OUT/pieces.png. Returns the exit code.
int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
