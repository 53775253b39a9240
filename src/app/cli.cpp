#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/headless.h"
#include "platform/engine.h"

namespace app {
namespace {

std::filesystem::path DefaultAssets() {
  if (const char* env = std::getenv("JIACHU_ASSETS"); env != nullptr && *env != '\0') return env;
  return JIACHU_DEFAULT_ASSETS_DIR;
}

}  // namespace

int Main(int argc, char** argv) {
  CLI::App cli{"家厨 jiachu: a casual idle kitchen game"};
  HeadlessOptions options;
  bool headless = false;
  std::string dataDir;
  std::string assetsDir = DefaultAssets().string();
  cli.add_flag("--headless", headless, "play without a window, on a manual clock, as fast as possible");
  cli.add_option("--seconds", options.seconds, "game seconds to play headless")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", options.seed, "seed of the random draws");
  cli.add_option("--data-dir", dataDir, "the persistent data folder (default: $XDG_DATA_HOME/jiachu)");
  cli.add_option("--assets", assetsDir, "the folder of packed resources")->check(CLI::ExistingDirectory);
  cli.add_flag("--verbose", options.verbose, "print log lines on the console too");
  CLI11_PARSE(cli, argc, argv);

  options.dataDir = dataDir.empty() ? engine::Application::DefaultDataDir() : std::filesystem::path(dataDir);
  options.assetsDir = assetsDir;
  // Until the window exists every run is headless.
  (void)headless;
  const HeadlessResult result = RunHeadless(options);
  if (result.exitCode != 0) {
    std::cerr << "jiachu: " << result.error << '\n';
    return result.exitCode;
  }
  std::cout << result.summary.dump() << std::endl;
  return 0;
}

}  // namespace app
