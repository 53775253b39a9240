// Makes a fighter's health label from "Prefab/Go/HeathTable" on the overlay layer and keeps it
// just above the fighter's head every frame: the figures differ in height (a caterpillar is half a
// mouse's), so the height comes from the figure's own picture, measured once per figure.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace engine {
class Prefab;
class SkeletonAnimation;
class SkeletonData;
}  // namespace engine

class Progess;
class HeathLable;

class EnemyState : public engine::Component {
 public:
  static constexpr std::string_view LablePath = "Prefab/Go/HeathTable";
  // How far above the label node the label stands, in canvas units, for a fighter without a figure.
  static constexpr float LableRise = 100;
  // The gap between the top of the figure and the bottom of its label, in canvas units.
  static constexpr float LableGap = 14;

  static void Describe(engine::FieldList<EnemyState>& f) {
    f.Field("HPLableTrans", &EnemyState::HPLableTrans).Field("IsPlayer", &EnemyState::IsPlayer);
  }
  std::string_view TypeName() const override { return "EnemyState"; }

  std::shared_ptr<const engine::Prefab> HP_imageTemplate;
  engine::Ref<engine::GameObject> HP_imageClone;  // the fighter's label
  engine::Ref<engine::RectTransform> HP_Parent;   // the overlay layer
  glm::vec3 EnemySceenPosition{0};
  engine::Ref<Progess> progess;
  engine::Ref<engine::Transform> HPLableTrans;  // the node the label follows
  bool IsPlayer = false;

  // The label's component (absent before Awake or after the label is gone).
  HeathLable* Lable() const;
  // The top of the fighter's figure above the fighter's origin, in its own units (its setup pose,
  // so the label keeps still while the figure breathes); absent without a figure to measure.
  std::optional<float> FigureTop() const;

 protected:
  // The label is made as soon as the fighter exists, so that the fighter's Init finds it.
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  glm::vec3 LablePosition() const;

  // The figure, the skeleton it showed when measured last, and what it measured.
  mutable engine::Ref<engine::SkeletonAnimation> figure_;
  mutable const engine::SkeletonData* measured_ = nullptr;
  mutable std::optional<float> figureTop_;
};
