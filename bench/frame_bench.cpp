// Frames of the real game, recorded and replayed: the game is played to a moment (the kitchen left
// alone; a screen the bot opened over the kitchen), then drawn again and again on SDL's software
// renderer at the design size, the window's renderer on a machine without a graphics card. Drawn
// whole, nothing moves between the replays, so every replay costs the same and the next change to
// the renderer can be compared frame for frame; drawn as the window does, the game moves on a
// frame between replays and only what changed is drawn again. The window's start-up to its first
// presented frame is timed on the real executable when a display is there.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_identity.h"
#include "app/bot.h"
#include "app/headless.h"
#include "app/registration.h"
#include "frontend/hidden_view.h"
#include "frontend/window.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "platform/ui.h"

extern char** environ;

namespace {

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-bench-frame-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The local clock follows the frames, as in a headless run: the game's timers of the day and of
// stamina see the minutes played, however fast they were played.
class FollowingClock final : public engine::TimeSource {
 public:
  engine::TimePoint Now() const override {
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(engine::Engine::Current().time().unscaledTime));
  }

 private:
  engine::TimePoint start_ = std::chrono::system_clock::now();
};

// The game on the manual clock in a folder of its own, with the agreement answered.
struct PlayedGame {
  std::filesystem::path data = FreshFolder();
  std::unique_ptr<engine::Engine> game;
  std::unique_ptr<frontend::HiddenView> view;
  std::string problem;

  PlayedGame() {
    engine::EngineOptions options;
    options.assetsDir = JIACHU_BENCH_ASSETS_DIR;
    options.generatedAssetsDir = JIACHU_GENERATED_ASSETS_DIR;
    options.dataDir = data;
    options.logFileName = kAppLogFileName;
    options.frameClock = std::make_unique<engine::ManualFrameClock>(1.0 / 60);
    options.timeSource = std::make_unique<FollowingClock>();
    options.seed = 1;
    game = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterComponents(game->registry());
    // The view first: it gives the screen its size, which the game lays itself out for.
    view = std::make_unique<frontend::HiddenView>(720, 1280, true);
    engine::Settings::SetInt("privacy", 1);
    engine::Settings::SetInt("realname", 1);
    problem = app::StartGame(*game, JIACHU_BENCH_ASSETS_DIR);
  }
  ~PlayedGame() {
    view.reset();
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  PlayedGame(const PlayedGame&) = delete;
  PlayedGame& operator=(const PlayedGame&) = delete;

  void PlaySeconds(double seconds) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end && !game->quitRequested()) game->RunFrame();
  }
};

// Shown: active, and no switched-off canvas above it.
bool Showing(const engine::GameObject* go) {
  if (go == nullptr || !go->activeInHierarchy()) return false;
  for (const engine::GameObject* at = go; at != nullptr; at = at->parent())
    if (const auto* canvas = at->GetComponent<engine::Canvas>(); canvas != nullptr && !canvas->enabled()) return false;
  return true;
}

// Some object of that name is shown (screens behind the tabs stay active with their canvas off).
bool ShownNamed(std::string_view name) {
  bool shown = false;
  for (engine::GameObject* root : engine::LoadedRootObjects()) {
    root->Walk(
        [&](engine::GameObject& go) {
          shown = go.name() == name && Showing(&go);
          return !shown;
        },
        false);
    if (shown) break;
  }
  return shown;
}

// Draws the frame again and again: all of it each time (`state.range(0)` 0), or as the window
// does (1), the game running one frame between draws (not timed) and only what that frame changed
// redrawn over the kept picture.
void Replay(benchmark::State& state, PlayedGame& played) {
  if (!played.problem.empty()) {
    state.SkipWithError(played.problem.c_str());
    return;
  }
  frontend::HiddenView& view = *played.view;
  if (!view.ok()) {
    state.SkipWithError(view.problem().c_str());
    return;
  }
  const bool changes = state.range(0) != 0;
  // At the window's slow pace for the figures (changes:2) a replay is a twentieth of a second on,
  // and the figures step.
  const bool stepped = state.range(0) == 2;
  const int framesBetween = stepped ? 3 : 1;
  view.StepFigures(stepped ? 1.0 / 20 : 0);
  // The first draws raster the pictures and labels at their drawn size; the replays find them made.
  // Stepped, two rounds of the idle loops (2.4 s) come first, as they would in the window.
  const int warmUp = stepped ? 2 * 48 : 3;
  for (int i = 0; i < warmUp; ++i) {
    if (stepped)
      for (int f = 0; f < framesBetween; ++f) played.game->RunFrame();
    changes ? view.DrawChanges() : view.DrawFrame();
  }
  view.Finish();
  double redrawn = 0;
  for (auto _ : state) {
    if (changes) {
      state.PauseTiming();
      for (int f = 0; f < framesBetween; ++f) played.game->RunFrame();
      state.ResumeTiming();
      benchmark::DoNotOptimize(view.DrawChanges());
      redrawn += static_cast<double>(view.redrawnPixels());
    } else {
      benchmark::DoNotOptimize(view.DrawFrame());
    }
    view.Finish();
  }
  state.SetLabel(view.rendererName());
  if (changes) state.counters["redrawn_px"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
  view.StepFigures(0);
}

// A replayed frame is timed drawn whole (changes:0) and as the window draws it, only what changed
// since the frame before (changes:1), five times each.
void AsReplayedFrame(benchmark::internal::Benchmark* b) {
  b->ArgName("changes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
// The idle kitchen also as the window draws it at the figures' slow pace (changes:2: the figures
// stepped, their kept pictures copied back).
void AsReplayedIdleFrame(benchmark::internal::Benchmark* b) {
  AsReplayedFrame(b);
  b->Arg(2);
}

// The kitchen after ten seconds with nobody playing: the figures in their idle loops, the bars and
// the counters still.
void BM_IdleKitchenFrame(benchmark::State& state) {
  PlayedGame played;
  if (played.problem.empty()) played.PlaySeconds(10);
  if (engine::SceneManager::GetActiveSceneInfo().name != "MainScene") state.SkipWithError("no kitchen shown");
  Replay(state, played);
}
BENCHMARK(BM_IdleKitchenFrame)->Apply(AsReplayedIdleFrame);

// The bot's usual picture: a full screen brought to the front over the kitchen, the fight it
// spends most of its time watching, as the bot playing a first start brings it up.
void BM_BotScreenOverKitchenFrame(benchmark::State& state) {
  PlayedGame played;
  if (played.problem.empty()) {
    app::Bot bot(1);
    const double end = engine::Time::time() + 600;
    while (engine::Time::time() < end && !ShownNamed("FightCanvas")) {
      bot.BeforeFrame();
      played.game->RunFrame();
    }
    for (int i = 0; i < 60; ++i) {  // a second into the fight: the line-up in place
      bot.BeforeFrame();
      played.game->RunFrame();
    }
    if (!ShownNamed("FightCanvas")) state.SkipWithError("the bot brought up no fight");
  }
  Replay(state, played);
}
BENCHMARK(BM_BotScreenOverKitchenFrame)->Apply(AsReplayedFrame);

// The window from the launch of the process to its first presented frame, as the executable
// reports it (`--verbose`), on the display there is (an Xvfb one on a machine without a screen).
void BM_WindowLaunchToFirstFrame(benchmark::State& state) {
  if (!frontend::HasDisplay()) {
    state.SkipWithError("no display");
    return;
  }
  const auto data = FreshFolder();
  const auto err = data / "stderr.txt";
  std::vector<std::string> args = {JIACHU_BENCH_EXE, "--verbose", "--seconds", "0.3", "--data-dir", data.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
      state.SkipWithError("cannot launch jiachu");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    const std::string said = text.str();
    const std::size_t at = said.find("first frame after ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
      state.SkipWithError("jiachu showed no frame");
      break;
    }
    state.SetIterationTime(std::atof(said.c_str() + at + 18) / 1000.0);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_WindowLaunchToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
