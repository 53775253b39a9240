// Components that move things: a wobble, a wobble driven by a fill, a flight along a curve, a
// spin or swing, a collected item that floats up and fades, a pointing finger, and a way for a
// timed sequence to wait for a tween.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/tween.h"
#include "platform/ui.h"

class ShakeController;

// A wobble of +-15 degrees: with the defaults +15, -15, +15, -15, then back to 0 (4.5 s).
class Shake : public engine::Component {
 public:
  static void Describe(engine::FieldList<Shake>& f) { f.Field("ShakeTime", &Shake::ShakeTime); }
  std::string_view TypeName() const override { return "Shake"; }

  engine::Ref<engine::Image> image;
  float ShakeTime = 1;
  engine::Ref<ShakeController> shakeController;

  void StartShake() { NewMethod(2, ShakeTime); }
  void ShakeThis(int ShakeNum, float RotateTime) { NewMethod(ShakeNum, RotateTime); }
  void FindController(ShakeController* controller) { shakeController = controller; }
  engine::Tween Rotate(engine::Transform& target, float x, float y, float z, float RotateTime);
  void NewMethod(int ShakeNum, float RotateTime);

 protected:
  void Awake() override { image = GetComponent<engine::Image>(); }
};

// Shakes its Shake once the fill it shows is full, and again every 2 s until the next change.
class ShakeController : public engine::Component {
 public:
  static void Describe(engine::FieldList<ShakeController>& f) { f.Field("progess", &ShakeController::progess); }
  std::string_view TypeName() const override { return "ShakeController"; }

  engine::Ref<::Shake> shake;
  engine::Ref<engine::Image> progess;
  bool Shake = false;  // shaking

  void SetProgess(float prog);
  void OnceShake();

 protected:
  void Awake() override { shake = GetComponent<::Shake>(); }

 private:
  engine::SequenceHandle repeat_;
  engine::Sequence Repeat();
};

// Flies along a cubic curve from where it stands, past two control points, to just above a
// target, turning towards it; then goes back to the object pool.
class Bezier : public engine::Component {
 public:
  std::string_view TypeName() const override { return "Bezier"; }

  bool isFly = false;
  engine::Ref<engine::GameObject> target;
  float value = 0;
  std::vector<engine::Ref<engine::GameObject>> controlPoints;
  float duration = 1;
  float elapsedTime = 0;
  glm::vec3 startPosition{0.0f};
  bool IsInit = false;

  // The control points are `bezierPoint`'s first two children.
  void Init(engine::GameObject* bezierPoint, engine::GameObject* target, float duration);
  void Play();
  void Creal();
  // The curve at t in 0..1 with the points as they stand now.
  glm::vec3 Evaluate(float t) const;

 protected:
  void Update() override;
};

// Spins about `axis`, or swings endlessly between two sets of angles.
class RotateSelf : public engine::Component {
 public:
  static void Describe(engine::FieldList<RotateSelf>& f) {
    f.Field("speed", &RotateSelf::speed)
        .Field("axis", &RotateSelf::axis)
        .Field("PingPong", &RotateSelf::PingPong)
        .Field("Orgin", &RotateSelf::Orgin)
        .Field("Ending", &RotateSelf::Ending);
  }
  std::string_view TypeName() const override { return "RotateSelf"; }

  float speed = 10;  // degrees per second
  glm::vec3 axis{0.0f, 0.0f, 1.0f};
  bool PingPong = false;
  glm::vec3 Orgin{0.0f};
  glm::vec3 Ending{0.0f};

 protected:
  void Update() override;

 private:
  bool swinging_ = false;
  void SwingTo(bool toOrigin);
};

// A collected item: floats up 20 units and fades out over 1 s, then goes back to the pool.
class AutomaticCollection : public engine::Component {
 public:
  std::string_view TypeName() const override { return "AutomaticCollection"; }
  void Collection();

 protected:
  void OnDisable() override { StopTweens(); }
  void OnDestroy() override { StopTweens(); }

 private:
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::CanvasGroup* Group();
  void StopTweens();
};

class Finger : public engine::Component {
 public:
  std::string_view TypeName() const override { return "Finger"; }
  glm::vec3 origin{0.0f};
  glm::vec3 target{0.0f};
  // Keeps both points and puts the finger at the target, unrotated.
  void StartFinger(glm::vec3 origin, glm::vec3 target);
};

class MyTweenExtention {
 public:
  // `co_await MyTweenExtention::GetAwaiter(tween);` in a timed sequence waits until the tween is
  // killed (ended and removed, or stopped early). It takes the tween's kill notification.
  static engine::UntilAwaiter GetAwaiter(engine::Tween tween);
};
