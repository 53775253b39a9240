// Ids to pictures: what is looked up where, what is kept, and what is tried again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/test_engine.h"
#include "ui/img_manager.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;

// An empty 8 by 8 drawing. The tests ask which picture was found and never look at its pixels.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8"></svg>)";

// Counts lines equal to the given text as a whole, so a longer line that merely contains it is not
// counted.
int Count(const engine::LogCapture& log, LogLevel level, const std::string& line) {
  int n = 0;
  for (const auto& l : log.Lines(level)) n += l == line ? 1 : 0;
  return n;
}

// Writes a small set of assets before each test. Each test then makes its own ImgManager, so
// nothing kept by one manager can hide a lookup in the next.
class ImgTest : public ::testing::Test {
 protected:
  ImgTest() {
    t.WriteAsset("ResourceImage.atlas", "");
    // Food 9 and Enum 7 are left out on purpose: the tests ask for them to see how a missing
    // picture is treated.
    for (const char* name : {"food3", "Enum2", "Level0", "Level4"})
      t.WriteAsset(std::string("ResourceImage/") + name + ".svg", kSvg);
    for (const char* path : {"Image/food/meat", "Image/food/meat_P", "Image/Skill/icon_Skill101"})
      t.WriteAsset(std::string(path) + ".svg", kSvg);
    // Only the Food material exists; BlackWhite serves as the missing one.
    t.WriteAsset("Material/Food.json", R"({ "shader": "UI/Default" })");
  }
  testing_support::TestEngine t;
};

TEST_F(ImgTest, AnIngredientPictureIsTakenFromTheAtlasOnceAndAMissingOneIsTriedAgain) {
  engine::LogCapture log;
  ImgManager images;
  auto first = images.GetFoodSprite(3);
  auto second = images.GetFoodSprite(3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->name(), "food3");
  // The request is logged on both calls but the atlas lookup once, so the second answer came from
  // the dictionary.
  EXPECT_EQ(Count(log, LogLevel::Info, "GetFoodSprite:3"), 2);
  EXPECT_EQ(Count(log, LogLevel::Info, "Try ToResourceImage Get Sprite:food3"), 1);
  EXPECT_EQ(images.GetFoodSprite(9), nullptr);
  EXPECT_EQ(images.GetFoodSprite(9), nullptr);
  // Two errors for two calls: a failed ingredient lookup leaves no entry in foodSpriteDic, so the
  // next call searches again.
  EXPECT_EQ(Count(log, LogLevel::Error, "No Find Sprite:food9"), 2);
  EXPECT_FALSE(images.foodSpriteDic.contains(9));
}

TEST_F(ImgTest, AMissingDishPictureStaysMissingWithoutASecondAttempt) {
  engine::LogCapture log;
  ImgManager images;
  EXPECT_NE(images.GetEnumSprite(2), nullptr);
  EXPECT_EQ(images.GetEnumSprite(7), nullptr);
  EXPECT_EQ(images.GetEnumSprite(7), nullptr);
  EXPECT_EQ(Count(log, LogLevel::Info, "GetEnumSprite:7"), 2);
  // Unlike ingredients, a missing dish is stored under its id with no picture. The second request
  // is logged but finds that entry and does not search.
  EXPECT_EQ(Count(log, LogLevel::Info, "Try ToResourceImage Get Sprite:Enum7"), 1);
  EXPECT_TRUE(images.enumSpriteDic.contains(7));
}

TEST_F(ImgTest, TypeAndSkillPicturesComeFromTheirFolders) {
  engine::LogCapture log;
  ImgManager images;
  auto cut = images.GetFoodTypeCutSprite(FoodType::Meat);
  auto portion = images.GetFoodTypeSprite(FoodType::Meat);
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(portion, nullptr);
  EXPECT_EQ(cut->resourcePath(), "Image/food/meat");
  EXPECT_EQ(portion->resourcePath(), "Image/food/meat_P");
  EXPECT_EQ(images.GetFoodTypeCutSprite(FoodType::Meat), cut);
  // The exact list also proves that the repeated request for the cut picture added no line. The
  // portion picture is the same name with "_P" added.
  EXPECT_THAT(log.Lines(LogLevel::Info),
              ElementsAre("Try ToResourceImage Get Sprite:meat", "Try ToResourceImage Get Sprite:meat_P"));
  EXPECT_EQ(images.GetSkillSprite(101)->resourcePath(), "Image/Skill/icon_Skill101");
  EXPECT_EQ(images.GetLevelSprite(ShowItem::AwardData::AwardLevel::legend)->name(), "Level4");
}

TEST_F(ImgTest, MaterialsAreSharedAndMissingResourcesAreKeptAsMissing) {
  ImgManager images;
  auto food = images.GetMatariel(ImgManager::MatarielType::Food);
  ASSERT_NE(food, nullptr);
  // The same pointer as a direct load, not a copy, so a change to this material reaches its other
  // users.
  EXPECT_EQ(food, engine::Material::Load("Material/Food"));
  engine::LogCapture log;
  EXPECT_EQ(images.GetMatariel(ImgManager::MatarielType::BlackWhite), nullptr);
  EXPECT_EQ(images.GetMosterSkeleton(3), nullptr);
  // Taken after the first failed lookups have logged; asking again must leave the total unchanged.
  const std::size_t lines = log.Entries().size();
  EXPECT_EQ(images.GetMatariel(ImgManager::MatarielType::BlackWhite), nullptr);
  EXPECT_EQ(images.GetMosterSkeleton(3), nullptr);
  EXPECT_EQ(log.Entries().size(), lines);  // no second load, no second complaint
}

TEST(ImgWithoutAtlasTest, SaysSoOnce) {
  testing_support::TestEngine t;
  engine::LogCapture log;
  ImgManager images;
  images.Init();
  // Counted before the first lookup, so the single line belongs to Init alone.
  EXPECT_EQ(Count(log, LogLevel::Error, "!!!!!!"), 1);
  EXPECT_EQ(images.GetFoodSprite(1), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "**********"));
}

TEST(ShippedPicturesTest, EveryIngredientDishAndFrameIsInTheAtlas) {
  testing_support::TestEngine t(testing_support::ShippedSetup());
  engine::LogCapture log;
  ImgManager images;
  // These ranges are written by hand: a new ingredient, dish or level is checked only once its
  // range is extended.
  for (int id = 1; id <= 6; ++id) EXPECT_NE(images.GetFoodSprite(id), nullptr) << id;
  for (int id = 1; id <= 8; ++id) EXPECT_NE(images.GetEnumSprite(id), nullptr) << id;
  for (int level = 0; level <= 4; ++level)
    EXPECT_NE(images.GetLevelSprite(static_cast<ShowItem::AwardData::AwardLevel>(level)), nullptr) << level;
  // None is included because it needs both pictures just like the real kinds.
  for (FoodType type : {FoodType::Vegetable, FoodType::Meat, FoodType::None}) {
    EXPECT_NE(images.GetFoodTypeCutSprite(type), nullptr);
    EXPECT_NE(images.GetFoodTypeSprite(type), nullptr);
  }
  // Catches problems that were logged although a picture was still returned.
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
