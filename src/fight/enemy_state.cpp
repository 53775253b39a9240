#include "fight/enemy_state.h"

#include "fight/heath_lable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/skeleton.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "ui/canvas_layers.h"
#include "ui/progress.h"
#include "util/extension.h"

namespace {

bool OnCanvas(const engine::Transform& t) { return t.gameObject().GetComponentInParent<engine::Canvas>() != nullptr; }

glm::mat3 PartPlacement(const engine::SkeletonPart& part) {
  const float r = glm::radians(part.rotation);
  const float c = std::cos(r), s = std::sin(r);
  glm::mat3 m(1.0f);
  m[0] = {c * part.scale.x, s * part.scale.x, 0};
  m[1] = {-s * part.scale.y, c * part.scale.y, 0};
  m[2] = {part.position.x, part.position.y, 1};
  return m;
}

// The highest corner of any part the setup pose shows (parts faded out, such as a blink's eyes,
// do not count); absent when no part has a picture.
std::optional<float> SetupPictureTop(const engine::SkeletonData& data) {
  std::vector<glm::mat3> world(data.parts.size());
  std::vector<float> alpha(data.parts.size());
  std::optional<float> top;
  for (std::size_t i = 0; i < data.parts.size(); ++i) {
    const engine::SkeletonPart& part = data.parts[i];
    const auto parent = static_cast<std::size_t>(part.parent);
    world[i] = part.parent >= 0 ? world[parent] * PartPlacement(part) : PartPlacement(part);
    alpha[i] = (part.parent >= 0 ? alpha[parent] : 1.0f) * part.color.a;
    if (part.sprite.empty() || alpha[i] <= 0) continue;
    const std::shared_ptr<const engine::Sprite> sprite = engine::Sprite::Load(part.sprite);
    if (!sprite) continue;
    const glm::vec2 size(sprite->rect().width, sprite->rect().height);
    const glm::vec2 low = -part.pivot * size;
    for (const glm::vec2 corner : {low, low + glm::vec2(size.x, 0), low + glm::vec2(0, size.y), low + size}) {
      const float y = (world[i] * glm::vec3(corner, 1.0f)).y;
      top = top ? std::max(*top, y) : y;
    }
  }
  return top;
}

// The same, remembered per skeleton file (packed files do not change while the game runs): each fight makes its
// fighters anew after the unused sprites were let go, and loading every part's sprite again reads the files again.
std::optional<float> RememberedPictureTop(const engine::SkeletonData& data) {
  if (data.path().empty()) return SetupPictureTop(data);
  static std::unordered_map<std::string, std::optional<float>> tops;
  std::string key = engine::Resources::Cache().root().string();
  key.append(1, '\n').append(data.path());
  if (auto it = tops.find(key); it != tops.end()) return it->second;
  return tops.emplace(std::move(key), SetupPictureTop(data)).first->second;
}

}  // namespace

std::optional<float> EnemyState::FigureTop() const {
  const engine::SkeletonAnimation* figure = figure_.Get();
  if (figure == nullptr) {
    figure = gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    figure_ = const_cast<engine::SkeletonAnimation*>(figure);
  }
  const engine::SkeletonData* data = figure != nullptr ? figure->skeletonData.get() : nullptr;
  if (data == measured_) return figureTop_;
  measured_ = data;
  figureTop_.reset();
  if (data == nullptr) return figureTop_;
  if (const std::optional<float> top = RememberedPictureTop(*data)) {
    // The figure stands on the fighter's origin; its own nodes may scale it.
    const float height = figure->transform().TransformPoint(glm::vec3(0, *top, 0)).y -
                         figure->transform().TransformPoint(glm::vec3(0)).y;
    const float scale = transform().lossyScale().y;
    figureTop_ = height / (scale != 0 ? scale : 1.0f);
  }
  return figureTop_;
}

glm::vec3 EnemyState::LablePosition() const {
  const engine::Transform* node = HPLableTrans.Get();
  if (node == nullptr) node = &transform();
  glm::vec3 world = node->position();
  float rise = LableRise;
  if (const std::optional<float> top = FigureTop()) {
    // Over the label node, at the height of the figure's head; the label's bottom edge a small gap
    // above it.
    // One placement for the way in and out (what InverseTransformPoint and TransformPoint do).
    const glm::mat4 placed = transform().localToWorldMatrix();
    glm::vec3 local(glm::inverse(placed) * glm::vec4(world, 1.0f));
    local.y = *top;
    world = glm::vec3(placed * glm::vec4(local, 1.0f));
    const engine::GameObject* clone = HP_imageClone.Get();
    const float half = clone != nullptr && clone->transform().isRect() ? clone->transform().rect().height / 2 : 0.0f;
    rise = LableGap + half;
  }
  // Interface nodes are already in canvas units; world nodes go through the camera.
  if (OnCanvas(*node)) {
    const glm::vec2 p = PositionConvert::UIPointToScreenPoint(world);
    return {p.x, p.y + rise, 0};
  }
  return PositionConvert::WorldPointToScreenPoint(world) + glm::vec3(0, rise, 0);
}

void EnemyState::Awake() {
  HP_imageTemplate = engine::Resources::Load<engine::Prefab>(LablePath);
  engine::RectTransform* layer = CanvasLayers::OverCanvas();
  HP_Parent = layer;
  if (!HP_imageTemplate || layer == nullptr) {
    engine::Log::Error(gameObject().name() + ": no health label (\"" + std::string(LablePath) +
                       "\" or the overlay layer is missing)");
    return;
  }
  engine::GameObject* clone = engine::Instantiate(*HP_imageTemplate, &layer->gameObject());
  if (clone == nullptr) return;
  HP_imageClone = clone;
  EnemySceenPosition = LablePosition();
  clone->transform().rotation(glm::quat(1, 0, 0, 0));
  clone->transform().position(glm::vec3(EnemySceenPosition.x, EnemySceenPosition.y, layer->position().z));
  HeathLable* lable = clone->GetComponent<HeathLable>();
  progess = lable != nullptr ? lable->progress.Get() : clone->GetComponentInChildren<Progess>(true);
  engine::Resources::UnloadUnusedAssets();
  if (IsPlayer && lable != nullptr) lable->SetLableBgColor(0, 1, 0, 1);
}

void EnemyState::LateUpdate() {
  engine::GameObject* clone = HP_imageClone.Get();
  if (clone == nullptr) return;
  EnemySceenPosition = LablePosition();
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
