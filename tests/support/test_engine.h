// Shared test fixtures: temporary folders and a fresh engine on a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace testing_support {

// A new empty folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes `text` to `relative` inside the folder, creating folders on the way.
  std::filesystem::path Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// The shipped assets folder of the source tree.
std::filesystem::path ShippedAssets();

// A file's bytes as they are on disk (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& file);

struct EngineSetup {
  std::filesystem::path assetsDir;     // empty: a fresh temp folder for the test's own files
  bool persistentSettings = false;     // SQLite in a temp data folder rather than memory
  bool registerGameComponents = true;  // the game's component types in the registry
  engine::TimePoint now = engine::LocalClock::FromLocal(2026, 12, 22, 12, 0, 0);
  // Runs on the data folder before the engine opens it (a stored file to start from).
  std::function<void(const std::filesystem::path& dataDir)> prepareData;
};

// A set-up on the shipped assets: the real scenes, prefabs, tables and pictures.
EngineSetup ShippedSetup();

// An engine on a manual 60 fps frame clock and a manual local clock, with a temp data folder.
class TestEngine {
 public:
  explicit TestEngine(EngineSetup setup = {});
  ~TestEngine();

  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::ManualTimeSource& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }
  // Writes a file into the test's own assets folder (when the setup gave none).
  void WriteAsset(const std::string& relative, const std::string& text) const;

 private:
  TempDir data_;
  TempDir ownAssets_;
  std::filesystem::path assetsDir_;
  engine::ManualTimeSource* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
