/*
 * Builds a small, consistent set of design tables as JSON and writes them, with placeholder art,
 * into a test engine's assets. The constructor fills the tables, WriteTo saves them under their
 * resource paths, and WriteArtTo derives most picture names from the ids in the same tables. A
 * test can therefore change a table between construction and writing, and both writers use the
 * changed content. The tables refer to each other by id, so an id changed in one has to be changed
 * in the others.
 */
#include "support/design_fixture.h"

#include <utility>

namespace design_fixture {

// Levels are not passed in: they are numbered from 1 by position. The pairs {100, 0} and {110, 0}
// become level 1 with Percentage 100 and level 2 with Percentage 110, both with Cd 0.
json SkillLevels(int id, std::initializer_list<std::pair<int, int>> percentAndCd) {
  json levels = json::array();
  int level = 1;
  for (const auto& [percent, cd] : percentAndCd)
    levels.push_back({{"level", level++}, {"data", {{"Percentage", percent}, {"Cd", cd}}}});
  // A brace list in which each element is a pair starting with a string becomes a JSON object;
  // other lists become arrays. The nested braces throughout these tables depend on that.
  return {{"SkillID", id}, {"datas", levels}};
}

// The id is written twice, as SkillID outside and skillID inside the data. The name must not be
// null, since a std::string is built from it.
json SkillText(int id, const char* name, int animation, int type) {
  return {{"SkillID", id},
          {"data",
           {{"skillID", id},
            {"skillName", name},
            {"skillDetail", std::string(name) + "的说明"},
            {"skillIcon", ""},
            {"attackAnimation", animation},
            {"InjuryType", 1},
            {"skillType", type},
            {"rounds", 1}}}};
}

// Turns {10, 12, 14} into three rows with levels 1, 2 and 3. An empty list gives an empty array.
json Curve(std::initializer_list<int> values) {
  json rows = json::array();
  int level = 1;
  for (int v : values) rows.push_back({{"level", level++}, {"data", v}});
  return rows;
}

Design::Design() {
  // Skill ids 1 to 5 appear both here and in the skill table below. The first four have two levels
  // and the fifth has one, so level 2 exists only for the first four.
  skillLevel = {
      {"SkillDamegeDic",
       {SkillLevels(1, {{100, 0}, {110, 0}}), SkillLevels(2, {{150, 2}, {165, 2}}),
        SkillLevels(3, {{250, 3}, {270, 3}}), SkillLevels(4, {{80, 4}, {90, 4}}), SkillLevels(5, {{130, 2}})}}};
  skill = {{"skillData",
            {SkillText(1, "普通攻击", 1, 0), SkillText(2, "快刀斩", 1, 0), SkillText(3, "连环切", 3, 1),
             SkillText(4, "擀面杖", 1, 2), SkillText(5, "啃咬", 1, 0)}}};
  // Monster 1 has two levels and monster 2 has one. Only level 2 of monster 1 has a skill, number
  // 5 at level 1, the single level that skill has. Empty lists are spelled json::array() because
  // empty braces would not give an array.
  monster = {
      {"monsters",
       {{{"MonsterID", 1},
         {"monsterDatas",
          {{{"MonsterLevel", 1}, {"heath", 40}, {"AttackNum", 8}, {"Defense", 1}, {"skills", json::array()}},
           {{"MonsterLevel", 2},
            {"heath", 60},
            {"AttackNum", 10},
            {"Defense", 2},
            {"skills", {{{"SkillID", 5}, {"SkillLevel", 1}}}}}}}},
        {{"MonsterID", 2},
         {"monsterDatas",
          {{{"MonsterLevel", 1}, {"heath", 90}, {"AttackNum", 7}, {"Defense", 4}, {"skills", json::array()}}}}}}}};
  // The fights use only monster and level pairs present in the monster table: 1 at levels 1 and 2,
  // and 2 at level 1. A list with a single row needs the extra pair of braces, or it would turn
  // into an object.
  change = {
      {"KnifeChange",
       {{{"Level", 1},
         {"monsterDatas", {{{"MonsterID", 1}, {"MonsterLevel", 1}}}},
         {"GoldNum_Award", 20},
         {"Award", {{{"FoodID", 1}, {"minNum", 4}, {"maxNum", 7}}}},
         {"FoodEnumUnLockID", 0}},
        {{"Level", 2},
         {"monsterDatas", {{{"MonsterID", 1}, {"MonsterLevel", 2}}, {{"MonsterID", 2}, {"MonsterLevel", 1}}}},
         {"GoldNum_Award", 35},
         {"Award", {{{"FoodID", 1}, {"minNum", 2}, {"maxNum", 5}}, {{"FoodID", 2}, {"minNum", 3}, {"maxNum", 6}}}},
         {"FoodEnumUnLockID", 0}}}},
      {"GatherChange",
       {{{"Level", 1},
         {"monsterDatas", {{{"MonsterID", 2}, {"MonsterLevel", 1}}}},
         {"GoldNum_Award", 50},
         {"Award", json::array()},
         {"FoodEnumUnLockID", 2}}}}};
  food = {{"FoodData",
           {{{"FoodID", 1},
             {"FoodName", "白菜"},
             {"FoodDescribe", ""},
             {"heath", 25},
             {"showParticleType", 3},
             {"exp", 4},
             {"foodType", 0}},
            {{"FoodID", 2},
             {"FoodName", "猪肉"},
             {"FoodDescribe", ""},
             {"heath", 60},
             {"showParticleType", 7},
             {"exp", 9},
             {"foodType", 1}}}}};
  // The first dish needs two of food 1, the second needs one each of foods 1 and 2, so both the
  // amount and the number of ingredients vary.
  dish = {{"FoodEnumData",
           {{{"EnumID", 1},
             {"EnumName", "清炒白菜"},
             {"EnumDescribe", ""},
             {"NeedFoodData", {{{"_NeedNum", 2}, {"foodData", {{"FoodID", 1}}}}}},
             {"waitTime", 6},
             {"EnumGold", 10},
             {"GoodProb", 2000},
             {"BadProb", 500}},
            {{"EnumID", 2},
             {"EnumName", "白菜炒肉"},
             {"EnumDescribe", ""},
             {"NeedFoodData",
              {{{"_NeedNum", 1}, {"foodData", {{"FoodID", 1}}}}, {{"_NeedNum", 1}, {"foodData", {{"FoodID", 2}}}}}},
             {"waitTime", 12},
             {"EnumGold", 25},
             {"GoodProb", 2500},
             {"BadProb", 400}}}}};
  // The curves have three levels except PlayerNeedExp, which has two. Its values 90 and 120 are
  // repeated in the level table below and have to be kept in step.
  player = {{"PlayerHitPower", Curve({10, 12, 14})},
            {"PlayerCritNum", Curve({150, 160, 170})},
            {"PlayerCritRate", Curve({10, 12, 14})},
            {"PlayerAutoClick", Curve({20, 25, 30})},
            {"PlayerHealth", Curve({120, 140, 160})},
            {"PlayerAttack", Curve({20, 23, 26})},
            {"PlayerDefense", Curve({2, 3, 3})},
            {"PlayerNeedExp", Curve({90, 120})},
            {"GoodRate", 300},
            {"BadRate", 200},
            {"awaitTime", 3.0}};
  levelTable = {{{"Level", 1}, {"Exp", 90}}, {{"Level", 2}, {"Exp", 120}}};
  // An award is a list of name:amount parts joined by &. The two days put gold and hp in opposite
  // order, so a reader cannot rely on position.
  awardDay = {{{"Login_Day", 1}, {"Login_Award", "gold:100&hp:2"}},
              {{"Login_Day", 2}, {"Login_Award", "hp:3&gold:150"}}};
  // Four chains with one task each and a different target for each. Sub ids are the chain id times
  // 100 plus 1: chain 7 has 701 and chain 10 has 1001.
  task = {{{"task_chain_id", 7},
           {"task_sub_id", 701},
           {"icon", ""},
           {"desc", "切菜"},
           {"task_target", "cut_food"},
           {"target_amount", 10},
           {"award", "gold:50"},
           {"open_chain", ""}},
          {{"task_chain_id", 8},
           {"task_sub_id", 801},
           {"icon", ""},
           {"desc", "上菜"},
           {"task_target", "serve_dish"},
           {"target_amount", 5},
           {"award", "gold:60"},
           {"open_chain", ""}},
          {{"task_chain_id", 9},
           {"task_sub_id", 901},
           {"icon", ""},
           {"desc", "挑战"},
           {"task_target", "win_any"},
           {"target_amount", 2},
           {"award", "hp:2"},
           {"open_chain", ""}},
          {{"task_chain_id", 10},
           {"task_sub_id", 1001},
           {"icon", ""},
           {"desc", "宝箱"},
           {"task_target", "day_chest"},
           {"target_amount", 3},
           {"award", "gold:70&hp:1"},
           {"open_chain", ""}}};
}

// File names do not always match the member names: change goes to ChangeLevelData and dish to
// EnumData. The tables are written as they stand at the call, so later edits need another call.
void Design::WriteTo(const testing_support::TestEngine& t) const {
  t.WriteAsset("Design/SkillLevelData.json", skillLevel.dump());
  t.WriteAsset("Design/SkillData.json", skill.dump());
  t.WriteAsset("Design/ChangeLevelData.json", change.dump());
  t.WriteAsset("Design/MonsterData.json", monster.dump());
  t.WriteAsset("Design/EnumData.json", dish.dump());
  t.WriteAsset("Design/FoodData.json", food.dump());
  t.WriteAsset("Design/PlayerData.json", player.dump());
  t.WriteAsset("Cfg/player_level_Cfg.json", levelTable.dump());
  t.WriteAsset("Cfg/awardDay_Cfg.json", awardDay.dump());
  t.WriteAsset("Cfg/Task/task_cfg.json", task.dump());
}

// Writes the same 8 x 8 picture under each image name, which is enough for loads that only need a
// readable size.
void Design::WriteArtTo(const testing_support::TestEngine& t) const {
  const std::string picture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"></svg>)";
  t.WriteAsset("ResourceImage.atlas", "");
  // The tables are const here, so operator[] needs keys that exist; a test that replaces a table
  // must keep its top-level key and the ids.
  for (const auto& row : dish["FoodEnumData"])
    t.WriteAsset("ResourceImage/Enum" + std::to_string(row["EnumID"].get<int>()) + ".svg", picture);
  for (const auto& row : food["FoodData"])
    t.WriteAsset("ResourceImage/food" + std::to_string(row["FoodID"].get<int>()) + ".svg", picture);
  // Each type gets two pictures, the plain name and one ending in _P.
  for (const char* type : {"vegetable", "meat", "none"}) {
    t.WriteAsset(std::string("Image/food/") + type + ".svg", picture);
    t.WriteAsset(std::string("Image/food/") + type + "_P.svg", picture);
  }
  // This folder is Image/Food with a capital F, a different path from Image/food above on a
  // case-sensitive file system. The names are listed by hand because the food table holds only
  // numbers for its particles.
  for (const char* particle : {"Food_Cabbage", "Food_Bokchoy", "Food_Broccoli", "Food_Coriander", "Food_Meat",
                               "Food_SweetPepper", "Gold", "Diamond", "Coupon"})
    t.WriteAsset(std::string("Image/Food/") + particle + ".svg", picture);
  t.WriteAsset("Material/Food.json", "{}");
  // A monster gets a JSON file with a single part instead of a picture, one for each id in the
  // monster table.
  for (const auto& row : monster["monsters"])
    t.WriteAsset("Veltrik/monster/monster" + std::to_string(row["MonsterID"].get<int>()) + ".json",
                 R"({"parts": [{"name": "body"}]})");
  for (const auto& row : skill["skillData"])
    t.WriteAsset("Image/Skill/icon_Skill" + std::to_string(row["SkillID"].get<int>()) + ".svg", picture);
}

}  // namespace design_fixture
