// The family at the guest places: who eats next (the wife and the son take turns), each member's
// dish drawn from the dishes the player owns and queued in the dish queue, and, when a pot is
// done, the eating, the reaction, the walk out and the return with a new order.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "config/design_types.h"
#include "kitchen/guset.h"
#include "platform/fields.h"
#include "platform/object.h"

class EnumPanel;

class GusetParent : public engine::Component {
 public:
  static void Describe(engine::FieldList<GusetParent>& f);
  std::string_view TypeName() const override { return "GusetParent"; }

  engine::Ref<EnumPanel> enumPanel;  // set in the scene
  // Every guest place below, inactive ones included, in hierarchy order.
  std::vector<engine::Ref<Guset>> gusets;
  // The turn order: the head eats next.
  std::deque<FamilyType> FamilyQueue;
  // Members waiting to step in at a place, and the dishes their cards will show.
  std::deque<FamilyType> AnimQueue;
  std::deque<std::shared_ptr<const FoodEnumData>> eatQueues;

  void Init();
  // `value` times wife, son, wife, son, wife, son.
  void AddFamily(int value);
  // Orders a dish for every member in the turn order and steps the first ones in.
  void StartEat();
  // Draws a dish the player owns and queues it for `queueFamily`; false when none is found.
  bool ChooseEnumFood(FamilyType queueFamily, std::shared_ptr<const FoodEnumData>& enumData);
  // A pot is done: the member whose turn it is eats; `value` runs once they have left.
  void PotOver(EatType eatType, std::function<void()> value);
  void GusetEat(FamilyType type, std::function<void()> value, EatType eatType);
  void Updata();

  // While a member's visit ends (their reward runs): the place they sat at; else nullptr.
  engine::Transform* ServingPlace() const { return serving_.Get(); }

 private:
  struct PendingMeal {
    EatType eatType = EatType::Normal;
    std::function<void()> value;
  };
  void Rejoin(engine::Ref<Guset> guset, FamilyType member);
  // A place has sat down: a dish that finished while its eater was still away is served now.
  void OnGuestReady();
  // Dishes cooked while the member whose turn it is was still eating or walking back.
  std::deque<PendingMeal> pending_;
  engine::Ref<engine::Transform> serving_;
};
