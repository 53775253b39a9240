#include "platform/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/fields.h"
#include "platform/internal/world.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sequence.h"

namespace engine {
namespace {

Engine* g_engine = nullptr;
uint64_t g_nextSerial = 1;

std::unique_ptr<SettingsStore> OpenSettings(const std::filesystem::path& dataDir, TimePoint now, std::string& problem,
                                            std::filesystem::path& movedAside) {
  if (dataDir.empty()) return std::make_unique<MemorySettings>();
  auto store = std::make_unique<SqliteSettings>((dataDir / "settings.db").string(), now);
  if (!store->Ok()) problem = store->Error();
  if (!store->MovedAside().empty()) movedAside = store->MovedAside();
  return store;
}

// Absolute and in one spelling, so that every path made from it is one the log writes relative to it.
std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::path out = std::filesystem::absolute(folder, ec);
  if (ec) return folder;
  out = out.lexically_normal();
  if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
  return out;
}

// How often changes the file refused are tried again, in seconds of real time.
constexpr double kSettingsRetrySeconds = 1.0;

}  // namespace

Engine::Engine(EngineOptions options)
    : previous_(g_engine),
      previousScheduler_(nullptr),
      previousWorld_(nullptr),
      dataDir_(AbsoluteFolder(options.dataDir)),
      frameClock_(options.frameClock ? std::move(options.frameClock) : std::make_unique<ManualFrameClock>()),
      timeSource_(options.timeSource ? std::move(options.timeSource) : std::make_unique<SystemTimeSource>()),
      resources_(std::make_unique<ResourceCache>(std::move(options.assetsDir))),
      registry_(std::make_unique<ComponentRegistry>()),
      random_(options.seed),
      serial_(g_nextSerial++),
      sequences_(std::make_unique<SequenceScheduler>()),
      world_(std::make_unique<World>()) {
  g_engine = this;
  if (!options.generatedAssetsDir.empty()) resources_->AddRoot(std::move(options.generatedAssetsDir));
  previousScheduler_ = SequenceScheduler::Install(sequences_.get());
  previousWorld_ = World::Install(world_.get());
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) settingsProblem_ = "cannot create the data folder " + dataDir_.string() + ": " + ec.message();
    if (options.logToFile) {
      FileSinkOptions file;
      file.maxBytes = options.logMaxBytes;
      file.keepOld = options.logKeepFiles;
      file.clock = std::move(options.logClock);
      if (options.logGameTime) file.gameClock = [this] { return time_.unscaledTime; };
      logFile_ = std::make_shared<FileSink>((dataDir_ / options.logFileName).string(), std::move(file));
      if (logFile_->IsOpen()) Log::AddSink(logFile_);
    }
  }
  previousLogFolder_ = Log::DataFolder();
  Log::SetDataFolder(dataDir_.string());
  settings_ = options.settings ? std::move(options.settings)
                               : OpenSettings(dataDir_, timeSource_->Now(), settingsProblem_, settingsMovedAside_);
  if (!settingsProblem_.empty()) Log::Error(settingsProblem_);
}

Engine::~Engine() {
  // Objects go first, while every service their OnDestroy may use still stands.
  world_->DestroyEverything();
  // The store goes next, while the log file still listens: its last try of what the file
  // refused, and the line for anything lost.
  settings_.reset();
  World::Install(previousWorld_);
  SequenceScheduler::Install(previousScheduler_);
  if (logFile_) Log::RemoveSink(logFile_);
  Log::SetDataFolder(previousLogFolder_);
  g_engine = previous_;
}

Engine& Engine::Current() { return *g_engine; }
Engine* Engine::TryCurrent() { return g_engine; }

int Engine::AddSystem(FramePhase phase, std::function<void()> system) {
  systems_.push_back({nextSystemId_, phase, std::make_shared<std::function<void()>>(std::move(system))});
  return nextSystemId_++;
}

void Engine::RemoveSystem(int id) {
  if (id <= 0) return;
  // While systems run, the list keeps its places so that none is skipped; the entry goes afterwards.
  if (runningSystems_ > 0) {
    for (auto& s : systems_)
      if (s.id == id) s.id = 0;
    return;
  }
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; }),
                 systems_.end());
}

void Engine::RunSystems(FramePhase phase) {
  ++runningSystems_;
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase || systems_[i].id == 0) continue;
    // Held here: the system may add others, which can move the list.
    const std::shared_ptr<std::function<void()>> run = systems_[i].run;
    (*run)();
  }
  if (--runningSystems_ == 0)
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const System& s) { return s.id == 0; }),
                   systems_.end());
}

void Engine::RunFrame() {
  const double step = std::max(0.0, frameClock_->NextFrame());
  time_.unscaledDeltaTime = static_cast<float>(step);
  time_.deltaTime = std::min(static_cast<float>(step), time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += step;
  time_.time += static_cast<double>(std::min(static_cast<float>(step), time_.maximumDeltaTime)) * time_.timeScale;
  ++time_.frameCount;
  sequences_->frame = time_.frameCount;
  sequences_->gameTime = time_.time;
  sequences_->realTime = time_.unscaledTime;
  // A count read per frame; the retry itself only while something waits.
  if (settings_->Unsaved() > 0 && time_.unscaledTime >= settingsRetryAt_) {
    settings_->SaveUnsaved();
    settingsRetryAt_ = time_.unscaledTime + kSettingsRetrySeconds;
  }

  world_->BeginFrame();
  world_->RunStarts();
  world_->RunUpdates();
  sequences_->ResumeWaiting(time_.frameCount, time_.time, time_.unscaledTime);
  RunSystems(FramePhase::AfterUpdate);
  world_->RunLateUpdates();
  RunSystems(FramePhase::Render);
  sequences_->ResumeEndOfFrame(time_.frameCount);
  world_->ProcessDestroys();
  world_->EndFrame();
  world_->ProcessSceneLoads();
  // Info lines reach the disk within about a second even when no other line follows them.
  if (logFile_) logFile_->FlushIfDue();
}

void Engine::RunFor(double seconds) {
  const double end = time_.unscaledTime + seconds;
  do {
    RunFrame();
  } while (time_.unscaledTime + 1e-9 < end && !quitRequested_);
}

void Engine::RunFrames(int64_t count) {
  for (int64_t i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

// ---- Application -----------------------------------------------------------------------------

std::string Application::persistentDataPath() { return Engine::Current().dataDir().string(); }

void Application::Quit() { Engine::Current().RequestQuit(); }

std::filesystem::path Application::DefaultDataDir(std::string_view name) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/')
    return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share" / name;
  return std::filesystem::current_path() / (std::string(name) + "-data");
}

// ---- Time ------------------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::timeScale(float value) { Engine::Current().time().timeScale = std::max(0.0f, value); }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

double RealFrameClock::NextFrame() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return 0.0;
  }
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

// ---- LocalClock ------------------------------------------------------------------------------

TimePoint LocalClock::Now() { return Engine::Current().timeSource().Now(); }

LocalDateTime LocalClock::ToLocal(TimePoint t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&seconds, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

namespace {

// The seconds a system_clock time point can hold (its ticks are nanoseconds: about 1678 to 2262).
constexpr int64_t kClockMinSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::min()).count() + 1;
constexpr int64_t kClockMaxSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count() - 1;

// mktime's answer, or absent when the moment has no time_t or no time point.
std::optional<std::time_t> LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Far outside the clock's years tm_year itself would overflow; mktime could not help anyway.
  if (year < 1000 || year > 9999) return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
    return std::nullopt;
  if (static_cast<int64_t>(t) < kClockMinSeconds || static_cast<int64_t>(t) > kClockMaxSeconds) return std::nullopt;
  return t;
}

}  // namespace

TimePoint LocalClock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  // Out of the clock's range the nearest end, rather than a time point that overflows.
  if (const auto t = LocalSeconds(year, month, day, hour, minute, second))
    return std::chrono::system_clock::from_time_t(*t);
  return year < 1970
             ? TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(kClockMinSeconds)))
             : TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(kClockMaxSeconds)));
}

std::string LocalClock::Format(TimePoint t) {
  const LocalDateTime l = ToLocal(t);
  // Room for six ints at their widest ("-2147483648") and five separators, so no value truncates.
  char text[6 * 11 + 5 + 1];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute, l.second);
  return text;
}

std::optional<TimePoint> LocalClock::Parse(std::string_view text) {
  int y, mo, d, h, mi, s;
  char tail;
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return std::nullopt;
  // A moment the clock cannot hold is no moment at all.
  const auto t = LocalSeconds(y, mo, d, h, mi, s);
  if (!t) return std::nullopt;
  return std::chrono::system_clock::from_time_t(*t);
}

// ---- Random ----------------------------------------------------------------------------------

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  for (auto& s : state_) s = SplitMix(seed);
  scripted_.clear();
}

// xoshiro256**: small, fast and the same everywhere.
uint64_t RandomSource::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomSource::Range(int min, int maxExclusive) {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    if (maxExclusive <= min) return min;
    return std::clamp(static_cast<int>(v), min, maxExclusive - 1);
  }
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Reject the top sliver so every value is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float RandomSource::Range(float min, float max) {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    return static_cast<float>(v);
  }
  return min + (max - min) * value();
}

float RandomSource::value() {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    return static_cast<float>(v);
  }
  // 24 bits: every float in [0, 1] on a grid of 2^-24, both ends included.
  return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

int Random::Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Source().Range(min, max); }
float Random::value() { return Source().value(); }
RandomSource& Random::Source() { return Engine::Current().random(); }

}  // namespace engine
