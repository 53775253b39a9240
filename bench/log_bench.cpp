// The log file's cost per line: the batched, capped file the engine writes, against a writer that
// flushes every line (as the log did before). The mixed stream has the levels of a bot run's log:
// of 100 lines 46 info, 36 warning and 18 error, and warnings and errors go out at once.
//
// Goals (wall time per line, medians): info lines at least 4 times as fast as with a flush per line;
// the run mix, whose warnings and errors go out at once, at least 1.4 times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace {

class LogBenchDir {
 public:
  LogBenchDir() {
    std::string pattern = "/tmp/jiachu-log-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~LogBenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  LogBenchDir(const LogBenchDir&) = delete;
  LogBenchDir& operator=(const LogBenchDir&) = delete;
  std::string File() const { return path_ + "/jiachu.log"; }

 private:
  std::string path_;
};

// A line flushed as soon as it is written, its local time converted every time.
class PerLineFlushWriter {
 public:
  explicit PerLineFlushWriter(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}
  ~PerLineFlushWriter() {
    if (file_ != nullptr) std::fclose(file_);
  }
  PerLineFlushWriter(const PerLineFlushWriter&) = delete;
  PerLineFlushWriter& operator=(const PerLineFlushWriter&) = delete;
  void Write(engine::LogLevel level, std::string_view text) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file_, "%s [%s] %.*s\n", stamp, engine::LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

constexpr std::string_view kLine = "Monster0对敌人【PlayerActor】使用【普通攻击】技能，预计造成伤害【26】点";

engine::LogLevel RunMixLevel(int64_t i) {
  const int64_t n = i % 100;
  return n < 46 ? engine::LogLevel::Info : n < 82 ? engine::LogLevel::Warning : engine::LogLevel::Error;
}

template <typename Writer>
void WriteLines(benchmark::State& state, Writer& writer, bool mixed) {
  int64_t i = 0;
  for (auto _ : state) {
    writer.Write(mixed ? RunMixLevel(i) : engine::LogLevel::Info, kLine);
    ++i;
  }
  state.SetItemsProcessed(i);
  state.SetBytesProcessed(i * static_cast<int64_t>(kLine.size() + 30));
}

void BM_LogFile_InfoLines(benchmark::State& state) {
  LogBenchDir dir;
  engine::FileSink sink(dir.File());
  WriteLines(state, sink, false);
}
BENCHMARK(BM_LogFile_InfoLines);

void BM_LogFile_RunMix(benchmark::State& state) {
  LogBenchDir dir;
  engine::FileSink sink(dir.File());
  WriteLines(state, sink, true);
}
BENCHMARK(BM_LogFile_RunMix);

void BM_LogFile_PerLineFlush_InfoLines(benchmark::State& state) {
  LogBenchDir dir;
  PerLineFlushWriter writer(dir.File());
  WriteLines(state, writer, false);
}
BENCHMARK(BM_LogFile_PerLineFlush_InfoLines);

void BM_LogFile_PerLineFlush_RunMix(benchmark::State& state) {
  LogBenchDir dir;
  PerLineFlushWriter writer(dir.File());
  WriteLines(state, writer, true);
}
BENCHMARK(BM_LogFile_PerLineFlush_RunMix);

}  // namespace
