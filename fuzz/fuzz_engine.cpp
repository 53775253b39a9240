#include "fuzz_engine.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/registration.h"
#include "platform/settings.h"

namespace fuzzing {

namespace {

std::filesystem::path ScratchDataDir() {
  // Exports need a data folder; one per process, so parallel fuzz jobs never share a file.
  auto dir = std::filesystem::temp_directory_path() / ("jiachu-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

engine::Engine& QuietEngine(bool gameComponents) {
  static std::unique_ptr<engine::Engine> engine = [gameComponents] {
    engine::EngineOptions options;
    options.assetsDir = JIACHU_FUZZ_ASSETS_DIR;
    options.dataDir = ScratchDataDir();
    options.settings = std::make_unique<engine::MemorySettings>();
    options.logToFile = false;
    auto made = std::make_unique<engine::Engine>(std::move(options));
    if (gameComponents) app::RegisterComponents(made->registry());
    return made;
  }();
  return *engine;
}

}  // namespace fuzzing
