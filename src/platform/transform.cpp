/*
 * Works out local and world placement on request by climbing the chain of parents; matrices and
 * rectangles are not kept between calls. Under a rectangle parent, x and y come from the anchors,
 * pivot and anchored position, while z stays a plain stored value. World setters turn their
 * argument into a local one through the parent and write it through `Set`, which reports changed
 * bits to `PlacementChanged`. Hierarchy calls are handed to the game object.
 */
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace engine {

const Transform* Transform::RectParent() const {
  // Looks at the parent alone; whether this object is a rectangle itself is for the caller to
  // test, as `localPosition` does.
  const Transform* p = parent();
  return p != nullptr && p->isRect_ ? p : nullptr;
}

void Transform::PlacementChanged() {
  ++geometryVersion_;
  using State = HitBounds::State;
  // Only this box is marked stale; the boxes of descendants keep the state they had.
  hitBounds_.state = State::stale;
  // Every box above a box that waits waits too, so the climb ends at the first that does.
  for (const Transform* p = parent(); p != nullptr && p->hitBounds_.state == State::fresh; p = p->parent())
    p->hitBounds_.state = State::staleBelow;
}

Rect Transform::RectIn(const Rect* parentRect) const {
  glm::vec2 size = sizeDelta_;
  // A parent 200 wide with anchors 0 and 1 and a `sizeDelta` of -20 gives 180; with the pivot at
  // 0.5 the rectangle then starts at x = -90.
  if (parentRect != nullptr) size += parentRect->size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect Transform::rect() const {
  if (const Transform* p = RectParent()) {
    const Rect parentRect = p->rect();
    return RectIn(&parentRect);
  }
  return RectIn(nullptr);
}

glm::vec2 Transform::AnchorReference() const {
  const Transform* p = RectParent();
  if (p == nullptr) return {0.0f, 0.0f};
  const Rect parentRect = p->rect();
  return AnchorReferenceIn(parentRect);
}

glm::vec2 Transform::AnchorReferenceIn(const Rect& parentRect) const {
  // For a parent spanning x -100 to 100, anchors 0 and 1 with pivot 0.25 give -50. When both
  // anchors coincide the pivot has no effect here.
  const glm::vec2 lo = parentRect.min() + parentRect.size() * anchorMin_;
  const glm::vec2 hi = parentRect.min() + parentRect.size() * anchorMax_;
  return lo + (hi - lo) * pivot_;
}

glm::mat4 Transform::LocalMatrix(glm::vec3 position) const {
  // Read from right to left: scale first, then rotate, then move, so the offset is neither scaled
  // nor turned by this object's own fields.
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(localRotation_) *
         glm::scale(glm::mat4(1.0f), localScale_);
}

glm::vec3 Transform::localPosition() const {
  if (isRect_ && RectParent() != nullptr) {
    const glm::vec2 xy = AnchorReference() + anchoredPosition_;
    return {xy.x, xy.y, localPosition_.z};
  }
  return localPosition_;
}

void Transform::localPosition(glm::vec3 value) {
  // The inverse of the getter: the anchored position becomes whatever must be added to the anchor
  // reference to reach `value`.
  if (isRect_ && RectParent() != nullptr) Set(anchoredPosition_, glm::vec2(value) - AnchorReference());
  // Stored for rectangles as well: z is read from here, and x and y count again once there is no
  // rectangle parent.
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
  // Solves size = parent span + delta. With a parent of 200, anchors 0.25 and 0.75 and a wanted
  // size of 150, the delta is 50.
  delta[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  Set(sizeDelta_, delta);
}

glm::mat4 Transform::localToWorldMatrix() const {
  // From the top down, each rectangle worked out once (a rectangle and the local position under it
  // follow from the parent's rectangle): the same sums as asking each level up for its own.
  constexpr std::size_t kDeepest = 48;
  std::array<const Transform*, kDeepest> chain;
  std::size_t depth = 0;
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    // Deeper than the fixed array: multiply by the parent's matrix instead, which starts a chain
    // one level shorter.
    if (depth == kDeepest) {
      const Transform* p = parent();
      return p->localToWorldMatrix() * LocalMatrix(localPosition());
    }
    chain[depth++] = t;
  }
  Rect above;  // the rectangle of the level above, when it has one
  bool aboveIsRect = false;
  glm::mat4 world(1.0f);
  // `chain[0]` is this object and the last entry the topmost ancestor, so counting down walks from
  // the top to here.
  for (std::size_t i = depth; i-- > 0;) {
    const Transform& t = *chain[i];
    const Rect* parentRect = aboveIsRect ? &above : nullptr;
    glm::vec3 position = t.localPosition_;
    if (t.isRect_ && parentRect != nullptr) {
      const glm::vec2 xy = t.AnchorReferenceIn(*parentRect) + t.anchoredPosition_;
      position = {xy.x, xy.y, t.localPosition_.z};
    }
    // The topmost level has nothing above it, so its own matrix starts the product.
    world = i + 1 == depth ? t.LocalMatrix(position) : world * t.LocalMatrix(position);
    if (i > 0) {
      aboveIsRect = t.isRect_;
      if (aboveIsRect) above = t.RectIn(parentRect);
    }
  }
  return world;
}

glm::vec3 Transform::position() const {
  if (const Transform* p = parent()) return p->TransformPoint(localPosition());
  return localPosition();
}

void Transform::position(glm::vec3 world) {
  if (const Transform* p = parent()) {
    // Going through the local setter keeps the anchored position of a rectangle in step.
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
    // Chosen so that parent rotation times local rotation gives `world` back.
    Set(localRotation_, glm::inverse(p->rotation()) * world);
  } else {
    Set(localRotation_, world);
  }
}

glm::vec3 Transform::lossyScale() const {
  // A product per axis that leaves rotations out, so under a turned, unevenly scaled parent it
  // only approximates the true scale.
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
