// The shared placement, list and text operations, and point conversions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/random.h"
#include "ui_fixture.h"
#include "util/extension.h"

namespace ui_test {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;

// Checks the shared helpers against values worked out by hand: weighted draws, colour tags,
// placement resets, turning towards a point, centring a parent and converting points between
// world, screen and canvas. Most tests call a helper directly and compare its result. The draws
// are scripted so that they do not depend on chance, and the turning test steps a frame first
// because the amount turned depends on the frame time.
class ExtensionTest : public UiScene {};

TEST_F(ExtensionTest, WeightedDrawsWalkTheRunningTotal) {
  struct Case {
    std::vector<int> weights;
    double draw;
    int index;
  };
  // The entry chosen is the first whose running total reaches the draw. With 500, 0, 500 a draw of
  // 500 still gives index 0, while 501 passes the unchanged total at index 1 and gives 2. A draw
  // of 0 gives index 0 even when that weight is 0.
  const Case cases[] = {{{500, 0, 500}, 0, 0},    {{500, 0, 500}, 500, 0}, {{500, 0, 500}, 501, 2},
                        {{500, 0, 500}, 999, 2},  {{0, 1000}, 0, 0},       {{0, 1000}, 1, 1},
                        {{100, 200, 700}, 300, 1}};
  for (const auto& c : cases) {
    engine::Random::Source().Script({c.draw});
    EXPECT_EQ(Extension::WeightRange(c.weights), c.index) << c.draw;
  }
  // Weights must add up to exactly 1000. Sums of 999 and 1001 and an empty list each give -1 and
  // one logged error.
  for (const std::vector<int>& bad : {std::vector<int>{500, 499}, std::vector<int>{500, 501}, std::vector<int>{}}) {
    engine::LogCapture log;
    EXPECT_EQ(Extension::WeightRange(bad), -1);
    EXPECT_THAT(log.Lines(engine::LogLevel::Error), ElementsAre("**********ERROR!**********"));
  }
}

TEST(ExtensionTextTest, BracesBecomeColourTags) {
  EXPECT_EQ(Extension::RichTextAutoColor("造成{120%}伤害", engine::colors::red), "造成<color=#FF0000>120%</color>伤害");
  // Alpha is left out of the tag, and the 0.5 channel becomes 127.5, rounded up to 128, or 80 in
  // hex.
  EXPECT_EQ(Extension::RichTextAutoColor("{a}b{c}", engine::Color{0, 0.5f, 1, 0.2f}),
            "<color=#0080FF>a</color>b<color=#0080FF>c</color>");
  EXPECT_EQ(Extension::RichTextAutoColor("无", engine::colors::red), "无");
  EXPECT_EQ(Extension::RichTextAutoColor("{x}", std::string("yellow")), "<color=yellow>x</color>");
  // A comma follows every element, the last one included.
  EXPECT_EQ(Extension::TooString(std::vector<int>{1, 22, 3}), "1,22,3,");
}

TEST_F(ExtensionTest, PlacementsResetAndRectanglesStretch) {
  GameObject* go = GameObject::Create("Box", panelCanvas);
  auto& r = go->transform();
  r.isRect(true);
  // Position, rotation and scale all start away from their defaults, so a reset that forgot one of
  // them would show.
  r.localPosition({5, 6, 7});
  r.localEulerAngles({0, 0, 30});
  r.localScale({2, 2, 2});
  Extension::ResetRectTransform(r);
  EXPECT_EQ(r.localPosition(), glm::vec3(0.0f));
  // The glm constructor takes w first, whereas the text form checked below prints w last.
  EXPECT_EQ(r.localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(r.localScale(), glm::vec3(1.0f));
  // Anchors on opposite corners with a zero sizeDelta make the rectangle exactly as large as its
  // parent.
  EXPECT_EQ(r.anchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(r.anchorMax(), glm::vec2(1, 1));
  EXPECT_EQ(r.sizeDelta(), glm::vec2(0, 0));
  EXPECT_EQ(Extension::TooString(r),
            "name:Box\nlocalPosition:(0.00, 0.00, 0.00)\nlocalRotation:(0.00000, 0.00000, "
            "0.00000, 1.00000)\nLocalScale:(1.00, 1.00, 1.00)\n");
}

TEST_F(ExtensionTest, SetChildSkipsOnlyTheParent) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* a = GameObject::Create("A", parent);
  GameObject* b = GameObject::Create("B", parent);
  std::vector<std::string> seen;
  auto note = [&seen](engine::Transform& each) { seen.push_back(each.gameObject().name()); };
  // The list contains the parent in this call and not in the next. Both must visit just A and B,
  // in list order.
  Extension::SetChild({&parent->transform(), &a->transform(), &b->transform()}, &parent->transform(), note);
  Extension::SetChild({&a->transform(), &b->transform()}, &parent->transform(), note);
  EXPECT_THAT(seen, ElementsAre("A", "B", "A", "B"));
}

TEST_F(ExtensionTest, LookingTurnsPartwayOrAllTheWay) {
  GameObject* go = GameObject::Create("Head");
  // A frame is 1/60 s: speed 60 turns fully in one call.
  t->RunFrame();
  // The return value tells whether there is still some way to turn, so false means the target
  // direction has been reached.
  EXPECT_FALSE(Extension::LookAtPro(go->transform(), glm::vec3(10, 0, 0), 60));
  EXPECT_NEAR(glm::length(go->transform().rotation() * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
  // A slow turn towards the opposite side is still well short.
  EXPECT_TRUE(Extension::LookAtPro(go->transform(), glm::vec3(-10, 0, 0), 6));
  GameObject* target = GameObject::Create("Target");
  target->transform().position({0, 0, 10});
  // At 1/60 s per frame, speed 600 asks for ten times a full turn, and the call still reports that
  // it has arrived.
  EXPECT_FALSE(Extension::LookAtPro(go->transform(), target->transform(), 600));
}

TEST_F(ExtensionTest, AParentMovesToItsChildrensCentreAndTheyStayPut) {
  GameObject* parent = GameObject::Create("Team");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform().position({2, 5, 0});
  b->transform().position({4, 7, 4});
  EXPECT_EQ(Extension::Calculate_CenterPoint({&a->transform(), &b->transform()}), glm::vec3(3, 1, 2));
  // An empty list gives the origin.
  EXPECT_EQ(Extension::Calculate_CenterPoint({}), glm::vec3(0.0f));
  Extension::AlignParentToChildrenCenter(parent->transform(), {&a->transform(), &b->transform()});
  EXPECT_EQ(parent->transform().position(), glm::vec3(3, 1, 2));
  EXPECT_EQ(a->transform().position(), glm::vec3(1, -4, 2));
  // The three numbers go unchanged into x, y and z with w at 0. They are not read as angles, and
  // the result is not normalised.
  EXPECT_EQ(Extension::ToQuaternion({1, 2, 3}), glm::quat(0, 1, 2, 3));
}

TEST_F(ExtensionTest, PointsConvertThroughTheMainCameraAndTheCanvas) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag("MainCamera");
  cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // 100 canvas units per world unit
  cam->transform().position({1, 2, -10});
  // The point lies 1 right of and 0.5 above the camera, which is 100 and 50 pixels from the screen
  // centre at (360, 640), giving (460, 690). The third value is the distance of 10 along the view.
  const glm::vec3 screen = PositionConvert::WorldPointToScreenPoint({2, 2.5f, 0});
  EXPECT_NEAR(glm::length(screen - glm::vec3(460, 690, 10)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(PositionConvert::ScreenPointToWorldPoint({460, 690}, 10) - glm::vec3(2, 2.5f, 0)), 0.0f,
              1e-4f);

  EXPECT_EQ(PositionConvert::UIPointToScreenPoint({100, 200, 5}), glm::vec2(100, 200));
  GameObject* box = GameObject::Create("Box", panelCanvas);
  auto& r = box->transform();
  r.isRect(true);
  r.anchorMin({0, 0});
  r.anchorMax({0, 0});
  r.pivot({0.5f, 0.5f});
  r.anchoredPosition({100, 100});
  r.sizeDelta({50, 50});
  // No frame runs between building the box and converting, so the layout has to be brought up to
  // date here.
  engine::Canvas::ForceUpdateCanvases();
  // Local points are measured from the pivot, here the box's centre at (100, 100), so (110, 90)
  // becomes (10, -10).
  EXPECT_EQ(PositionConvert::ScreenPointToUILocalPoint(r, {110, 90}), glm::vec2(10, -10));
  EXPECT_EQ(PositionConvert::ScreenPointToUIPoint(r, {110, 90}), glm::vec3(110, 90, 0));
}

}  // namespace
}  // namespace ui_test
