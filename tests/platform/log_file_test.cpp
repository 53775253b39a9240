// The log file: its cap and the files kept beside it, batched writes and when they reach the disk,
// and paths written relative to the data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/test_engine.h"

namespace log_file_test {
namespace {

using engine::FileSink;
using engine::FileSinkOptions;
using engine::Log;
using engine::LogLevel;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

std::vector<std::string> FileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text of a line as written ("2026-12-26 03:00:00 [info] text" -> "[info] text").
std::string Unstamped(const std::string& line) { return line.size() > 20 ? line.substr(20) : line; }

std::uintmax_t SizeOrZero(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

TEST(LogFile, AsideNamesKeepTheExtension) {
  EXPECT_EQ(FileSink::AsideName("/d/jiachu.log", 1), "/d/jiachu.1.log");
  EXPECT_EQ(FileSink::AsideName("/d/jiachu.log", 2), "/d/jiachu.2.log");
  EXPECT_EQ(FileSink::AsideName("/d/engine", 1), "/d/engine.1");
}

// Many lines through a small cap: no file passes it, only `keepOld` files are kept beside the
// current one, and the kept files with the current one hold the newest lines without a gap.
TEST(LogFile, AFullFileMovesAsideAndOnlyTheNewestAreKept) {
  struct Case {
    int keepOld;
    int filesKept;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE("keepOld " + std::to_string(c.keepOld));
    TempDir dir;
    const std::string path = (dir.path() / "jiachu.log").string();
    constexpr std::uintmax_t kCap = 400;
    {
      FileSinkOptions options;
      options.maxBytes = kCap;
      options.keepOld = c.keepOld;
      FileSink sink(path, options);
      for (int i = 0; i < 200; ++i) sink.Write(LogLevel::Info, "第" + std::to_string(i) + "行");
      EXPECT_LE(sink.size(), kCap);
    }
    std::vector<std::string> all;
    for (int n = c.keepOld; n >= 1; --n) {
      const auto aside = FileSink::AsideName(path, n);
      ASSERT_TRUE(std::filesystem::exists(aside)) << aside;
      EXPECT_LE(SizeOrZero(aside), kCap);
      EXPECT_GT(SizeOrZero(aside), kCap / 2) << "a file moves aside only when it is nearly full";
      for (const auto& line : FileLines(aside)) all.push_back(Unstamped(line));
    }
    EXPECT_FALSE(std::filesystem::exists(FileSink::AsideName(path, c.filesKept + 1)));
    EXPECT_LE(SizeOrZero(path), kCap);
    for (const auto& line : FileLines(path)) all.push_back(Unstamped(line));
    ASSERT_FALSE(all.empty());
    const int first = 200 - static_cast<int>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(all[i], "[info] 第" + std::to_string(first + static_cast<int>(i)) + "行");
  }
}

TEST(LogFile, ALineLongerThanTheCapIsCutAtACharacter) {
  TempDir dir;
  const std::string path = (dir.path() / "jiachu.log").string();
  FileSinkOptions options;
  options.maxBytes = 100;
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "菜";  // 3 bytes each
  {
    FileSink sink(path, options);
    sink.Write(LogLevel::Error, longText);
  }
  const std::string bytes = ReadFileBytes(path);
  EXPECT_LE(bytes.size(), 100u);
  const auto lines = FileLines(path);
  ASSERT_EQ(lines.size(), 1u);
  const std::string text = Unstamped(lines[0]).substr(std::string("[error] ").size());
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.size() % 3, 0u) << "cut inside a character";
  EXPECT_EQ(longText.compare(0, text.size(), text), 0);
}

// Each run has a file of its own; the earlier run's stays beside it. A file from an older build
// that never capped it keeps only its last part, whole lines.
TEST(LogFile, ANewRunMovesTheEarlierRunsFileAsideWithinTheCap) {
  TempDir dir;
  const std::string path = (dir.path() / "jiachu.log").string();
  FileSinkOptions options;
  options.maxBytes = 1000;
  {
    std::string old;
    for (int i = 0; i < 500; ++i) old += "2026-01-01 00:00:00 [error] old " + std::to_string(i) + "\n";
    dir.Write("jiachu.log", old);
  }
  { FileSink second(path, options); }  // an empty run leaves an empty file
  { FileSink third(path, options); }   // and the empty file does not push the earlier one out
  const auto kept = FileLines(FileSink::AsideName(path, 1));
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(SizeOrZero(FileSink::AsideName(path, 1)), 1000u);
  EXPECT_EQ(kept.back(), "2026-01-01 00:00:00 [error] old 499");
  EXPECT_THAT(kept.front(), ::testing::StartsWith("2026-01-01 00:00:00 [error] old "));

  {
    FileSink fourth(path, options);
    fourth.Write(LogLevel::Warning, "fourth");
  }
  {
    FileSink fifth(path, options);
    fifth.Write(LogLevel::Warning, "fifth");
  }
  EXPECT_THAT(FileLines(path), ::testing::ElementsAre(::testing::EndsWith("[warning] fifth")));
  EXPECT_THAT(FileLines(FileSink::AsideName(path, 1)), ::testing::ElementsAre(::testing::EndsWith("[warning] fourth")));
}

// Info lines wait for their second; a warning or an error takes them out at once, in order; the
// sink's end takes out the rest.
TEST(LogFile, InfoLinesWaitUntilTheirSecondAWarningOrTheEnd) {
  TempDir dir;
  const std::string path = (dir.path() / "jiachu.log").string();
  double now = 100.0;
  FileSinkOptions options;
  options.clock = [&now] { return now; };
  auto lines = [&] {
    std::vector<std::string> out;
    for (const auto& line : FileLines(path)) out.push_back(Unstamped(line));
    return out;
  };
  {
    FileSink sink(path, options);
    sink.Write(LogLevel::Info, "one");
    now += 0.5;
    sink.Write(LogLevel::Info, "two");
    sink.FlushIfDue();
    EXPECT_THAT(lines(), ::testing::IsEmpty());
    now += 0.6;  // the oldest has waited 1.1 s
    sink.FlushIfDue();
    EXPECT_THAT(lines(), ::testing::ElementsAre("[info] one", "[info] two"));

    sink.Write(LogLevel::Info, "three");
    sink.Write(LogLevel::Warning, "four");
    EXPECT_THAT(lines(), ::testing::ElementsAre("[info] one", "[info] two", "[info] three", "[warning] four"));
    sink.Write(LogLevel::Info, "five");
    sink.Write(LogLevel::Error, "six");
    EXPECT_EQ(lines().size(), 6u);

    sink.Write(LogLevel::Info, "seven");
    now += 5;  // a line after a quiet spell takes the waiting one out with it
    sink.Write(LogLevel::Info, "eight");
    EXPECT_EQ(lines().back(), "[info] eight");

    sink.Write(LogLevel::Info, "nine");
    EXPECT_EQ(lines().back(), "[info] eight");
  }
  EXPECT_EQ(lines().back(), "[info] nine");
}

// With no line after it, an info line still reaches the disk within its second: the frame loop
// writes it out (a kill loses no more); the engine's end writes out the rest.
TEST(LogFile, TheEnginesFramesWriteOutWaitingLinesAndItsEndTheRest) {
  TempDir dir;
  const auto file = dir.path() / "jiachu.log";
  double now = 0;
  {
    engine::EngineOptions options;
    options.dataDir = dir.path();
    options.logFileName = "jiachu.log";
    options.settings = std::make_unique<engine::MemorySettings>();
    options.logClock = [&now] { return now; };
    engine::Engine game(std::move(options));
    Log::Info("a quiet line");
    game.RunFrame();
    EXPECT_THAT(FileLines(file), ::testing::IsEmpty());
    now += 1.0;
    game.RunFrame();
    EXPECT_THAT(FileLines(file), ::testing::ElementsAre(::testing::EndsWith("[info] a quiet line")));
    Log::Info("last words");
    game.RunFrame();
  }
  EXPECT_THAT(FileLines(file), ::testing::ElementsAre(::testing::EndsWith("[info] a quiet line"),
                                                      ::testing::EndsWith("[info] last words")));
}

// A run asked for game time stamps every line with the frames' seconds beside the wall time, as the
// frames advanced (a manual clock races ahead of the wall); without it a line has the wall time only.
TEST(LogFile, GameTimeStandsBesideTheWallTimeWhenAsked) {
  for (const bool gameTime : {false, true}) {
    SCOPED_TRACE(gameTime);
    TempDir dir;
    const auto file = dir.path() / "jiachu.log";
    {
      engine::EngineOptions options;
      options.dataDir = dir.path();
      options.logFileName = "jiachu.log";
      options.settings = std::make_unique<engine::MemorySettings>();
      options.frameClock = std::make_unique<engine::ManualFrameClock>(0.25);
      options.logGameTime = gameTime;
      engine::Engine game(std::move(options));
      Log::Info("at the start");
      for (int i = 0; i < 10; ++i) game.RunFrame();
      Log::Warning("later");
    }
    const auto lines = FileLines(file);
    ASSERT_EQ(lines.size(), 2u);
    if (gameTime) {
      EXPECT_EQ(Unstamped(lines[0]), "t=0.00 [info] at the start");
      EXPECT_EQ(Unstamped(lines[1]), "t=2.50 [warning] later");
    } else {
      EXPECT_EQ(Unstamped(lines[1]), "[warning] later");
    }
  }
}

// A crash writes out the info lines that were waiting before the process dies.
TEST(LogFileDeathTest, ACrashWritesOutWaitingLines) {
  struct Case {
    const char* name;
    void (*crash)();
  };
  const Case cases[] = {
      {"abort", [] { std::abort(); }},
      {"segfault signal", [] { std::raise(SIGSEGV); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = (dir.path() / "jiachu.log").string();
    EXPECT_DEATH(
        {
          Log::FlushOnCrashSignals();
          auto sink = std::make_shared<FileSink>(path);
          Log::AddSink(sink);
          Log::Info(std::string("before the ") + c.name);
          c.crash();
        },
        "");
    EXPECT_THAT(FileLines(path), ::testing::ElementsAre(::testing::EndsWith(std::string("before the ") + c.name)));
  }
}

TEST(LogPaths, TheDataFolderIsWrittenRelativeToItself) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"/home/ann/.local/share/jiachu/settings.db", "settings.db"},
      {"cannot open /home/ann/.local/share/jiachu: denied", "cannot open .: denied"},
      {"\"/home/ann/.local/share/jiachu\"", "\".\""},
      {"from /home/ann/.local/share/jiachu/a to /home/ann/.local/share/jiachu/b/c", "from a to b/c"},
      {"/home/ann/.local/share/jiachu", "."},
      // Not the data folder: another folder, or the same name under another folder.
      {"/home/ann/.local/share/jiachu-old/x", "/home/ann/.local/share/jiachu-old/x"},
      {"/mnt/home/ann/.local/share/jiachu/x", "/mnt/home/ann/.local/share/jiachu/x"},
      {"no path here", "no path here"},
  };
  const std::string before = Log::DataFolder();
  Log::SetDataFolder("/home/ann/.local/share/jiachu/");
  engine::LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(Log::RelativeToDataFolder(c.text), c.written) << c.text;
    Log::Warning(c.text);
  }
  Log::SetDataFolder(before);
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.written);
  EXPECT_EQ(log.Lines(LogLevel::Warning), expected) << "every line goes through it";
}

// The engine keeps its data folder absolute, so a relative one given to it is cut too.
TEST(LogPaths, AnEnginesDataFolderGivenRelativeIsCutToo) {
  TempDir dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    engine::EngineOptions options;
    options.dataDir = "data/./here/";
    options.logFileName = "jiachu.log";
    engine::Engine game(std::move(options));
    engine::LogCapture log;
    const auto file = std::filesystem::path(engine::Application::persistentDataPath()) / "PlayerData.json";
    EXPECT_TRUE(file.is_absolute());
    Log::Error("cannot write " + file.string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write PlayerData.json"));
  }
  std::filesystem::current_path(cwd);
  const std::string written = ReadFileBytes(dir.path() / "data" / "here" / "jiachu.log");
  EXPECT_THAT(written, ::testing::HasSubstr("[error] cannot write PlayerData.json\n"));
  EXPECT_THAT(written, ::testing::Not(::testing::HasSubstr(dir.path().string())));
}

}  // namespace
}  // namespace log_file_test
