// Game ids to pictures: dish and ingredient pictures from the atlas "ResourceImage", award frames,
// ingredient-type chips and portions, skill icons, monster skeletons and the two shared
// materials. Each is loaded on first use and kept for the rest of the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "config/design_types.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "ui/show_item.h"

class ImgManager {
 public:
  enum class MatarielType : int32_t { BlackWhite = 0, Food = 1 };
  using SpritePtr = std::shared_ptr<const engine::Sprite>;
  using AwardLevel = ShowItem::AwardData::AwardLevel;

  static constexpr std::string_view ImagePath = "ResourceImage";
  static constexpr std::string_view EnumNameTitle = "Enum";
  static constexpr std::string_view FoodNameTitle = "food";

  std::shared_ptr<const engine::SpriteAtlas> atlas;
  bool IsInit = false;
  std::map<int32_t, SpritePtr> enumSpriteDic;
  std::map<int32_t, SpritePtr> foodSpriteDic;
  std::map<AwardLevel, SpritePtr> levelSpriteDic;
  std::map<MatarielType, std::shared_ptr<engine::Material>> matarielDic;
  std::map<FoodType, SpritePtr> FoodCutSprite;
  std::map<FoodType, SpritePtr> FoodSprite;
  std::map<int32_t, std::shared_ptr<const engine::SkeletonData>> SkeletonDic;
  std::map<int32_t, SpritePtr> SkillSpriteDic;

  ImgManager() { Init(); }
  void Init();

  SpritePtr GetEnumSprite(int32_t enumID);
  // A missing ingredient picture is not kept: the next call tries again.
  SpritePtr GetFoodSprite(int32_t foodID);
  SpritePtr GetLevelSprite(AwardLevel level);
  SpritePtr GetFoodTypeCutSprite(FoodType type);
  SpritePtr GetFoodTypeSprite(FoodType type);
  // Shared: a change to it shows for every user.
  std::shared_ptr<engine::Material> GetMatariel(MatarielType matarielType);
  std::shared_ptr<const engine::SkeletonData> GetMosterSkeleton(int32_t MonsterID);
  SpritePtr GetSkillSprite(int32_t skillID);

  // The running game's lookup, one per engine, made on first use (absent without an engine).
  static ImgManager* Shared();

 private:
  SpritePtr AtlasSprite(const std::string& name) const;
};

std::string EnumName(ImgManager::MatarielType type);
