/*
 * Rotates the family through the guest places and hands finished dishes to whoever is next.
 * `FamilyQueue` holds the serving order without the members now eating, while `AnimQueue` and
 * `eatQueues` say who sits down next and with which dish card. PotOver passes a dish to GusetEat;
 * after the meal Rejoin orders again and fills the place. Meals that find no ready guest wait in
 * `pending_` for OnGuestReady. Init must come before StartEat, as it collects the places.
 */
#include "kitchen/guset_parent.h"

#include "config/cfg_manager.h"
#include "core/game_services.h"
#include "core/player_manager.h"
#include "kitchen/enum_panel.h"
#include "platform/log.h"
#include "platform/random.h"

void GusetParent::Describe(engine::FieldList<GusetParent>& f) { f.Field("enumPanel", &GusetParent::enumPanel); }

void GusetParent::Init() {
  gusets.clear();
  engine::Ref<GusetParent> self(this);
  for (Guset* guset : GetComponentsInChildren<Guset>(true)) {
    gusets.emplace_back(guset);
    guset->Init();
    guset->onReady = [self] {
      if (self) self->OnGuestReady();
    };
  }
  AddFamily(1);
}

void GusetParent::AddFamily(int value) {
  for (int i = 0; i < value; ++i)
    for (int k = 0; k < 3; ++k) {
      FamilyQueue.push_back(FamilyType::Wife);
      FamilyQueue.push_back(FamilyType::Son);
    }
}

// Moves each front entry to the back once, so the family order ends unchanged. A failed dish
// choice still pushes a null dish, keeping members and dishes paired. With six members and two
// places, two sit down and four stay queued.
void GusetParent::StartEat() {
  eatQueues.clear();
  const std::size_t members = FamilyQueue.size();
  for (std::size_t i = 0; i < members; ++i) {
    const FamilyType member = FamilyQueue.front();
    FamilyQueue.pop_front();
    std::shared_ptr<const FoodEnumData> dish;
    ChooseEnumFood(member, dish);
    FamilyQueue.push_back(member);
    AnimQueue.push_back(member);
    eatQueues.push_back(std::move(dish));
  }
  for (const engine::Ref<Guset>& guset : gusets) {
    if (!guset || AnimQueue.empty() || eatQueues.empty()) continue;
    const std::shared_ptr<const FoodEnumData> dish = eatQueues.front();
    eatQueues.pop_front();
    const FamilyType member = AnimQueue.front();
    AnimQueue.pop_front();
    guset->PlayJoin(member);
    if (dish != nullptr) guset->SetEnum(*dish);
  }
}

bool GusetParent::ChooseEnumFood(FamilyType queueFamily, std::shared_ptr<const FoodEnumData>& enumData) {
  enumData = nullptr;
  PlayerManager* player = Player();
  CfgManager* cfg = Cfg();
  if (player == nullptr || cfg == nullptr) return false;
  const auto owned = player->FoodEnum();
  // Only dishes the design has: an order for any other would leave the kitchen waiting for ever.
  std::vector<std::shared_ptr<const FoodEnumData>> known;
  if (owned)
    for (const auto& [id, value] : *owned)
      if (const auto* dish = cfg->FoodEnumData.Find(id)) known.push_back(*dish);
  if (known.empty()) {
    engine::Log::Error("没有已解锁的菜品");
    return false;
  }
  // Relies on Range leaving out its upper end: with four known dishes, k runs from 1 to 4 and the
  // index from 0 to 3.
  const int k = engine::Random::Range(1, static_cast<int>(known.size()) + 1);
  enumData = known[static_cast<std::size_t>(k - 1)];
  if (EnumPanel* queue = enumPanel.Get()) queue->FoodEnumDataAdd(enumData, queueFamily);
  return true;
}

void GusetParent::PotOver(EatType eatType, std::function<void()> value) {
  if (FamilyQueue.empty()) {
    engine::Log::Error("FamilyQueue is empty");
    return;
  }
  GusetEat(FamilyQueue.front(), std::move(value), eatType);
}

void GusetParent::GusetEat(FamilyType type, std::function<void()> value, EatType eatType) {
  bool shown = false;
  Guset* eater = nullptr;
  for (const engine::Ref<Guset>& guset : gusets) {
    if (!guset || guset->thisFamilyType() != type) continue;
    shown = true;
    if (guset->ReadyToEat()) {
      eater = guset.Get();
      break;
    }
  }
  if (!shown) {
    engine::Log::Error(EnumName(type));
    return;
  }
  if (eater == nullptr || FamilyQueue.empty()) {
    // The member is still eating or walking back: the dish waits for them.
    pending_.push_back({eatType, std::move(value)});
    return;
  }
  const FamilyType member = FamilyQueue.front();
  // Out of the queue during the meal, so the next finished dish goes to the following member;
  // Rejoin puts this one back at the end.
  FamilyQueue.pop_front();
  engine::Ref<GusetParent> self(this);
  engine::Ref<Guset> place(eater);
  eater->PlayEatAnim(eatType, [self, place, member, value] {
    if (!self) return;
    // The gold rises where the dish card stood.
    if (place) self->serving_ = place->enumItem ? &place->enumItem->transform() : &place->transform();
    // `serving_` is set only around this call. Rejoin comes after it, because it gives the card to
    // the next dish.
    if (value) value();
    self->serving_.Reset();
    self->Rejoin(place, member);
  });
}

// With Wife, Son, Wife, Son waiting and a Wife done eating, she goes to the back and the first
// waiting Wife sits down, with the dish chosen for her earlier, not the one chosen here.
void GusetParent::Rejoin(engine::Ref<Guset> guset, FamilyType member) {
  std::shared_ptr<const FoodEnumData> dish;
  ChooseEnumFood(member, dish);
  FamilyQueue.push_back(member);
  AnimQueue.push_back(member);
  eatQueues.push_back(std::move(dish));
  if (!guset) return;
  const FamilyType next = AnimQueue.front();
  AnimQueue.pop_front();
  const std::shared_ptr<const FoodEnumData> card = eatQueues.front();
  eatQueues.pop_front();
  guset->PlayJoin(next);
  if (card != nullptr) guset->SetEnum(*card);
}

// Serves waiting meals in order while the head member has a ready place. GusetEat takes that
// member off the queue and the meal clears the guest's ready flag, so each round checks a new
// head.
void GusetParent::OnGuestReady() {
  while (!pending_.empty() && !FamilyQueue.empty()) {
    const FamilyType head = FamilyQueue.front();
    bool ready = false;
    for (const engine::Ref<Guset>& guset : gusets)
      if (guset && guset->thisFamilyType() == head && guset->ReadyToEat()) ready = true;
    if (!ready) return;
    PendingMeal meal = std::move(pending_.front());
    pending_.pop_front();
    GusetEat(head, std::move(meal.value), meal.eatType);
  }
}

void GusetParent::Updata() {
  for (const engine::Ref<Guset>& guset : gusets)
    if (guset) guset->PlayAnim(GusetAnim::GusetAnimType::Wait, nullptr);
}
