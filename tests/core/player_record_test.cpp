/*
 * Checks how the player's record survives between runs and how it travels through a JSON text.
 * Managers made one after another on the same engine stand for successive runs: what one writes
 * through its record, the next reads back from Settings. Export turns the record into JSON with
 * string members, and import checks the whole text before storing any of it. The packed texts for
 * bags, skills and dishes are tested by themselves, without an engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/player_manager.h"
#include "platform/engine.h"
#include "support/test_engine.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;
using testing_support::TestEngine;

TEST(PlayerRecord, FirstRunMarksANewPlayerWithDefaults) {
  TestEngine t;
  LogCapture log;
  PlayerManager manager;
  PlayerData& record = manager.PlayerData();
  // The fallback of -1 differs from the expected 1, so this passes only if the flag was really
  // stored.
  EXPECT_EQ(Settings::GetInt("IsNewPlayer", -1), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "未读取Json"));
  EXPECT_EQ(record.playerLevel.Data(), 1);
  EXPECT_EQ(record.playerGold.Data(), 0);
  EXPECT_EQ(record.playerHp.Data(), 10);
  EXPECT_EQ(record.playerSkillStr.Data(), std::optional<std::string>("2:1;3:1;4:1;"));
  EXPECT_EQ(record.playerFoodBag.Data(), std::optional<std::string>(""));
  EXPECT_EQ(record.playerFoodEnumBag.Data(), std::optional<std::string>("1"));
  EXPECT_TRUE(manager.IsNewPlayer());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "IsNewPlayer? : 1"));
  // The same record on every later read.
  EXPECT_EQ(&manager.PlayerData(), &record);
}

TEST(PlayerRecord, LaterRunsReadTheStoredValuesAndKeepAClearedFlag) {
  TestEngine t;
  {
    // The first manager is gone before the second is made, so the values can only arrive through
    // the store.
    PlayerManager first;
    first.PlayerData().playerGold.Data(120);
    first.PlayerData().playerHp.Data(0);
    // Despite reading like a question, this call clears the new-player flag.
    first.IsNotNewPlayer();
  }
  LogCapture log;
  PlayerManager second;
  EXPECT_EQ(second.PlayerData().playerGold.Data(), 120);
  EXPECT_EQ(second.PlayerData().playerHp.Data(), 0);  // spent stamina stays spent
  EXPECT_FALSE(second.IsNewPlayer());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "未读取Json"));

  // A flag already stored as 1 makes the next manager try the JSON file. A missing flag and a
  // cleared one both skip it, as the earlier log checks show.
  Settings::SetInt("IsNewPlayer", 1);
  LogCapture again;
  PlayerManager third;
  third.PlayerData();
  // The folder and the file name are joined by a separator (the log then writes the path relative
  // to the data folder).
  const std::string path = PlayerManager::ExportPath().string();
  EXPECT_EQ(path, (std::filesystem::path(engine::Application::persistentDataPath()) / "PlayerData.json").string());
  // Accepts the full path or the shortened one, since the log may rewrite paths inside the data
  // folder.
  EXPECT_THAT(again.Lines(LogLevel::Info), ::testing::Contains(::testing::AnyOf(path, "PlayerData.json")));
  EXPECT_TRUE(again.Contains(LogLevel::Error, "尝试读取Json"));
}

TEST(PlayerRecord, ExportWritesFourteenStringMembersInOrderAndReadsBack) {
  TestEngine t;
  PlayerManager manager;
  // Export writes negative gold as it stands, but import refuses it; this value serves both
  // checks.
  manager.PlayerData().playerGold.Data(-20);
  manager.PlayerData().playerFoodBag.Data("3:5;7:0;");
  ASSERT_TRUE(manager.SaveDataToJson());

  const auto path = t.dataDir() / "PlayerData.json";
  const auto text = PlayerManager::LoadJson(path.string());
  ASSERT_TRUE(text.has_value());
  // Compares the raw text because parsing would hide the two-space indent.
  EXPECT_THAT(*text, ::testing::StartsWith("{\n  \"PlayerLevel\": \"1\",\n  \"PlayerExp\": \"0\",\n"));
  // ordered_json keeps the members in file order. The plain json type sorts them by name, and the
  // comparison with ExportKeys would then say nothing about the file.
  const auto json = nlohmann::ordered_json::parse(*text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_string()) << key;
  }
  EXPECT_EQ(keys, PlayerManager::ExportKeys());
  EXPECT_EQ(json["PlayerSkillStr"], "2:1;3:1;4:1;");
  EXPECT_EQ(json["PlayerGold"], "-20");

  // A negative amount of gold is not a record to import; the same file with gold in range is.
  std::string error;
  EXPECT_EQ(PlayerManager::Read(*text, &error), nullptr);
  EXPECT_EQ(error, "member \"PlayerGold\" is out of range: -20 (0 to 2147483647)");
  auto inRange = nlohmann::ordered_json::parse(*text);
  inRange["PlayerGold"] = "20";
  // Emptying the store first means that the values read below can only come from the import.
  Settings::DeleteAll();
  LogCapture log;
  auto imported = PlayerManager::Read(inRange.dump(2));
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(Settings::GetInt("PlayerGold", 0), 20);
  EXPECT_EQ(Settings::GetString("PlayerFoodBag"), std::optional<std::string>("3:5;7:0;"));
  const auto lines = log.Lines(LogLevel::Error);
  ASSERT_FALSE(lines.empty());
  // The last error-level line is the summary of the imported record.
  EXPECT_THAT(lines.back(), ::testing::StartsWith("玩家等级：1\n玩家经验：0\n玩家金币：20\n"));
}

// An import with any bad member writes nothing at all, and says which member is wrong.
TEST(PlayerRecord, ImportRejectsABadTextWholeAndNamesTheMember) {
  TestEngine t;
  PlayerManager manager;
  manager.SaveDataToJson();
  // A valid export is the base for the table, so each row differs from good input only in the one
  // broken member and the changed level.
  const auto good = nlohmann::ordered_json::parse(*PlayerManager::LoadJson((t.dataDir() / "PlayerData.json").string()));

  struct Case {
    const char* member;
    nlohmann::ordered_json value;  // null: remove the member
    const char* expected;
  };
  // Numbers must arrive as strings, so a bare 12 fails. 99999999999 does not fit 32 bits and is
  // reported as not being a number, whereas -20 parses and is reported as out of range.
  const Case cases[] = {
      {"PlayerFoodEnumBag", nullptr, "member \"PlayerFoodEnumBag\" is missing"},
      {"PlayerAutoClickLevel", "3x", "member \"PlayerAutoClickLevel\" is not a whole decimal number: \"3x\""},
      {"PlayerChangeGatherLevel", "1.5", "member \"PlayerChangeGatherLevel\" is not a whole decimal number: \"1.5\""},
      {"PlayerExp", 12, "member \"PlayerExp\" is not a string"},
      {"PlayerGold", "99999999999", "member \"PlayerGold\" is not a whole decimal number: \"99999999999\""},
  };
  for (const Case& c : cases) {
    // Without this, PlayerLevel from the earlier reads could still be stored and HasKey would
    // prove nothing.
    Settings::DeleteAll();
    auto text = good;
    text["PlayerLevel"] = "9";  // a member before the bad one: must not be written
    if (c.value.is_null())
      text.erase(c.member);
    else
      text[c.member] = c.value;
    std::string error;
    EXPECT_EQ(PlayerManager::Read(text.dump(), &error), nullptr) << c.member;
    EXPECT_EQ(error, c.expected);
    EXPECT_FALSE(Settings::HasKey("PlayerLevel")) << c.member;
  }
  std::string error;
  EXPECT_EQ(PlayerManager::Read("not json", &error), nullptr);
  EXPECT_EQ(error, "the text is not valid JSON");
  EXPECT_FALSE(PlayerManager::LoadJson((t.dataDir() / "missing.json").string(), &error));
  EXPECT_NE(error.find("missing.json: cannot open"), std::string::npos);
}

TEST(PlayerRecord, TextEncodings) {
  const IdValueList bag{{3, 5}, {7, 0}};
  EXPECT_EQ(PlayerData::DecodeFoodBag("3:5;7:0;"), bag);
  // Empty text decodes to no value rather than to an empty list, so callers have to test the
  // result before using it.
  EXPECT_EQ(PlayerData::DecodeFoodBag(""), std::nullopt);
  EXPECT_EQ(PlayerData::EncodeIdValues(bag), "3:5;7:0;");

  EXPECT_EQ(PlayerData::DecodeIdValues("2:1;3:1;4:1;"), (IdValueList{{2, 1}, {3, 1}, {4, 1}}));
  // An unreadable value becomes 0 and its id is kept; an entry without an id, such as ":4" below,
  // is dropped whole.
  EXPECT_EQ(PlayerData::DecodeIdValues("5:x;"), (IdValueList{{5, 0}}));
  EXPECT_EQ(PlayerData::DecodeIdValues(";:4;6:2"), (IdValueList{{6, 2}}));

  EXPECT_EQ(PlayerData::DecodeDishSet("1"), (std::vector<int32_t>{1}));
  // The closing semicolon adds no extra entry, so the starting text "1" and the encoder's "1;"
  // mean the same set.
  EXPECT_EQ(PlayerData::DecodeDishSet("1;"), (std::vector<int32_t>{1}));
  EXPECT_EQ(PlayerData::DecodeDishSet("1;4;9;"), (std::vector<int32_t>{1, 4, 9}));
  EXPECT_EQ(PlayerData::DecodeDishSet(""), std::nullopt);
  EXPECT_EQ(PlayerData::EncodeDishSet({1, 4}), "1;4;");
}
