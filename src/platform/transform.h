// Placement of a scene object: local position, rotation and scale under its parent, and, for
// interface objects, a rectangle laid out against the parent's rectangle.
//
// Rectangle rules (the usual anchor model): the anchors are fractions of the parent's rectangle;
// the object's size is the span between its anchors plus `sizeDelta`; its pivot sits at the
// anchors' reference point plus `anchoredPosition`. On an interface object whose parent is one
// too, the local x and y follow from those fields; elsewhere they are plain values.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <string_view>

#include "platform/object.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Transform final : public Component {
 public:
  std::string_view TypeName() const override { return "Transform"; }

  // Local placement.
  glm::vec3 localPosition() const;
  void localPosition(glm::vec3 value);
  // The stored depth of the local position: an interface object's x and y follow from its
  // rectangle, its z does not (read by the interface walk, which lays rectangles out itself).
  float localZ() const { return localPosition_.z; }
  glm::quat localRotation() const { return localRotation_; }
  void localRotation(glm::quat value) { Set(localRotation_, value); }
  glm::vec3 localEulerAngles() const;  // degrees
  void localEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return localScale_; }
  void localScale(glm::vec3 value) { Set(localScale_, value); }

  // World placement.
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 position() const;
  void position(glm::vec3 world);
  glm::quat rotation() const;
  void rotation(glm::quat world);
  glm::vec3 lossyScale() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  // Hierarchy (forwarded to the object).
  Transform* parent() const;
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform* GetChild(std::size_t index) const;
  // A descendant by path of names, inactive ones included.
  Transform* Find(std::string_view path) const;

  // Interface rectangle.
  bool isRect() const { return isRect_; }
  void isRect(bool value) { Set(isRect_, value); }
  glm::vec2 anchorMin() const { return anchorMin_; }
  void anchorMin(glm::vec2 v) { Set(anchorMin_, v); }
  glm::vec2 anchorMax() const { return anchorMax_; }
  void anchorMax(glm::vec2 v) { Set(anchorMax_, v); }
  glm::vec2 pivot() const { return pivot_; }
  void pivot(glm::vec2 v) { Set(pivot_, v); }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  void anchoredPosition(glm::vec2 v) { Set(anchoredPosition_, v); }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(glm::vec2 v) { Set(sizeDelta_, v); }
  // Stretch over the parent: anchors (0,0)-(1,1) and no offsets.
  void StretchOverParent();
  // The rectangle in local coordinates (origin at the pivot).
  Rect rect() const;
  // Set the size along one axis (0 = x, 1 = y), keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Changes with every change of any transform's placement or rectangle (a write of the bits it
  // already had is none); with GameObject::TreeVersion it dates what was worked out of placements.
  static uint64_t GeometryVersion() { return geometryVersion_; }
  // Where the hit test found this object's subtree can be hit, in canvas units; kept by the hit
  // test alone. A change of placement makes the object's box and all beneath it stale, and the
  // boxes above it in want of joining again (`staleBelow`); the hit test works out only those.
  struct HitBounds {
    enum class State : uint8_t { stale, staleBelow, fresh };
    State state = State::stale;
    glm::vec2 lo{0.0f}, hi{0.0f};
  };
  // Called when the object's placement changed other than through the setters (a new parent).
  void PlacementChanged();
  HitBounds& hitBounds() const { return hitBounds_; }

 private:
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  bool isRect_ = false;
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};

  mutable HitBounds hitBounds_;
  static inline uint64_t geometryVersion_ = 0;

  // Bit for bit: -0 over 0 is a change too (what reads the field may tell them apart).
  template <typename T>
  void Set(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) != 0) PlacementChanged();
    field = value;
  }
  const Transform* RectParent() const;
  // Where the pivot would sit in the parent's local space with a zero anchored position.
  glm::vec2 AnchorReference() const;
  glm::vec2 AnchorReferenceIn(const Rect& parentRect) const;
  // The rectangle under a parent's (none: not laid out against one).
  Rect RectIn(const Rect* parentRect) const;
  glm::mat4 LocalMatrix(glm::vec3 position) const;
};

// Interface objects name their transform this way, as the game's code does.
using RectTransform = Transform;

}  // namespace engine
