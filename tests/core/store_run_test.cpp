// A headless run whose stored settings go wrong, through the command line as a player runs it:
// the console says what happened, and the exit code never claims a run stored what it lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/headless.h"
#include "support/full_disk_vfs.h"
#include "support/test_engine.h"

namespace core_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::FullDiskVfs;

struct CliRun {
  int code = -1;
  std::string out, err;
  nlohmann::json summary;
};

CliRun RunJiachu(const std::filesystem::path& dataDir, const std::string& seconds) {
  std::vector<std::string> args = {"jiachu", "--headless", "--seconds",  seconds,
                                   "--seed", "2",          "--data-dir", dataDir.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  CliRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run.code = app::Main(static_cast<int>(argv.size()), argv.data());
  run.out = ::testing::internal::GetCapturedStdout();
  run.err = ::testing::internal::GetCapturedStderr();
  run.summary = nlohmann::json::parse(run.out, nullptr, false);
  return run;
}

TEST(StoreRunTest, ARunOnAFullDiskSaysSoAndExitsWithItsOwnCode) {
  FullDiskVfs disk;
  testing_support::TempDir dir;
  const CliRun first = RunJiachu(dir.path(), "5");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.err, "");

  disk.Fill();
  const CliRun full = RunJiachu(dir.path(), "30");
  EXPECT_EQ(full.code, app::kExitUnsaved);
  EXPECT_THAT(full.err, HasSubstr("jiachu: warning: "));
  EXPECT_THAT(full.err, HasSubstr("could not be stored in " + (dir.path() / "settings.db").string() +
                                  " (is the disk full?): the next start goes back to the progress stored before"));
  // The run itself played, and says what it showed.
  ASSERT_FALSE(full.summary.is_discarded()) << full.out;
  EXPECT_EQ(full.summary["frames"], 1800);

  // Room again: a run stores its changes and ends clean.
  disk.Free();
  const CliRun after = RunJiachu(dir.path(), "5");
  EXPECT_EQ(after.code, 0) << after.err;
  EXPECT_EQ(after.err, "");
}

TEST(StoreRunTest, ADamagedFileIsKeptAsideAndTheRunStartsAfreshWithAWarning) {
  testing_support::TempDir dir;
  ASSERT_EQ(RunJiachu(dir.path(), "5").code, 0);
  const auto file = dir.path() / "settings.db";
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  const std::string damaged = testing_support::ReadFileBytes(file);

  const CliRun run = RunJiachu(dir.path(), "5");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("jiachu: warning: the stored settings were damaged; they are kept as " +
                                 file.string() + ".damaged-"));
  ASSERT_FALSE(run.summary.is_discarded()) << run.out;
  EXPECT_EQ(run.summary["level"], 1);
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (const std::string name = entry.path().filename().string();
        name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(testing_support::ReadFileBytes(kept[0]), damaged);

  // The next run finds the new file sound and says nothing.
  const CliRun next = RunJiachu(dir.path(), "5");
  EXPECT_EQ(next.code, 0);
  EXPECT_THAT(next.err, Not(HasSubstr("damaged")));
}

}  // namespace
}  // namespace core_test
