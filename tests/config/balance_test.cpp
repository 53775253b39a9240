// The shipped balance data against the rules the game relies on and the first minutes of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {

class ShippedData : public testing::Test {
 protected:
  void SetUp() override {
    cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
    cfg->Init(PlayerData::StartingSkills());
    ASSERT_TRUE(cfg->DataOk());
  }
  TestEngine t{testing_support::ShippedSetup()};
  CfgManager* cfg = nullptr;
};

int32_t Hit(int32_t attack, int32_t percent, int32_t defense) { return std::max(1, attack * percent / 100 - defense); }

}  // namespace

// However the automatic play picks, a new player (level 1, default skills) beats ingredient
// level 1: the player's weakest option still kills every monster before they can do enough harm.
TEST_F(ShippedData, ANewPlayerWinsTheFirstFightWhateverTheDraws) {
  const auto player = cfg->GetPlayerMonsterData(1);
  std::vector<SkillData> options{SkillData(1, 1)};
  for (const auto& [id, level] : PlayerData::DecodeIdValues(PlayerData().playerSkillStr.defData.value_or("")))
    options.emplace_back(id, level);
  const auto lineUp = cfg->GetKnifeMonsterData(1);
  ASSERT_TRUE(lineUp && !lineUp->empty());

  int32_t playerTurns = 0;  // player turns until the last monster falls
  int64_t harm = 0;         // the most the monsters can deal before that
  for (const auto& monster : *lineUp) {
    int32_t weakest = INT32_MAX;
    for (const SkillData& s : options)
      weakest =
          std::min(weakest, Hit(player->AttackNum, cfg->GetLevelPercentage(s.SkillID, s.SkillLevel), monster->Defense));
    playerTurns += (monster->heath + weakest - 1) / weakest;
    int32_t strongest = Hit(monster->AttackNum,
                            cfg->GetLevelPercentage(monster->NormalAttack->SkillID, monster->NormalAttack->SkillLevel),
                            player->Defense);
    for (const SkillData& s : monster->skills) {
      EXPECT_NE(s.SkillType, SkillType::Control) << "a control skill would cost the new player turns";
      strongest = std::max(strongest,
                           Hit(monster->AttackNum, cfg->GetLevelPercentage(s.SkillID, s.SkillLevel), player->Defense));
    }
    // The monster acts after the player in every round before the one in which it falls.
    harm += static_cast<int64_t>(playerTurns - 1) * strongest;
  }
  EXPECT_LT(harm, player->heath) << "the first level can be lost";
}

TEST_F(ShippedData, TheFirstDishIsCookedFromTheFirstLevelsPrize) {
  const auto dish = cfg->GetFoodEnumData(1);
  ASSERT_NE(dish, nullptr);
  const auto first = cfg->GetKnifeAward(1);
  ASSERT_NE(first, nullptr);
  int32_t pieces = 0;
  for (const NeedFood& need : dish->NeedFoodData) {
    pieces += need._NeedNum;
    const bool paid =
        std::any_of(first->begin(), first->end(), [&](const AwardFood& a) { return a.FoodID == need.foodData.FoodID; });
    EXPECT_TRUE(paid) << "ingredient " << need.foodData.FoodID << " of dish 1 is not paid by ingredient level 1";
  }
  // A dish of n pieces takes n + 1 from the bag; the smallest prize of level 1 cooks it.
  int32_t smallest = 0;
  for (const AwardFood& a : *first) smallest += a.minNum;
  EXPECT_GE(smallest, pieces + 1);
}

TEST_F(ShippedData, EveryDishCanBeUnlockedAndCooked) {
  std::set<int32_t> paid;
  for (const auto& [level, awards] : cfg->FoodAwardDic)
    for (const AwardFood& a : *awards) paid.insert(a.FoodID);
  std::multiset<int32_t> unlocked;
  for (const auto& [level, dish] : cfg->FoodEnumLockDic) unlocked.insert(dish);
  for (const auto& [id, dish] : cfg->FoodEnumData) {
    EXPECT_EQ(unlocked.count(id), id == 1 ? 0u : 1u) << "dish " << id << " and the recipe ladder";
    for (const NeedFood& need : dish->NeedFoodData)
      EXPECT_TRUE(paid.contains(need.foodData.FoodID)) << "dish " << id << " needs an ingredient no level pays";
  }
}

TEST_F(ShippedData, KeepsTheShapeTheScreensExpect) {
  EXPECT_GE(cfg->FoodDataDic.size(), 6u);
  EXPECT_GE(cfg->FoodEnumData.size(), 8u);
  int32_t gold = 0;
  for (const auto& [id, dish] : cfg->FoodEnumData) {
    EXPECT_GE(dish->NeedFoodData.size(), 1u);
    EXPECT_LE(dish->NeedFoodData.size(), 3u) << "the dish card shows three ingredients";
    EXPECT_GE(dish->waitTime, 5);
    EXPECT_LE(dish->waitTime, 60);
    EXPECT_GT(dish->EnumGold, gold) << "gold rises from dish to dish";
    gold = dish->EnumGold;
  }
  EXPECT_GE(cfg->KnifeChange.size(), 20u);
  for (const auto* ladder : {&cfg->KnifeChange, &cfg->GatherChange})
    for (const auto& [level, monsters] : *ladder) {
      EXPECT_GE(monsters.size(), 1u);
      EXPECT_LE(monsters.size(), 3u);
    }
  for (const auto& [level, awards] : cfg->FoodAwardDic) {
    EXPECT_FALSE(awards->empty()) << "ingredient level " << level << " pays no ingredient";
    for (const AwardFood& a : *awards) EXPECT_LT(a.minNum, a.maxNum) << "ingredient level " << level;
  }
  EXPECT_GE(cfg->MonsterDataDic.size(), 3u);
  for (const auto* curve : {&cfg->PlayerHitPower, &cfg->PlayerCritNum, &cfg->PlayerCritRate, &cfg->PlayerAutoClick,
                            &cfg->playerHealthDic, &cfg->playerAttackDic, &cfg->playerDefenseDic, &cfg->playerNeedExp})
    EXPECT_GE(curve->size(), 50u);
  // The kitchen's upgrades are bought one level at a time: each level must show a gain.
  const struct {
    const char* name;
    const OrderedMap<int32_t, int32_t>* curve;
  } upgrades[] = {{"PlayerHitPower", &cfg->PlayerHitPower},
                  {"PlayerCritNum", &cfg->PlayerCritNum},
                  {"PlayerCritRate", &cfg->PlayerCritRate},
                  {"PlayerAutoClick", &cfg->PlayerAutoClick}};
  for (const auto& upgrade : upgrades) {
    const int32_t* previous = nullptr;
    for (const auto& [level, value] : *upgrade.curve) {
      if (previous != nullptr) {
        EXPECT_GT(value, *previous) << upgrade.name << " level " << level;
      }
      previous = &value;
    }
  }
}
