// The stored settings: a durable write goes through SQLite, a read is served from memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/settings.h"

namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = "/tmp/jiachu-settings-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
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
  for (std::size_t k = 0; k < kKeyCount; ++k) store.SetInt(kKeys[k], static_cast<int32_t>(k));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt(kKeys[i]));
    i = (i + 1) % kKeyCount;
  }
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
