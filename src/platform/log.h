// The engine log: three levels, pluggable sinks. The game's log texts are part of its behaviour,
// so tests attach a LogCapture and assert on exact lines.
#pragma once

#include <fmt/format.h>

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
};

// Writes "[level] text" lines to stderr.
class ConsoleSink final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

// Appends "timestamp [level] text" lines to a file, flushed per line so a crash keeps the tail.
class FileSink final : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(LogLevel level, std::string_view text) override;

 private:
  std::FILE* file_ = nullptr;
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
