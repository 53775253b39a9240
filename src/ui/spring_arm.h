// A camera boom: follows `target` with critically damped smoothing, turns with pointer drags, and
// pulls its children in along the arm when something stands between the boom and the arm's end.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class SpringArm : public engine::Component {
 public:
  static void Describe(engine::FieldList<SpringArm>& f);
  std::string_view TypeName() const override { return "SpringArm"; }

  engine::Ref<engine::GameObject> target;
  float movementSmoothTime = 0.05f;
  float targetArmLength = 3;
  glm::vec3 socketOffset{0.0f};
  glm::vec3 targetOffset{0.0f};
  bool doCollisionTest = true;
  int collisionTestResolution = 4;
  float collisionProbeSize = 0.3f;
  float collisionSmoothTime = 0.05f;
  int collisionLayerMask = ~0;
  bool useControlRotation = true;
  float mouseSensitivity = 500;
  // Drawing settings for debugging.
  bool visualDebugging = true;
  engine::Color springArmColor{0.75f, 0.2f, 0.2f, 0.75f};
  float springArmLineWidth = 6;
  engine::Color collisionProbeColor{0.2f, 0.75f, 0.2f, 0.15f};
  bool showRaycasts = false;
  bool showCollisionProbe = false;

  // The distance from `from` along the segment to `to` at which something is hit, if anything.
  // The scene has no colliders of its own; whoever has obstacles supplies the test.
  std::function<std::optional<float>(glm::vec3 from, glm::vec3 to, int layerMask)> lineCast;

  // Where the arm ends now, before and after the collision test.
  glm::vec3 endPoint() const { return endPoint_; }
  glm::vec3 socketPosition() const { return socketPosition_; }
  // The probe points of the last collision test.
  const std::vector<glm::vec3>& probes() const { return probes_; }

  // One step of `dt` seconds; `pointerDelta` is the pointer's motion this frame (canvas units).
  void Step(float dt, glm::vec2 pointerDelta);

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 endPoint_{0.0f};
  glm::vec3 socketPosition_{0.0f};
  std::vector<glm::vec3> probes_;
  std::vector<float> hits_;
  glm::vec3 moveVelocity_{0.0f};
  std::vector<glm::vec3> childVelocities_;
  float pitch_ = 0, yaw_ = 0;
  glm::vec2 lastPointer_{0.0f};
  bool pointerWasHeld_ = false;
};

// Critically damped smoothing towards `target` (velocity kept between calls).
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt);
