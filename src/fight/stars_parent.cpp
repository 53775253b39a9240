/*
 * Reveals the result's stars in turn: SetStarsEnable starts NewMethod as a timed sequence over the
 * images that Awake collected.
 */
#include "fight/stars_parent.h"

#include <string>

#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui_tweens.h"

void StarsParent::Awake() {
  stars.clear();
  for (engine::Image* image : GetComponentsInChildren<engine::Image>(true)) stars.emplace_back(image);
}

void StarsParent::SetStarsEnable(int32_t star) {
  engine::Log::Warning("Game Over Star = " + std::to_string(star));
  // A reveal still running would go on switching the same images, so it is stopped first.
  StopAllSequences();
  StartSequence(NewMethod(star));
}

engine::Sequence StarsParent::NewMethod(int32_t star) {
  for (const auto& ref : stars)
    if (engine::Image* image = ref.Get()) image->gameObject().SetActive(false);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // The wait comes before each image, earned or not: with 2 stars the first appears after 0.5
    // seconds and the second after 1.0, while its predecessor is still settling.
    co_await engine::Seconds(0.5);
    engine::Image* image = stars[i].Get();
    if (image == nullptr) continue;
    if (static_cast<int32_t>(i) >= star) {
      image->gameObject().SetActive(false);
      continue;
    }
    image->gameObject().SetActive(true);
    engine::Transform& t = image->transform();
    t.localScale(glm::vec3(2.0f));
    engine::Tween pop = engine::Tweens::Sequence();
    pop.Append(engine::DOScale(t, 3.0f, 0.5f))
        .Append(engine::DOScale(t, 1.0f, 0.15f))
        .Append(engine::DOShakePosition(transform(), 0.35f, 10.0f, 10, 90, false, true));
    engine::Color c = image->color();
    c.a = 0;
    image->color(c);
    engine::DOFade(*image, 1.0f, 1.0f);
  }
}
