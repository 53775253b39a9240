// The engine log: three levels, pluggable sinks. The game's log texts are part of its behaviour,
// so tests attach a LogCapture and assert on exact lines.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };
const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
  virtual void Flush() {}
};

// Writes "[level] text" lines to stderr.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

// How the log file keeps its size and when it reaches the disk.
struct FileSinkOptions {
  // One file's cap in bytes (0: none). A line that would pass it moves the file aside and starts a
  // new one, so the folder holds at most (keepOld + 1) * maxBytes of log.
  std::uintmax_t maxBytes = 4u << 20;
  int keepOld = 1;  // files moved aside that are kept: name.1.ext (the newest), name.2.ext, ...
  // Info lines wait in memory at most this long, counted from the oldest waiting one; a warning or
  // an error goes out at once with everything before it.
  double flushSeconds = 1.0;
  std::function<double()> clock;  // seconds on a steady clock; empty: the real one (tests set a manual one)
  // Seconds of play, written after the wall time as "t=12.50" (a headless run plays faster than the
  // wall clock, so its lines need their own time); empty: lines carry the wall time only.
  std::function<double()> gameClock;
};

// Writes "timestamp [level] text" lines to a file ("timestamp t=seconds [level] text" with a game clock). Each run has
// a file of its own: opening moves a non-empty file of an earlier run aside as name.1.ext. Lines are written in
// batches: at a warning or an error, when the oldest waiting info line is flushSeconds old (checked on each line and by
// the engine every frame), when a batch is large, at Flush and when the sink goes; a crash signal writes out what waits
// too (Log::FlushOnCrashSignals). A kill loses at most the last second of info lines.
class FileSink final : public LogSink {
 public:
  explicit FileSink(const std::string& path, FileSinkOptions options = {});
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  void Write(LogLevel level, std::string_view text) override;
  void Flush() override;
  // Writes out the waiting lines once the oldest has waited flushSeconds.
  void FlushIfDue();
  // Bytes in the current file, the waiting ones included.
  std::uintmax_t size() const { return size_; }
  // Where the n-th file moved aside goes: "a/jiachu.log", 1 -> "a/jiachu.1.log".
  static std::string AsideName(const std::string& path, int n);
  // For the crash handler only: writes what waits and counts it written (no allocation).
  void WriteOutForCrash();

 private:
  double Now() const;
  void Open(bool fresh);
  void MoveAside(bool trimOld);
  void WriteOut();

  std::string path_;
  FileSinkOptions options_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::string waiting_;
  double oldestWaiting_ = 0;
  int64_t stampSecond_ = -1;  // the second `stamp_` was made for
  std::string stamp_;
};

// Keeps every entry in memory.
class MemorySink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  const std::vector<LogEntry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Positional formats ("{0} 分钟") as the game's texts are written.
  template <typename... Args>
  static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
    Info(fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void WarningF(fmt::format_string<Args...> format, Args&&... args) {
    Warning(fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
    Error(fmt::format(format, std::forward<Args>(args)...));
  }

  // Sinks are shared so that a capture can detach itself safely. Adding the same sink twice is a no-op.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
  // Every sink writes out what it holds (at shutdown; the engine also does when it goes).
  static void Flush();
  // A crash (a fault or an abort) first writes out every log file's waiting lines, then goes on as
  // it would have. Installed once per process by the application.
  static void FlushOnCrashSignals();

  // Paths inside the data folder are written relative to it, so that no line names the player's
  // home folder: a line's occurrences of the folder's absolute path are cut to the path inside it
  // ("." for the folder itself). The engine sets this; an empty path writes lines as they are.
  static void SetDataFolder(const std::string& folder);
  static const std::string& DataFolder();
  // The text with the data folder's absolute paths cut as above.
  static std::string RelativeToDataFolder(std::string_view text);
};

// Attaches a memory sink for its lifetime; the test-side view of the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return sink_->Entries(); }
  bool Contains(LogLevel level, std::string_view text) const;
  bool Contains(std::string_view text) const;  // at any level
  // Entries at one level, in order.
  std::vector<std::string> Lines(LogLevel level) const;
  void Clear() { sink_->Clear(); }

 private:
  std::shared_ptr<MemorySink> sink_;
};

}  // namespace engine
