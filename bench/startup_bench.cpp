// Start-up: from launching the game to the first frame of its loading scene (goal: 150 ms
// headless), and from the loading scene to a playable main scene in game time (goal: 2.5 s, the
// bar's 2 s and the curtain).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_identity.h"
#include "app/headless.h"
#include "app/registration.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

extern char** environ;

namespace {

std::filesystem::path TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-start-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

engine::EngineOptions Options(const std::filesystem::path& data) {
  engine::EngineOptions options;
  options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
  options.generatedAssetsDir = JIACHU_GENERATED_ASSETS_DIR;
  options.dataDir = data;
  options.logFileName = kAppLogFileName;
  options.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / 60);
  return options;
}

// In the process: the engine made, the loading scene loaded and its first frame played.
void BM_EngineToFirstLoadingFrame(benchmark::State& state) {
  const auto data = TempFolder();
  for (auto _ : state) {
    // Timed by hand: the engine's tear-down is not start-up.
    const auto start = std::chrono::steady_clock::now();
    engine::Engine game(Options(data));
    app::RegisterComponents(game.registry());
    const std::string error = app::StartGame(game, JIACHU_BENCH_ASSETS_DIR);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_EngineToFirstLoadingFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole process: launch, one frame of the loading scene, the summary, exit. An upper bound
// of the time to the first frame (it includes the tear-down).
void BM_ProcessLaunchToExitAfterFirstFrame(benchmark::State& state) {
  const auto data = TempFolder();
  std::vector<std::string> args = {JIACHU_BENCH_EXE, "--headless", "--seconds", "0.0167", "--data-dir", data.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot launch jiachu");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("jiachu failed");
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessLaunchToExitAfterFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Game time from the loading scene's first frame to the main scene's first frame, on a later start
// (the agreement answered). Reported as the counter game_seconds; the wall time is how long the
// machine takes to play it.
void BM_LoadingSceneToPlayableMainScene(benchmark::State& state) {
  const auto data = TempFolder();
  double took = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Engine game(Options(data));
    app::RegisterComponents(game.registry());
    engine::Settings::SetInt("privacy", 1);
    engine::Settings::SetInt("realname", 1);
    const std::string error = app::StartGame(game, JIACHU_BENCH_ASSETS_DIR);
    if (!error.empty()) state.SkipWithError(error.c_str());
    const double from = engine::Time::time();
    while (engine::SceneManager::GetActiveSceneInfo().name != "MainScene" && engine::Time::time() - from < 10)
      game.RunFrame();
    game.RunFrame();  // the main scene's first frame: the game manager's start-up
    took = engine::Time::time() - from;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (engine::GameObject::FindObjectOfType<GameManager>() == nullptr) state.SkipWithError("no main scene");
  }
  state.counters["game_seconds"] = took;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadingSceneToPlayableMainScene)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
