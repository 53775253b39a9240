// Headless play: the main scene on a manual clock, as fast as the machine allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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

  std::uintmax_t logMaxBytes = 4u << 20;  // one log file's cap; the file before it is kept beside it
};

struct HeadlessResult {
  int exitCode = 0;
  std::string error;               // why the run could not be played
  nlohmann::ordered_json summary;  // one object describing the run
};

HeadlessResult RunHeadless(const HeadlessOptions& options);

// Loads the main scene and plays its first frame, where the game starts up. Empty when the game
// runs; otherwise why it cannot (a missing scene, broken design data), to show and exit on.
// `fillBag` >= 0 puts that many of every designed ingredient in the bag before the game starts.
std::string StartGame(engine::Engine& game, const std::filesystem::path& assetsDir, int fillBag = -1);

}  // namespace app
