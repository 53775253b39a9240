/*
 * Runs tweens frame by frame in a test engine and checks the values they write, the callbacks they
 * fire and when their handles go inactive. A test makes a tween through a Tweens factory or a DO
 * helper, chains its settings on the returned handle, advances time with Frames and then reads the
 * target. Frames last 1/60 s, so expected values follow from frame counts: 30 frames are half a
 * second. Settings come before the first frame, because that is when a tween without a delay
 * starts. The later parts cover sequences, the ways a tween can end, and coroutines that wait for
 * one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "platform/ui_tweens.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using ::testing::ElementsAre;

class TweenTest : public EngineTest {
 protected:
  // Time moves only through this call, so a test can stop at an exact moment and inspect the state
  // between two frames.
  void Frames(int n) { t->RunFrames(n); }
  static GameObject* Make(const char* name) { return GameObject::Create(name); }
};

// ---- easing -------------------------------------------------------------------------------------

struct EaseCase {
  const char* name;
  Ease ease;
  bool setEase;  // false: the tween keeps its default easing
  int frames;    // of 1/60 s into a one-second tween from 0 to 1
  float expected;
  // Passed as the second argument of SetEase. The Back rows use it as overshoot, while the Elastic
  // rows pass 1.0 here as their amplitude, along with a period.
  float overshoot = engine::kDefaultOvershoot;
  float period = 0;
};

// TweenTest is not parameterised itself, so the parameter interface is mixed in here; this keeps
// the plain TEST_F cases on TweenTest free of it.
class EaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, ValueAtTime) {
  const EaseCase& c = GetParam();
  // No row expects -1, so a setter that is never called cannot pass by accident.
  float value = -1;
  Tween tween = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; });
  if (c.setEase) tween.SetEase(c.ease, c.overshoot, c.period);
  Frames(c.frames);
  EXPECT_NEAR(value, c.expected, 1e-4f);
  // Brings the total to 60 frames, the full second, whatever the first sample was.
  Frames(60 - c.frames);
  EXPECT_FLOAT_EQ(value, 1.0f) << "every easing lands exactly on the end value";
}

// Expected values are the easing formulas worked out at frames / 60. InQuad at 0.5 is 0.5 * 0.5 =
// 0.25, and InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. OutBack with overshoot 0 is left with 1
// - 0.5^3 = 0.875. OutElastic at 0.1 with period 0.3 is 1 + 2^-1 * sin(30 degrees) = 1.25, and
// InElastic at 0.9 mirrors it as 1 - 1.25 = -0.25.
INSTANTIATE_TEST_SUITE_P(
    Families, EaseTest,
    ::testing::Values(
        EaseCase{"DefaultIsOutQuad", Ease::Unset, false, 30, 0.75f}, EaseCase{"Linear", Ease::Linear, true, 15, 0.25f},
        EaseCase{"InSine", Ease::InSine, true, 30, 0.2928932f},
        EaseCase{"OutSine", Ease::OutSine, true, 30, 0.7071068f},
        EaseCase{"InOutSine", Ease::InOutSine, true, 15, 0.1464466f}, EaseCase{"InQuad", Ease::InQuad, true, 30, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, true, 30, 0.75f},
        EaseCase{"InOutQuadEarly", Ease::InOutQuad, true, 15, 0.125f},
        EaseCase{"InOutQuadLate", Ease::InOutQuad, true, 45, 0.875f},
        EaseCase{"InCubic", Ease::InCubic, true, 30, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, true, 30, 0.875f},
        EaseCase{"InOutCubic", Ease::InOutCubic, true, 15, 0.0625f},
        EaseCase{"InQuart", Ease::InQuart, true, 30, 0.0625f}, EaseCase{"OutQuart", Ease::OutQuart, true, 30, 0.9375f},
        EaseCase{"InOutQuart", Ease::InOutQuart, true, 15, 0.03125f},
        EaseCase{"InQuint", Ease::InQuint, true, 30, 0.03125f},
        EaseCase{"OutQuint", Ease::OutQuint, true, 30, 0.96875f},
        EaseCase{"InOutQuint", Ease::InOutQuint, true, 45, 0.984375f},
        EaseCase{"InExpo", Ease::InExpo, true, 30, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, true, 30, 0.96875f},
        EaseCase{"InOutExpo", Ease::InOutExpo, true, 15, 0.015625f},
        EaseCase{"InCirc", Ease::InCirc, true, 30, 0.1339746f},
        EaseCase{"OutCirc", Ease::OutCirc, true, 30, 0.8660254f},
        EaseCase{"InOutCirc", Ease::InOutCirc, true, 15, 0.0669873f},
        EaseCase{"InBackDipsBelowStart", Ease::InBack, true, 30, -0.0876975f},
        EaseCase{"OutBackOvershoots", Ease::OutBack, true, 30, 1.0876975f},
        EaseCase{"OutBackWithoutOvershootIsCubic", Ease::OutBack, true, 30, 0.875f, 0.0f},
        EaseCase{"InOutBack", Ease::InOutBack, true, 15, -0.0996818f},
        EaseCase{"OutElastic", Ease::OutElastic, true, 6, 1.25f, 1.0f, 0.3f},
        EaseCase{"InElastic", Ease::InElastic, true, 54, -0.25f, 1.0f, 0.3f},
        EaseCase{"InOutElastic", Ease::InOutElastic, true, 30, 0.5f, 1.0f, 0.45f},
        EaseCase{"InBounce", Ease::InBounce, true, 30, 0.234375f},
        EaseCase{"OutBounce", Ease::OutBounce, true, 30, 0.765625f},
        EaseCase{"InOutBounce", Ease::InOutBounce, true, 15, 0.1171875f}),
    CaseName{});

TEST(EaseNames, RoundTripAndRejectUnknown) {
  // Walks the enumeration by number up to InOutBounce, so an easing numbered after it would not be
  // covered until this bound is moved.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
  }
  EXPECT_FALSE(engine::EaseFromName("OutWobble").has_value());
}

// Uses plain TEST rather than the fixture, because the fixture would supply the engine whose
// absence is being checked. The handle must still accept chained calls, so callers need not test
// it first.
TEST(TweenWithoutEngine, IsAnInactiveHandleAndAnError) {
  engine::LogCapture log;
  Tween tween = Tweens::Float(0, 1, 1.0f, [](float) {});
  EXPECT_FALSE(tween.IsActive());
  tween.SetLoops(3).Kill();  // harmless
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tween: no engine to run it"));
}

TEST(AnimationCurveTest, KeysWithTheirOwnEasing) {
  // Each key holds a time, a value and the easing of the segment that begins at it. At 1.5 the
  // segment from 10 to 20 is half way, and InQuad makes that a quarter: 10 + 0.25 * 10 = 12.5.
  // Outside the keys the nearest end value holds, and a curve without keys gives 0.
  const engine::AnimationCurve curve({{0, 0, Ease::Linear}, {1, 10, Ease::InQuad}, {2, 20, Ease::Linear}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);  // before the first key: its value
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 12.5f);  // the segment from key 1 eases in
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 20);
  EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(1), 0);
}

TEST_F(TweenTest, CurveAsEasing) {
  float value = 0;
  Tweens::Float(0, 100, 1.0f, [&](float v) {
    value = v;
  }).SetEase(engine::AnimationCurve({{0, 0, Ease::Linear}, {0.5f, 1, Ease::Linear}, {1, 1, Ease::Linear}}));
  // At 0.25 s the curve is half way up its first segment, so the tween stands at 50. At 0.75 s it
  // is on the flat part at 1, so the end value is already reached while the tween is still
  // running.
  Frames(15);
  EXPECT_NEAR(value, 50, 1e-3);
  Frames(30);
  EXPECT_NEAR(value, 100, 1e-3);
}

// ---- placement tweens ---------------------------------------------------------------------------

TEST_F(TweenTest, PlacementHelpersReachTheirEndsAndStartFromTheCurrentValue) {
  GameObject* parent = Make("Parent");
  parent->transform().localPosition({100, 0, 0});
  GameObject* go = Make("Box");
  go->SetParent(parent, false);
  auto& tr = go->transform();
  tr.localPosition({1, 2, 3});
  // Three tweens share one transform, two of them writing to the same position. Each may touch
  // only its own axis: if the y tween wrote back a whole stored vector, it would undo what the x
  // tween did.
  engine::DOLocalMoveY(tr, 12, 0.5f);
  engine::DOScale(tr, 2.0f, 0.5f);
  engine::DOMoveX(tr, 150, 0.5f);  // world x: local x 50
  Frames(30);
  EXPECT_FLOAT_EQ(tr.localPosition().x, 50);
  EXPECT_FLOAT_EQ(tr.localPosition().y, 12);
  EXPECT_FLOAT_EQ(tr.localPosition().z, 3);
  EXPECT_EQ(tr.localScale(), glm::vec3(2));
  EXPECT_EQ(Tweens::TotalActive(), 0) << "finished tweens are gone";
}

// Every placement helper changes its own value, on its own axes, and nothing else.
struct PlacementCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. The
  // defaults below are the values expected when a helper leaves a property alone, so a row need
  // only list fields up to the one it changes.
  Tween (*make)(engine::Transform&);  // moves one value to 50 (world helpers: 50 from the parent)
  glm::vec3 localPosition{1, 2, 3};
  glm::vec2 anchoredPosition{4, 5};
  glm::vec2 sizeDelta{100, 100};
  glm::vec3 localScale{1, 1, 1};
};

class PlacementTest : public TweenTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, ReachesItsEndOnItsOwnAxes) {
  const PlacementCase& c = GetParam();
  GameObject* parent = Make("Parent");
  parent->transform().localPosition({100, 200, 300});
  GameObject* go = Make("Box");
  go->SetParent(parent, false);
  auto& tr = go->transform();
  tr.localPosition({1, 2, 3});
  // The box is not made a rectangle, so its anchored and local positions are expected to stay
  // independent here. For a rectangle, setting one moves the other.
  tr.anchoredPosition({4, 5});
  c.make(tr);
  // Half a second, the duration every row of the table uses.
  Frames(30);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(tr.localPosition()[i], c.localPosition[i], 1e-3f) << "local position " << i;
    EXPECT_NEAR(tr.localScale()[i], c.localScale[i], 1e-5f) << "scale " << i;
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(tr.anchoredPosition()[i], c.anchoredPosition[i], 1e-5f) << "anchored position " << i;
    EXPECT_NEAR(tr.sizeDelta()[i], c.sizeDelta[i], 1e-5f) << "size " << i;
  }
}

// The parent is at (100, 200, 300), so the world helpers aim at 150, 250 and 350 to arrive at
// local 50 on their axis.
INSTANTIATE_TEST_SUITE_P(
    Helpers, PlacementTest,
    ::testing::Values(
        PlacementCase{"Move",
                      [](engine::Transform& tr) { return engine::DOMove(tr, glm::vec3(150, 250, 350), 0.5f); },
                      {50, 50, 50}},
        PlacementCase{"MoveX", [](engine::Transform& tr) { return engine::DOMoveX(tr, 150, 0.5f); }, {50, 2, 3}},
        PlacementCase{"MoveY", [](engine::Transform& tr) { return engine::DOMoveY(tr, 250, 0.5f); }, {1, 50, 3}},
        PlacementCase{"MoveZ", [](engine::Transform& tr) { return engine::DOMoveZ(tr, 350, 0.5f); }, {1, 2, 50}},
        PlacementCase{"LocalMove",
                      [](engine::Transform& tr) { return engine::DOLocalMove(tr, glm::vec3(50), 0.5f); },
                      {50, 50, 50}},
        PlacementCase{
            "LocalMoveX", [](engine::Transform& tr) { return engine::DOLocalMoveX(tr, 50, 0.5f); }, {50, 2, 3}},
        PlacementCase{
            "LocalMoveY", [](engine::Transform& tr) { return engine::DOLocalMoveY(tr, 50, 0.5f); }, {1, 50, 3}},
        PlacementCase{
            "LocalMoveZ", [](engine::Transform& tr) { return engine::DOLocalMoveZ(tr, 50, 0.5f); }, {1, 2, 50}},
        PlacementCase{"AnchorPos",
                      [](engine::Transform& tr) { return engine::DOAnchorPos(tr, glm::vec2(50), 0.5f); },
                      {1, 2, 3},
                      {50, 50}},
        PlacementCase{
            "AnchorPosX", [](engine::Transform& tr) { return engine::DOAnchorPosX(tr, 50, 0.5f); }, {1, 2, 3}, {50, 5}},
        PlacementCase{
            "AnchorPosY", [](engine::Transform& tr) { return engine::DOAnchorPosY(tr, 50, 0.5f); }, {1, 2, 3}, {4, 50}},
        PlacementCase{"SizeDelta",
                      [](engine::Transform& tr) { return engine::DOSizeDelta(tr, glm::vec2(50), 0.5f); },
                      {1, 2, 3},
                      {4, 5},
                      {50, 50}},
        PlacementCase{"Scale",
                      [](engine::Transform& tr) { return engine::DOScale(tr, glm::vec3(50), 0.5f); },
                      {1, 2, 3},
                      {4, 5},
                      {100, 100},
                      {50, 50, 50}},
        PlacementCase{"ScaleX",
                      [](engine::Transform& tr) { return engine::DOScaleX(tr, 50, 0.5f); },
                      {1, 2, 3},
                      {4, 5},
                      {100, 100},
                      {50, 1, 1}},
        PlacementCase{"ScaleY",
                      [](engine::Transform& tr) { return engine::DOScaleY(tr, 50, 0.5f); },
                      {1, 2, 3},
                      {4, 5},
                      {100, 100},
                      {1, 50, 1}},
        PlacementCase{"ScaleZ",
                      [](engine::Transform& tr) { return engine::DOScaleZ(tr, 50, 0.5f); },
                      {1, 2, 3},
                      {4, 5},
                      {100, 100},
                      {1, 1, 50}}),
    CaseName{});

TEST_F(TweenTest, FastRotationTakesTheShortWayRound) {
  auto& tr = Make("Dial")->transform();
  tr.localEulerAngles({0, 0, 170});
  // Going from 170 to -170 is 20 degrees through 180, or 340 degrees through 0. Half way along the
  // short route the angle is 180, which may read as either sign, hence the absolute value below.
  engine::DOLocalRotate(tr, {0, 0, -170}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // Through 180 rather than back through 0.
  EXPECT_NEAR(std::abs(tr.localEulerAngles().z), 180, 1e-2);
  Frames(30);
  EXPECT_NEAR(tr.localEulerAngles().z, -170, 1e-2);
}

TEST_F(TweenTest, IntegerTweenRollsThroughRoundedValues) {
  std::vector<int> seen;
  Tweens::Int(0, 7, 0.1f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(6);
  // An assertion that stops the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 7);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The setter runs once a frame, so index 2 is the third of six frames: 7 * 3 / 6 = 3.5.
  EXPECT_EQ(seen[2], 4) << "3/6 of the way to 7 rounds to 4";
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
  auto& tr = Make("Word")->transform();
  tr.localPosition({0, 40, 0});
  // With SetRelative the 20 is a distance and not a destination, so y ends at 40 + 20 = 60 after
  // 12 frames.
  engine::DOLocalMoveY(tr, 20, 0.2f).SetRelative();
  Frames(12);
  EXPECT_FLOAT_EQ(tr.localPosition().y, 60);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesBack) {
  auto& tr = Make("Stars")->transform();
  tr.localPosition({5, 5, 0});
  float furthest = 0;
  // The distance is sampled after each update, so the furthest excursion is caught even though the
  // shake returns to its origin by the end.
  engine::DOShakePosition(tr, 0.35f, glm::vec3(10, 10, 0), 10, 90, false, true).OnUpdate([&] {
    furthest = std::max(furthest, glm::length(glm::vec2(tr.localPosition()) - glm::vec2(5, 5)));
  });
  // 0.35 s is 21 frames; one more makes sure that the end has been passed.
  Frames(22);
  EXPECT_GT(furthest, 1.0f) << "it did shake";
  // The strength of 10 bounds each axis separately, so the distance can reach the diagonal, 10
  // times the square root of 2.
  EXPECT_LE(furthest, 10.0f * std::sqrt(2.0f) + 1e-3f);
  EXPECT_EQ(tr.localPosition(), glm::vec3(5, 5, 0));
}

// ---- loops, delays, time --------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  std::vector<float> expected;  // x after 15, 27, 42 and 60 frames
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ValuesThroughTheLoops) {
  const LoopCase& c = GetParam();
  auto& tr = Make("Mover")->transform();
  int completes = 0, steps = 0;
  // One loop takes 30 frames, so the samples fall at 0.5 and 0.9 of the first loop, 0.4 of the
  // second and the very end. A step completes at the end of each loop, including the last, whereas
  // OnComplete fires once for the whole tween.
  engine::DOLocalMoveX(tr, 10, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(c.loops, c.type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  std::vector<float> xs;
  for (int frames : {15, 12, 15, 18}) {
    Frames(frames);
    xs.push_back(tr.localPosition().x);
  }
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 1e-3) << "sample " << i;
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 1);
}

// The types differ only from the second loop on. At 0.4 of it, Restart is at 4 again, Yoyo is on
// its way back at 10 - 4 = 6, and Incremental adds to the first end, 10 + 4 = 14.
INSTANTIATE_TEST_SUITE_P(Types, LoopTest,
                         ::testing::Values(LoopCase{"RestartJumpsBack", LoopType::Restart, 2, {5, 9, 4, 10}},
                                           LoopCase{"YoyoComesBack", LoopType::Yoyo, 2, {5, 9, 6, 0}},
                                           LoopCase{"IncrementalCarriesOn", LoopType::Incremental, 2, {5, 9, 14, 20}}),
                         CaseName{});

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  auto& tr = Make("Swing")->transform();
  int steps = 0;
  bool completed = false;
  Tween tween =
      engine::DOLocalMoveX(tr, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
      });
  Frames(600);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FALSE(completed);
  // 600 frames are 10 s, and each 0.25 s pass counts as one step, there or back: 10 / 0.25 = 40.
  EXPECT_EQ(steps, 40);
  // An endless tween has no finite length and reports -1, so code that adds up durations must
  // handle that value.
  EXPECT_EQ(tween.Duration(), -1);
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheValueWhenItEnds) {
  auto& tr = Make("Late")->transform();
  bool started = false;
  engine::DOLocalMoveX(tr, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
  Frames(20);
  EXPECT_FALSE(started);
  tr.localPosition({6, 0, 0});  // moved by someone else during the delay
  Frames(10);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(tr.localPosition().x, 6) << "starts from where the object is when the delay ends";
  // A quarter of a second is half of the 0.5 s move, which now runs from 6 to 10, so x is 6 + 4 /
  // 2 = 8.
  Frames(15);
  EXPECT_NEAR(tr.localPosition().x, 8, 1e-3);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsFrozen) {
  float game = 0, real = 0;
  Tweens::Float(0, 1, 1.0f, [&](float v) { game = v; });
  Tweens::Float(0, 1, 1.0f, [&](float v) { real = v; }).SetUpdate(true);
  engine::Time::timeScale(0);
  Frames(60);
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_FLOAT_EQ(game, 0);
  engine::Time::timeScale(2);
  // At a scale of 2, 30 frames supply the full second of game time that the first tween still
  // needs.
  Frames(30);
  EXPECT_FLOAT_EQ(game, 1) << "a doubled time scale halves the time";
}

TEST_F(TweenTest, PauseHoldsAndRestartGoesBackToTheStart) {
  auto& tr = Make("Held")->transform();
  // Without this the finished tween would be killed, and the Restart below would have nothing to
  // act on.
  Tween tween = engine::DOLocalMoveX(tr, 10, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  Frames(30);
  tween.Pause();
  Frames(30);
  EXPECT_NEAR(tr.localPosition().x, 5, 1e-3);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  // Playback resumes at the half way point: the 30 paused frames do not count towards the
  // duration.
  Frames(30);
  EXPECT_NEAR(tr.localPosition().x, 10, 1e-3);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_TRUE(tween.IsActive()) << "auto-kill off keeps a finished tween";
  tween.Restart();
  // Restart puts the start value back at once, before another frame runs, and leaves the tween
  // playing, as the next sample shows.
  EXPECT_FLOAT_EQ(tr.localPosition().x, 0);
  Frames(15);
  EXPECT_NEAR(tr.localPosition().x, 2.5, 1e-3);
}

// ---- sequences ----------------------------------------------------------------------------------

TEST_F(TweenTest, PopInSequenceOnUnscaledTime) {
  // The panel pop-in: three scale steps, at full speed whatever the time scale.
  auto& target = Make("Panel")->transform();
  target.localScale(glm::vec3(0.5f));
  const float over = 1.5f;
  bool done = false;
  Tween seq = Tweens::Sequence();
  // Each step begins at the scale where the one before ended. SetUpdate is given only to the
  // sequence and governs its children as well, or they would stand still at a time scale of 0.
  seq.Append(engine::DOScale(target, 1.05f * over, 0.2f))
      .Append(engine::DOScale(target, 0.95f * over, 0.1f))
      .Append(engine::DOScale(target, over, 0.1f))
      .SetUpdate(true)
      .OnComplete([&] { done = true; });
  engine::Time::timeScale(0);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  // The samples fall on the step boundaries at 12, 18 and 24 frames, where the scale is 1.05 * 1.5
  // = 1.575, 0.95 * 1.5 = 1.425 and then 1.5.
  Frames(12);
  EXPECT_NEAR(target.localScale().x, 1.575f, 1e-4);
  Frames(6);
  EXPECT_NEAR(target.localScale().x, 1.425f, 1e-4);
  EXPECT_FALSE(done);
  Frames(6);
  EXPECT_NEAR(target.localScale().x, 1.5f, 1e-4);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
  auto& a = Make("A")->transform();
  auto& b = Make("B")->transform();
  std::vector<std::string> events;
  auto note = [&](const char* what) {
    // The text pointer is copied because it is a parameter that is gone once note returns. The
    // event list is held by reference and so must outlive the sequence's callbacks.
    return [&events, what] { events.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount())); };
  };
  Tween seq = Tweens::Sequence();
  seq.PrependInterval(0.1f)                                                  // everything starts 6 frames late
      .Append(engine::DOLocalMoveX(a, 10, 0.2f).SetEase(Ease::Linear))       // 0.1 .. 0.3
      .Join(engine::DOLocalMoveX(b, 20, 0.2f).SetEase(Ease::Linear))         // alongside
      .AppendInterval(0.2f)                                                  // 0.3 .. 0.5
      .AppendCallback(note("callback"))                                      // 0.5
      .Insert(0.0f, engine::DOLocalMoveY(b, 5, 0.1f).SetEase(Ease::Linear))  // 0 .. 0.1
      .OnComplete(note("complete"));
  // The interval, the move and the second interval add up to 0.1 + 0.2 + 0.2 = 0.5. Join and
  // Insert run alongside and a callback takes no time, so they add nothing here.
  EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6);
  Frames(6);
  EXPECT_NEAR(b.localPosition().y, 5, 1e-3);
  EXPECT_NEAR(a.localPosition().x, 0, 1e-3);
  // At 0.2 s the joined moves are both half way, at 10 / 2 and 20 / 2.
  Frames(6);
  EXPECT_NEAR(a.localPosition().x, 5, 1e-3);
  EXPECT_NEAR(b.localPosition().x, 10, 1e-3);
  Frames(18);
  // Both fall in the last frame, and a callback at the very end still runs before the sequence
  // reports completion.
  EXPECT_THAT(events, ElementsAre("callback@30", "complete@30"));
}

TEST_F(TweenTest, LoopedSequenceRewindsItsChildren) {
  auto& tr = Make("Blink")->transform();
  int calls = 0;
  Tween seq = Tweens::Sequence();
  seq.Append(engine::DOLocalMoveX(tr, 10, 0.25f).SetEase(Ease::Linear))
      .Append(engine::DOLocalMoveX(tr, 20, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(3, LoopType::Restart);
  // A loop lasts 30 frames, so 6 of these belong to the second one: 0.1 / 0.25 * 10 = 4. Had the
  // first child read its start again from the object, it would have begun at 20.
  Frames(36);  // 0.1 s into the second loop
  EXPECT_NEAR(tr.localPosition().x, 4, 1e-3) << "the first child starts again from its own start";
  // The total of 120 frames goes past the 90 that three loops need, so this also shows that the
  // callback runs once per loop and no further.
  Frames(84);
  EXPECT_NEAR(tr.localPosition().x, 20, 1e-3);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsThroughANestedOne) {
  auto& tr = Make("Pendulum")->transform();
  Tween inner = Tweens::Sequence();
  inner.Append(engine::DOLocalMoveX(tr, 10, 0.25f).SetEase(Ease::Linear))
      .Append(engine::DOLocalMoveX(tr, 20, 0.25f).SetEase(Ease::Linear));
  Tween outer = Tweens::Sequence();
  // Only the outer sequence is told to loop, so the nested one has to be played backwards by its
  // parent.
  outer.Append(inner).SetLoops(2, LoopType::Yoyo);
  std::vector<float> xs;
  for (int frames : {24, 21, 9, 6}) {  // 0.4, 0.75, 0.9 and 1.0 s
    Frames(frames);
    xs.push_back(tr.localPosition().x);
  }
  ASSERT_EQ(xs.size(), 4u);
  // At 0.4 s the second move is 0.15 s in: 10 + 0.15 / 0.25 * 10 = 16. On the way back, 0.75 s
  // corresponds to position 0.25 and 0.9 s to position 0.1, which give 10 and 4.
  EXPECT_NEAR(xs[0], 16, 1e-3);
  EXPECT_NEAR(xs[1], 10, 1e-3) << "half way back";
  EXPECT_NEAR(xs[2], 4, 1e-3);
  EXPECT_NEAR(xs[3], 0, 1e-3);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, AddingAStartedTweenToASequenceIsRefused) {
  engine::LogCapture log;
  float v = 0;
  Tween running = Tweens::Float(0, 1, 1.0f, [&](float x) { v = x; });
  // One frame is enough to start the tween, and from then on it can no longer be nested.
  Frames(1);
  Tween seq = Tweens::Sequence();
  seq.Append(running);
  EXPECT_FALSE(running.IsNested());
  // A refused tween must leave the sequence as it was, hence the length of 0.
  EXPECT_FLOAT_EQ(seq.Duration(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "tween: a tween that has started, or is already in a sequence, cannot be added to one"));
}

// ---- ending: complete, kill, by target, destroyed targets ----------------------------------------

TEST_F(TweenTest, CallbackOrderForEachWayOfEnding) {
  struct Case {
    const char* name;
    // Ends the tween from its half way point. The first case simply lets time run on, and so needs
    // the fixture.
    std::function<void(Tween&)> end;
    std::vector<std::string> expected;
    // Expected x after ending: a bare Kill leaves it at 5, while the endings that complete the
    // tween put it at 10.
    float x;
  };
  const std::vector<Case> cases{
      {"runs out", [this](Tween&) { Frames(60); }, {"complete", "kill"}, 10},
      {"Kill()", [](Tween& tw) { tw.Kill(); }, {"kill"}, 5},
      {"Kill(true)", [](Tween& tw) { tw.Kill(true); }, {"complete", "kill"}, 10},
      {"Complete()", [](Tween& tw) { tw.Complete(); }, {"complete", "kill"}, 10},
  };
  for (const auto& c : cases) {
    auto& tr = Make(c.name)->transform();
    std::vector<std::string> events;
    Tween tween = engine::DOLocalMoveX(tr, 10, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
    Frames(30);
    c.end(tween);
    EXPECT_EQ(events, c.expected) << c.name;
    EXPECT_NEAR(tr.localPosition().x, c.x, 1e-3) << c.name;
    EXPECT_FALSE(tween.IsActive()) << c.name;
    // Long enough for the move to have finished had it still been alive, so a late callback would
    // show up here.
    Frames(60);
    EXPECT_EQ(events, c.expected) << c.name << ": nothing more afterwards";
  }
}

TEST_F(TweenTest, KillByTargetStopsItsTweensAndTheSequencesHoldingThem) {
  auto& a = Make("A")->transform();
  auto& b = Make("B")->transform();
  engine::DOLocalMoveX(a, 10, 1.0f);
  engine::DOScale(a, 3.0f, 1.0f);
  Tween other = engine::DOLocalMoveX(b, 10, 1.0f);
  Tween seq = Tweens::Sequence();
  seq.AppendInterval(0.1f).Append(engine::DOLocalMoveY(a, 5, 1.0f));
  Frames(6);
  EXPECT_TRUE(Tweens::IsTweening(&a));
  // The two separate tweens on a count as two. The sequence and the move inside it together add
  // only one, because the sequence ends as a whole.
  EXPECT_EQ(Tweens::Kill(&a), 3);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_FALSE(seq.IsActive());
  // The kill does not complete anything, so a stays wherever it was; the exact comparison below
  // shows that nothing writes to it again.
  const glm::vec3 held = a.localPosition();
  Frames(60);
  EXPECT_EQ(a.localPosition(), held);
  EXPECT_FALSE(other.IsActive()) << "ran to its end undisturbed";
  EXPECT_FLOAT_EQ(b.localPosition().x, 10);
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToTheEnd) {
  auto& tr = Make("Label")->transform();
  bool completed = false;
  engine::DOScale(tr, 1.5f, 0.5f).OnComplete([&] { completed = true; });
  Frames(3);
  // Only 3 of 30 frames have run, so both the final scale and the completion callback must come
  // from the kill itself.
  EXPECT_EQ(Tweens::Kill(&tr, true), 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(tr.localScale(), glm::vec3(1.5f));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  GameObject* word = Make("Word");
  GameObject* holder = Make("Holder");
  int calls = 0;
  Tween alone = engine::DOLocalMoveY(word->transform(), 300, 1.0f)
                    .OnUpdate([&] { ++calls; })
                    .OnComplete([&] { ++calls; })
                    .OnKill([&] { ++calls; });
  Tween seq = Tweens::Sequence();
  // The destroyed object is the target of the second step. After 10 frames the first step, which
  // takes 12, is still running on a living object, yet the sequence must end all the same.
  seq.Append(engine::DOScale(holder->transform(), 2.0f, 0.2f))
      .Append(engine::DOScale(word->transform(), 2.0f, 0.2f))
      .AppendCallback([&] { ++calls; });
  Frames(10);
  calls = 0;
  engine::Destroy(word);
  Frames(1);  // the destroy takes effect at the end of this frame
  // Updates that ran during that frame are legitimate, so they are discarded before counting.
  calls = 0;
  // Long enough for the lone tween to have run out, so a callback from it would have been counted.
  Frames(90);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(alone.IsActive());
  EXPECT_FALSE(seq.IsActive()) << "a sequence with a destroyed target ends too";
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
  auto& tr = Make("Chain")->transform();
  // Declared before it is assigned so that the callback can capture it by reference and find the
  // finished handle in it when it runs.
  Tween self;
  int updates = 0;
  self = Tweens::Float(0, 1, 1.0f, [&](float) {}).OnUpdate([&] {
    // The tween kills itself during its own update, so the count must stop at exactly 3.
    if (++updates == 3) self.Kill();
  });
  // A chain made from completion callbacks, each link starting on the next frame.
  engine::DOLocalMoveX(tr, 1, 0.1f).OnComplete([&] {
    // The outer callback adds a tween and the inner one removes them all, both while tweens are
    // being updated, so the engine's list of tweens must tolerate changes during that pass.
    engine::DOLocalMoveX(tr, 2, 0.1f).OnComplete([&] { Tweens::KillAll(); });
  });
  Frames(30);
  EXPECT_EQ(updates, 3);
  EXPECT_FLOAT_EQ(tr.localPosition().x, 2);
  EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, HandlesFromAnEarlierEngineReadInactive) {
  Tween old;
  {
    testing_support::TestEngine first;
    // The handle outlives its engine, which is destroyed at the end of this scope.
    old = Tweens::Float(0, 1, 1.0f, [](float) {});
    EXPECT_TRUE(old.IsActive());
  }
  // A fresh engine's first tween takes the same slot; the old handle must not reach it.
  float v = 0;
  Tween fresh = Tweens::Float(0, 1, 1.0f, [&](float x) { v = x; });
  EXPECT_FALSE(old.IsActive());
  // Must do nothing: if handles were matched by slot alone, this would stop the new tween.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

// ---- interface and material tweens ----------------------------------------------------------------

TEST_F(TweenTest, InterfaceFadesAndColours) {
  GameObject* go = Make("Word_hurt");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* image = go->AddComponent<engine::Image>();
  // The three tweens run together, and two share the image as their target, so a tween on one of
  // its properties must not replace the tween on another. The colour tween covers alpha as well,
  // from which the 0.5 comes.
  engine::DOFade(*group, 0.25f, 1.0f);
  engine::DOColor(*image, engine::Color{0, 1, 0, 0.5f}, 1.0f);
  engine::DOFillAmount(*image, 0.0f, 1.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
  EXPECT_EQ(image->color(), (engine::Color{0, 1, 0, 0.5f}));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(TweenTest, MaterialFlashYoyoEndsWhereItBeganAndReportsItsEnd) {
  auto material = engine::Material::Create("Figure/Fill");
  material->SetFloat("_FillPhase", 0);
  bool ended = false;
  // Each loop is 6 frames: up to 0.75, then back to 0 at frame 12. The notice hangs on OnKill
  // because that fires both when a tween finishes and when it is stopped early, whereas OnComplete
  // would miss a plain Kill.
  engine::DOFloat(material, "_FillPhase", 0.75f, 0.1f).SetLoops(2, LoopType::Yoyo).OnKill([&] { ended = true; });
  Frames(6);
  EXPECT_NEAR(material->GetFloat("_FillPhase"), 0.75f, 1e-4);
  Frames(6);
  EXPECT_FLOAT_EQ(material->GetFloat("_FillPhase"), 0);
  EXPECT_TRUE(ended);
  // Stopping by the material ends a running flash early, with its end notice.
  ended = false;
  engine::DOFloat(material, "_FillPhase", 0.75f, 0.1f).OnKill([&] { ended = true; });
  Frames(2);
  // The raw pointer identifies the target, so the material has to be the same object that was
  // passed to DOFloat.
  EXPECT_EQ(Tweens::Kill(material.get()), 1);
  EXPECT_TRUE(ended);
}

// ---- waiting for tweens in timed sequences --------------------------------------------------------

class Waiter : public engine::Component {
 public:
  // Filled by the coroutines below with an event and the frame count at which it happened.
  std::vector<std::string> log;
};

// The engine::Sequence returned here is a coroutine type, distinct from the tween that
// Tweens::Sequence() makes. The handle is taken by value because the coroutine keeps its
// parameters while suspended, and a reference to the caller's temporary would dangle. The
// component must still exist when the wait ends.
engine::Sequence AwaitTween(Waiter* w, Tween tween) {
  w->log.push_back("start@" + std::to_string(engine::Time::frameCount()));
  co_await tween;
  w->log.push_back("after@" + std::to_string(engine::Time::frameCount()));
}

engine::Sequence AwaitKilled(Waiter* w, Tween tween) {
  co_await engine::WaitForCompletion(tween);
  w->log.push_back("after kill@" + std::to_string(engine::Time::frameCount()));
}

TEST_F(TweenTest, TimedSequenceAwaitsATween) {
  auto* w = Make("Loader")->AddComponent<Waiter>();
  float v = 0;
  // The body runs up to its first co_await straight away, which is why its first entry carries
  // frame 0.
  w->StartSequence(AwaitTween(w, Tweens::Float(0, 100, 0.5f, [&](float x) { v = x; })));
  Frames(30);  // the tween completes in frame 30's tween phase
  EXPECT_THAT(w->log, ElementsAre("start@0"));
  // The waiting coroutine does not resume in the frame in which the tween completes, only in the
  // next one, 31.
  Frames(1);
  EXPECT_THAT(w->log, ElementsAre("start@0", "after@31"));
  EXPECT_FLOAT_EQ(v, 100);

  Tween stopped = Tweens::Float(0, 1, 10.0f, [](float) {});
  w->StartSequence(AwaitKilled(w, stopped));
  // These bring the count to 36. The kill falls between frames, so the wait ends in frame 37, long
  // before the tween's own 10 s are up.
  Frames(5);
  stopped.Kill();
  Frames(1);
  EXPECT_EQ(w->log.back(), "after kill@37") << "a killed tween ends the wait too";
}

}  // namespace
}  // namespace platform_test
