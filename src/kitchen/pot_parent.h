// The pots: a queue of free pots (the head one collects the portions of the dish being cut and
// cooks the next dish), the finished dishes waiting for a pot with their guests' reactions, and
// the label counting the waiting dishes. A cooked dish calls the family and is served.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "config/design_types.h"
#include "kitchen/kitchen_record.h"
#include "kitchen/pot.h"
#include "platform/fields.h"
#include "platform/object.h"

class GusetParent;
class MainClickPanel;

class PotParent : public engine::Component {
 public:
  using CookingData = ::CookingData;
  using EatType = ::EatType;

  static void Describe(engine::FieldList<PotParent>& f);
  std::string_view TypeName() const override { return "PotParent"; }

  // Set in the scene.
  engine::Ref<::CookQueue> CookQueue;
  engine::Ref<MainClickPanel> MianClickPanel;
  engine::Ref<::GusetParent> GusetParent;

  // Portion counts of dishes that found no free pot (kept for the record only).
  std::deque<int32_t> maxFood;
  // Finished dishes waiting for a pot, first finished first.
  std::deque<std::shared_ptr<CookingData>> cookingDatas;
  // The reactions of the waiting dishes, in the same order.
  std::deque<EatType> eatTypes;
  // The free pots; the head receives the portions and the next dish.
  std::deque<engine::Ref<Pot>> pots;

  // Takes every direct child named "...Pot" as a pot, in order.
  void Init();
  void PotsInit();
  // The head free pot, or nullptr.
  Pot* GetNonePot();
  // A dish becomes current: the free pot expects its portions.
  void SetFood(int32_t MaxFoodNum);
  // A piece is finished: one portion into the free pot.
  void AddFood();
  // A dish is finished: it waits for a pot, then cooks, calls the family and is served.
  void EnQueueCooking(std::shared_ptr<CookingData> data, EatType eatType);
  // Starts the oldest waiting dish in the head free pot, if both exist.
  void StartCooking();
  // The family member whose turn it is eats; gold flies to the top bar once they have left.
  void CallFamily(EatType eatType);

  // The dishes cooking (oldest first), then those waiting for a pot, as the kitchen's record
  // keeps them.
  std::vector<KitchenRecord::Cooking> InFlight() const;
  // The same into `out`, whose room is reused.
  void InFlight(std::vector<KitchenRecord::Cooking>& out) const;

 private:
  void StartIn(Pot& pot, std::shared_ptr<CookingData> data, EatType eat);
  // The pot whose dish is being served (where the gold rises when no guest place is known).
  engine::Ref<Pot> finished_;
  struct Busy {
    engine::Ref<Pot> pot;
    EatType eat = EatType::Normal;
    int32_t gold = 0;
  };
  std::vector<Busy> busy_;
};
