/*
 * Stateless helpers that place, turn and centre transforms, pick an index by weight, format values
 * as text and convert points. Both RichTextAutoColor forms only build an opening tag and leave the
 * replacing to Wrap. The world and screen conversions take their scale and offset from CameraView,
 * which keeps them inverse to each other.
 */
#include "util/extension.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/time.h"

void Extension::ResetTransform(engine::Transform& transform) {
  transform.localPosition(glm::vec3(0.0f));
  transform.localRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.localScale(glm::vec3(1.0f));
}

void Extension::ResetRectTransform(engine::RectTransform& transform) {
  ResetTransform(transform);
  transform.StretchOverParent();
}

// Null elements are skipped, and a null parent excludes nothing. The action must be set if an
// element gets through, since calling an empty std::function throws.
void Extension::SetChild(const std::vector<engine::Transform*>& transforms, const engine::Transform* parent,
                         const std::function<void(engine::Transform&)>& action) {
  for (engine::Transform* t : transforms)
    if (t != nullptr && t != parent) action(*t);
}

bool Extension::LookAtPro(engine::Transform& transform, const engine::Transform& target, float rotationSpeed) {
  return LookAtPro(transform, target.position(), rotationSpeed);
}

// Each call covers a share of the angle still left, so the turn slows near the target: a 0.02 s
// frame at speed 5 covers a tenth. A target at the transform's own position gives no direction, so
// nothing turns.
bool Extension::LookAtPro(engine::Transform& transform, glm::vec3 target, float rotationSpeed, glm::vec3) {
  const glm::vec3 direction = target - transform.position();
  if (glm::length(direction) <= 0.0f) return false;
  // Looking along +z with +y up, as the world's cameras and figures do.
  const glm::vec3 forward = glm::normalize(direction);
  // An up vector parallel to the view would leave the look rotation undefined, so within about 0.8
  // degrees of vertical +z replaces +y.
  const glm::vec3 up =
      std::abs(glm::dot(forward, glm::vec3(0, 1, 0))) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::quat wanted = glm::quatLookAtLH(forward, up);
  const float t = std::clamp(engine::Time::deltaTime() * rotationSpeed, 0.0f, 1.0f);
  const glm::quat now = glm::slerp(transform.rotation(), wanted, t);
  transform.rotation(now);
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot of 0.999
  // means about 5.1 degrees left, which still answers true.
  const float dot = std::abs(glm::dot(now, wanted));
  if (dot > 0.999999f) return false;
  const float angle = 2.0f * std::acos(std::min(1.0f, dot)) * 57.29578f;
  return angle > 5.0f;
}

// Null entries count neither in the sum nor in the divisor: (2, 5, 0), (4, 9, 6) and a null give
// (3, 1, 3).
glm::vec3 Extension::Calculate_CenterPoint(const std::vector<engine::Transform*>& Points) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (const engine::Transform* p : Points) {
    if (p == nullptr) continue;
    sum += p->position();
    ++n;
  }
  if (n == 0) return glm::vec3(0.0f);
  return {sum.x / static_cast<float>(n), 1.0f, sum.z / static_cast<float>(n)};
}

void Extension::AlignParentToChildrenCenter(engine::Transform& transform,
                                            const std::vector<engine::Transform*>& childs) {
  const glm::vec3 c = Calculate_CenterPoint(childs);
  const glm::vec3 parentPosition = transform.position();
  for (engine::Transform* child : childs)
    if (child != nullptr) child->position(parentPosition - (child->position() - c));
  transform.position(c);
}

// Stops at the first index whose running sum reaches the draw: with {200, 300, 500} a draw of 450
// passes 200 and stops at 500, giving 1.
int Extension::WeightRange(const std::vector<int>& range) {
  int total = 0;
  for (int w : range) total += w;
  if (total != 1000) {
    engine::Log::Error("**********ERROR!**********");
    return -1;
  }
  const int a = engine::Random::Range(0, 1000);
  int running = 0;
  for (std::size_t i = 0; i < range.size(); ++i) {
    running += range[i];
    if (running >= a) return static_cast<int>(i);
  }
  return static_cast<int>(range.size()) - 1;
}

std::string Extension::VectorText(glm::vec3 v) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buffer;
}

std::string Extension::VectorText(glm::quat q) {
  char buffer[112];
  std::snprintf(buffer, sizeof buffer, "(%.5f, %.5f, %.5f, %.5f)", static_cast<double>(q.x), static_cast<double>(q.y),
                static_cast<double>(q.z), static_cast<double>(q.w));
  return buffer;
}

std::string Extension::TooString(const engine::Transform& transform) {
  return "name:" + transform.gameObject().name() + "\n" + "localPosition:" + VectorText(transform.localPosition()) +
         "\n" + "localRotation:" + VectorText(transform.localRotation()) + "\n" +
         "LocalScale:" + VectorText(transform.localScale()) + "\n";
}

std::string Extension::TooString(const std::vector<int>& data) {
  std::string out;
  for (int v : data) out += std::to_string(v) + ",";
  return out;
}

namespace {

// Each brace is replaced on its own, with no check that they pair up, and there is no way to write
// a literal one.
std::string Wrap(const std::string& text, const std::string& open) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '{') {
      out += open;
    } else if (c == '}') {
      out += "</color>";
    } else {
      out += c;
    }
  }
  return out;
}

// Clamping first keeps each channel within two hex digits; 0.5 gives 127.5, which rounds to 128
// and is written 80.
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::string Extension::RichTextAutoColor(const std::string& skilldesc, engine::Color color) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
  return Wrap(skilldesc, std::string("<color=#") + hex + ">");
}

std::string Extension::RichTextAutoColor(const std::string& skilldesc, const std::string& color) {
  return Wrap(skilldesc, "<color=" + color + ">");
}

// ---- PositionConvert -------------------------------------------------------------------------

namespace {

// Canvas units per world unit, and the camera's position; identity without a main camera.
bool CameraView(float& k, glm::vec3& at) {
  engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || camera->orthographicSize <= 0) return false;
  // A design height of 1000 and an orthographic size of 5 give 100 canvas units per world unit.
  k = engine::Screen::designResolution().y / (2 * camera->orthographicSize);
  at = camera->transform().position();
  return true;
}

}  // namespace

// The offset from the camera is scaled by k and added to the canvas centre: on a 2000 x 1000
// canvas with k 100 and the camera at (1, 0), world (3, 2) lands at (1200, 700).
glm::vec3 PositionConvert::WorldPointToScreenPoint(glm::vec3 worldPoint) {
  float k = 1;
  glm::vec3 at(0.0f);
  if (!CameraView(k, at)) return worldPoint;
  const glm::vec2 centre = engine::Screen::canvasSize() / 2.0f;
  return {centre.x + k * (worldPoint.x - at.x), centre.y + k * (worldPoint.y - at.y), worldPoint.z - at.z};
}

// planeZ is a depth measured from the camera and is added to its z; without a usable camera it is
// taken as the z itself.
glm::vec3 PositionConvert::ScreenPointToWorldPoint(glm::vec2 screenPoint, float planeZ) {
  float k = 1;
  glm::vec3 at(0.0f);
  if (!CameraView(k, at)) return {screenPoint.x, screenPoint.y, planeZ};
  const glm::vec2 centre = engine::Screen::canvasSize() / 2.0f;
  return {at.x + (screenPoint.x - centre.x) / k, at.y + (screenPoint.y - centre.y) / k, at.z + planeZ};
}

glm::vec2 PositionConvert::UIPointToScreenPoint(glm::vec3 worldPoint) { return {worldPoint.x, worldPoint.y}; }

glm::vec3 PositionConvert::ScreenPointToUIPoint(const engine::RectTransform& rt, glm::vec2 screenPoint) {
  // Where the line through the point, straight into the screen, meets the rectangle's plane.
  const glm::vec3 normal = rt.rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 origin = rt.position();
  // A plane seen edge-on has no single crossing point and would mean dividing by almost zero, so
  // the origin's depth is used.
  if (std::abs(normal.z) < 1e-6f) return {screenPoint.x, screenPoint.y, origin.z};
  const float z = origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
  return {screenPoint.x, screenPoint.y, z};
}

glm::vec2 PositionConvert::ScreenPointToUILocalPoint(const engine::RectTransform& parentRT, glm::vec2 screenPoint) {
  glm::vec2 local(0.0f);
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parentRT, screenPoint, local);
  return local;
}
