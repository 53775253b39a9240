// One guest place beside the kitchen: a family member's figure (`GusetAnim`) walking in, waiting,
// eating, pulling a face and walking out, and the dish card above it (`EnumItem`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/design_types.h"
#include "platform/action.h"
#include "platform/animator.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/skeleton.h"
#include "platform/ui.h"

class BaseText;

// The family members (`GusetAnim::FamilyType`). Only the wife and the son have figures.
enum class FamilyType : int32_t { None = 0, Wife = 1, Son = 2, Daughter = 3, Grandson = 4, Granddaughter = 5 };
std::string EnumName(FamilyType v);

class GusetAnim : public engine::Component {
 public:
  using FamilyType = ::FamilyType;
  // BadFood: the face after a dish that did not suit (the eating clip alone looks pleased).
  enum class GusetAnimType : int32_t { Join = 0, Wait = 1, Eat = 2, Exit = 3, GoodFood = 4, BadFood = 5 };
  static constexpr std::string_view kBadFoodClip = "nanchi";

  static void Describe(engine::FieldList<GusetAnim>& f);
  std::string_view TypeName() const override { return "GusetAnim"; }

  FamilyType ThisFamliyType = FamilyType::None;
  // Set in the scene: the two figures and their players.
  engine::Ref<engine::GameObject> Wife;
  engine::Ref<engine::GameObject> Son;
  engine::Ref<engine::SkeletonAnimation> wifeSke;
  engine::Ref<engine::SkeletonAnimation> sonSke;
  // The callback of the movement in progress.
  std::function<void()> action;
  float Moveum = 400;     // walk distance, local x units
  float MoveTime = 1.5f;  // walk duration, seconds

  void ShiftFamliy(FamilyType type);
  // The figure now shown (nullptr for members without one).
  engine::SkeletonAnimation* GetNowSkeleton() const;
  // The object of the figure now shown.
  engine::GameObject* GetNowFigure() const;
  void PlayAnim(GusetAnimType type, std::function<void()> action, bool left);
  // The figures' completion listener: runs the pending callback once.
  void OnOut(const engine::TrackEntry& entry);

 private:
  engine::Sequence JoinFromLeft(int move, float seconds);
  engine::Callback<const engine::TrackEntry&> Listener();
  void Listen(engine::SkeletonAnimation* player);
  void Place(engine::GameObject& figure, float x);
  void WalkTo(engine::GameObject& figure, float x);
  // The figure whose OnOut is registered: one registration at a time, so that a clip's end
  // runs the pending callback once.
  engine::Ref<engine::SkeletonAnimation> listening_;
  // Counts the movements: a walk-in's late callback is dropped once another movement began.
  int move_ = 0;
};

std::string EnumName(GusetAnim::GusetAnimType v);

// The dish card: the dish's name and picture and up to three ingredients with their counts.
class EnumItem : public engine::Component {
 public:
  std::string_view TypeName() const override { return "EnumItem"; }

  static constexpr std::string_view FoodItemTitle = "X";

  engine::Ref<BaseText> enumText;
  engine::Ref<engine::Image> enumImg;
  engine::Ref<engine::Image> foodItem1;
  engine::Ref<engine::Image> foodItem2;
  engine::Ref<engine::Image> foodItem3;

  void Init();
  void SetEnumUI(const FoodEnumData& foodData);
};

class Guset : public engine::Component {
 public:
  using EatType = ::EatType;
  enum class GusetType : int32_t { Left = 0, Right = 1 };

  static void Describe(engine::FieldList<Guset>& f);
  std::string_view TypeName() const override { return "Guset"; }

  engine::Ref<GusetAnim> anim;
  engine::Ref<EnumItem> enumItem;
  GusetType gusetType = GusetType::Left;   // set in the scene
  engine::Ref<engine::Animator> enumAnit;  // the card's controller

  FamilyType thisFamilyType() const;

  void Init();
  void PlayAnim(GusetAnim::GusetAnimType type, std::function<void()> value);
  void PlayJoin(FamilyType type);
  // Eats, pulls a face for a good dish, then leaves; `value` runs once the card has played and
  // the member has walked out.
  void PlayEatAnim(EatType eat, std::function<void()> value);
  void FamilyExit(std::function<void()> value);
  void SetEnum(const FoodEnumData& enumData);

  // Seated and waiting for a dish (not walking in, eating or leaving).
  bool ReadyToEat() const { return ready_; }
  // Run each time the member at this place has sat down.
  std::function<void()> onReady;

 private:
  bool Left() const { return gusetType == GusetType::Left; }
  bool ready_ = false;
};

std::string EnumName(Guset::GusetType v);
