// The engine: owns every service and runs the frame loop.
//
// One frame, in order:
//   1. time       the frame clock's step; deltaTime = min(step, maximumDeltaTime) * timeScale
//   2. Start      of every component enabled since the last frame
//   3. Update     of every started, active and enabled component, in the order they started
//   4. sequences  whose frame, game-time, real-time or condition wait has ended
//   5. systems    of the AfterUpdate phase (tweens, animation players, ...)
//   6. LateUpdate
//   7. systems    of the Render phase (the front-end draws here)
//   8. sequences  waiting for the end of the frame
//   9. Destroy    calls of this frame take effect; then a requested scene load happens
//
// Services are reached through their facades (Time, Settings, Resources, SceneManager, Random,
// LocalClock, Application), which talk to the current engine. Constructing an engine makes it the
// current one; destroying it restores the previous one, so tests build a fresh engine each.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "platform/time.h"

namespace engine {

class ComponentRegistry;
class FileSink;
class ResourceCache;
class SequenceScheduler;
class World;

struct EngineOptions {
  std::filesystem::path assetsDir;           // where packed resources live
  std::filesystem::path generatedAssetsDir;  // resources the build makes (sounds), searched after assetsDir
  // The persistent data folder (settings.db, the log file, exports). Empty: nothing is kept on disk.
  std::filesystem::path dataDir;
  // Overrides the store; by default SQLite in the data folder, or memory without one.
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<FrameClock> frameClock;  // default: manual, 60 frames a second
  std::unique_ptr<TimeSource> timeSource;  // default: the system clock
  uint64_t seed = 1;
  bool logToFile = true;                   // a log file in the data folder
  std::string logFileName = "engine.log";  // its name: the application names its own
  std::uintmax_t logMaxBytes = 4u << 20;   // one log file's cap (0: none)
  int logKeepFiles = 1;                    // earlier files kept beside it (name.1.log, ...)
  // Seconds on a steady clock for how long info lines wait before the frame loop writes them out;
  // empty: the real one.
  std::function<double()> logClock;
  // Each log line also carries the seconds played (the frames' unscaled time): a run on a manual
  // clock plays hours in minutes, and its wall times say nothing of when in the game a line came.
  bool logGameTime = false;
};

enum class FramePhase { AfterUpdate, Render };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  void RunFrame();
  // Runs frames until `seconds` of frame-clock time have passed (at least one frame).
  void RunFor(double seconds);
  // Runs exactly `count` frames.
  void RunFrames(int64_t count);

  // Frame systems run in their phase every frame, in the order added. The id removes one.
  int AddSystem(FramePhase phase, std::function<void()> system);
  void RemoveSystem(int id);

  World& world() { return *world_; }
  SequenceScheduler& sequences() { return *sequences_; }
  SettingsStore& settings() { return *settings_; }
  ResourceCache& resources() { return *resources_; }
  ComponentRegistry& registry() { return *registry_; }
  RandomSource& random() { return random_; }
  TimeState& time() { return time_; }
  FrameClock& frameClock() { return *frameClock_; }
  TimeSource& timeSource() { return *timeSource_; }
  void SetTimeSource(std::unique_ptr<TimeSource> source) { timeSource_ = std::move(source); }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Per-engine state of a subsystem that is no scene object (a pool, a badge tree, the audio
  // output): made on first use, destroyed with the engine after every scene object is gone.
  template <typename T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  // The service if it was made, without making it.
  template <typename T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Differs for every engine made in this process, even one built where an old one stood.
  uint64_t serial() const { return serial_; }

  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  // Where the settings came from, or why they could not be opened (empty when fine).
  const std::string& settingsProblem() const { return settingsProblem_; }
  // A damaged settings file found at start, kept under this name; a new empty one took its place.
  const std::filesystem::path& settingsMovedAside() const { return settingsMovedAside_; }

 private:
  Engine* previous_;
  SequenceScheduler* previousScheduler_;
  World* previousWorld_;
  std::filesystem::path dataDir_;
  std::string settingsProblem_;
  std::filesystem::path settingsMovedAside_;
  double settingsRetryAt_ = 0;
  std::shared_ptr<FileSink> logFile_;
  std::string previousLogFolder_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<FrameClock> frameClock_;
  std::unique_ptr<TimeSource> timeSource_;
  std::unique_ptr<ResourceCache> resources_;
  std::unique_ptr<ComponentRegistry> registry_;
  RandomSource random_;
  TimeState time_;
  struct System {
    int id;  // 0 once removed while systems run
    FramePhase phase;
    std::shared_ptr<std::function<void()>> run;  // shared: a running system outlives its removal
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  int runningSystems_ = 0;
  bool quitRequested_ = false;
  uint64_t serial_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  // Declared last: objects go before the services their hooks use.
  std::unique_ptr<SequenceScheduler> sequences_;
  std::unique_ptr<World> world_;

  void RunSystems(FramePhase phase);
};

// The game's view of its process and data folder.
class Application {
 public:
  // The browser build (the page, and the same program run headless under node), where a page
  // cannot quit itself and files do not reach the player's folders. JIACHU_WEB is defined there.
  static constexpr bool IsWebBuild() {
#ifdef JIACHU_WEB
    return true;
#else
    return false;
#endif
  }
  static std::string persistentDataPath();
  static void Quit();
  // The default persistent data folder of the application `name`: $XDG_DATA_HOME/<name>, or
  // ~/.local/share/<name>, or <name>-data in the working folder.
  static std::filesystem::path DefaultDataDir(std::string_view name);
};

// The stored settings, as game code reaches them.
class Settings {
 public:
  static SettingsStore& Store() { return Engine::Current().settings(); }
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static std::optional<std::string> GetString(std::string_view key) { return Store().GetString(key); }
  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace engine
