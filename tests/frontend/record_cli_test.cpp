// `jiachu export FILE` and `jiachu import FILE` as a player runs them on a data folder: a record
// goes out and back in, a bad record is refused with a clear message and changes nothing, and a
// damaged stored text neither stops an export nor the headless summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "support/test_engine.h"

namespace {

using nlohmann::ordered_json;
using testing_support::ReadFileBytes;
using testing_support::TempDir;

std::filesystem::path JiachuExecutable() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "src" / "jiachu";
}

struct RecordRun {
  int code = -1;
  std::string out, err;
};

class RecordCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(JiachuExecutable())) GTEST_SKIP() << "no jiachu executable";
  }

  RecordRun Run(const std::string& arguments) {
    const auto out = dir.path() / "stdout.txt", err = dir.path() / "stderr.txt";
    const std::string command = "'" + JiachuExecutable().string() + "' --assets '" +
                                testing_support::ShippedAssets().string() + "' --data-dir '" + data().string() + "' " +
                                arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    RecordRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
  }
  std::filesystem::path data() const { return dir.path() / "data"; }
  std::filesystem::path File(const char* name) const { return dir.path() / name; }
  ordered_json Exported(const char* name) {
    const RecordRun run = Run("export '" + File(name).string() + "'");
    EXPECT_EQ(run.code, 0) << run.err;
    return ordered_json::parse(ReadFileBytes(File(name)), nullptr, false);
  }
  // Writes one stored text into the data folder's settings, as a damaged store would hold it.
  void StoreText(const std::string& key, const std::string& value) const {
    engine::EngineOptions options;
    options.dataDir = data();
    options.logToFile = false;
    engine::Engine store(std::move(options));
    engine::Settings::SetString(key, value);
  }

  bool Stored(const std::string& key) const {
    engine::EngineOptions options;
    options.dataDir = data();
    options.logToFile = false;
    engine::Engine store(std::move(options));
    return engine::Settings::HasKey(key);
  }

  TempDir dir;
};

TEST_F(RecordCli, ExportsAndImportsARecordAndRefusesABadOneWhole) {
  RecordRun run = Run("export '" + File("none.json").string() + "'");
  EXPECT_EQ(run.code, 1);
  EXPECT_THAT(run.err, ::testing::HasSubstr("no player record in"));
  EXPECT_FALSE(std::filesystem::exists(File("none.json")));

  ASSERT_EQ(Run("--headless --seconds 1").code, 0);
  ordered_json record = Exported("first.json");
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.size(), 14u);
  EXPECT_EQ(record["PlayerLevel"], "1");

  record["PlayerGold"] = "500";
  record["PlayerLevel"] = "3";
  std::ofstream(File("good.json")) << record.dump(2);
  // The kitchen of the record being replaced holds pieces of its bag: they must not come back.
  StoreText("KitchenInFlight", "left by the replaced record");
  run = Run("import '" + File("good.json").string() + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(Stored("KitchenInFlight"));
  EXPECT_THAT(run.out, ::testing::HasSubstr("imported the player record"));
  const ordered_json imported = Exported("after.json");
  EXPECT_EQ(imported["PlayerGold"], "500");
  EXPECT_EQ(imported["PlayerLevel"], "3");

  struct Bad {
    const char* member;
    const char* value;  // nullptr: the text below replaces the whole file
    const char* says;
  };
  const Bad bad[] = {
      {"PlayerLevel", "0", "member \"PlayerLevel\" is out of range: 0"},
      {"PlayerLevel", "100000", "member \"PlayerLevel\" is out of range: 100000"},
      {"PlayerGold", "-5", "member \"PlayerGold\" is out of range: -5"},
      {"PlayerChangeKnifeLevel", "-3", "member \"PlayerChangeKnifeLevel\" is out of range: -3"},
      {"PlayerFoodEnumBag", "1;99999;", "member \"PlayerFoodEnumBag\": 1 dish(es) the design does not have"},
      {"PlayerFoodBag", "1:x;", "member \"PlayerFoodBag\": 1 piece(s) that are not \"id:count\""},
      {"PlayerExp", "1e3", "member \"PlayerExp\" is not a whole decimal number"},
      {nullptr, "{\"PlayerLevel\": \"2\"", "the text is not valid JSON"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.says);
    if (b.member != nullptr) {
      ordered_json text = record;
      text[b.member] = b.value;
      std::ofstream(File("bad.json")) << text.dump(2);
    } else {
      std::ofstream(File("bad.json")) << b.value;
    }
    run = Run("import '" + File("bad.json").string() + "'");
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, ::testing::HasSubstr(b.says));
    EXPECT_THAT(run.err, ::testing::HasSubstr("nothing was changed"));
    EXPECT_EQ(Exported("check.json"), imported);
  }
}

TEST_F(RecordCli, BytesThatAreNotUtf8InTheStoredBagStopNeitherExportNorARun) {
  ASSERT_EQ(Run("--headless --seconds 1").code, 0);
  StoreText("PlayerFoodBag", "1:2;\xff\xfe;");
  const RecordRun exported = Run("export '" + File("out.json").string() + "'");
  ASSERT_EQ(exported.code, 0) << exported.err;
  const ordered_json record = ordered_json::parse(ReadFileBytes(File("out.json")), nullptr, false);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["PlayerFoodBag"], "1:2;\xef\xbf\xbd\xef\xbf\xbd;");

  // Long enough to pass the loading scene (2.4 s) into the main scene's first frame.
  const RecordRun run = Run("--headless --seconds 3");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto summary = ordered_json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object()) << run.out;
  EXPECT_EQ(summary["scene"], "MainScene");
  // The start-up check dropped the damaged piece before anything showed it.
  EXPECT_EQ(summary["bag"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos) << summary["bag"];
}

}  // namespace
