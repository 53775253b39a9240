// Small shared operations on placements, lists and text, and conversions between world, screen
// and interface points.
//
// Points of the interface are canvas units: every canvas is laid over the whole screen
// (Screen::canvasSize), so an interface "screen point" is a canvas point (ui.h, screen.h). The
// main camera shows the world on the same canvas: the canvas centre is the camera's position,
// and the design's height spans twice its orthographic size (a taller screen shows more world).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/transform.h"
#include "platform/ui.h"

class Extension {
 public:
  // Local position 0, no local rotation, local scale 1.
  static void ResetTransform(engine::Transform& transform);
  // The same, stretched over the parent.
  static void ResetRectTransform(engine::RectTransform& transform);
  // Runs `action` on every element but `parent` itself.
  static void SetChild(const std::vector<engine::Transform*>& transforms, const engine::Transform* parent,
                       const std::function<void(engine::Transform&)>& action);
  // Turns towards the target by frame time x `rotationSpeed` of the way; true while more than 5
  // degrees are left.
  static bool LookAtPro(engine::Transform& transform, const engine::Transform& target, float rotationSpeed);
  static bool LookAtPro(engine::Transform& transform, glm::vec3 target, float rotationSpeed,
                        glm::vec3 dontMove = glm::vec3(0.0f));
  // Moves the parent to the children's centre, leaving the children where they stand in the world.
  static void AlignParentToChildrenCenter(engine::Transform& transform, const std::vector<engine::Transform*>& childs);
  // (average x, 1, average z) of the points; 0 for none.
  static glm::vec3 Calculate_CenterPoint(const std::vector<engine::Transform*>& Points);
  static glm::quat ToQuaternion(glm::vec3 vector) { return glm::quat(0.0f, vector.x, vector.y, vector.z); }
  static void ToZero(glm::vec3&, float) {}
  static void ToZero(glm::vec2&, float) {}

  // An index drawn by weights that add up to exactly 1000; -1 (and an error line) otherwise.
  static int WeightRange(const std::vector<int>& range);
  static std::string TooString(const engine::Transform& transform);
  static std::string TooString(const std::vector<int>& data);
  // "{" becomes a colour tag ("<color=#RRGGBB>" for a colour), "}" its closing tag.
  static std::string RichTextAutoColor(const std::string& skilldesc, engine::Color color);
  static std::string RichTextAutoColor(const std::string& skilldesc, const std::string& color);

  // A vector as the log writes it: "(1.00, 2.00, 3.00)".
  static std::string VectorText(glm::vec3 v);
  static std::string VectorText(glm::quat q);
};

class PositionConvert {
 public:
  // Through the main camera (canvas units; z is the depth in front of the camera).
  static glm::vec3 WorldPointToScreenPoint(glm::vec3 worldPoint);
  static glm::vec3 ScreenPointToWorldPoint(glm::vec2 screenPoint, float planeZ);
  // Interface points and screen points are both canvas units.
  static glm::vec2 UIPointToScreenPoint(glm::vec3 worldPoint);
  // The world point on the plane of `rt` under `screenPoint`.
  static glm::vec3 ScreenPointToUIPoint(const engine::RectTransform& rt, glm::vec2 screenPoint);
  // The point under `screenPoint` in the local space of `parentRT` (origin at its pivot).
  static glm::vec2 ScreenPointToUILocalPoint(const engine::RectTransform& parentRT, glm::vec2 screenPoint);
};
