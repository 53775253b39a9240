/*
 * Grows and shrinks one picture with scale tweens, while the flag OpenOrClose decides which calls
 * take effect. Opens below 1 can follow one another, each tweening to its own size; an open at 1
 * or more sets the flag, and further opens are ignored until CloseContent clears it.
 */
#include "kitchen/content.h"

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "ui/base_text.h"

// Asks the object, not the flag, so a half-grown or still shrinking picture counts as open.
bool Content::IsOpen() const { return Open && Open->gameObject().activeSelf(); }

void Content::OpenContent(FoodType foodType, float progress) {
  if (OpenOrClose) return;
  if (progress >= 1) OpenOrClose = true;
  engine::Log::Info("Open Content:" + GeneralNumber(progress));
  if (!Open) return;
  engine::GameObject& open = Open->gameObject();
  open.SetActive(true);
  // A close still shrinking the picture would hide it again when it ends.
  engine::Tweens::Kill(&open.transform());
  engine::DOScale(open.transform(), glm::vec3(progress), 0.25f);
  engine::Transform* meat = open.transform().Find("meat");
  engine::Transform* vegetable = open.transform().Find("vegetable");
  if (foodType == FoodType::Vegetable) {
    if (meat != nullptr) meat->gameObject().SetActive(false);
    if (vegetable != nullptr) vegetable->gameObject().SetActive(true);
  } else if (foodType == FoodType::Meat) {
    if (meat != nullptr) meat->gameObject().SetActive(true);
    if (vegetable != nullptr) vegetable->gameObject().SetActive(false);
  }
}

void Content::CloseContent() {
  engine::Log::Info("Try Close Content");
  // A picture grown to 0.6 has not set the flag and stays as it is.
  if (!OpenOrClose) return;
  OpenOrClose = false;
  engine::Log::Info("Close Content");
  if (!Open) return;
  engine::Transform& t = Open->transform();
  engine::Tweens::Kill(&t);
  t.localScale(glm::vec3(1.0f));
  engine::Ref<engine::Image> open = Open;
  engine::DOScale(t, 0.0f, 0.5f).OnComplete([open] {
    if (open) open->gameObject().SetActive(false);
  });
}
