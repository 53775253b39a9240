#include "fight/enemy_state.h"

#include "fight/heath_lable.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/canvas_layers.h"
#include "ui/progress.h"
#include "util/extension.h"

namespace {

bool OnCanvas(const engine::Transform& t) { return t.gameObject().GetComponentInParent<engine::Canvas>() != nullptr; }

}  // namespace

glm::vec3 EnemyState::LablePosition() const {
  const engine::Transform* node = HPLableTrans.Get();
  if (node == nullptr) node = &transform();
  const glm::vec3 world = node->position();
  // Interface nodes are already in canvas units; world nodes go through the camera.
  if (OnCanvas(*node)) {
    const glm::vec2 p = PositionConvert::UIPointToScreenPoint(world);
    return {p.x, p.y, 0};
  }
  return PositionConvert::WorldPointToScreenPoint(world);
}

void EnemyState::Awake() {
  HP_imageTemplate = engine::Resources::Load<engine::Prefab>(LablePath);
  engine::RectTransform* layer = CanvasLayers::OverCanvas();
  HP_Parent = layer;
  EnemySceenPosition = LablePosition();
  if (!HP_imageTemplate || layer == nullptr) {
    engine::Log::Error(gameObject().name() + ": no health label (\"" + std::string(LablePath) +
                       "\" or the overlay layer is missing)");
    return;
  }
  engine::GameObject* clone = engine::Instantiate(*HP_imageTemplate, &layer->gameObject());
  if (clone == nullptr) return;
  clone->transform().rotation(glm::quat(1, 0, 0, 0));
  clone->transform().position(glm::vec3(EnemySceenPosition.x, EnemySceenPosition.y, layer->position().z));
  HP_imageClone = clone;
  HeathLable* lable = clone->GetComponent<HeathLable>();
  progess = lable != nullptr ? lable->progress.Get() : clone->GetComponentInChildren<Progess>(true);
  engine::Resources::UnloadUnusedAssets();
  if (IsPlayer && lable != nullptr) lable->SetLableBgColor(0, 1, 0, 1);
}

void EnemyState::LateUpdate() {
  engine::GameObject* clone = HP_imageClone.Get();
  if (clone == nullptr) return;
  EnemySceenPosition = LablePosition() + glm::vec3(0, LableRise, 0);
  const float z = HP_Parent ? HP_Parent->position().z : 0.0f;
  clone->transform().position(glm::vec3(EnemySceenPosition.x, EnemySceenPosition.y, z));
}

void EnemyState::OnDestroy() {
  // The label lives on another layer; it goes with its fighter.
  if (engine::GameObject* clone = HP_imageClone.Get()) engine::Destroy(clone);
}

HeathLable* EnemyState::Lable() const {
  engine::GameObject* clone = HP_imageClone.Get();
  return clone != nullptr ? clone->GetComponent<HeathLable>() : nullptr;
}
