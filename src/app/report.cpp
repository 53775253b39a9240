/*
 * Plays one headless bot run per seed in child processes and turns their timelines into a table, a
 * CSV file and charts. RunReport drives it all: it reads the design data, keeps a limited number
 * of children going through StartRun, and waits for them to end. Only then does it read each
 * timeline, in the order the seeds were given, and reduce it with Summarize. Summarize compares
 * neighbouring rows, so it needs them in time order, and asks LadderSupply whether a missing
 * ingredient could still be won. A failed run is reported and left out; the rest still reach the
 * output, but the exit code becomes 1.
 */
#include "app/report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "frontend/chart.h"
#include "platform/parse_int.h"

// POSIX leaves this declaration to the program; posix_spawn gets it so that a child inherits our
// environment.
extern char** environ;

namespace app {
namespace {

// The parts are views into `line` and last only as long as its text. Empty fields are kept, so
// "a,,b" gives three parts and an empty text gives one; the column count in ReadTimeline depends
// on that. Quotes have no special meaning.
std::vector<std::string_view> SplitCommas(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t comma = line.find(',', at);
    parts.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return parts;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // No callback, no exceptions, comments allowed: broken text comes back as a discarded value,
  // which is tested next.
  out = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (out.is_discarded()) {
    error = file.string() + " is not JSON";
    return false;
  }
  return true;
}

// Closes the stretch open since `from` at `to` when it is one.
void Close(std::vector<Stretch>& stretches, double& from, double to) {
  // A negative `from` means no stretch is open. One that would end where it began is dropped.
  if (from >= 0 && to > from) stretches.push_back({from, to});
  // Reset even when nothing was added, so the caller can open the next stretch and may call this
  // again with none open.
  from = -1;
}

}  // namespace

// Appends to `rows`; when a line fails, the rows read before it stay there. A stream that could
// not be opened ends up at the header error, since its first read fails.
bool ReadTimeline(std::istream& in, std::vector<TimelineRow>& rows, std::string& error) {
  std::string line;
  if (!std::getline(in, line) || line != kTimelineHeader) {
    error = "the first line is not the timeline's header";
    return false;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const auto parts = SplitCommas(line);
    TimelineRow row;
    // Thirteen columns: the seconds, ten whole numbers, the state and the missing ingredient.
    bool ok = parts.size() == 13;
    if (ok) {
      try {
        row.seconds = std::stod(std::string(parts[0]));
      } catch (...) {
        ok = false;
      }
    }
    // The order here is the column order: entry i is read from part i + 1, so level comes from
    // part 1 and dishes from part 10. A column added to the timeline has to be added here, in the
    // count above and in the indices below.
    int64_t* whole[] = {&row.level, &row.exp,  &row.gold,  &row.pieces, &row.served,
                        &row.won,   &row.lost, &row.knife, &row.gather, &row.dishes};
    for (std::size_t i = 0; ok && i < std::size(whole); ++i) {
      const auto value = engine::ParseInt<int64_t>(parts[i + 1]);
      ok = value.has_value();
      if (ok) *whole[i] = *value;
    }
    if (ok) {
      row.state = std::string(parts[11]);
      const auto missing = engine::ParseInt<int32_t>(parts[12]);
      ok = missing.has_value();
      if (ok) row.missing = *missing;
    }
    if (!ok) {
      error = "line " + std::to_string(number) + " does not parse: " + line;
      return false;
    }
    rows.push_back(std::move(row));
  }
  return true;
}

// Looks through the prizes of the knife levels below `knifeLevel`, and of level 1 in any case.
// With knifeLevel 5 the levels 1 to 4 are searched; with 1 or 0 only level 1 is. Levels past the
// end of the list pay nothing.
bool LadderSupply::Obtainable(int32_t food, int64_t knifeLevel) const {
  const int64_t reach = std::max<int64_t>(knifeLevel - 1, 1);
  for (int64_t level = 1; level <= reach && level <= static_cast<int64_t>(knifePrizes.size()); ++level)
    if (knifePrizes[static_cast<std::size_t>(level - 1)].contains(food)) return true;
  return false;
}

bool ReadLadderSupply(const std::filesystem::path& assetsDir, LadderSupply& supply, std::string& error) {
  nlohmann::json ladders, dishes;
  if (!ReadJsonFile(assetsDir / "Design/ChangeLevelData.json", ladders, error)) return false;
  if (!ReadJsonFile(assetsDir / "Design/EnumData.json", dishes, error)) return false;
  // Cleared only once both files have parsed, so an unreadable file leaves the caller's value as
  // it was.
  supply = {};
  for (const auto& level : ladders.value("KnifeChange", nlohmann::json::array())) {
    std::set<int32_t> foods;
    // An award without a FoodID is stored as 0, which Summarize never asks for: it takes a missing
    // value of 0 as no ingredient.
    for (const auto& award : level.value("Award", nlohmann::json::array())) foods.insert(award.value("FoodID", 0));
    supply.knifePrizes.push_back(std::move(foods));
  }
  supply.dishCount = static_cast<int64_t>(dishes.value("FoodEnumData", nlohmann::json::array()).size());
  return true;
}

// One pass over the rows, each compared with the one before. Totals come from the last row; gains,
// gaps and stretches come from the differences, so they are no finer than the timeline's step.
RunSummary Summarize(uint64_t seed, const std::vector<TimelineRow>& rows, const LadderSupply& supply) {
  RunSummary s;
  s.seed = seed;
  if (rows.empty()) return s;
  const TimelineRow& last = rows.back();
  s.seconds = last.seconds;
  s.level = last.level;
  s.gold = last.gold;
  s.dishes = last.dishes;
  s.knife = last.knife;
  s.gather = last.gather;
  s.won = last.won;
  s.lost = last.lost;
  s.pieces = last.pieces;
  // Part hours count as whole ones: 3600 s gives 1 and 3601 s gives 2. The small subtraction keeps
  // a rounding error just above a full hour from adding an empty one.
  const auto hours = static_cast<std::size_t>(std::ceil(last.seconds / 3600.0 - 1e-9));
  // At least one slot, also for a run of 0 seconds; the index clamp below subtracts 1 from this
  // size.
  s.levelsPerHour.assign(std::max<std::size_t>(hours, 1), 0);
  s.goldPerHour.assign(s.levelsPerHour.size(), 0);
  s.piecesPerHour.assign(s.levelsPerHour.size(), 0);

  double lastCut = 0;  // the stretch without a piece counts from the start
  double lastDish = 0;
  double waitFrom = -1, stallFrom = -1;
  // The first row is compared with itself, so what the player already holds there is not counted
  // as a gain.
  const TimelineRow* before = &rows.front();
  for (const TimelineRow& row : rows) {
    // A row at exactly 3600 s still belongs to the first hour, as it reports the step that ended
    // there. The clamps keep the index within the slots.
    const auto hour =
        std::min(static_cast<std::size_t>(std::max(row.seconds - 1e-9, 0.0) / 3600.0), s.levelsPerHour.size() - 1);
    if (row.served > 0 && s.firstDish < 0) s.firstDish = row.seconds;
    if (row.level > before->level) {
      if (s.firstLevelUp < 0) s.firstLevelUp = row.seconds;
      s.levelsPerHour[hour] += row.level - before->level;
    }
    // Only rises are added, so spending does not lower the figure: 100, 150, 120, 130 counts 50 +
    // 10 = 60. A gain and a purchase between the same two rows show only as their net.
    if (row.gold > before->gold) s.goldPerHour[hour] += row.gold - before->gold;
    // The last row ends the open gap even if nothing was cut there; otherwise a run that stopped
    // cutting would hide its longest pause.
    if (row.pieces > before->pieces || &row == &rows.back()) {
      const double gap = row.seconds - lastCut;
      s.longestNoCut = std::max(s.longestNoCut, gap);
      // Only the part of the gap inside the first hour counts: from 3500 s to 3700 s the gap is
      // 200 s, of which 100 s are taken.
      if (lastCut < 3600) s.longestNoCutHour1 = std::max(s.longestNoCutHour1, std::min(gap, 3600 - lastCut));
      s.piecesPerHour[hour] += row.pieces - before->pieces;
      lastCut = row.seconds;
    }
    if (row.dishes > before->dishes) {
      // One entry per dish, so going from 2 to 4 between two rows records the same time twice.
      for (int64_t d = before->dishes; d < row.dishes; ++d) s.dishUnlocks.push_back(row.seconds);
      s.longestDishGap = std::max(s.longestDishGap, row.seconds - lastDish);
      lastDish = row.seconds;
    }
    const bool waiting = row.state == "OutOfIngredients";
    // A stall is a wait that knife prizes within reach cannot end, so stalled time is always part
    // of waiting time too.
    const bool stalled = waiting && row.missing != 0 && !supply.Obtainable(row.missing, row.knife);
    if (waiting && waitFrom < 0) waitFrom = row.seconds;
    // A wait ends at the first row that no longer shows it: waiting at 10 and 11, not at 12, gives
    // 10 to 12.
    if (!waiting) Close(s.waits, waitFrom, row.seconds);
    if (stalled && stallFrom < 0) stallFrom = row.seconds;
    if (!stalled) Close(s.stalls, stallFrom, row.seconds);
    before = &row;
  }
  // Stretches still open when the run ends are closed at its last second.
  Close(s.waits, waitFrom, last.seconds);
  Close(s.stalls, stallFrom, last.seconds);
  // While dishes remain locked, the time since the last unlock counts as a gap as well. Once all
  // are unlocked, the rest of the run does not.
  if (supply.dishCount > 0 && last.dishes < supply.dishCount)
    s.longestDishGap = std::max(s.longestDishGap, last.seconds - lastDish);
  for (const Stretch& w : s.waits) s.longestWait = std::max(s.longestWait, w.length());
  for (const Stretch& w : s.stalls) s.stallSeconds += w.length();
  return s;
}

// Reads single seeds and ranges: "1-3,7" gives 1, 2, 3, 7. The list is built aside, so `seeds` is
// unchanged when this returns false.
bool ParseSeeds(const std::string& text, std::vector<uint64_t>& seeds) {
  std::vector<uint64_t> parsed;
  for (const std::string_view part : SplitCommas(text)) {
    const std::size_t dash = part.find('-');
    const auto first = engine::ParseInt<uint64_t>(part.substr(0, dash));
    const auto lastSeed = dash == std::string_view::npos ? first : engine::ParseInt<uint64_t>(part.substr(dash + 1));
    // The order is checked before the subtraction, which would wrap round for unsigned numbers.
    // One range can hold at most 1001 seeds.
    if (!first || !lastSeed || *lastSeed < *first || *lastSeed - *first > 1000) return false;
    for (uint64_t seed = *first; seed <= *lastSeed; ++seed) parsed.push_back(seed);
  }
  if (parsed.empty()) return false;
  seeds = std::move(parsed);
  return true;
}

namespace {

// A negative time means it never happened and is shown as a dash.
std::string Seconds(double s) { return s < 0 ? std::string("—") : fmt::format("{:.0f}", s); }
std::string Minutes(double s) { return s < 0 ? std::string("—") : fmt::format("{:.1f}", s / 60); }

template <typename T>
std::string JoinList(const std::vector<T>& values) {
  std::string text;
  for (const T& v : values) text += (text.empty() ? "" : " / ") + fmt::format("{}", v);
  return text;
}

std::string UnlockMinutes(const std::vector<double>& unlocks) {
  std::string text;
  for (const double t : unlocks) text.append(text.empty() ? "" : " ").append(fmt::format("{:.0f}", t / 60));
  return text.empty() ? std::string("—") : text;
}

}  // namespace

std::string SummaryTable(const std::vector<RunSummary>& runs) {
  std::string table =
      "| seed | first dish s | first level-up s | dish unlocks (min) | longest dish gap min | levels per hour | "
      "longest without a cut s (hour 1 / all) | longest wait s | stall s | gold per hour | end: level, dishes, "
      "ladders, won/lost |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  // Starts at 0 because a fresh summary's negative times would read as a run that never got there.
  RunSummary worst;
  worst.firstDish = 0;
  worst.firstLevelUp = 0;
  for (const RunSummary& r : runs) {
    table += fmt::format("| {} | {} | {} | {} | {} | {} | {} / {} | {} | {} | {} | {}, {}, {}/{}, {}/{} |\n", r.seed,
                         Seconds(r.firstDish), Seconds(r.firstLevelUp), UnlockMinutes(r.dishUnlocks),
                         Minutes(r.longestDishGap), JoinList(r.levelsPerHour), Seconds(r.longestNoCutHour1),
                         Seconds(r.longestNoCut), Seconds(r.longestWait), Seconds(r.stallSeconds),
                         JoinList(r.goldPerHour), r.level, r.dishes, r.knife, r.gather, r.won, r.lost);
    // Once one run never served a dish, the worst stays at -1 and prints as a dash, whatever the
    // later runs did.
    worst.firstDish = r.firstDish < 0 || worst.firstDish < 0 ? -1 : std::max(worst.firstDish, r.firstDish);
    worst.firstLevelUp =
        r.firstLevelUp < 0 || worst.firstLevelUp < 0 ? -1 : std::max(worst.firstLevelUp, r.firstLevelUp);
    worst.longestDishGap = std::max(worst.longestDishGap, r.longestDishGap);
    worst.longestNoCutHour1 = std::max(worst.longestNoCutHour1, r.longestNoCutHour1);
    worst.longestNoCut = std::max(worst.longestNoCut, r.longestNoCut);
    worst.longestWait = std::max(worst.longestWait, r.longestWait);
    worst.stallSeconds = std::max(worst.stallSeconds, r.stallSeconds);
    // For levels the worst is the lowest. New hours start at the largest value so that the first
    // run reaching them sets the figure: {5, 3} and then {4} give {4, 3}.
    if (worst.levelsPerHour.size() < r.levelsPerHour.size())
      worst.levelsPerHour.resize(r.levelsPerHour.size(), std::numeric_limits<int64_t>::max());
    for (std::size_t h = 0; h < r.levelsPerHour.size(); ++h)
      worst.levelsPerHour[h] = std::min(worst.levelsPerHour[h], r.levelsPerHour[h]);
  }
  if (!runs.empty())
    table += fmt::format("| worst | {} | {} | | {} | {} | {} / {} | {} | {} | | |\n", Seconds(worst.firstDish),
                         Seconds(worst.firstLevelUp), Minutes(worst.longestDishGap), JoinList(worst.levelsPerHour),
                         Seconds(worst.longestNoCutHour1), Seconds(worst.longestNoCut), Seconds(worst.longestWait),
                         Seconds(worst.stallSeconds));
  return table;
}

namespace {

// Starts one headless run; its summary goes to `summaryFile`. The child's id, or -1.
pid_t StartRun(const ReportOptions& options, uint64_t seed, const std::filesystem::path& dir) {
  std::vector<std::string> args = {options.executable.string(),
                                   "--headless",
                                   "--bot",
                                   "--seconds",
                                   fmt::format("{}", options.seconds),
                                   "--seed",
                                   std::to_string(seed),
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--assets",
                                   options.assetsDir.string(),
                                   "--timeline",
                                   (dir / "timeline.csv").string()};
  std::vector<char*> argv;
  // argv points into the strings of `args`, so that vector must not change or go away before the
  // spawn. The null added next marks the end of the list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string summary = (dir / "summary.json").string();
  const std::string errors = (dir / "stderr.txt").string();
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, summary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = -1;
  // Returns an error number rather than setting errno. The executable is taken as a path, with no
  // search through PATH.
  const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return failed == 0 ? child : -1;
}

// Picked by the run's place among the successful ones; an eleventh line starts again with the
// first colour.
constexpr uint32_t kSeedColours[] = {0xFF1F77B4, 0xFFFF7F0E, 0xFF2CA02C, 0xFFD62728, 0xFF9467BD,
                                     0xFF8C564B, 0xFFE377C2, 0xFF7F7F7F, 0xFFBCBD22, 0xFF17BECF};

}  // namespace

int RunReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  LadderSupply supply;
  std::string error;
  if (!ReadLadderSupply(options.assetsDir, supply, error)) {
    err << "jiachu report: " << error << '\n';
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.out / "runs", ec);
  if (ec) {
    err << "jiachu report: cannot create " << (options.out / "runs").string() << ": " << ec.message() << '\n';
    return 1;
  }
  // hardware_concurrency may return 0 when it cannot tell; one job is then used.
  const int jobs =
      options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::map<pid_t, uint64_t> running;
  std::map<uint64_t, int> exits;
  auto dirOf = [&](uint64_t seed) { return options.out / "runs" / ("seed-" + std::to_string(seed)); };
  auto waitOne = [&] {
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done <= 0) return;
    if (const auto it = running.find(done); it != running.end()) {
      // A child that did not exit by itself, such as one ended by a signal, gets 128, so it counts
      // as failed.
      exits[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      running.erase(it);
    }
  };
  for (const uint64_t seed : options.seeds) {
    const auto dir = dirOf(seed);
    std::filesystem::remove_all(dir, ec);  // a fresh data folder for every run
    std::filesystem::create_directories(dir, ec);
    while (static_cast<int>(running.size()) >= jobs) waitOne();
    const pid_t child = StartRun(options, seed, dir);
    if (child < 0) {
      err << "jiachu report: cannot start " << options.executable.string() << '\n';
      // Without this entry the lookup in the reading loop would create a 0, which means a clean
      // exit.
      exits[seed] = 127;
      continue;
    }
    running[child] = seed;
  }
  while (!running.empty()) waitOne();

  // Filled together, so runs[i] and timelines[i] belong to the same seed when the charts are
  // drawn.
  std::vector<RunSummary> runs;
  std::vector<std::vector<TimelineRow>> timelines;
  int code = 0;
  for (const uint64_t seed : options.seeds) {
    std::vector<TimelineRow> rows;
    std::ifstream in(dirOf(seed) / "timeline.csv");
    // Any code but 0 leaves the run out, including kExitUnsaved from a run that did play. Its
    // timeline is then not read, and `error` stays empty.
    if (exits[seed] != 0 || !ReadTimeline(in, rows, error)) {
      err << "jiachu report: seed " << seed << ": the run exited " << exits[seed] << (error.empty() ? "" : ", ")
          << error << " (see " << (dirOf(seed) / "stderr.txt").string() << ")\n";
      code = 1;
      // Emptied so that the next failed seed does not report this one's reason.
      error.clear();
      continue;
    }
    runs.push_back(Summarize(seed, rows, supply));
    timelines.push_back(std::move(rows));
  }

  std::ofstream csv(options.out / "summary.csv");
  csv << "seed,seconds,first_dish,first_level_up,dish_unlocks,longest_dish_gap,levels_per_hour,longest_no_cut_hour1,"
         "longest_no_cut,longest_wait,stall_seconds,gold_per_hour,pieces_per_hour,level,dishes,knife_level,"
         "gather_level,fights_won,fights_lost\n";
  // Lists inside one column are separated by spaces, as the comma separates columns. A time that
  // never came is written as its negative number here, not as a dash.
  for (const RunSummary& r : runs) {
    std::string unlocks;
    for (const double t : r.dishUnlocks) unlocks += (unlocks.empty() ? "" : " ") + fmt::format("{:.0f}", t);
    auto spaced = [](const std::vector<int64_t>& v) {
      std::string t;
      for (const int64_t x : v) t.append(t.empty() ? "" : " ").append(std::to_string(x));
      return t;
    };
    csv << fmt::format("{},{:.0f},{:.0f},{:.0f},{},{:.0f},{},{:.0f},{:.0f},{:.0f},{:.0f},{},{},{},{},{},{},{},{}\n",
                       r.seed, r.seconds, r.firstDish, r.firstLevelUp, unlocks, r.longestDishGap,
                       spaced(r.levelsPerHour), r.longestNoCutHour1, r.longestNoCut, r.longestWait, r.stallSeconds,
                       spaced(r.goldPerHour), spaced(r.piecesPerHour), r.level, r.dishes, r.knife, r.gather, r.won,
                       r.lost);
  }
  const std::string table = SummaryTable(runs);
  std::ofstream(options.out / "summary.md") << table;
  out << table;

  struct Plot {
    const char* file;
    const char* title;
    const char* axis;
    // Points at the field to draw, so one loop serves the three charts.
    int64_t TimelineRow::*value;
  };
  const Plot plots[] = {{"gold.png", "金币 gold", "gold held", &TimelineRow::gold},
                        {"level.png", "等级 player level", "level", &TimelineRow::level},
                        {"pieces.png", "切好的食材 pieces cut", "pieces", &TimelineRow::pieces}};
  for (const Plot& plot : plots) {
    frontend::Chart chart;
    chart.title = plot.title;
    chart.xLabel = "game time (minutes)";
    chart.yLabel = plot.axis;
    chart.note =
        "shaded: the kitchen stalled (its missing ingredient paid by no level within reach); "
        "strips under the axis: out of ingredients";
    for (std::size_t i = 0; i < runs.size(); ++i) {
      frontend::ChartSeries series;
      series.name = "seed " + std::to_string(runs[i].seed);
      series.colour = kSeedColours[i % std::size(kSeedColours)];
      // Thins the line to about one point per 10 game seconds: with rows each second from 1, those
      // at 1, 11 and 21 are kept. The last row is always drawn, so the line reaches the end of the
      // run.
      double next = 0;
      for (const TimelineRow& row : timelines[i])
        if (row.seconds + 1e-6 >= next || &row == &timelines[i].back()) {
          series.points.emplace_back(row.seconds / 60, static_cast<double>(row.*plot.value));
          next = row.seconds + 10;
        }
      for (const Stretch& s : runs[i].stalls) series.shaded.emplace_back(s.from / 60, s.to / 60);
      for (const Stretch& s : runs[i].waits) series.marked.emplace_back(s.from / 60, s.to / 60);
      chart.series.push_back(std::move(series));
    }
    // A chart that cannot be written makes the report fail, but the others are still tried.
    if (!frontend::WriteChart(options.out / plot.file, chart, error)) {
      err << "jiachu report: " << error << '\n';
      code = 1;
    }
  }
  out << "wrote " << (options.out / "summary.md").string() << ", summary.csv, gold.png, level.png, pieces.png\n";
  return code;
}

}  // namespace app
