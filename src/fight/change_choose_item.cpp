/*
 * Switches a menu entry between its closed and its open look. Init unpacks a record into SetOpen,
 * which can be run again on the same entry: each branch removes the effect the other one adds and
 * reuses its own, so a record that changes later only needs another Init.
 */
#include "fight/change_choose_item.h"

#include <string>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui_effects.h"
#include "ui/base_text.h"

void ChangeChooseItem::Describe(engine::FieldList<ChangeChooseItem>& f) {
  f.Field("ChangeBG", &ChangeChooseItem::ChangeBG)
      .Field("DetailBG", &ChangeChooseItem::DetailBG)
      .Field("DetailText", &ChangeChooseItem::DetailText)
      .Field("TitleText", &ChangeChooseItem::TitleText);
}

void ChangeChooseItem::Init(const ChangeItemData& data) {
  SetOpen(data.Open, data.Detile.value_or(""), data.Level, data.Title);
}

void ChangeChooseItem::SetOpen(bool open, const std::string& detileText, int32_t level, const std::string& title) {
  const std::vector<engine::Image*> images = GetComponentsInChildren<engine::Image>(true);
  if (!open) {
    for (engine::Image* image : images) {
      engine::GameObject& go = image->gameObject();
      if (auto* shine = go.GetComponent<engine::UIShine>()) engine::Destroy(shine);
      auto* grey = go.GetComponent<engine::UIGreyscale>();
      // An effect left from an earlier call is kept, so repeated calls do not stack a second one.
      if (grey == nullptr) grey = go.AddComponent<engine::UIGreyscale>();
      grey->amount(1);
    }
    if (BaseText* t = TitleText.Get()) t->SetText("暂未开放");
    engine::Log::Error(gameObject().name() + "：暂未开放");
    if (BaseText* d = DetailText.Get())
      if (engine::GameObject* parent = d->gameObject().parent()) parent->SetActive(false);
    return;
  }
  if (BaseText* d = DetailText.Get()) {
    // The level is appended to the prefix: "关卡" and 3 read "关卡3".
    d->SetText(detileText + std::to_string(level));
    if (engine::GameObject* parent = d->gameObject().parent()) parent->SetActive(true);
  }
  if (BaseText* t = TitleText.Get()) t->SetText(title);
  for (engine::Image* image : images) {
    engine::GameObject& go = image->gameObject();
    if (auto* grey = go.GetComponent<engine::UIGreyscale>()) engine::Destroy(grey);
    // The grey comes off every image, but only objects whose names end in "Change" get the shine.
    if (!go.name().ends_with("Change")) continue;
    auto* shine = go.GetComponent<engine::UIShine>();
    if (shine == nullptr) shine = go.AddComponent<engine::UIShine>();
    shine->width(ShineWidth);
    shine->loop(true);
    // 5 plus a random -1 to 1 gives 4 to 6 seconds, so the entries do not all sweep in step.
    shine->delay(ShineDelay + engine::Random::Range(-1.0f, 1.0f));
    shine->Play();
  }
}
