/*
 * Checks how a transform turns local placement into world placement and back, and how an interface
 * rectangle derives its size and position from its anchors, pivot, offsets and parent. GoogleTest
 * builds a new fixture object for each test, so the parent or canvas made in a fixture constructor
 * is set up again every time. A test sets some values and reads the derived ones back, while the
 * parameterised tests take both inputs and expected results from a table.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/transform.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::Transform;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
  // The tolerance applies to each component separately and absorbs the rounding left by rotation,
  // such as a cosine of 90 degrees that is not quite 0.
  if (glm::all(glm::epsilonEqual(actual, expected, 1e-4f))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
  return Near(glm::vec3(actual, 0.0f), glm::vec3(expected, 0.0f));
}

// A parent at (10, 0, 0), turned a quarter about z and scaled by 2.
class TransformTest : public EngineTest {
 protected:
  TransformTest() {
    parent = &GameObject::Create("Parent")->transform();
    parent->localPosition({10, 0, 0});
    parent->localEulerAngles({0, 0, 90});
    parent->localScale({2, 2, 2});
  }
  Transform* parent;
};

TEST_F(TransformTest, ChildrenFollowTheirParentsPlacement) {
  // Local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
  Transform& child = GameObject::Create("Child", &parent->gameObject())->transform();
  child.localPosition({1, 0, 0});
  EXPECT_TRUE(Near(child.position(), {10, 2, 0}));
  EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(parent->InverseTransformPoint(child.position()), {1, 0, 0}));

  // Writing the world position has to undo the parent: (10, 0, 4) less (10, 0, 0) is (0, 0, 4),
  // and halving it gives (0, 0, 2).
  child.position({10, 0, 4});
  EXPECT_TRUE(Near(child.localPosition(), {0, 0, 2}));
  EXPECT_TRUE(Near(child.position(), {10, 0, 4}));

  // Through both levels, (0, 1, 0) becomes (0, 1, 2) in the parent, then (0, 2, 4) scaled, (-2, 0,
  // 4) turned and (8, 0, 4) moved.
  Transform& grandchild = GameObject::Create("Grandchild", &child.gameObject())->transform();
  grandchild.localPosition({0, 1, 0});
  EXPECT_TRUE(Near(grandchild.position(), {8, 0, 4}));
  EXPECT_TRUE(Near(child.TransformPoint({0, 1, 0}), grandchild.position()));
  EXPECT_TRUE(Near(grandchild.rotation() * glm::vec3(1, 0, 0), {0, 1, 0}));
}

struct ReparentCase {
  bool worldPositionStays;
  glm::vec3 local, world, localScale;
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, SetParentKeepsWorldOrLocalPlacement) {
  Transform& t0 = GameObject::Create("Moving")->transform();
  t0.localPosition({10, 4, 0});
  t0.SetParent(parent, GetParam().worldPositionStays);
  EXPECT_EQ(t0.parent(), parent);
  EXPECT_TRUE(Near(t0.localPosition(), GetParam().local));
  EXPECT_TRUE(Near(t0.position(), GetParam().world));
  EXPECT_TRUE(Near(t0.localScale(), GetParam().localScale));

  // And back to the top level, keeping the world placement.
  const glm::vec3 world = t0.position();
  // Both world values must be read before detaching, since they are what the local values have to
  // equal once there is no parent.
  const glm::vec3 scale = t0.lossyScale();
  t0.SetParent(nullptr, true);
  EXPECT_EQ(t0.parent(), nullptr);
  EXPECT_TRUE(Near(t0.localPosition(), world));
  EXPECT_TRUE(Near(t0.localScale(), scale));
}

// Keeping the world placement, (10, 4, 0) lies (0, 4, 0) from the parent, which is (4, 0, 0)
// turned back and (2, 0, 0) halved. Keeping the local one, (10, 4, 0) scales to (20, 8, 0), turns
// to (-8, 20, 0) and lands at (2, 20, 0).
INSTANTIATE_TEST_SUITE_P(Cases, ReparentTest,
                         ::testing::Values(ReparentCase{true, {2, 0, 0}, {10, 4, 0}, {0.5f, 0.5f, 0.5f}},
                                           ReparentCase{false, {10, 4, 0}, {2, 20, 0}, {1, 1, 1}}));

// ---- interface rectangles --------------------------------------------------------------------

// A 720 x 1280 canvas at the top level with its pivot in the middle.
class RectTest : public EngineTest {
 protected:
  RectTest() {
    canvas = &GameObject::Create("Canvas")->transform();
    canvas->isRect(true);
    canvas->sizeDelta({720, 1280});
  }
  Transform& Child(Transform& under, const char* name = "Child") {
    Transform& t0 = GameObject::Create(name, &under.gameObject())->transform();
    t0.isRect(true);
    return t0;
  }
  Transform* canvas;
};

TEST_F(RectTest, StretchingOverTheParentTakesItsSize) {
  Transform& panel = Child(*canvas, "Panel");
  panel.StretchOverParent();
  EXPECT_TRUE(Near(panel.rect().size(), {720, 1280}));
  // The rectangle is measured from its own pivot, so a centred 720 x 1280 one starts at minus half
  // its size.
  EXPECT_TRUE(Near(panel.rect().min(), {-360, -640}));
  EXPECT_TRUE(Near(panel.localPosition(), {0, 0, 0}));

  // Offsets shrink it; a stretched grandchild follows.
  panel.sizeDelta({-20, -40});
  // Its size comes through two levels: 720 - 20 = 700 and 1280 - 40 = 1240.
  Transform& inner = Child(panel, "Inner");
  inner.StretchOverParent();
  EXPECT_TRUE(Near(inner.rect().size(), {700, 1240}));

  canvas->sizeDelta({1080, 1920});
  EXPECT_TRUE(Near(inner.rect().size(), {1060, 1880})) << "sizes follow a resized parent";
}

struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  glm::vec2 size;           // of the child's rectangle
  glm::vec2 localPosition;  // of its pivot in the canvas
};

class AnchorTest : public RectTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesThePivotAgainstTheAnchors) {
  const AnchorCase& c = GetParam();
  Transform& t0 = Child(*canvas);
  t0.anchorMin(c.anchorMin);
  t0.anchorMax(c.anchorMax);
  t0.pivot(c.pivot);
  t0.anchoredPosition(c.anchoredPosition);
  t0.sizeDelta(c.sizeDelta);
  EXPECT_TRUE(Near(t0.rect().size(), c.size));
  EXPECT_TRUE(Near(glm::vec2(t0.localPosition()), c.localPosition));

  // Setting the local position moves the anchored position to match.
  t0.localPosition({1, 2, 3});
  // The anchored position shifts by as much as the local one did. For BottomLeftInset that is (10,
  // 20) + (1, 2) - (-350, -620) = (361, 642).
  EXPECT_TRUE(Near(t0.anchoredPosition(), c.anchoredPosition + glm::vec2(1, 2) - c.localPosition));
  EXPECT_TRUE(Near(t0.localPosition(), {1, 2, 3}));
}

// The size is the span between the anchors plus sizeDelta: TopBar gets 720 + 0 by 0 + 120.
// Positions count from the middle of the canvas, so its top right corner is (360, 640), and
// LeftHalf has its centre at -180.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    ::testing::Values(
        AnchorCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {0, 0}},
        AnchorCase{
            "CentredAndMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}, {100, 50}, {30, -40}},
        AnchorCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {100, 50}, {360, 640}},
        AnchorCase{"BottomLeftInset", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {-350, -620}},
        AnchorCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {720, 120}, {0, 640}},
        AnchorCase{"LeftHalf", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {360, 1280}, {-180, 0}}),
    CaseName());

TEST_F(RectTest, SizeWithCurrentAnchorsAndPlainValuesWithoutARectParent) {
  Transform& bar = Child(*canvas);
  bar.anchorMin({0, 0});
  bar.anchorMax({1, 0});
  // The requested size is turned into a sizeDelta by taking off the anchor span: 700 - 720 = -20
  // across, and 80 - 0 = 80 upwards, where the anchors meet.
  bar.SetSizeWithCurrentAnchors(0, 700);
  bar.SetSizeWithCurrentAnchors(1, 80);
  EXPECT_TRUE(Near(bar.rect().size(), {700, 80}));
  EXPECT_TRUE(Near(bar.sizeDelta(), {-20, 80}));

  // The canvas itself has no rectangle above it: its position is a plain value.
  canvas->localPosition({5, 6, 0});
  EXPECT_TRUE(Near(canvas->localPosition(), {5, 6, 0}));
  EXPECT_TRUE(Near(canvas->rect().size(), {720, 1280}));
  EXPECT_TRUE(canvas->rect().Contains({0, 0}));
  // The right edge is at 720 / 2 = 360, so 361 falls just outside.
  EXPECT_FALSE(canvas->rect().Contains({361, 0}));
}

}  // namespace
}  // namespace platform_test
