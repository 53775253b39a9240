/*
 * Moves objects either step by step in Update, as Bezier and RotateSelf do, or through engine
 * tweens whose end callbacks start the next step. Callbacks that outlive the call hold an
 * engine::Ref and test it before use, because the object may be gone by the time the tween ends.
 * Bezier and AutomaticCollection finish by handing their object to the object pool, so they must
 * leave nothing running on it.
 */
#include "ui/motion.h"

#include <memory>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui_tweens.h"
#include "util/extension.h"
#include "util/object_pool.h"

// ---- Shake -----------------------------------------------------------------------------------

engine::Tween Shake::Rotate(engine::Transform& target, float x, float y, float z, float RotateTime) {
  return engine::DOLocalRotate(target, {x, y, z}, RotateTime);
}

// Plays one +15/-15 round and lets the callback at its end start the next with ShakeNum one lower,
// until 0 turns the object back to rest in half a step. ShakeNum 1 with RotateTime 0.4 takes 0.4 +
// 0.4 + 0.2 = 1 s.
void Shake::NewMethod(int ShakeNum, float RotateTime) {
  engine::Transform& t = transform();
  if (ShakeNum <= 0) {
    Rotate(t, 0, 0, 0, RotateTime * 0.5f);
    return;
  }
  engine::Ref<Shake> self(this);
  engine::Tween wobble = engine::Tweens::Sequence();
  wobble.Append(Rotate(t, 0, 0, 15, RotateTime))
      .Append(Rotate(t, 0, 0, -15, RotateTime))
      .AppendCallback([self, ShakeNum, RotateTime] {
        if (Shake* s = self.Get()) s->NewMethod(ShakeNum - 1, RotateTime);
      });
}

// ---- ShakeController ---------------------------------------------------------------------------

void ShakeController::OnceShake() {
  // The leading :: is needed because the bool member Shake hides the class of that name in here.
  if (::Shake* s = shake.Get()) s->NewMethod(2, s->ShakeTime);
}

engine::Sequence ShakeController::Repeat() {
  for (;;) {
    // Waits before shaking, since SetProgess has already shaken once when it starts this loop. The
    // loop has no exit of its own; StopSequence ends it.
    co_await engine::Seconds(2);
    OnceShake();
  }
}

void ShakeController::SetProgess(float prog) {
  // The old loop is stopped first, so two full reports in a row leave one loop running, with its 2
  // s counted afresh.
  StopSequence(repeat_);
  repeat_ = {};
  if (engine::Image* fill = progess.Get()) fill->fillAmount(prog);
  Shake = false;
  if (prog >= 1) {
    Shake = true;
    OnceShake();
    repeat_ = StartSequence(Repeat());
  }
}

// ---- Bezier ----------------------------------------------------------------------------------

void Bezier::Init(engine::GameObject* bezierPoint, engine::GameObject* target_, float duration_) {
  IsInit = true;
  controlPoints.clear();
  if (bezierPoint != nullptr) {
    for (std::size_t i = 0; i < 2; ++i)
      if (engine::GameObject* p = bezierPoint->GetChild(i)) controlPoints.emplace_back(p);
  }
  duration = duration_;
  target = target_;
  // The curve starts where the object stands now, so place it before calling Init.
  startPosition = transform().position();
}

void Bezier::Play() {
  if (!IsInit) {
    engine::Log::Error("未初始化!!!");
    return;
  }
  isFly = true;
}

void Bezier::Creal() {
  IsInit = false;
  isFly = false;
  elapsedTime = 0;
  controlPoints.clear();
}

// Cubic Bezier sum; at t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125. A control point or
// target that is missing or gone falls back to the start position, so the flight still has a path.
glm::vec3 Bezier::Evaluate(float t) const {
  auto point = [this](std::size_t i) {
    const engine::GameObject* p = i < controlPoints.size() ? controlPoints[i].Get() : nullptr;
    return p != nullptr ? p->transform().position() : startPosition;
  };
  const engine::GameObject* goal = target.Get();
  const glm::vec3 p3 = (goal != nullptr ? goal->transform().position() : startPosition) + glm::vec3(0, 0.5f, 0);
  const float u = 1 - t;
  return u * u * u * startPosition + 3 * u * u * t * point(0) + 3 * u * t * t * point(1) + t * t * t * p3;
}

void Bezier::Update() {
  if (!isFly) return;
  elapsedTime += engine::Time::deltaTime();
  // A duration of 0 fails this test on the first frame, so the division below is not reached.
  if (elapsedTime < duration) {
    transform().position(Evaluate(elapsedTime / duration));
    if (engine::GameObject* goal = target.Get()) Extension::LookAtPro(transform(), goal->transform(), 10);
    return;
  }
  // Reset before pooling: the object comes back with IsInit false and needs Init again before
  // Play.
  Creal();
  ObjPool::ObjectPool::Instance().PushObject(&gameObject());
}

// ---- RotateSelf ------------------------------------------------------------------------------

void RotateSelf::Update() {
  if (!PingPong) {
    const float length = glm::length(axis);
    // angleAxis needs a unit axis, and a zero axis cannot be normalised, so it means no turn. At
    // speed 10, a frame of 0.02 s turns 0.2 degrees.
    if (length <= 0) return;
    const glm::quat turn = glm::angleAxis(glm::radians(speed * engine::Time::deltaTime()), axis / length);
    transform().localRotation(transform().localRotation() * turn);
    return;
  }
  // The flag lets Update start the swing once; from then on SwingTo chains itself, one second each
  // way, going to Orgin first.
  if (!swinging_) {
    swinging_ = true;
    SwingTo(true);
  }
}

void RotateSelf::SwingTo(bool toOrigin) {
  engine::Ref<RotateSelf> self(this);
  engine::DOLocalRotate(transform(), toOrigin ? Orgin : Ending, 1.0f).OnComplete([self, toOrigin] {
    if (RotateSelf* r = self.Get()) r->SwingTo(!toOrigin);
  });
}

// ---- AutomaticCollection ---------------------------------------------------------------------

engine::CanvasGroup* AutomaticCollection::Group() {
  if (!_canvasGroup) {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
  }
  return _canvasGroup.Get();
}

void AutomaticCollection::Collection() {
  // The rise first: in the frame both end, it takes its last step before the fade's end hides
  // the object (which stops the tweens).
  engine::DOLocalMoveY(transform(), transform().localPosition().y + 20.0f, 1.0f);
  engine::Ref<engine::GameObject> self(&gameObject());
  engine::DOFade(*Group(), 0.0f, 1.0f).OnComplete([self] {
    if (engine::GameObject* go = self.Get()) ObjPool::ObjectPool::Instance().PushObject(go);
  });
}

void AutomaticCollection::StopTweens() {
  engine::Tweens::Kill(static_cast<const engine::Object*>(&transform()));
  // Reads the stored reference instead of calling Group(), which would add a component to an
  // object being disabled or destroyed.
  if (engine::CanvasGroup* g = _canvasGroup.Get()) engine::Tweens::Kill(static_cast<const engine::Object*>(g));
}

// ---- Finger, MyTweenExtention ----------------------------------------------------------------

void Finger::StartFinger(glm::vec3 origin_, glm::vec3 target_) {
  origin = origin_;
  target = target_;
  transform().position(target);
  transform().rotation(glm::quat(1, 0, 0, 0));
}

engine::UntilAwaiter MyTweenExtention::GetAwaiter(engine::Tween tween) {
  // The flag is shared by the kill callback and the wait condition, both of which outlive this
  // call. It starts true for a tween that is already over, so the wait does not hang on a
  // notification that has passed.
  auto killed = std::make_shared<bool>(!tween.IsActive());
  tween.OnKill([killed] { *killed = true; });
  return engine::WaitUntil([killed, tween] { return *killed || tween.IsComplete() || !tween.IsActive(); });
}
