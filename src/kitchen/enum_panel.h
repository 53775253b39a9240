// The dish queue: the dishes the family ordered, the current one split into its ingredients, and
// the walk through them piece by piece. Each piece takes one ingredient from the bag and sets the
// points the cutting bar needs; each finished piece drops a portion into the free pot, and a
// finished dish goes to the pots with the guest's reaction rolled.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "config/design_types.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "ui/base_panel.h"
#include "ui/food_icon.h"

class BaseText;
class BaseButton;
class Content;
class MainClickPanel;
class PotParent;
class Pot;

// The family member of an order (`GusetAnim::FamilyType`, defined with the guests).
enum class FamilyType : int32_t;

class EnumPanel : public BasePanel {
 public:
  static void Describe(engine::FieldList<EnumPanel>& f);
  std::string_view TypeName() const override { return "EnumPanel"; }

  static constexpr std::string_view ShowEnum = "ShowEnum";
  static constexpr std::string_view Foods = "Foods";

  engine::Ref<MainClickPanel> mianClickPanel;
  engine::Ref<engine::Image> CutFood;
  engine::Ref<Content> basket;
  engine::Ref<Content> plate;
  // The current dish (absent while waiting for one).
  std::shared_ptr<const FoodEnumData> thisEnumData;
  FamilyType thisEnumFoodFamily{};
  // The current dish's ingredients still to cut, head first (copies: the dish record is shared).
  std::deque<NeedFood> foods;
  engine::Ref<engine::GameObject> FoodItemParent;
  engine::Ref<BaseText> ShowEnumText;
  std::vector<FoodIcon> icons;
  // The dishes waiting, first ordered first.
  std::deque<std::shared_ptr<const FoodEnumData>> foodEnumDatas;
  int32_t NowFoodIndex = 0;
  engine::Ref<PotParent> potParent;

  // Queues a dish the family ordered; with no dish current it becomes current at once.
  void FoodEnumDataAdd(std::shared_ptr<const FoodEnumData> data, FamilyType type);
  // Makes the next queued dish current (or shows "暂无" and waits).
  void UpdateFoodEnum();
  void DeQueueEnum() { UpdateFoodEnum(); }
  // Presents the ingredient at the head of `foods`.
  void UpdateFood();
  // A piece is finished: the next piece the dish needs, or the dish goes to the pots.
  void NextFood(int32_t maxValue);
  // Restarts cutting after a stop; false while the kitchen is cooking or paused, or the bag is empty.
  bool ContinueCooking();
  bool ConitnueFood();
  void ResetFoodsIcon();
  void OpenChangeFoodEnumPanel();
  EatType GetEatType(int32_t id);

  int32_t GetNowFoodID() const;
  ShowParticleType GetNowFoodType() const;
  int32_t GetNowEnumCookData() const;
  engine::GameObject* GetNowPot() const;

 protected:
  void FindChild() override;
  void TextSetString(const std::string& name, BaseText* btx) override;
  void ButtonBindAction(const std::string& name, BaseButton* btn) override;

 private:
  // Takes one piece of the head ingredient from the bag; the basket and the kitchen follow.
  bool TakeHeadPiece();
  // The serving of a cooked dish: gold 1.5 s later and the guest's reaction.
  void Serve(int32_t gold, EatType eat);
  engine::Sequence GoodFoodFace(float wait);
};
