// The data check a designer runs, on the shipped data and on broken copies of it, and the same
// check at start-up: the game does not start on broken data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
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
  // Copies the whole tree into a temporary directory, so a test can break files without touching
  // the shipped ones.
  AssetCopy() { std::filesystem::copy(ShippedAssets(), dir_.path(), std::filesystem::copy_options::recursive); }
  const std::filesystem::path& path() const { return dir_.path(); }
  // The ordered JSON type keeps keys in file order, so reading and writing back changes only the
  // spacing and what the test edits.
  ordered_json Read(const std::string& relative) const {
    std::ifstream file(dir_.path() / relative);
    return ordered_json::parse(file);
  }
  void Write(const std::string& relative, const ordered_json& json) const { dir_.Write(relative, json.dump(2)); }

 private:
  TempDir dir_;
};

// Returns the printed report and passes the exit code out through the pointer, so one call gives a
// test both things it checks.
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
  EXPECT_THAT(out, HasSubstr("the packed files have no problems"));
}

namespace {

// Binary mode matters because these bytes are later written back as they were. A file that cannot
// be opened gives an empty string, which the test below catches before it breaks anything.
std::string ReadShippedBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One shipped file broken one way; `named` is what the problem line must show.
struct BrokenPackedFile {
  const char* file;
  const char* how;
  // Turns the shipped bytes into the broken ones. An empty function means that the file is removed
  // instead.
  std::function<std::string(const std::string& shipped)> broken;
  // Mostly the file's own path. For the removed picture it is the message about the dish that
  // needs it.
  std::string named;
};

std::string EmptiedFile(const std::string&) { return {}; }
// The size is halved with integer division, so 101 bytes keep the first 50.
std::string CutFileInHalf(const std::string& shipped) { return shipped.substr(0, shipped.size() / 2); }

}  // namespace

// Every kind of file the game reads, broken as files get broken (emptied, cut short, replaced by
// a file of another kind, nested without end, gone): validate names it, and the game refuses to
// start on it. An emptied challenge menu used to pass validate, and the game then started without it.
TEST(Validate, EveryBrokenPackedFileIsNamedAndKeepsTheGameFromStarting) {
  // All cases share this one copy, so each must put its file back before the next one starts.
  AssetCopy copy;
  // These three are read while the copy is still whole. They serve as well-formed content of the
  // wrong kind.
  const std::string skeleton = ReadShippedBytes(copy.path() / "Veltrik/son.json");
  const std::string material = ReadShippedBytes(copy.path() / "Material/Food.json");
  const std::string prefab = ReadShippedBytes(copy.path() / "Prefab/UI/TipPanel.json");
  // The text is captured by value because the returned function outlives the argument it was made
  // from.
  auto replacedBy = [](std::string other) { return [other](const std::string&) { return other; }; };
  // The brackets balance, 100 000 opening and as many closing, so the depth is the only thing
  // wrong with this JSON.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const BrokenPackedFile cases[] = {
      {"Scenes/Main/ChallengeMenu.json", "emptied", EmptiedFile, "Scenes/Main/ChallengeMenu.json"},
      {"Scenes/Main/Kitchen.json", "cut in half", CutFileInHalf, "Scenes/Main/Kitchen.json"},
      {"Scenes/Main/TopBar.json", "nested 100 000 deep", replacedBy(R"({"name":"MainLable","children":)" + deep + "}"),
       "Scenes/Main/TopBar.json"},
      {"Scenes/MainScene.json", "a skeleton instead", replacedBy(skeleton), "Scenes/MainScene.json"},
      {"Prefab/UI/FightCanvas.json", "cut in half", CutFileInHalf, "Prefab/UI/FightCanvas.json"},
      {"Prefab/UI/NormalChange.json", "a skeleton instead", replacedBy(skeleton), "Prefab/UI/NormalChange.json"},
      {"Prefab/Go/HeathTable.json", "a component the game does not have",
       replacedBy(R"({"name":"HeathTable","components":[{"type":"NoSuchComponent"}]})"), "Prefab/Go/HeathTable.json"},
      {"Anim/Pot.json", "emptied", EmptiedFile, "Anim/Pot.json"},
      {"Anim/Tab.json", "a material instead", replacedBy(material), "Anim/Tab.json"},
      {"Material/Food.json", "a prefab instead", replacedBy(prefab), "Material/Food.json"},
      {"Veltrik/monster/monster3.json", "cut in half", CutFileInHalf, "Veltrik/monster/monster3.json"},
      {"Veltrik/cook.json", "no parts", replacedBy(R"({"parts": []})"), "Veltrik/cook.json"},
      {"Image/Skill/icon_Skill1.svg", "emptied", EmptiedFile, "Image/Skill/icon_Skill1.svg"},
      {"ResourceImage/Enum2.svg", "cut in half", CutFileInHalf, "ResourceImage/Enum2.svg"},
      {"UI/ButtonBlue.svg", "a material instead", replacedBy(material), "UI/ButtonBlue.svg"},
      {"ResourceImage/Enum3.svg", "gone", nullptr, "dish 3 has no picture \"Enum3\" in the atlas ResourceImage"},
  };
  TempDir data;
  for (const BrokenPackedFile& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.how);
    const std::filesystem::path file = copy.path() / c.file;
    const std::string shipped = ReadShippedBytes(file);
    // Stops on a mistyped path in the table, which would otherwise read as empty and be "restored"
    // as an empty file.
    ASSERT_FALSE(shipped.empty());
    if (c.broken) {
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before Validate reads the file.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << c.broken(shipped);
    } else {
      std::filesystem::remove(file);
    }

    // Starts at the success value, so the 1 expected below can only come from the run.
    int code = 0;
    const std::string out = Validate(copy.path(), &code);
    EXPECT_EQ(code, 1) << out;
    EXPECT_THAT(out, HasSubstr(c.named));
    EXPECT_THAT(out, HasSubstr("problem(s) in the packed files"));

    app::HeadlessOptions options;
    options.seconds = 3;  // past the loading scene (2.4 s), into the main scene's first frame
    options.assetsDir = copy.path();
    options.dataDir = data.path();
    // The game runs on the same broken copy and has to stop with an error that names the same
    // thing as the report.
    const app::HeadlessResult result = app::RunHeadless(options);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_THAT(result.error, HasSubstr(c.named));

    // Puts the shipped bytes back, which also recreates a removed file, so that each case has
    // exactly one broken file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << shipped;
  }
  // Mended, the copy starts again: nothing was left broken behind.
  int code = 0;
  // The comma operator runs Validate first and then yields the code it has set. Passing the two as
  // separate arguments would not promise that order.
  EXPECT_EQ((Validate(copy.path(), &code), code), 0);
}

TEST(Validate, ADuplicatedDishRowIsNamed) {
  AssetCopy copy;
  ordered_json dishes = copy.Read("Design/EnumData.json");
  // Taken before the extra row is added. Messages count rows from 1, so the appended row is number
  // rows + 1, and index 2, the row copied, is "row 3".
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
  // Three separate breaks in two files. Index 0 here is "row 1" in the messages, and the nested
  // monster list adds a row number of its own.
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
  // The exact total shows that no break hides another or causes a further problem line.
  EXPECT_THAT(out, HasSubstr("3 problem(s) in the balance data"));
}

TEST(Validate, TheCommandLineExitsWithTheOutcome) {
  AssetCopy copy;
  std::filesystem::remove(copy.path() / "Cfg/awardDay_Cfg.json");
  std::string dir = copy.path().string();
  // Main takes writable char pointers, so the arguments live in named strings that last until the
  // call is over.
  std::string program = "jiachu", command = "validate";
  char* broken[] = {program.data(), command.data(), dir.data()};
  // The command prints to standard output rather than to a stream given by the test, so the output
  // is captured around the call.
  testing::internal::CaptureStdout();
  const int code = app::Main(3, broken);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_THAT(out, HasSubstr("Cfg/awardDay_Cfg: the file is missing or cannot be read"));
}

TEST(Validate, BrokenDataKeepsTheHeadlessGameFromStarting) {
  AssetCopy copy;
  ordered_json dishes = copy.Read("Design/EnumData.json");
  // The file is still well-formed JSON with the right fields. Only a rule about the value is
  // broken, and that alone must stop the start.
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
  options.seconds = 4;  // past the loading scene: before the main scene there is no record to show
  options.assetsDir = ShippedAssets();
  options.dataDir = data.path();
  const app::HeadlessResult result = app::RunHeadless(options);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const auto& s = result.summary;
  // A missing key falls back to a value that fails the check: an empty scene name here, and 0 for
  // the two counts below that must be at least 1.
  EXPECT_EQ(s.value("scene", ""), "MainScene");
  for (const char* key : {"diamond", "coupon", "knife_level", "gather_level", "dishes_unlocked"})
    EXPECT_TRUE(s.contains(key) && s[key].is_number_integer()) << key << " in " << s.dump();
  EXPECT_GE(s.value("dishes_unlocked", 0), 1);
  EXPECT_GE(s.value("knife_level", 0), 1);
  EXPECT_TRUE(s.contains("bag") && s["bag"].is_string()) << s.dump();
}
