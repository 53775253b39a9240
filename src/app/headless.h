// Headless play: the game from its loading scene on a manual clock, as fast as the machine allows.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

struct HeadlessOptions {
  double seconds = 600;  // game time to play
  uint64_t seed = 1;
  std::filesystem::path dataDir;  // the persistent data folder
  std::filesystem::path assetsDir;
  std::filesystem::path generatedAssetsDir = JIACHU_GENERATED_ASSETS_DIR;  // sounds made by the build
  bool verbose = false;  // log lines to the console as well as the log file
  int framesPerSecond = 60;
  int fillBag = -1;  // >= 0: start with this many of every ingredient in the bag
  bool bot = false;  // a player taps through the screens (app/bot.h)
  // The local time the run starts at (the clock then follows game time); none: the system's now.
  std::optional<std::chrono::system_clock::time_point> now;

  // Not empty: a CSV line of the run's progress every `timelineStep` game seconds goes to this file
  // (the balance report's raw data; see report.h).
  std::filesystem::path timeline;
  double timelineStep = 1.0;

  std::uintmax_t logMaxBytes = 4u << 20;  // one log file's cap; the file before it is kept beside it
  // The screen's cut-outs in pixels, as a phone reports them: top, bottom, left, right.
  std::array<int, 4> cutOuts{};
};

// The run played, but some of its changes could not be stored (a full disk): the next start will
// not have them. Distinct from 1 (the run could not start) and from a bad command line.
inline constexpr int kExitUnsaved = 3;

struct HeadlessResult {
  int exitCode = 0;
  std::string error;                  // why the run could not be played
  std::vector<std::string> warnings;  // what the player must be told though the run played
  nlohmann::ordered_json summary;     // one object describing the run
};

HeadlessResult RunHeadless(const HeadlessOptions& options);

// What a run tells the player on the console about its stored settings: a damaged file kept
// aside at start, and changes still unsaved when the engine is gone. Attach right after the
// engine is made; `Finish` after it is destroyed (its last try at storing happens there).
class SettingsWatch {
 public:
  void Attach(engine::Engine& game);
  // Adds the warnings to `result`; an unsaved change turns a clean exit into kExitUnsaved.
  void Finish(int& exitCode, std::vector<std::string>& warnings) const;

 private:
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  std::size_t unsaved_ = 0;
};

// The scene a start opens on: the first of the build list ("Loading": the title with the loading
// bar and, on a first start, the agreement), or "MainScene" for resources without a build list.
std::string FirstScene();

// Installs our publisher kit, loads the first scene and plays its first frame. Empty when the game
// runs; otherwise why it cannot (a missing scene, broken design data found by the loading scene),
// to show and exit on. `fillBag` >= 0 puts
// that many of every designed ingredient in the bag as the main scene arrives.
std::string StartGame(engine::Engine& game, const std::filesystem::path& assetsDir, int fillBag = -1);

// Gives the current screen a safe area that leaves out `cutOuts` (top, bottom, left, right, in
// pixels of the window), kept as insets so that a resized window keeps them; all zeros leave the
// whole screen.
void ApplyCutOuts(const std::array<int, 4>& cutOuts);
// Reads "TOP,BOTTOM,LEFT,RIGHT" (four whole numbers of 0 or more); false on anything else.
bool ParseCutOuts(const std::string& text, std::array<int, 4>& cutOuts);
// Reads "WxH" (two whole numbers from 1 up to 16384); false, leaving both alone, on anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Why the game cannot go on: the loading scene's or the main scene's start-up found broken design
// data. Empty while all is well.
std::string StartupProblem();

}  // namespace app
