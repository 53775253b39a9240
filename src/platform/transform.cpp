#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const Transform* Transform::RectParent() const {
  const Transform* p = parent();
  return p != nullptr && p->isRect_ ? p : nullptr;
}

void Transform::PlacementChanged() {
  ++geometryVersion_;
  using State = HitBounds::State;
  hitBounds_.state = State::stale;
  // Every box above a box that waits waits too, so the climb ends at the first that does.
  for (const Transform* p = parent(); p != nullptr && p->hitBounds_.state == State::fresh; p = p->parent())
    p->hitBounds_.state = State::staleBelow;
}

Rect Transform::rect() const {
  glm::vec2 size = sizeDelta_;
  if (const Transform* p = RectParent()) size += p->rect().size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 Transform::AnchorReference() const {
  const Transform* p = RectParent();
  if (p == nullptr) return {0.0f, 0.0f};
  const Rect parentRect = p->rect();
  const glm::vec2 lo = parentRect.min() + parentRect.size() * anchorMin_;
  const glm::vec2 hi = parentRect.min() + parentRect.size() * anchorMax_;
  return lo + (hi - lo) * pivot_;
}

glm::vec3 Transform::localPosition() const {
  if (isRect_ && RectParent() != nullptr) {
    const glm::vec2 xy = AnchorReference() + anchoredPosition_;
    return {xy.x, xy.y, localPosition_.z};
  }
  return localPosition_;
}

void Transform::localPosition(glm::vec3 value) {
  if (isRect_ && RectParent() != nullptr) Set(anchoredPosition_, glm::vec2(value) - AnchorReference());
  Set(localPosition_, value);
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::localEulerAngles(glm::vec3 degrees) { Set(localRotation_, glm::quat(glm::radians(degrees))); }

void Transform::StretchOverParent() {
  Set(isRect_, true);
  Set(anchorMin_, glm::vec2(0.0f, 0.0f));
  Set(anchorMax_, glm::vec2(1.0f, 1.0f));
  Set(anchoredPosition_, glm::vec2(0.0f, 0.0f));
  Set(sizeDelta_, glm::vec2(0.0f, 0.0f));
}

void Transform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Transform* p = RectParent();
  const float parentSize = p != nullptr ? p->rect().size()[axis] : 0.0f;
  glm::vec2 delta = sizeDelta_;
  delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  Set(sizeDelta_, delta);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition()) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (const Transform* p = parent()) return p->localToWorldMatrix() * local;
  return local;
}

glm::vec3 Transform::position() const {
  if (const Transform* p = parent()) return p->TransformPoint(localPosition());
  return localPosition();
}

void Transform::position(glm::vec3 world) {
  if (const Transform* p = parent()) {
    localPosition(p->InverseTransformPoint(world));
  } else {
    localPosition(world);
  }
}

glm::quat Transform::rotation() const {
  if (const Transform* p = parent()) return p->rotation() * localRotation_;
  return localRotation_;
}

void Transform::rotation(glm::quat world) {
  if (const Transform* p = parent()) {
    Set(localRotation_, glm::inverse(p->rotation()) * world);
  } else {
    Set(localRotation_, world);
  }
}

glm::vec3 Transform::lossyScale() const {
  if (const Transform* p = parent()) return p->lossyScale() * localScale_;
  return localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  gameObject().SetParent(newParent != nullptr ? &newParent->gameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const { return gameObject().childCount(); }

Transform* Transform::GetChild(std::size_t index) const {
  GameObject* c = gameObject().GetChild(index);
  return c != nullptr ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* c = gameObject().FindChild(path);
  return c != nullptr ? &c->transform() : nullptr;
}

}  // namespace engine
