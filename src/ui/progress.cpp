/*
 * Draws bars through an image's fill amount and a text label, counts whole steps towards a
 * maximum, and builds segmented bars from copied cells. ProgressParent works out Value / MaxValue
 * and passes fraction and label to its Progess; with no bar set it still counts. AddProgress
 * continues from the Value and MaxValue left by SetProgress. ProgessPro stands apart from the two:
 * SetMaxValue has to make the cells before SetValue can light them.
 */
#include "ui/progress.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefab.h"
#include "ui/base_text.h"

// ---- Progess ---------------------------------------------------------------------------------

engine::Image* Progess::Fill() {
  if (!prog) prog = GetComponent<engine::Image>();
  return prog.Get();
}

BaseText* Progess::tmp() {
  if (!tmp_) {
    tmp_ = GetComponent<BaseText>();
    if (!tmp_) tmp_ = gameObject().AddComponent<BaseText>();
  }
  return tmp_.Get();
}

void Progess::SetProgress(float Progress) {
  progress = Progress;
  if (engine::Image* fill = Fill()) fill->fillAmount(Progress);
}

// The first argument is ignored and `progress` keeps its value, so after SetProgress(0.2) and
// SetProgress(0.2, 0.8) the image is given 0.8 while GetProgress returns 0.2.
void Progess::SetProgress(float, float newProgress) {
  if (engine::Image* fill = Fill()) fill->fillAmount(newProgress);
}

float Progess::GetProgress() {
  engine::Log::Info(GeneralNumber(progress));
  return progress;
}

void Progess::SetText(const std::string& text) {
  if (BaseText* label = tmp()) label->SetText(text);
}

void Progess::SetColor(engine::Color color) {
  if (engine::Image* fill = Fill()) fill->color(color);
}

// ---- ProgressParent --------------------------------------------------------------------------

void ProgressParent::Draw(float fraction) {
  if (Progess* bar = progess.Get()) bar->SetProgress(fraction);
}

void ProgressParent::Label(const std::string& text) {
  if (Progess* bar = progess.Get()) bar->SetText(text);
}

void ProgressParent::SetProgress(int value, int maxValue, bool Filp, bool setText) {
  Value = Filp ? maxValue : value;
  MaxValue = maxValue;
  // Both sides are cast because integer division would turn 3/10 into 0.
  Draw(static_cast<float>(Value) / static_cast<float>(MaxValue));
  if (setText) Label(fmt::format("{0}/{1}", Value, MaxValue));
}

// With Value 95 of 100, a step of 10 gives 105 and p = 1.05; the bar is then reset to 0 and the
// completion list gets 100.
void ProgressParent::AddProgress(int value, bool Filp) {
  Value = Filp ? Value - value : Value + value;
  const float p = static_cast<float>(Value) / static_cast<float>(MaxValue);
  Draw(p);
  Label(fmt::format("{0}/{1}", Value, MaxValue));
  // An empty flip bar with MaxValue 0 gives 0/0, a NaN that fails every comparison, so it is
  // tested for by itself.
  const bool complete = Filp ? (p <= 0 || std::isnan(p)) : p >= 1;
  if (!complete) return;
  // The overshoot of the step is dropped.
  Value = Filp ? 1 : 0;
  Draw(Filp ? 1.0f : 0.0f);
  Label(std::to_string(Value));
  // Comes last so that a handler may start the next round with SetProgress without the reset above
  // overwriting it.
  Complete();
}

void ProgressParent::Complete() {
  if (!onComplete.Empty()) onComplete.Raise(MaxValue);
}

// ---- ProgessPro ------------------------------------------------------------------------------

engine::LayoutGroup* ProgessPro::layoutGroup() {
  if (!layoutGroup_) layoutGroup_ = GetComponent<engine::LayoutGroup>();
  return layoutGroup_.Get();
}

void ProgessPro::SetMaxValue(int value) {
  engine::Image* templ = prog.Get();
  if (templ == nullptr) {
    engine::Log::Error(gameObject().name() + ": the segmented bar has no cell template");
    return;
  }
  // The previous build left the template hidden, so it is shown again before it is copied.
  templ->gameObject().SetActive(true);
  for (const auto& cell : images)
    if (engine::Image* image = cell.Get()) engine::Destroy(&image->gameObject());
  images.clear();
  count = value;
  for (int i = 0; i < value; ++i) {
    engine::GameObject* copy = engine::Instantiate(templ->gameObject(), &gameObject());
    if (copy == nullptr) continue;
    engine::Image* image = copy->GetComponent<engine::Image>();
    if (image == nullptr) continue;
    images.emplace_back(image);
    engine::Color c = image->color();
    c.a = 0;
    image->color(c);
  }
  templ->gameObject().SetActive(false);
}

void ProgessPro::SetValue(int Value) {
  for (const auto& cell : images) {
    if (engine::Image* image = cell.Get()) {
      engine::Color c = image->color();
      c.a = 0;
      image->color(c);
    }
  }
  engine::Log::Warning(std::to_string(Value) + " 0");
  for (int index = 0; index < Value; ++index) {
    // Checked against the cells really made, since a failed copy leaves fewer than `count`. With 5
    // cells, a Value of 7 lights 5 and stops; zero or less lights none.
    if (index >= static_cast<int>(images.size())) {
      engine::Log::Warning("progess>=_images.Count");
      break;
    }
    if (engine::Image* image = images[static_cast<std::size_t>(index)].Get()) {
      engine::Color c = image->color();
      c.a = 1;
      image->color(c);
    }
    engine::Log::Warning("SetColor=1");
  }
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(transform());
}
