// The design records list their fields once: the engine's field codecs and the design reader walk
// the same `Describe`, so what one writes the other reads.
#include <gtest/gtest.h>

#include "config/design_json.h"
#include "platform/prefab.h"
#include "support/test_engine.h"

TEST(DesignFields, WhatTheFieldCodecsWriteTheDesignReaderReads) {
  FoodEnumData dish;
  dish.EnumID = 4;
  dish.EnumName = "番茄炒蛋";
  dish.waitTime = 6;
  dish.GoodProb = 2500;
  NeedFood need;
  need._NeedNum = need.NeedNum = 2;
  need.foodData.FoodID = 3;
  need.foodData.foodType = FoodType::Meat;
  need.foodData.showParticleType = ShowParticleType::Gold;
  dish.NeedFoodData = {need};

  engine::FieldContext ctx;
  nlohmann::json written;
  engine::WriteField(written, dish, ctx);
  EXPECT_EQ(written["NeedFoodData"][0]["foodData"]["foodType"], 1);

  DataProblems problems;
  DesignReader reader("Design/EnumData", problems);
  EnumData read;
  reader.Read(nlohmann::json{{"FoodEnumData", {written}}}, read);
  EXPECT_TRUE(problems.empty()) << problems.front().ToString();
  ASSERT_EQ(read.FoodEnumData.size(), 1u);
  nlohmann::json again;
  engine::WriteField(again, read.FoodEnumData[0], ctx);
  EXPECT_EQ(again, written);

  // And back through the codecs: every member described is read.
  FoodEnumData copy;
  ASSERT_TRUE(engine::ReadField(written, copy, ctx));
  nlohmann::json third;
  engine::WriteField(third, copy, ctx);
  EXPECT_EQ(third, written);
}

// The loading scene and the main scene read the same tables: a text is parsed once while the
// resources hold it, but a text read again (another engine, the file changed in between) is parsed
// again, and one that is not JSON is said to be broken each time it is asked for.
TEST(DesignFields, ATableIsParsedOnceForEachTextTheResourcesHold) {
  for (const char* text : {R"({"a": 1})", R"({"a": 2})", R"({"a": )"}) {
    SCOPED_TRACE(text);
    testing_support::TestEngine t;
    t.WriteAsset("Design/Probe.json", text);
    DataProblems problems;
    const auto first = DesignReader("Design/Probe", problems).LoadFile();
    const auto again = DesignReader("Design/Probe", problems).LoadFile();
    const nlohmann::json wanted = nlohmann::json::parse(text, nullptr, false);
    if (wanted.is_discarded()) {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(again, nullptr);
      EXPECT_EQ(problems.size(), 2u);
      continue;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, wanted) << "the text of an engine gone before";
    EXPECT_EQ(again.get(), first.get()) << "parsed again";
    EXPECT_TRUE(problems.empty());
  }
}
