// Tweens of interface properties: transparency, colours, fills, and material values. Each tween's
// target is the component (or the material), so Tweens::Kill(group) stops the fades of a group,
// and a deleted component ends its tweens quietly.
//
//   DOFade(*group, 0.0f, 0.15f);                         // a transparency group's alpha
//   DOColor(*text, Color{0, 1, 0, 1}, 0.3f);              // an image's or a text's colour
//   DOFloat(material, "_FillPhase", 0.75f, 0.1f).SetLoops(2, LoopType::Yoyo);
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace engine {

inline Tween DOFade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return Tweens::To([g] { return g->alpha(); }, [g](float v) { g->alpha(v); }, to, duration)
      .SetTarget(static_cast<const Object*>(g));
}

// The alpha of an image's or a text's colour.
inline Tween DOFade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return Tweens::To([g] { return g->color().a; },
                    [g](float v) {
                      Color c = g->color();
                      c.a = v;
                      g->color(c);
                    },
                    to, duration)
      .SetTarget(static_cast<const Object*>(g));
}

inline Tween DOColor(Graphic& graphic, Color to, float duration) {
  Graphic* g = &graphic;
  return Tweens::To([g] { return g->color(); }, [g](glm::vec4 v) { g->color(v); }, glm::vec4(to), duration)
      .SetTarget(static_cast<const Object*>(g));
}

inline Tween DOFillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return Tweens::To([i] { return i->fillAmount(); }, [i](float v) { i->fillAmount(v); }, to, duration)
      .SetTarget(static_cast<const Object*>(i));
}

// A named float of a material ("_FillPhase"). The tween holds the material weakly: if every other
// holder lets it go, the tween ends quietly.
inline Tween DOFloat(const std::shared_ptr<Material>& material, std::string name, float to, float duration) {
  std::weak_ptr<Material> weak = material;
  auto key = std::make_shared<const std::string>(std::move(name));
  return Tweens::To(
             [weak, key] {
               const auto m = weak.lock();
               return m ? m->GetFloat(*key) : 0.0f;
             },
             [weak, key](float v) {
               if (const auto m = weak.lock()) m->SetFloat(*key, v);
             },
             to, duration)
      .SetTarget(material);
}

inline Tween DOColor(const std::shared_ptr<Material>& material, std::string name, Color to, float duration) {
  std::weak_ptr<Material> weak = material;
  auto key = std::make_shared<const std::string>(std::move(name));
  return Tweens::To(
             [weak, key] {
               const auto m = weak.lock();
               return m ? m->GetColor(*key) : glm::vec4(1.0f);
             },
             [weak, key](glm::vec4 v) {
               if (const auto m = weak.lock()) m->SetColor(*key, v);
             },
             glm::vec4(to), duration)
      .SetTarget(material);
}

}  // namespace engine
