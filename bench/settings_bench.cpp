// The stored settings: a durable write goes through SQLite, a read is served from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "platform/settings.h"

namespace {

// Owns a fresh temporary directory for one benchmark run. Each benchmark declares it before the
// store that lives in it, so C++ destroys the store first and the directory goes only once the
// database inside it is closed.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = "/tmp/jiachu-settings-bench-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards. On failure
    // path_ stays empty, which the destructor tests before it removes a directory.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec; an exception leaving a
    // destructor would end the program.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Two copies would share one path, and the first to be destroyed would delete the directory
  // under the other.
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Keys of the length the game uses ("PlayerData." prefixes and the like).
const std::string kKeys[] = {"PlayerData.coins", "PlayerData.stamina", "PlayerData.level", "PlayerData.lastCheck"};
constexpr std::size_t kKeyCount = std::size(kKeys);

void BM_SettingsDurableSetInt(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteSettings store(dir.path() + "/settings.db");
  if (!store.Ok()) {
    state.SkipWithError(store.Error().c_str());
    return;
  }
  int32_t value = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    // Keys rotate while value keeps growing, so a key never gets the number it already holds: the
    // first key is given 1, then 5, then 9.
    store.SetInt(kKeys[i], ++value);
    i = (i + 1) % kKeyCount;
  }
}
BENCHMARK(BM_SettingsDurableSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SettingsGetInt(benchmark::State& state) {
  BenchDir dir;
  engine::SqliteSettings store(dir.path() + "/settings.db");
  if (!store.Ok()) {
    state.SkipWithError(store.Error().c_str());
    return;
  }
  // Give every key a value before timing, so that each timed read finds a stored entry; the third
  // key, for example, holds 2.
  for (std::size_t k = 0; k < kKeyCount; ++k) store.SetInt(kKeys[k], static_cast<int32_t>(k));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(kKeys[i]));
    i = (i + 1) % kKeyCount;
  }
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A file as a played game leaves it: the record's keys, a bag and the dish, skill and task texts.
void WritePlayedFile(const std::string& path) {
  // The store is local, so its connection is closed on return, before the callers open the same
  // path themselves.
  engine::SqliteSettings store(path);
  const char* numbers[] = {"PlayerLevel",
                           "PlayerExp",
                           "PlayerGold",
                           "PlayerDiamond",
                           "PlayerCoupon",
                           "PlayerHitPowerLevel",
                           "PlayerPowerCritRateLevel",
                           "PlayerPowerCritNumLevel",
                           "PlayerAutoClickLevel",
                           "PlayerChangeKnifeLevel",
                           "PlayerChangeGatherLevel",
                           "PlayerHp",
                           "IsNewPlayer",
                           "OffGoldNum",
                           "LineGold",
                           "GameSpeed",
                           "AudioPlayerPrefs",
                           "MusicPlayerPrefs",
                           "VibratePlayerPrefs",
                           "Multip",
                           "privacy",
                           "realname"};
  for (const char* key : numbers) store.SetInt(key, 12);
  std::string bag;
  // Entries are id_count, each closed by a bar: the text starts 1_7|2_14| and ends with 40_280|.
  for (int id = 1; id <= 40; ++id) bag += std::to_string(id) + "_" + std::to_string(id * 7) + "|";
  store.SetString("PlayerFoodBag", bag);
  store.SetString("PlayerFoodEnumBag", "1|2|3|4|5|6|7|8|9|10|11|12");
  store.SetString("PlayerSkillStr", "1_3|2_1|3_2|4_1");
  store.SetString("DayTaskTime", "2026-12-26 03:15:00");
  store.SetString("OFFLINE_TIME", "2026-12-26 03:15:00");
  store.SetString("HealthRecoverLastTime", "2026-12-26 03:15:00");
  // A session's worth of writes, as the log would hold them before a checkpoint.
  for (int i = 0; i < 5000; ++i) store.SetInt("PlayerGold", i);
}

// Opening checks the file first (quick_check and the rows); this is what a start pays for it.
void BM_SettingsOpenPlayedFile(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.path() + "/settings.db";
  // Written once, outside the loop, so filling the file is not timed and each iteration opens the
  // same data.
  WritePlayedFile(path);
  for (auto _ : state) {
    // Constructed and destroyed inside the loop, so an iteration pays for opening, one read and
    // closing. The read gives 4999, the last PlayerGold written.
    engine::SqliteSettings store(path);
    if (!store.Ok()) {
      state.SkipWithError(store.Error().c_str());
      return;
    }
    benchmark::DoNotOptimize(store.GetInt("PlayerGold"));
  }
}
BENCHMARK(BM_SettingsOpenPlayedFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The check alone, on an open connection.
void BM_SettingsQuickCheckPlayedFile(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.path() + "/settings.db";
  WritePlayedFile(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  for (auto _ : state) sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}
BENCHMARK(BM_SettingsQuickCheckPlayedFile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
