// The shipped pictures: every sprite the game asks for is there at its native size, and every SVG
// keeps to what the front-end's SVG renderer draws (no text, no raster, nothing outside the file).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "config/cfg_manager.h"
#include "core/player_data.h"
#include "platform/sprite.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;
using testing_support::ShippedAssets;
using testing_support::TestEngine;

namespace {

struct Expected {
  std::string path;
  int width, height;
};

// Every skill the design data can put in a fight: the skill tables, and the normal attack and
// skills of every monster at every level (a monster may name a skill the tables lack).
std::set<int> SkillIds(const CfgManager& cfg) {
  std::set<int> ids;
  for (const auto& [id, detail] : cfg.SkillDetailDic) ids.insert(id);
  for (const auto& [id, levels] : cfg.SkillDamegeDic) ids.insert(id);
  for (const auto& [monsterId, levels] : cfg.MonsterDataDic) {
    for (const auto& [level, monster] : levels) {
      if (monster->NormalAttack) ids.insert(monster->NormalAttack->SkillID);
      for (const SkillData& skill : monster->skills) ids.insert(skill.SkillID);
    }
  }
  return ids;
}

// Paths as the game's lookups spell them; every ingredient and dish of the design data has its
// picture in the atlas.
std::vector<Expected> GameSprites(const CfgManager& cfg) {
  std::vector<Expected> all;
  for (const auto& [id, food] : cfg.FoodDataDic) all.push_back({"ResourceImage/food" + std::to_string(id), 128, 128});
  for (const auto& [id, dish] : cfg.FoodEnumData) all.push_back({"ResourceImage/Enum" + std::to_string(id), 160, 160});
  for (int i = 0; i <= 4; ++i) all.push_back({"ResourceImage/Level" + std::to_string(i), 128, 128});
  for (const char* type : {"vegetable", "meat", "none"}) {
    all.push_back({std::string("Image/food/") + type, 48, 48});         // chips flying off the knife
    all.push_back({std::string("Image/food/") + type + "_P", 64, 64});  // portions flying to the pot
  }
  for (const char* food : {"Cabbage", "Bokchoy", "Broccoli", "Coriander", "Meat", "SweetPepper"})
    all.push_back({std::string("Image/Food/Food_") + food, 128, 128});
  for (int id : SkillIds(cfg)) all.push_back({"Image/Skill/icon_Skill" + std::to_string(id), 128, 128});
  // Icons no row names yet keep the same size, ready for a new skill.
  for (const auto& entry : fs::directory_iterator(ShippedAssets() / "Image" / "Skill"))
    if (entry.path().extension() == ".svg") all.push_back({"Image/Skill/" + entry.path().stem().string(), 128, 128});
  all.push_back({"UI/KitchenBackground", 720, 1280});
  all.push_back({"UI/KitchenWallTop", 720, 480});    // the wall above the picture on a taller screen
  all.push_back({"UI/KitchenWallShelf", 720, 330});  // the shelf, calendar and rail on that wall
  all.push_back({"UI/FightBackground", 720, 1280});
  all.push_back({"UI/TitleBackground", 720, 1280});
  return all;
}

TEST(ArtAssets, EverySpriteTheGameLooksUpLoadsAtItsNativeSize) {
  TestEngine t(testing_support::ShippedSetup());
  auto* cfg = engine::GameObject::Create("Cfg")->AddComponent<CfgManager>();
  cfg->Init(PlayerData::StartingSkills());
  ASSERT_TRUE(cfg->DataOk());
  ASSERT_GT(cfg->FoodDataDic.size(), 0u);
  ASSERT_GT(cfg->FoodEnumData.size(), 0u);
  ASSERT_GT(cfg->MonsterDataDic.size(), 0u);
  ASSERT_GT(SkillIds(*cfg).size(), 1u);
  for (const Expected& e : GameSprites(*cfg)) {
    auto sprite = engine::Sprite::Load(e.path);
    ASSERT_NE(sprite, nullptr) << e.path;
    EXPECT_EQ(sprite->width(), e.width) << e.path;
    EXPECT_EQ(sprite->height(), e.height) << e.path;
  }
}

// The atlas picture of an ingredient and the particle texture are one drawing kept twice.
TEST(ArtAssets, AtlasIngredientsMatchTheirParticleTextures) {
  const fs::path root = ShippedAssets();
  const char* names[] = {"Cabbage", "Bokchoy", "Broccoli", "Coriander", "Meat", "SweetPepper"};
  for (int i = 0; i < 6; ++i) {
    const fs::path atlas = root / "ResourceImage" / ("food" + std::to_string(i + 1) + ".svg");
    const fs::path particle = root / "Image" / "Food" / ("Food_" + std::string(names[i]) + ".svg");
    EXPECT_TRUE(testing_support::ReadFileBytes(atlas) == testing_support::ReadFileBytes(particle))
        << atlas << " and " << particle << " differ";
  }
}

// Element names the front-end's renderer does not draw, or that would reach outside the file.
const std::set<std::string>& Forbidden() {
  static const std::set<std::string> names{"text",   "tspan",   "image", "use",    "clipPath",      "mask",
                                           "filter", "pattern", "style", "script", "foreignObject", "symbol"};
  return names;
}

// Checks one file and returns its problems, one per line.
std::string Problems(const std::string& svg) {
  std::string out;
  static const std::regex root(R"re(<svg\s[^>]*width="(\d+)"[^>]*height="(\d+)"[^>]*viewBox="0 0 (\d+) (\d+)")re");
  std::smatch m;
  if (!std::regex_search(svg, m, root)) {
    out += "no <svg width=\"W\" height=\"H\" viewBox=\"0 0 W H\"> root\n";
  } else if (m[1] != m[3] || m[2] != m[4]) {
    out += "width/height differ from the viewBox\n";
  }
  // Tags must nest; forbidden elements are named.
  std::vector<std::string> open;
  static const std::regex tag(R"re(<(/?)([A-Za-z][\w:.-]*)([^>]*?)(/?)>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[2];
    if (Forbidden().count(name) != 0) out += "uses <" + name + ">\n";
    if ((*it)[1] == "/") {
      if (open.empty() || open.back() != name) {
        out += "</" + name + "> closes nothing open\n";
        return out;
      }
      open.pop_back();
    } else if ((*it)[4] != "/") {
      open.push_back(name);
    }
  }
  if (!open.empty()) out += "<" + open.back() + "> is never closed\n";
  if (svg.find("href") != std::string::npos) out += "links to another resource (href)\n";
  if (svg.find("data:") != std::string::npos) out += "embeds data\n";
  // Paint servers by id only, each defined in this file.
  static const std::regex url(R"re(url\(([^)]*)\))re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), url); it != std::sregex_iterator(); ++it) {
    const std::string ref = (*it)[1];
    if (ref.empty() || ref[0] != '#' || svg.find("id=\"" + ref.substr(1) + "\"") == std::string::npos)
      out += "url(" + ref + ") is not a gradient of this file\n";
  }
  return out;
}

TEST(ArtAssets, EverySvgKeepsToTheHouseRules) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(ShippedAssets())) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    EXPECT_EQ(Problems(testing_support::ReadFileBytes(entry.path())), "") << entry.path();
  }
  EXPECT_GT(files, 0);
}

// The checker itself: each rule catches the fault it is there for.
TEST(ArtAssets, TheRulesCatchWhatTheRendererCannotDraw) {
  const std::string head =
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg";
  struct Case {
    const char* what;
    std::string svg;
    const char* expect;  // a fragment of the complaint, or "" for a clean file
  };
  const Case cases[] = {
      {"clean", head + R"svg(<g><circle cx="3" cy="3" r="2"/></g></svg>)svg", ""},
      {"gradient", head + R"svg(<defs><linearGradient id="a"></linearGradient></defs><rect fill="url(#a)"/></svg>)svg",
       ""},
      {"text", head + "<text>Lv</text></svg>", "uses <text>"},
      {"raster", head + R"svg(<image href="x.png"/></svg>)svg", "uses <image>"},
      {"clip", head + R"svg(<clipPath id="c"></clipPath></svg>)svg", "uses <clipPath>"},
      {"missing gradient", head + R"svg(<rect fill="url(#nope)"/></svg>)svg", "not a gradient"},
      {"size mismatch", R"svg(<svg width="64" height="32" viewBox="0 0 64 64"></svg>)svg", "differ"},
      {"unclosed", head + "<g><rect/></svg>", "closes nothing"},
  };
  for (const Case& c : cases) {
    const std::string problems = Problems(c.svg);
    if (std::string(c.expect).empty()) {
      EXPECT_EQ(problems, "") << c.what;
    } else {
      EXPECT_NE(problems.find(c.expect), std::string::npos) << c.what << ": " << problems;
    }
  }
}

}  // namespace
