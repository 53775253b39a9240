/*
 * Moves a camera boom after its target and eases its children to the end of an arm that obstacles
 * can shorten. Update turns pointer drags into a delta and hands it to Step, which places the arm
 * from the pose at the start of the frame, then turns the boom, then moves it. The smoothing
 * velocities live in members between frames, one for the boom and one per child. Without a target,
 * Step does nothing at all.
 */
#include "ui/spring_arm.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/input.h"
#include "platform/time.h"

void SpringArm::Describe(engine::FieldList<SpringArm>& f) {
  f.Field("target", &SpringArm::target)
      .Field("movementSmoothTime", &SpringArm::movementSmoothTime)
      .Field("targetArmLength", &SpringArm::targetArmLength)
      .Field("socketOffset", &SpringArm::socketOffset)
      .Field("targetOffset", &SpringArm::targetOffset)
      .Field("doCollisionTest", &SpringArm::doCollisionTest)
      .Field("collisionTestResolution", &SpringArm::collisionTestResolution)
      .Field("collisionProbeSize", &SpringArm::collisionProbeSize)
      .Field("collisionSmoothTime", &SpringArm::collisionSmoothTime)
      .Field("collisionLayerMask", &SpringArm::collisionLayerMask)
      .Field("useControlRotation", &SpringArm::useControlRotation)
      .Field("mouseSensitivity", &SpringArm::mouseSensitivity)
      .Field("visualDebugging", &SpringArm::visualDebugging)
      .Field("showRaycasts", &SpringArm::showRaycasts)
      .Field("showCollisionProbe", &SpringArm::showCollisionProbe);
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 out = target + (change + temp) * decay;
  // Never past the target.
  if (glm::dot(target - current, out - target) > 0) {
    out = target;
    // `out` already equals `target`, so this comes to zero and the next call starts from rest.
    velocity = (out - target) / std::max(dt, 1e-6f);
  }
  return out;
}

void SpringArm::Start() {
  const std::size_t n = static_cast<std::size_t>(std::max(collisionTestResolution, 0));
  probes_.assign(n, glm::vec3(0.0f));
  hits_.assign(n, 0.0f);
}

void SpringArm::Update() {
  const bool held = engine::Input::GetMouseButton(0);
  const glm::vec2 now = engine::Input::pointerCanvasPosition();
  // Only a drag turns the boom: the pointer's motion while held, in hundreds of canvas units.
  const glm::vec2 delta = held && pointerWasHeld_ ? (now - lastPointer_) / 100.0f : glm::vec2(0.0f);
  // Stored on every frame, held or not. On the first frame of a press pointerWasHeld_ is still
  // false, so a jump to the new touch point does not turn the boom.
  lastPointer_ = now;
  pointerWasHeld_ = held;
  Step(engine::Time::deltaTime(), delta);
}

void SpringArm::Step(float dt, glm::vec2 pointerDelta) {
  engine::GameObject* goal = target.Get();
  if (goal == nullptr) return;
  engine::Transform& boom = transform();
  const glm::quat rotation = boom.rotation();
  const glm::vec3 origin = boom.position();
  // The arm runs along the boom's local minus z: with default settings, no rotation and the boom
  // at the origin, it ends at (0, 0, -3).
  endPoint_ = origin + rotation * (socketOffset - glm::vec3(0, 0, targetArmLength));

  // 1-2. The arm is cut to the nearest obstacle between the boom and the probes around its end.
  float armLength = targetArmLength;
  if (doCollisionTest) {
    const std::size_t n = static_cast<std::size_t>(std::max(collisionTestResolution, 0));
    probes_.resize(n);
    hits_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // Spreads the probes evenly on a circle in the boom's local xy plane; 4 probes stand at 0,
      // 90, 180 and 270 degrees. With n = 0 the loop is skipped, so nothing is divided by zero.
      const float angle = glm::radians(static_cast<float>(i) * (360.0f / static_cast<float>(n)));
      const glm::vec3 ring{std::cos(angle) * collisionProbeSize, std::sin(angle) * collisionProbeSize, 0};
      probes_[i] = endPoint_ + rotation * ring;
      // -1 marks a probe without a hit; it never enters the minimum below.
      hits_[i] = -1;
      if (!lineCast) continue;
      if (const std::optional<float> hit = lineCast(origin, probes_[i], collisionLayerMask)) {
        hits_[i] = *hit;
        armLength = std::min(armLength, *hit);
      }
    }
  }
  // Divided by the arm length, not normalized, so the cut stays proportional even with a
  // socketOffset: an arm of 3 cut to 2 ends two thirds of the way from `origin` to endPoint_.
  const glm::vec3 along = targetArmLength > 0 ? (endPoint_ - origin) / targetArmLength : glm::vec3(0.0f);
  socketPosition_ = endPoint_ - along * (targetArmLength - armLength);
  // Velocities go by child index; those already there are kept and new children start at rest.
  childVelocities_.resize(gameObject().childCount(), glm::vec3(0.0f));
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    engine::Transform& child = gameObject().GetChild(i)->transform();
    child.position(SmoothDamp(child.position(), socketPosition_, childVelocities_[i], collisionSmoothTime, dt));
  }

  // 3. Turning by pointer drags.
  if (useControlRotation) {
    // yaw_ and pitch_ are in degrees: a delta of 0.5 at sensitivity 500 and dt 0.02 turns by 5.
    yaw_ += pointerDelta.x * mouseSensitivity * dt;
    pitch_ = std::clamp(pitch_ - pointerDelta.y * mouseSensitivity * dt, -90.0f, 90.0f);
    boom.localRotation(glm::quat(glm::radians(glm::vec3(pitch_, yaw_, 0.0f))));
  }

  // 4. Following the target.
  boom.position(SmoothDamp(origin, goal->transform().position() + targetOffset, moveVelocity_, movementSmoothTime, dt));
}
