/*
 * Draws one fighter's health label from the values its caller passes in. The last value drawn is
 * kept, so the bar is set again only when the value differs, while the text is written on each
 * call. Image and bar references that are unset are skipped one by one, so a label with some parts
 * missing still shows the rest.
 */
#include "fight/heath_lable.h"

#include <string>

#include "ui/progress.h"

void HeathLable::Describe(engine::FieldList<HeathLable>& f) {
  f.Field("mask", &HeathLable::mask)
      .Field("progress", &HeathLable::progress)
      .Field("Head", &HeathLable::Head)
      .Field("LableBG", &HeathLable::LableBG);
}

void HeathLable::SetProgress(int32_t value, int32_t maxValue) {
  Progess* bar = progress.Get();
  const float now = static_cast<float>(value);
  if (now != oldValue) {
    // An empty maximum would draw nothing sensible; show an empty bar.
    const float fraction = maxValue != 0 ? now / static_cast<float>(maxValue) : 0.0f;
    if (bar != nullptr) bar->SetProgress(oldValue, fraction);
    oldValue = now;
  }
  if (bar != nullptr) bar->SetText(std::to_string(value) + "/" + std::to_string(maxValue));
}

void HeathLable::SetMaskFillDir(bool isRight) {
  if (engine::Image* m = mask.Get()) m->fillOrigin(isRight ? 1 : 0);
  if (isRight) {
    SetLableBgColor(16.0f / 255.0f, 195.0f / 255.0f, 75.0f / 255.0f, 1);
  } else {
    SetLableBgColor(1, 0, 0, 1);
  }
}

void HeathLable::SetLableBgColor(float r, float g, float b, float a) {
  if (engine::Image* bg = LableBG.Get()) bg->color(engine::Color(r, g, b, a));
}

void HeathLable::SetHeadSprite(std::shared_ptr<const engine::Sprite> head) {
  engine::Image* image = Head.Get();
  if (image == nullptr) return;
  image->sprite(std::move(head));
  // Comes after the sprite is set, because the native size is taken from it.
  image->SetNativeSize();
}
