// The data check a designer runs, on the shipped data and on broken copies of it, and the same
// check at start-up: the game does not start on broken data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "app/headless.h"
#include "app/validate.h"
#include "support/test_engine.h"

using nlohmann::ordered_json;
using testing::HasSubstr;
using testing_support::ShippedAssets;
using testing_support::TempDir;

namespace {

// A copy of the shipped assets that a test may break.
class AssetCopy {
 public:
  AssetCopy() { std::filesystem::copy(ShippedAssets(), dir_.path(), std::filesystem::copy_options::recursive); }
  const std::filesystem::path& path() const { return dir_.path(); }
  ordered_json Read(const std::string& relative) const {
    std::ifstream file(dir_.path() / relative);
    return ordered_json::parse(file);
  }
  void Write(const std::string& relative, const ordered_json& json) const { dir_.Write(relative, json.dump(2)); }

 private:
  TempDir dir_;
};

std::string Validate(const std::filesystem::path& dir, int* code) {
  std::ostringstream out;
  *code = app::RunValidate(dir, out);
  return out.str();
}

}  // namespace

TEST(Validate, TheShippedDataHasNoProblems) {
  int code = -1;
  const std::string out = Validate(ShippedAssets(), &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_THAT(out, HasSubstr("the balance data has no problems"));
}

TEST(Validate, ADuplicatedDishRowIsNamed) {
  AssetCopy copy;
  ordered_json dishes = copy.Read("Design/EnumData.json");
  const std::size_t rows = dishes["FoodEnumData"].size();
  dishes["FoodEnumData"].push_back(dishes["FoodEnumData"][2]);
  copy.Write("Design/EnumData.json", dishes);
  int code = 0;
  const std::string out = Validate(copy.path(), &code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("Design/EnumData: FoodEnumData row " + std::to_string(rows + 1) +
                             ": EnumID 3 occurs twice (first in row 3)\n"));
}

// Several problems in several files are all listed, one line each.
TEST(Validate, EveryProblemIsOneLine) {
  AssetCopy copy;
  ordered_json ladders = copy.Read("Design/ChangeLevelData.json");
  ladders["KnifeChange"][0]["monsterDatas"][0]["MonsterLevel"] = 99;
  ladders["GatherChange"][0]["FoodEnumUnLockID"] = 0;
  copy.Write("Design/ChangeLevelData.json", ladders);
  ordered_json foods = copy.Read("Design/FoodData.json");
  foods["FoodData"][0]["heath"] = 0;
  copy.Write("Design/FoodData.json", foods);
  int code = 0;
  const std::string out = Validate(copy.path(), &code);
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out,
              HasSubstr("Design/ChangeLevelData: KnifeChange row 1: monsterDatas row 1: monster 1 has no level 99 in "
                        "Design/MonsterData\n"));
  EXPECT_THAT(out, HasSubstr("Design/ChangeLevelData: GatherChange row 1: FoodEnumUnLockID is 0: a recipe level must "
                             "unlock a dish\n"));
  EXPECT_THAT(out, HasSubstr("Design/FoodData: FoodData row 1: heath 0: a piece takes at least 1 point to cut\n"));
  EXPECT_THAT(out, HasSubstr("3 problem(s) in the balance data"));
}

TEST(Validate, TheCommandLineExitsWithTheOutcome) {
  AssetCopy copy;
  std::filesystem::remove(copy.path() / "Cfg/awardDay_Cfg.json");
  std::string dir = copy.path().string();
  std::string program = "jiachu", command = "validate";
  char* broken[] = {program.data(), command.data(), dir.data()};
  testing::internal::CaptureStdout();
  const int code = app::Main(3, broken);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("Cfg/awardDay_Cfg: the file is missing or cannot be read"));
}

TEST(Validate, BrokenDataKeepsTheHeadlessGameFromStarting) {
  AssetCopy copy;
  ordered_json dishes = copy.Read("Design/EnumData.json");
  dishes["FoodEnumData"][0]["waitTime"] = 0;
  copy.Write("Design/EnumData.json", dishes);
  TempDir data;
  app::HeadlessOptions options;
  options.seconds = 5;
  options.assetsDir = copy.path();
  options.dataDir = data.path();
  const app::HeadlessResult result = app::RunHeadless(options);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_THAT(result.error,
              HasSubstr("Design/EnumData: FoodEnumData row 1: waitTime 0: a dish cooks for at least 1 second"));
}

TEST(Validate, TheHeadlessSummaryShowsTheProgress) {
  TempDir data;
  app::HeadlessOptions options;
  options.seconds = 2;
  options.assetsDir = ShippedAssets();
  options.dataDir = data.path();
  const app::HeadlessResult result = app::RunHeadless(options);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto& s = result.summary;
  for (const char* key : {"diamond", "coupon", "knife_level", "gather_level", "dishes_unlocked"})
    EXPECT_TRUE(s.contains(key) && s[key].is_number_integer()) << key << " in " << s.dump();
  EXPECT_GE(s.value("dishes_unlocked", 0), 1);
  EXPECT_GE(s.value("knife_level", 0), 1);
  EXPECT_TRUE(s.contains("bag") && s["bag"].is_string()) << s.dump();
}
