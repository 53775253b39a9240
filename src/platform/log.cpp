#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::vector<std::shared_ptr<LogSink>>& Sinks() {
  static std::vector<std::shared_ptr<LogSink>> sinks;
  return sinks;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(LogLevel level, std::string_view text) {
  if (file_ == nullptr) return;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(file_, "%s [%s] %.*s\n", stamp, LogLevelName(level), static_cast<int>(text.size()), text.data());
  std::fflush(file_);
}

void MemorySink::Write(LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); }

void Log::Write(LogLevel level, std::string_view text) {
  // A sink may detach another while we write, so walk a snapshot.
  auto& sinks = Sinks();
  if (sinks.empty()) return;
  if (sinks.size() == 1) {
    auto keep = sinks.front();
    keep->Write(level, text);
    return;
  }
  const auto snapshot = sinks;
  for (const auto& sink : snapshot) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& sinks = Sinks();
  if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() { Sinks().clear(); }

LogCapture::LogCapture() : sink_(std::make_shared<MemorySink>()) { Log::AddSink(sink_); }

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(Entries().begin(), Entries().end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(Entries().begin(), Entries().end(), [&](const LogEntry& e) { return e.text == text; });
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& e : Entries())
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace engine
