// Things that move: gathering particles, wobbles, curve flights, spins, collections, the camera
// boom, and sequences that wait for tweens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/motion.h"
#include "ui/spring_arm.h"
#include "ui/ui_particle_system.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using engine::GameObject;

// Turns the 0 to 360 reading into a signed angle so that swings to the left compare as negative:
// 345 becomes -15, while 180 stays 180.
float Z(const GameObject* go) {
  float z = go->transform().localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

class MotionTest : public UiScene {};

TEST_F(MotionTest, AParticleWithinOneStepLandsVanishesAndStopsTheEmitter) {
  GameObject* go = GameObject::Create("Burst");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  // The emitter must not start by itself, and speed 0 keeps the particles where they appear, so
  // only the gathering moves them. World space puts them in the same coordinates as the target.
  system->main.playOnAwake = false;
  system->main.startSpeed = engine::MinMax::Constant(0);
  system->main.simulationSpace = engine::SimulationSpace::World;
  system->shape.shape = engine::EmitterShape::Point;
  auto* gather = go->AddComponent<UIParticleSystem>();
  int over = 0;
  gather->Init(nullptr, engine::Callback<>::Keyed(&over, [&over] { ++over; }));
  // Three particles 0.001 away from their target, closer than the first step is long.
  gather->Play({0.001f, 0, 0}, 3);
  ASSERT_EQ(system->particleCount(), 3);
  // Called directly, which skips the start delay. The step is about 0.0022, more than the 0.001
  // left to go, so the particles must land and not overshoot.
  gather->Fly(1.0f / 60);  // a step of (0.1 + 2 / 60) / 60 covers the distance
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_EQ(system->emission.rateOverTimeMultiplier, 0.0f);
  // The callback is checked a frame later; it need not have run by the time Fly returns.
  t->RunFrame();
  EXPECT_EQ(over, 1);
}

TEST_F(MotionTest, TheFlightStartsAfterItsDelayAndTheObjectGoesAfterThreeSeconds) {
  GameObject* go = GameObject::Create("Burst");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  system->main.playOnAwake = false;
  system->main.startSpeed = engine::MinMax::Constant(0);
  system->main.simulationSpace = engine::SimulationSpace::World;
  auto* gather = go->AddComponent<UIParticleSystem>();
  // The target is about 360 units away, so the speed has to grow quickly for the particles to
  // arrive within the time checked below.
  gather->speedAddDelta = 400;
  gather->Init(nullptr);
  // Turns false when the object is destroyed, which a raw pointer could not show.
  engine::Ref<GameObject> alive(go);
  gather->Play({300, 200, 0}, 10);
  // The checks close in on the one-second delay from both sides: not active at 0.9 s, active at
  // 1.1 s. The particles are gone by 2.6 s and the object by 3.1 s.
  Seconds(0.9);
  EXPECT_FALSE(gather->isActive);
  Seconds(0.2);
  EXPECT_TRUE(gather->isActive);
  Seconds(1.5);
  EXPECT_EQ(system->particleCount(), 0);
  Seconds(0.5);
  EXPECT_FALSE(alive);
}

TEST_F(MotionTest, AShakeGoesPlusMinusTwiceThenHomeInFourAndAHalfSeconds) {
  GameObject* go = GameObject::Create("Bell");
  auto* shake = go->AddComponent<Shake>();
  shake->StartShake();
  // Just before each swing ends (out-quadratic: all but a hair of the way).
  const std::pair<double, float> marks[] = {{0.98, 15}, {1.0, -15}, {1.0, 15}, {1.0, -15}, {0.55, 0}};
  // The waits add up to 0.98, 1.98, 2.98, 3.98 and 4.53 s. The first four stop 0.02 s before a
  // swing turns; the last one passes the end of the half-second return at 4.5 s.
  for (const auto& [wait, angle] : marks) {
    Seconds(wait);
    EXPECT_NEAR(Z(go), angle, 0.2f);
  }
  // Tweens are looked up by the object they move, here the transform seen as its Object base.
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const engine::Object*>(&go->transform())));
}

TEST_F(MotionTest, ShakingNoTimesOnlyReturnsHomeOverHalfTheTime) {
  GameObject* go = GameObject::Create("Bell");
  // Starts tilted, since a return home from zero could not be seen.
  go->transform().localEulerAngles({0, 0, 10});
  // No swings and a duration of 1: only the return remains and takes 0.5 s, hence the wait of 0.52
  // s.
  go->AddComponent<Shake>()->NewMethod(0, 1);
  Seconds(0.52);
  EXPECT_NEAR(Z(go), 0, 1e-3f);
}

TEST_F(MotionTest, AFullControllerKeepsShakingUntilTheFillDrops) {
  GameObject* go = GameObject::Create("Chest");
  go->AddComponent<Shake>();
  auto* controller = go->AddComponent<ShakeController>();
  controller->progess = GameObject::Create("Fill", go)->AddComponent<engine::Image>();
  controller->SetProgess(1);
  // Reporting a full bar twice must leave the shaking on.
  controller->SetProgess(1);
  EXPECT_TRUE(controller->Shake);
  // Longer than one 4.5 s shake, so a tween still running here belongs to a further round.
  Seconds(6);
  EXPECT_TRUE(engine::Tweens::IsTweening(static_cast<const engine::Object*>(&go->transform())));
  // The flag drops at once, but a round already begun may play out. 4.6 s covers a whole round
  // wherever this one stood.
  controller->SetProgess(0.5f);
  EXPECT_FALSE(controller->Shake);
  EXPECT_EQ(controller->progess->fillAmount(), 0.5f);
  Seconds(4.6);
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const engine::Object*>(&go->transform())));
}

TEST_F(MotionTest, ACurveFlightNeedsItsInitThenEndsInThePool) {
  t.WriteAsset("Prefab/Go/Coin.json", R"({ "name": "Coin", "components": [ { "type": "Bezier" } ] })");
  // Taken from the pool and not created directly, because the flight has to end by going back
  // there.
  GameObject* flyer = ObjPool::ObjectPool::Instance().GetObject("Prefab/Go/Coin");
  flyer->transform().position(glm::vec3(0.0f));
  auto* curve = flyer->GetComponent<Bezier>();
  engine::LogCapture log;
  // Played before Init on purpose: it logs the error and the object must stay at the origin.
  curve->Play();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "未初始化!!!"));
  Seconds(0.1);
  EXPECT_EQ(flyer->transform().position(), glm::vec3(0.0f));

  GameObject* points = GameObject::Create("Points");
  // P1 and P2 bend the path; the flight itself ends at the target.
  GameObject::Create("P1", points)->transform().position({0, 10, 0});
  GameObject::Create("P2", points)->transform().position({10, 10, 0});
  GameObject* target = GameObject::Create("Target");
  target->transform().position({10, 0, 0});
  curve->Init(points, target, 1.0f);
  curve->Play();
  Seconds(0.5);
  // Compares with the curve at the flight's own elapsed time, so the exact number of frames played
  // does not matter.
  EXPECT_NEAR(glm::length(flyer->transform().position() - curve->Evaluate(curve->elapsedTime)), 0.0f, 1e-4f);
  // The end lies half a unit above the target: y is 0.5 for a target at 0.
  EXPECT_EQ(curve->Evaluate(1.0f), glm::vec3(10, 0.5f, 0));
  Seconds(0.55);
  EXPECT_FALSE(flyer->activeSelf());
  EXPECT_TRUE(Pooled(flyer));
  // Init is needed again for each flight, so an object reused from the pool cannot fly along its
  // old path.
  EXPECT_FALSE(curve->IsInit);
}

TEST_F(MotionTest, ASpinTurnsBySpeedAndASwingGoesBackAndForth) {
  GameObject* wheel = GameObject::Create("Wheel");
  auto* spin = wheel->AddComponent<RotateSelf>();
  spin->speed = 90;
  Seconds(1.0);
  // 90 degrees a second for one second. One frame of 1/60 s is worth 1.5 degrees, which the
  // tolerance of 2 allows for.
  EXPECT_NEAR(Z(wheel), 90, 2);

  GameObject* sign = GameObject::Create("Sign");
  auto* swing = sign->AddComponent<RotateSelf>();
  swing->PingPong = true;
  swing->Orgin = {0, 0, 20};
  swing->Ending = {0, 0, -20};
  // The first second leads from rest to Orgin, and each later one to the opposite end. Sampling at
  // 0.98, 1.98 and 2.98 s catches the sign just before it turns.
  Seconds(0.98);
  EXPECT_NEAR(Z(sign), 20, 0.2f);
  Seconds(1.0);
  EXPECT_NEAR(Z(sign), -20, 0.2f);
  Seconds(1.0);
  EXPECT_NEAR(Z(sign), 20, 0.2f);
}

TEST_F(MotionTest, ACollectedItemFloatsUpFadesAndGoesBackToThePool) {
  t.WriteAsset("Prefab/Go/Gem.json", R"({ "name": "Gem", "components": [ { "type": "AutomaticCollection" } ] })");
  GameObject* item = ObjPool::ObjectPool::Instance().GetObject("Prefab/Go/Gem");
  item->transform().localPosition({0, 100, 0});
  auto* collect = item->AddComponent<AutomaticCollection>();
  collect->Collection();
  // Halfway through, the item must already have left its starting height of 100; when done it
  // stands 20 higher, at 120.
  Seconds(0.5);
  EXPECT_GT(item->transform().localPosition().y, 100.0f);
  Seconds(0.55);
  EXPECT_TRUE(Pooled(item));
  EXPECT_NEAR(item->transform().localPosition().y, 120.0f, 1e-3f);
  EXPECT_EQ(item->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(MotionTest, HidingACollectionStopsItsTweens) {
  GameObject* item = GameObject::Create("Gem", panelCanvas);
  item->AddComponent<AutomaticCollection>()->Collection();
  Seconds(0.3);
  // Hidden at 0.3 s, in mid-flight. The height is read only afterwards, so any tween still alive
  // would change it during the next second.
  item->SetActive(false);
  const float y = item->transform().localPosition().y;
  Seconds(1.0);
  EXPECT_EQ(item->transform().localPosition().y, y);
  // The return to the pool belongs to the end of the flight, and a stopped flight never gets
  // there.
  EXPECT_FALSE(Pooled(item));
}

TEST_F(MotionTest, AFingerStandsOnItsTarget) {
  GameObject* go = GameObject::Create("Finger");
  // The tilt makes the reset visible: StartFinger must leave the identity rotation, written w
  // first as (1, 0, 0, 0).
  go->transform().localEulerAngles({0, 0, 45});
  auto* finger = go->AddComponent<Finger>();
  // The first point is only remembered as origin; the finger stands on the second one at once,
  // without a frame passing.
  finger->StartFinger({1, 2, 0}, {300, 400, 0});
  EXPECT_EQ(go->transform().position(), glm::vec3(300, 400, 0));
  EXPECT_EQ(go->transform().rotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(finger->origin, glm::vec3(1, 2, 0));
}

// A component that runs one sequence waiting for a tween, and notes when it goes on.
class Waiter : public engine::Component {
 public:
  bool resumed = false;
  void Wait(engine::Tween tween) { StartSequence(Run(tween)); }

 private:
  // The tween is taken by value, so the sequence keeps its own copy while suspended. The flag is
  // set only after the wait is over.
  engine::Sequence Run(engine::Tween tween) {
    co_await MyTweenExtention::GetAwaiter(tween);
    resumed = true;
  }
};

TEST_F(MotionTest, ASequenceWaitsForATweenUntilItEndsOrIsStopped) {
  GameObject* go = GameObject::Create("Mover");
  auto* a = go->AddComponent<Waiter>();
  auto* b = go->AddComponent<Waiter>();
  a->Wait(engine::DOLocalMoveX(go->transform(), 10, 0.5f));
  // Loops of -1 never finish, so this wait can end only through Kill.
  engine::Tween endless = engine::DOLocalMoveY(go->transform(), 10, 0.5f).SetLoops(-1);
  b->Wait(endless);
  Seconds(0.3);
  EXPECT_FALSE(a->resumed);
  Seconds(0.3);
  EXPECT_TRUE(a->resumed);
  EXPECT_FALSE(b->resumed);
  endless.Kill();
  // Gives the sequence a few frames to notice that its tween is gone; being killed counts as an
  // end just like completing.
  Seconds(0.05);
  EXPECT_TRUE(b->resumed);
}

TEST_F(MotionTest, TheBoomFollowsItsTargetAndPullsInAtAnObstacle) {
  GameObject* boom = GameObject::Create("Boom");
  GameObject* cam = GameObject::Create("Camera", boom);
  GameObject* hero = GameObject::Create("Hero");
  hero->transform().position({5, 0, 0});
  auto* arm = boom->AddComponent<SpringArm>();
  arm->target = hero;
  arm->useControlRotation = false;
  t->RunFrame();
  // Time for the boom to catch up with the hero at (5, 0, 0). The camera then hangs three units
  // behind it, at z = -3.
  Seconds(1.0);
  EXPECT_NEAR(glm::length(boom->transform().position() - glm::vec3(5, 0, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(cam->transform().position() - glm::vec3(5, 0, -3)), 0.0f, 1e-2f);
  EXPECT_EQ(arm->probes().size(), 4u);
  // Something one unit behind the boom: the camera comes in to it.
  arm->lineCast = [](glm::vec3, glm::vec3, int) { return std::optional<float>(1.0f); };
  Seconds(1.0);
  EXPECT_NEAR(glm::length(arm->socketPosition() - glm::vec3(5, 0, -1)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(cam->transform().position() - glm::vec3(5, 0, -1)), 0.0f, 1e-2f);
}

TEST_F(MotionTest, DraggingTurnsTheBoomWithinAQuarterTurnUpOrDown) {
  GameObject* boom = GameObject::Create("Boom");
  GameObject* hero = GameObject::Create("Hero");
  auto* arm = boom->AddComponent<SpringArm>();
  arm->target = hero;
  // Collision probing plays no part in turning, so it is switched off here.
  arm->doCollisionTest = false;
  t->RunFrame();
  // Stepped by hand for exact numbers: 0.1 s with a drag of 0.2 turns 10 degrees, which is 50
  // degrees for a full drag of 1.
  arm->Step(0.1f, {0.2f, 0});
  EXPECT_NEAR(boom->transform().localEulerAngles().y, 10.0f, 1e-2f);

  // A second boom, so that the earlier turn sideways does not mix into the pitch.
  GameObject* tilt = GameObject::Create("Tilt");
  auto* up = tilt->AddComponent<SpringArm>();
  up->target = hero;
  up->doCollisionTest = false;
  for (int i = 0; i < 10; ++i) up->Step(0.1f, {0, -1});  // 50 degrees a step, held at 90
  // Without the limit, ten steps would add up to 500 degrees; the second step already reaches 90
  // and the rest must change nothing.
  EXPECT_NEAR(glm::degrees(glm::pitch(tilt->transform().localRotation())), 90.0f, 0.5f);
}

}  // namespace
}  // namespace ui_test
