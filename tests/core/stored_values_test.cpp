// Stored values the design cannot back, from a hand-edited or damaged store or an old design: the
// start-up check and the import hold them to the same limits, and nothing wraps or overflows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "core/check_time.h"
#include "core/health_recover.h"
#include "core/player_manager.h"
#include "core/record_limits.h"
#include "platform/clock.h"
#include "player_fixture.h"
#include "support/test_engine.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

// The design fixture: levels 1-2, ingredients 1-2, dishes 1-2, knife ladder 1-2, gather ladder 1,
// skills 1-4 at levels 1-2 and skill 5 at level 1.
struct StoredPlayer : core_test::Player {
  RecordLimits limits = RecordLimits::FromDesign(*cfg);
  std::string Text(const char* key) const { return Settings::GetString(key).value_or("<none>"); }
};

std::vector<std::string> WarningsAbout(const LogCapture& log, const std::string& key) {
  std::vector<std::string> found;
  for (const std::string& line : log.Lines(LogLevel::Warning))
    if (line.starts_with(key + ":")) found.push_back(line);
  return found;
}

}  // namespace

TEST(StoredValues, StartUpClampsEachNumberOutsideTheDesignWithOneWarning) {
  struct Case {
    const char* key;
    int32_t stored, kept;
  };
  const Case cases[] = {
      {"PlayerLevel", 999, 2},            // the level table ends at 2
      {"PlayerLevel", 0, 1},              //
      {"PlayerLevel", INT_MIN, 1},        //
      {"PlayerExp", -7, 0},               //
      {"PlayerGold", -1, 0},              //
      {"PlayerDiamond", -30, 0},          //
      {"PlayerCoupon", INT_MIN, 0},       //
      {"PlayerHitPowerLevel", 0, 1},      //
      {"PlayerAutoClickLevel", -2, 1},    //
      {"PlayerChangeKnifeLevel", -3, 1},  //
      {"PlayerChangeKnifeLevel", 40, 3},  // one past the last level: the ladder cleared
      {"PlayerChangeGatherLevel", 0, 1},  //
      {"PlayerChangeGatherLevel", 9, 2},  //
  };
  for (const Case& c : cases) {
    StoredPlayer p;
    Settings::SetInt(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(p.manager.CheckStoredValues(p.limits), 1) << c.key << " " << c.stored;
    EXPECT_EQ(Settings::GetInt(c.key, -99), c.kept) << c.key << " " << c.stored;
    EXPECT_EQ(WarningsAbout(log, c.key).size(), 1u) << c.key << " " << c.stored;
    // Put right once: the next start finds nothing to say.
    LogCapture again;
    EXPECT_EQ(p.manager.CheckStoredValues(p.limits), 0) << c.key;
    EXPECT_TRUE(again.Lines(LogLevel::Warning).empty()) << c.key;
  }
}

TEST(StoredValues, StartUpDropsIdsTheDesignDoesNotHave) {
  struct Case {
    const char* key;
    const char* stored;
    const char* kept;
  };
  const Case cases[] = {
      {"PlayerFoodBag", "1:5;99:3;2:4;", "1:5;2:4;"},
      {"PlayerFoodBag", "2:x;1:3;;", "1:3;"},
      {"PlayerFoodBag", "1:3;2:1;1:8;", "1:8;2:1;"},     // a repeat keeps the first place, the last count
      {"PlayerFoodBag", "1:2147483647;", "1:9999999;"},  // one ingredient's count is capped
      {"PlayerFoodBag", "\xff\xfe:1;\xc3;", ""},         // bytes that are not UTF-8 go with their piece
      {"PlayerFoodEnumBag", "1;77;2;", "1;2;"},
      {"PlayerFoodEnumBag", "77;88", "1;"},             // with no dish left, the starting dish
      {"PlayerSkillStr", "2:1;3:9;88:1;", "2:1;3:2;"},  // unknown skill dropped, level held to 2
      {"PlayerSkillStr", "5:0;", "5:1;"},
  };
  for (const Case& c : cases) {
    StoredPlayer p;
    Settings::SetString(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(p.manager.CheckStoredValues(p.limits), 1) << c.stored;
    EXPECT_EQ(p.Text(c.key), c.kept) << c.stored;
    EXPECT_EQ(WarningsAbout(log, c.key).size(), 1u) << c.stored;
  }
  // A good record, as a new player has it, is left as it is.
  StoredPlayer fresh;
  fresh.manager.BagFoodAdd(2, 3);
  LogCapture log;
  EXPECT_EQ(fresh.manager.CheckStoredValues(fresh.limits), 0);
  EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
  EXPECT_EQ(fresh.Text("PlayerFoodEnumBag"), "1");
  EXPECT_EQ(fresh.Text("PlayerFoodBag"), "2:3;");
}

// A damaged store with a huge bag: one warning, and what is left fits the design.
TEST(StoredValues, AHugeStoredBagIsCutToTheDesignsIngredients) {
  StoredPlayer p;
  std::string text;
  for (int i = 0; i < 200000; ++i) text += std::to_string(i % 50000 + 3) + ":1;";
  text += "2:6;1:4;";
  Settings::SetString("PlayerFoodBag", text);
  LogCapture log;
  EXPECT_EQ(p.manager.CheckStoredValues(p.limits), 1);
  EXPECT_EQ(p.Text("PlayerFoodBag"), "2:6;1:4;");
  const auto lines = WarningsAbout(log, "PlayerFoodBag");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::HasSubstr("200000 entry(ies) of ingredients the design does not have dropped"));
  EXPECT_LT(lines[0].size(), 200u);

  // Without a design (nothing to check ids against) the entries are still capped.
  const auto check = RecordLimits().CheckBag(text);
  EXPECT_EQ(PlayerData::DecodeFoodBag(check.kept)->size(), RecordLimits::kMaxBagEntries);
}

TEST(StoredValues, SumsStopAtTheEndsOfTheRange) {
  StoredPlayer p;
  p.manager.PlayerGoldAdd(INT_MAX);
  p.manager.PlayerGoldAdd(500);  // one more sale
  EXPECT_EQ(p.manager.PlayerGold(), INT_MAX);
  p.manager.PlayerGoldAdd(INT_MIN);
  p.manager.PlayerGoldAdd(INT_MIN);
  EXPECT_EQ(p.manager.PlayerGold(), INT_MIN);

  // Experience at the top still raises the level.
  p.manager.PlayerData().playerExp.Data(INT_MAX);
  p.manager.PlayerExpAdd(10);
  EXPECT_EQ(p.manager.PlayerLevel(), 2);
  EXPECT_EQ(p.manager.PlayerExp(), 0);

  p.manager.PlayerData().playerHitPowerLevel.Data(INT_MAX);
  p.manager.HitPowerLevelUp();
  EXPECT_EQ(p.manager.PlayerHitPowerLevel(), INT_MAX);
  p.manager.PlayerKnifeLevel(INT_MAX);
  p.manager.PlayerKnifeLevelUp(INT_MAX);
  EXPECT_EQ(p.manager.PlayerKnifeLevel(), INT_MAX);

  p.manager.BagFoodAdd(1, INT_MAX);
  p.manager.BagFoodAdd(1, INT_MAX);
  EXPECT_EQ(p.Text("PlayerFoodBag"), "1:9999999;");
  EXPECT_TRUE(p.manager.BagFoodRemove(1, INT_MIN));
  EXPECT_EQ(p.Text("PlayerFoodBag"), "1:9999999;");
}

// Level 999 from a damaged store must not climb for ever: the last level of the table is the top.
TEST(StoredValues, TheLastLevelOfTheTableIsTheTop) {
  StoredPlayer p;
  p.manager.PlayerLevel(2);
  for (int i = 0; i < 50; ++i) p.manager.PlayerExpAdd(1000);
  EXPECT_EQ(p.manager.PlayerLevel(), 2);
  EXPECT_EQ(p.manager.PlayerExp(), 120);  // the bar stays full
}

TEST(StoredValues, ImportRefusesOutOfRangeValuesAndChangesNothing) {
  StoredPlayer p;
  ASSERT_TRUE(p.manager.SaveDataToJson());
  const auto good = nlohmann::ordered_json::parse(*PlayerManager::LoadJson(PlayerManager::ExportPath().string()));

  struct Case {
    const char* member;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"PlayerLevel", "0", "member \"PlayerLevel\" is out of range: 0 (1 to 2)"},
      {"PlayerLevel", "-4", "member \"PlayerLevel\" is out of range: -4 (1 to 2)"},
      {"PlayerLevel", "3", "member \"PlayerLevel\" is out of range: 3 (1 to 2)"},
      {"PlayerGold", "-1", "member \"PlayerGold\" is out of range: -1 (0 to 2147483647)"},
      {"PlayerExp", "-20", "member \"PlayerExp\" is out of range: -20 (0 to 2147483647)"},
      {"PlayerChangeKnifeLevel", "-3", "member \"PlayerChangeKnifeLevel\" is out of range: -3 (1 to 3)"},
      {"PlayerChangeGatherLevel", "0", "member \"PlayerChangeGatherLevel\" is out of range: 0 (1 to 2)"},
      {"PlayerHitPowerLevel", "0", "member \"PlayerHitPowerLevel\" is out of range: 0 (1 to 2147483647)"},
      {"PlayerFoodEnumBag", "1;77;",
       "member \"PlayerFoodEnumBag\": 1 dish(es) the design does not have dropped (id 77)"},
      {"PlayerFoodEnumBag", "", "member \"PlayerFoodEnumBag\" unlocks no dish"},
      {"PlayerFoodBag", "1:2;55:1;",
       "member \"PlayerFoodBag\": 1 entry(ies) of ingredients the design does not have dropped (id 55)"},
      {"PlayerFoodBag", "1:two;", "member \"PlayerFoodBag\": 1 piece(s) that are not \"id:count\" dropped"},
      {"PlayerSkillStr", "2:1;9:1;", "member \"PlayerSkillStr\": 1 skill(s) the design does not have dropped (id 9)"},
  };
  for (const Case& c : cases) {
    Settings::DeleteAll();
    Settings::SetInt("PlayerLevel", 2);
    auto text = good;
    text[c.member] = c.value;
    std::string error;
    EXPECT_EQ(PlayerManager::Read(text.dump(), p.limits, &error), nullptr) << c.member << "=" << c.value;
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(Settings::GetInt("PlayerLevel", 0), 2) << c.member << "=" << c.value;
    EXPECT_FALSE(Settings::HasKey("PlayerGold")) << c.member << "=" << c.value;
  }
  // The same record in range goes in whole.
  auto text = good;
  text["PlayerLevel"] = "2";
  text["PlayerFoodBag"] = "2:5;";
  ASSERT_NE(PlayerManager::Read(text.dump(), p.limits), nullptr);
  EXPECT_EQ(Settings::GetInt("PlayerLevel", 0), 2);
  EXPECT_EQ(p.Text("PlayerFoodBag"), "2:5;");
}

// A damaged stored text must not stop an export: the bytes that are not UTF-8 become U+FFFD.
TEST(StoredValues, ExportReplacesBytesThatAreNotUtf8) {
  StoredPlayer p;
  Settings::SetString("PlayerFoodBag", "1:2;\xff\xc3(;");
  std::string error;
  ASSERT_TRUE(p.manager.SaveDataToJson(p.t.dataDir() / "out.json", &error)) << error;
  const auto json = nlohmann::json::parse(*PlayerManager::LoadJson((p.t.dataDir() / "out.json").string()));
  EXPECT_EQ(json["PlayerFoodBag"], "1:2;\xef\xbf\xbd\xef\xbf\xbd(;");
  EXPECT_FALSE(std::filesystem::exists(p.t.dataDir() / "out.json.partial"));

  EXPECT_FALSE(p.manager.SaveDataToJson(p.t.dataDir() / "no-such-folder" / "out.json", &error));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
}

// A stored moment the clock cannot hold (before 1678, after 2262) is no moment: absent, with a warning.
TEST(StoredValues, StoredTimesOutsideTheClocksRangeCountAsAbsent) {
  testing_support::TestEngine t;
  const char* bad[] = {"1677-01-01 00:00:00",  "1200-05-05 10:00:00",        "2263-01-01 00:00:00",
                       "99999-01-01 00:00:00", "-2147483648-01-01 00:00:00", "2026-13-01 00:00:00"};
  for (const char* text : bad) {
    Settings::SetString("HealthRecoverLastTime", text);
    LogCapture log;
    EXPECT_EQ(CheckTime("HealthRecoverLastTime").lastDataTime(), std::nullopt) << text;
    EXPECT_EQ(CheckTime::GetLostTime("HealthRecoverLastTime"), std::nullopt) << text;
    EXPECT_FALSE(WarningsAbout(log, "HealthRecoverLastTime").empty()) << text;
  }
  // Stamina over a bad moment: as if nothing were stored, and the moment is stored afresh.
  Settings::SetString("HealthRecoverLastTime", "1500-01-01 00:00:00");
  HealthRecover* recover = engine::GameObject::Create("Recover")->AddComponent<HealthRecover>();
  EXPECT_EQ(recover->GetRecoverHealth(3), 3);
  EXPECT_TRUE(CheckTime("HealthRecoverLastTime").lastDataTime().has_value());

  EXPECT_TRUE(engine::LocalClock::Parse("1700-01-01 00:00:00").has_value());
  EXPECT_TRUE(engine::LocalClock::Parse("2261-12-31 23:59:59").has_value());
  // Built from a date out of range, a moment is the nearest end, never an overflow.
  EXPECT_LT(engine::LocalClock::FromLocal(1200, 1, 1), engine::LocalClock::FromLocal(1700, 1, 1));
  EXPECT_GT(engine::LocalClock::FromLocal(9000, 1, 1), engine::LocalClock::FromLocal(2200, 1, 1));
}
