/*
 * Turns ids and enum values into sprites, materials and monster skeletons by building a resource
 * name from the value and loading it. A getter looks in its own map first and returns at once on a
 * hit; on a miss it builds the name, loads, stores the result and hands it back. Enum, food and
 * level pictures come out of the atlas that Init loads from the constructor, the rest from
 * separate resource paths. The sprite getters call Release after storing, so the map already holds
 * the new sprite when unused assets are dropped.
 */
#include "ui/img_manager.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace {

// Lets go of loaded resources nobody holds any more; what was just cached stays.
void Release() { engine::Resources::UnloadUnusedAssets(); }

// std::tolower is undefined for a negative char, so the lambda takes its argument as unsigned
// char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void TryLine(const std::string& name) { engine::Log::Info("Try ToResourceImage Get Sprite:" + name); }

}  // namespace

std::string EnumName(ImgManager::MatarielType type) {
  switch (type) {
    case ImgManager::MatarielType::BlackWhite: return "BlackWhite";
    case ImgManager::MatarielType::Food: return "Food";
  }
  // A value outside the enum gives its number as text: 5 becomes "5", and GetMatariel would ask
  // for "Material/5".
  return std::to_string(static_cast<int32_t>(type));
}

ImgManager* ImgManager::Shared() {
  engine::Engine* current = engine::Engine::TryCurrent();
  return current != nullptr ? &current->Service<ImgManager>() : nullptr;
}

void ImgManager::Init() {
  if (IsInit) return;
  IsInit = true;
  if (!atlas) atlas = engine::SpriteAtlas::Load(ImagePath);
  if (!atlas) engine::Log::Error("!!!!!!");
}

// A null atlas gives a null sprite, so the getters can call this without a check of their own.
ImgManager::SpritePtr ImgManager::AtlasSprite(const std::string& name) const {
  return atlas ? atlas->GetSprite(name) : nullptr;
}

ImgManager::SpritePtr ImgManager::GetEnumSprite(int32_t enumID) {
  engine::Log::Info("GetEnumSprite:" + std::to_string(enumID));
  if (auto it = enumSpriteDic.find(enumID); it != enumSpriteDic.end()) return it->second;
  const std::string name = std::string(EnumNameTitle) + std::to_string(enumID);
  TryLine(name);
  SpritePtr sprite = AtlasSprite(name);
  // A null result is stored too: the next call for this id finds the entry and returns null
  // without asking the atlas again.
  enumSpriteDic.emplace(enumID, sprite);
  Release();
  return sprite;
}

ImgManager::SpritePtr ImgManager::GetFoodSprite(int32_t foodID) {
  engine::Log::Info("GetFoodSprite:" + std::to_string(foodID));
  if (auto it = foodSpriteDic.find(foodID); it != foodSpriteDic.end()) return it->second;
  const std::string name = std::string(FoodNameTitle) + std::to_string(foodID);
  TryLine(name);
  if (!atlas) engine::Log::Error("**********");
  SpritePtr sprite = AtlasSprite(name);
  // Leaving before the emplace is what keeps a missing picture out of the map. Id 12 asks the
  // atlas for "food12".
  if (!sprite) {
    engine::Log::Error("No Find Sprite:" + name);
    return nullptr;
  }
  foodSpriteDic.emplace(foodID, sprite);
  Release();
  return sprite;
}

ImgManager::SpritePtr ImgManager::GetLevelSprite(AwardLevel level) {
  if (auto it = levelSpriteDic.find(level); it != levelSpriteDic.end()) return it->second;
  const std::string name = "Level" + std::to_string(static_cast<int32_t>(level));
  TryLine(name);
  SpritePtr sprite = AtlasSprite(name);
  levelSpriteDic.emplace(level, sprite);
  Release();
  return sprite;
}

ImgManager::SpritePtr ImgManager::GetFoodTypeCutSprite(FoodType type) {
  if (auto it = FoodCutSprite.find(type); it != FoodCutSprite.end()) return it->second;
  const std::string name = Lower(EnumName(type));
  TryLine(name);
  SpritePtr sprite = engine::Sprite::Load("Image/food/" + name);
  FoodCutSprite.emplace(type, sprite);
  Release();
  return sprite;
}

ImgManager::SpritePtr ImgManager::GetFoodTypeSprite(FoodType type) {
  if (auto it = FoodSprite.find(type); it != FoodSprite.end()) return it->second;
  const std::string name = Lower(EnumName(type));
  TryLine(name + "_P");
  // Shares the lower-case base name with the cut sprite and differs by "_P"; the separate map
  // keeps the two pictures of one type apart.
  SpritePtr sprite = engine::Sprite::Load("Image/food/" + name + "_P");
  FoodSprite.emplace(type, sprite);
  Release();
  return sprite;
}

std::shared_ptr<engine::Material> ImgManager::GetMatariel(MatarielType matarielType) {
  if (auto it = matarielDic.find(matarielType); it != matarielDic.end()) return it->second;
  auto material = engine::Material::Load("Material/" + EnumName(matarielType));
  matarielDic.emplace(matarielType, material);
  return material;
}

std::shared_ptr<const engine::SkeletonData> ImgManager::GetMosterSkeleton(int32_t MonsterID) {
  if (auto it = SkeletonDic.find(MonsterID); it != SkeletonDic.end()) return it->second;
  auto data = engine::Resources::Load<engine::SkeletonData>(fmt::format("Veltrik/monster/monster{0}", MonsterID));
  SkeletonDic.emplace(MonsterID, data);
  return data;
}

ImgManager::SpritePtr ImgManager::GetSkillSprite(int32_t skillID) {
  if (auto it = SkillSpriteDic.find(skillID); it != SkillSpriteDic.end()) return it->second;
  SpritePtr sprite = engine::Sprite::Load(fmt::format("Image/Skill/icon_Skill{0}", skillID));
  SkillSpriteDic.emplace(skillID, sprite);
  Release();
  return sprite;
}
