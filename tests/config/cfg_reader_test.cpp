/*
 * Checks how the config reader turns award text and JSON tables into records, and what it answers
 * when a row or file is wrong. The parsing and formula checks call static functions and need no
 * engine. The table checks start a TestEngine first, because the loads read their assets from it.
 * Failures show up in a log capture or in the reader's own problem list.
 */
#include <gtest/gtest.h>

#include "config/cfg_reader.h"
#include "support/design_fixture.h"
#include "support/test_engine.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TestEngine;

TEST(CfgReader, AwardTextNamesGoldAndHp) {
  struct Case {
    const char* text;
    Award award;
    // Pieces handed back in text order: "gold" has no number and "hp:x" has a bad one, while the
    // unknown key in "coin:5" is skipped without a report.
    std::vector<std::string> malformed;
  };
  const Case cases[] = {
      {"hp:3&gold:100", {100, 3}, {}},
      {"coin:5", {0, 0}, {}},
      {"gold:5&gold:7", {7, 0}, {}},  // the last one counts
      {"", {0, 0}, {}},
      {"gold&hp:x&hp:2", {0, 2}, {"gold", "hp:x"}},
      {"gold:-20", {-20, 0}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> malformed;
    EXPECT_EQ(CfgReader::ParseAward(c.text, &malformed), c.award) << c.text;
    EXPECT_EQ(malformed, c.malformed) << c.text;
  }
}

TEST(CfgReader, BuiltInUpgradeFormulas) {
  EXPECT_EQ(CfgReader::GetPlayerCritRate(4), 8);
  EXPECT_EQ(CfgReader::GetPlayerCritRate(5), 60);
  EXPECT_EQ(CfgReader::GetPlayerCritNum(7), 7);
  EXPECT_EQ(CfgReader::GetPlayerHitPower(3), 30);
  // The capture starts here, so the single error line counted below comes from the auto click
  // call, which also answers 0.
  LogCapture log;
  EXPECT_EQ(CfgReader::GetPlayerAutoClick(2), 0);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

TEST(CfgReader, LoadsTheTablesAndAnswersLookUps) {
  TestEngine t;
  design_fixture::Design{}.WriteTo(t);
  CfgReader reader;
  EXPECT_TRUE(reader.LoadPlayerLevelExpCfg());
  EXPECT_TRUE(reader.LoadAwardDayCfg());
  EXPECT_TRUE(reader.LoadTaskCfg());
  ASSERT_NE(reader.GetPlayerLevelExp(2), nullptr);
  EXPECT_EQ(reader.GetPlayerLevelExp(2)->Exp, 120);
  EXPECT_EQ(reader.GetPlayerLevelExp(2)->ToString(), "Level:2\n Exp:120\n ");
  EXPECT_EQ(reader.GetPlayerLevelExp(3), nullptr);
  EXPECT_EQ(reader.GetAwardDay(2), (Award{150, 3}));
  ASSERT_NE(reader.GetCfgItem(8, 801), nullptr);
  EXPECT_EQ(reader.GetCfgItem(8, 801)->task_target, "serve_dish");

  LogCapture log;
  EXPECT_FALSE(reader.GetAwardDay(5));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No Find Task Form TaskCfg! dayTaskId = 5"));
  EXPECT_EQ(reader.GetCfgItem(8, 802), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No Find Task Form TaskCfg! chainId = 8, taskSubId = 802"));
  // Chain 3 is absent as a whole, while 802 above is an unknown task in a chain that exists.
  EXPECT_EQ(reader.GetCfgItem(3, 301), nullptr);
}

TEST(CfgReader, AFileThatIsNotAnArrayFailsItsLoad) {
  TestEngine t;
  t.WriteAsset("Cfg/player_level_Cfg.json", R"({ "Level": 1, "Exp": 20 })");
  CfgReader reader;
  EXPECT_FALSE(reader.LoadPlayerLevelExpCfg());
  ASSERT_EQ(reader.problems.size(), 1u);
  EXPECT_EQ(reader.problems[0].ToString(), "Cfg/player_level_Cfg: the text is not a JSON array");
  // Problems add up across loads on one reader, so this one lands at index 1.
  EXPECT_FALSE(reader.LoadTaskCfg());  // missing file
  EXPECT_EQ(reader.problems[1].ToString(), "Cfg/Task/task_cfg: the file is missing or cannot be read");
}

TEST(CfgReader, TextForms) {
  const TaskCfgItem task{7, 701, "i", "d", "cut_food", 10, "gold:5", ""};
  EXPECT_EQ(task.ToString(),
            "task_chain_id:7\n task_sub_id:701\n icon:i\n desc:d\n task_target:cut_food\n target_amount:10\n "
            "award:gold:5\n open_chain:\n ");
  EXPECT_EQ((AwardDayItem{3, "gold:1"}).ToString(), "DayTaskId:3\n Award:gold:1\n ");
}
