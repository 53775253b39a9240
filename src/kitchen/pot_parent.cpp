/*
 * Hands finished dishes to free pots, oldest dish first. A dish enters through EnQueueCooking and
 * waits in cookingDatas, with its reaction in eatTypes, until StartCooking pairs it with the head
 * of pots. When the countdown ends, the callback made in StartIn returns the pot to the back of
 * the queue and raises the dish's action, which starts the next dish and calls the family. The two
 * waiting queues must be pushed and popped together, or dishes get each other's reactions.
 */
#include "kitchen/pot_parent.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "kitchen/guset_parent.h"
#include "kitchen/kitchen_stats.h"
#include "kitchen/main_click_panel.h"
#include "kitchen/show_particle.h"
#include "platform/log.h"

void PotParent::Describe(engine::FieldList<PotParent>& f) {
  f.Field("CookQueue", &PotParent::CookQueue)
      .Field("MianClickPanel", &PotParent::MianClickPanel)
      .Field("GusetParent", &PotParent::GusetParent);
}

void PotParent::Init() {
  engine::GameObject& self = gameObject();
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    engine::GameObject* child = self.GetChild(i);
    if (!child->name().ends_with("Pot")) continue;
    Pot* pot = child->GetComponent<Pot>();
    // A Pot added here has none of its scene fields set; its methods test each of them before use.
    if (pot == nullptr) pot = child->AddComponent<Pot>();
    pots.emplace_back(pot);
    pot->Init();
  }
  PotsInit();
}

void PotParent::PotsInit() {
  // The leading :: picks the class, since the member of the same name hides it here.
  if (::CookQueue* label = CookQueue.Get()) label->SetText(std::to_string(cookingDatas.size()));
}

Pot* PotParent::GetNonePot() {
  // A pot destroyed with its object leaves the queue.
  while (!pots.empty() && !pots.front()) pots.pop_front();
  return pots.empty() ? nullptr : pots.front().Get();
}

void PotParent::SetFood(int32_t MaxFoodNum) {
  if (Pot* pot = GetNonePot()) {
    pot->SetProgressMax(MaxFoodNum);
  } else {
    maxFood.push_back(MaxFoodNum);
  }
}

void PotParent::AddFood() {
  if (Pot* pot = GetNonePot()) pot->AddProgress();
}

void PotParent::EnQueueCooking(std::shared_ptr<CookingData> data, EatType eatType) {
  if (data == nullptr) return;
  // The dish itself follows below, with no StartCooking in between, so both queues stay in step.
  eatTypes.push_back(eatType);
  engine::Ref<PotParent> self(this);
  data->action.Add(engine::Callback<>::Keyed(
      this,
      [self, eatType] {
        if (!self) return;
        ++KitchenStats::Current().dishesCooked;
        self->StartCooking();
        self->CallFamily(eatType);
        Marrowfield::AudioManager::Instance()->PlayAudio("CookOver");
      },
      this));
  cookingDatas.push_back(std::move(data));
  StartCooking();
}

void PotParent::StartCooking() {
  // The label is written before the early returns and again after a dish is taken: with two
  // waiting and one pot free it goes from 2 to 1.
  PotsInit();
  if (cookingDatas.empty()) return;
  Pot* pot = GetNonePot();
  if (pot == nullptr) return;
  std::shared_ptr<CookingData> data = cookingDatas.front();
  cookingDatas.pop_front();
  // Each dish keeps its own reaction, also when pots finish out of order.
  EatType eat = EatType::Normal;
  if (!eatTypes.empty()) {
    eat = eatTypes.front();
    eatTypes.pop_front();
  }
  // The pot leaves the free queue before it cooks; only its callback puts it back.
  pots.pop_front();
  StartIn(*pot, std::move(data), eat);
  PotsInit();
}

void PotParent::StartIn(Pot& pot, std::shared_ptr<CookingData> data, EatType eat) {
  engine::Ref<PotParent> self(this);
  engine::Ref<Pot> potRef(&pot);
  const int32_t seconds = data->waitTime;
  if (PotAudio* sound = GetComponent<PotAudio>()) sound->PlayCookingAudio();
  // Entered before the countdown starts, so that the callback has an entry to erase. Until then
  // InFlight reports the dish from here.
  busy_.push_back({potRef, eat, data->EnumGold});
  pot.StartCooking(seconds, [self, potRef, data, eat] {
    if (!self) return;
    std::erase_if(self->busy_, [&potRef](const Busy& b) { return b.pot == potRef; });
    // Free again before the next waiting dish is looked for, so that it starts in this pot.
    if (potRef) self->pots.push_back(potRef);
    self->finished_ = potRef;
    if (!data->action.Empty()) data->action.Raise();
    if (data->eatAc) data->eatAc(eat);
  });
}

std::vector<KitchenRecord::Cooking> PotParent::InFlight() const {
  std::vector<KitchenRecord::Cooking> out;
  InFlight(out);
  return out;
}

void PotParent::InFlight(std::vector<KitchenRecord::Cooking>& out) const {
  out.clear();
  for (const Busy& b : busy_) {
    // The countdown has already counted the second it is waiting out.
    const int32_t left = b.pot ? b.pot->waitTime + 1 : 1;
    out.push_back({left, b.eat, b.gold});
  }
  for (std::size_t i = 0; i < cookingDatas.size(); ++i) {
    const EatType eat = i < eatTypes.size() ? eatTypes[i] : EatType::Normal;
    out.push_back({cookingDatas[i]->waitTime, eat, cookingDatas[i]->EnumGold});
  }
}

void PotParent::CallFamily(EatType eatType) {
  engine::Log::Error("CallFamily");
  engine::Ref<PotParent> self(this);
  // Copied now, as another pot may finish and replace finished_ before the reward runs.
  engine::Ref<Pot> pot = finished_;
  auto reward = [self, pot] {
    if (!self || !self->MianClickPanel || !self->MianClickPanel->IsShow()) return;
    // Coins flying over the bad-dish pop-up would cheer what it regrets; its gold comes when closed.
    if (const engine::GameObject* popup = engine::GameObject::Find("EnumOverPanel");
        popup != nullptr && popup->activeInHierarchy())
      return;
    Particle* particle = Particle::Shared();
    if (particle == nullptr) return;
    // The gold rises from the place where the family member ate, else from the pot.
    engine::Transform* source = nullptr;
    if (self->GusetParent) source = self->GusetParent->ServingPlace();
    if (source == nullptr && pot) source = &pot->transform();
    // ConfirmNum turns 5 into 5 / 10 + 5 = 5 particles. The null target means the gold counter,
    // which pops to 2.5 and settles at 1.25.
    particle->ShowParticle(5, ShowParticleType::Gold, glm::vec3(1.25f), nullptr, source);
  };
  if (::GusetParent* guests = GusetParent.Get()) guests->PotOver(eatType, reward);
}
