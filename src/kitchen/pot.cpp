/*
 * Takes a pot through two phases: portions fill its bar, then a countdown runs with fire, lid and
 * steam. StartCooking launches two sequences side by side: Cooking counts the seconds and ends the
 * dish, while Work drives only the visuals. They meet in NotWork, which stops Work and restores
 * the idle look before the dish's callback runs. Init comes first, as it finds the label the
 * countdown writes to.
 */
#include "kitchen/pot.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "kitchen/main_click_panel.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "ui/base_text.h"
#include "ui/progress.h"
#include "util/delay_action.h"

void Pot::Describe(engine::FieldList<Pot>& f) {
  f.Field("anim", &Pot::anim)
      .Field("steamP", &Pot::steamP)
      .Field("fire", &Pot::fire)
      .Field("progressParent", &Pot::progressParent);
}

void Pot::Init() {
  thisText = GetComponentInChildren<BaseText>(true);
  NotWork();
}

void Pot::NotWork() {
  isWork = false;
  // The lid and the steam of a dish that has just finished must not come back after it.
  if (work_.Valid()) StopSequence(work_);
  work_ = {};
  if (engine::Animator* a = anim.Get()) a->Play("None");
  if (engine::GameObject* steam = steamP.Get())
    for (std::size_t i = 0; i < steam->childCount(); ++i) steam->GetChild(i)->SetActive(false);
  if (engine::GameObject* flame = fire.Get()) flame->SetActive(false);
  // "00:00" read as a dish about to be served; an idle pot says it is empty.
  if (BaseText* label = thisText.Get()) label->SetText(std::string(kIdleText));
}

void Pot::SetProgressMax(int32_t maxFoodNum) {
  Max = maxFoodNum;
  now = 0;
}

void Pot::ShowPortions(int32_t done, int32_t maxFoodNum) {
  SetProgressMax(maxFoodNum);
  ProgressParent* bar = progressParent.Get();
  // With nothing dropped in yet the bar is left alone; the first portion opens it in Portion.
  if (done <= 0 || bar == nullptr) return;
  now = done;
  bar->gameObject().SetActive(true);
  // Portion leaves a finished bar heading for scale 0, so full size has to be set again here.
  bar->transform().localScale(glm::vec3(1.0f));
  bar->SetProgress(now, Max, false, false);
}

void Pot::AddProgress() { StartSequence(Portion()); }

engine::Sequence Pot::Portion() {
  ProgressParent* bar = progressParent.Get();
  if (bar == nullptr) co_return;
  engine::Ref<engine::GameObject> barObject(&bar->gameObject());
  // A hidden bar marks the first portion of a dish: it grows from nothing and the count starts
  // again.
  if (!barObject->activeSelf()) {
    barObject->SetActive(true);
    engine::DOKill(barObject->transform());
    barObject->transform().localScale(glm::vec3(0.0f));
    engine::DOScale(barObject->transform(), 1.0f, 0.25f);
    now = 0;
  }
  now += 1;
  bar->SetProgress(now, Max, false, false);
  // The object may be destroyed during this wait, hence the second test of barObject below.
  co_await engine::Seconds(0.5f);
  if (now == Max && barObject) {
    barObject->SetActive(false);
    engine::DOKill(barObject->transform());
    barObject->transform().localScale(glm::vec3(1.0f));
    engine::DOScale(barObject->transform(), 0.0f, 0.25f);
  }
  // The lid rattles a moment after a portion lands in a pot that is not cooking yet.
  engine::Ref<Pot> self(this);
  StartSequence(Marrowfield::DelayAction::DelayFunc(1.0f, [self] {
    if (self && !self->isWork && self->anim) self->anim->Play("PotHatSolo");
  }));
}

void Pot::StartCooking(int32_t seconds, std::function<void()> over) {
  if (seconds < 1) {
    // A countdown from 0 would end inside this call, before the dish has left the queue.
    engine::Log::Warning("Pot cooking time " + std::to_string(seconds) + " s raised to 1 s");
    seconds = 1;
  }
  // Both values must be in place before Cooking starts, because it reads them from the members.
  waitTime = seconds;
  CookOver = std::move(over);
  if (work_.Valid()) StopSequence(work_);
  IE = StartSequence(Cooking());
  work_ = StartSequence(Work());
}

engine::Sequence Pot::Cooking() {
  // Each pass shows the time, then takes off the second it is about to wait. From 3 the label
  // shows 3, 2, 1, 0, and the dish ends after three waits.
  for (;;) {
    if (BaseText* label = thisText.Get()) label->SetTimeText(waitTime);
    if (waitTime == 0) break;
    waitTime -= 1;
    co_await engine::Seconds(1.0f);
  }
  // The pot is already idle when the callback runs, so the callback can put the next dish on.
  IE = {};
  NotWork();
  // The callback may start the next dish in this very pot, which replaces CookOver.
  const std::function<void()> over = CookOver;
  if (over) over();
}

engine::Sequence Pot::Work() {
  isWork = true;
  if (engine::GameObject* flame = fire.Get()) flame->SetActive(true);
  co_await engine::Seconds(1.0f);
  if (engine::Animator* a = anim.Get()) a->Play("PotHat");
  engine::Ref<engine::GameObject> steam = steamP;
  if (!steam) co_return;
  // The steam object or its children can change during a wait, so both are tested again after it.
  // Random gaps of at most 150 ms keep the puffs from appearing together.
  for (std::size_t i = 0; steam && i < steam->childCount(); ++i) {
    const int ms = engine::Random::Range(1, 150);
    co_await engine::Seconds(static_cast<float>(ms) / 1000.0f);
    if (steam && i < steam->childCount()) steam->GetChild(i)->SetActive(true);
  }
}

void CookQueue::SetText(const std::string& text) {
  if (!Text) Text = GetComponentInChildren<BaseText>(true);
  if (BaseText* label = Text.Get()) label->SetText(text);
}

void PotAudio::Describe(engine::FieldList<PotAudio>& f) { f.Field("mainClick", &PotAudio::mainClick); }

void PotAudio::PlayCookingAudio() {
  if (!mainClick || !mainClick->IsShow()) return;
  Marrowfield::AudioManager::Instance()->PlayAudio("Cooking");
}
