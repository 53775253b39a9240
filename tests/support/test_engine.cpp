/*
 * Builds the engine each test runs on, from temporary folders, a manual clock and the options
 * chosen in EngineSetup. TestEngine turns the setup into engine options, lets the test prepare its
 * data folder, and only then creates the engine and registers the components.
 */
#include "support/test_engine.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/registration.h"
#include "core/input_manager.h"

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jiachu-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& text) const {
  const auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::filesystem::path ShippedAssets() { return JIACHU_TEST_ASSETS_DIR; }

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

EngineSetup ShippedSetup() {
  EngineSetup setup;
  setup.assetsDir = ShippedAssets();
  return setup;
}

TestEngine::TestEngine(EngineSetup setup) {
  assetsDir_ = setup.assetsDir.empty() ? ownAssets_.path() : setup.assetsDir;
  engine::EngineOptions options;
  options.assetsDir = assetsDir_;
  // Generated assets go only with a given assets folder; a test on its own folder sees just the
  // files it writes.
  if (!setup.assetsDir.empty()) options.generatedAssetsDir = JIACHU_GENERATED_ASSETS_DIR;
  options.dataDir = data_.path();
  if (!setup.persistentSettings) options.settings = std::make_unique<engine::MemorySettings>();
  auto clock = std::make_unique<engine::ManualTimeSource>(setup.now);
  // Taken before the move, which leaves the local pointer empty; clock() hands it out later.
  clock_ = clock.get();
  options.timeSource = std::move(clock);
  options.logToFile = false;
  if (setup.prepareData) setup.prepareData(data_.path());
  engine_ = std::make_unique<engine::Engine>(std::move(options));
  if (setup.registerGameComponents) app::RegisterComponents(engine_->registry());
  // A process-wide flag: each test starts with input available, as the game does.
  Marrowfield::InputManager::isTouchAvailable = true;
}

// The engine goes first, while its data and assets folders still exist.
TestEngine::~TestEngine() { engine_.reset(); }

void TestEngine::WriteAsset(const std::string& relative, const std::string& text) const {
  ownAssets_.Write(relative, text);
}

}  // namespace testing_support
