// Input as game code reads it frame by frame, and the screen's conversions.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/screen.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::Input;
using engine::KeyCode;

// Reads the input every frame, as a game component does.
class Reader : public engine::Component {
 public:
  std::vector<std::string> seen;

 protected:
  void Update() override {
    std::string frame;
    if (Input::GetKeyDown(KeyCode::Escape)) frame += "back ";
    if (Input::GetKey(KeyCode::Escape)) frame += "held ";
    if (Input::GetKeyUp(KeyCode::Escape)) frame += "up ";
    if (Input::GetMouseButtonDown(0)) frame += "press ";
    if (Input::GetMouseButton(0)) frame += "down ";
    if (Input::GetMouseButtonUp(0)) frame += "release ";
    seen.push_back(frame);
  }
};

class InputTest : public UiTest {
 protected:
  InputTest() {
    reader = engine::GameObject::Create("Reader")->AddComponent<Reader>();
    t->RunFrame();  // started
    reader->seen.clear();
  }
  Reader* reader;
};

TEST_F(InputTest, FedInputBelongsToTheNextFrame) {
  Input::KeyDown(KeyCode::Escape);
  t->RunFrame();
  t->RunFrame();
  Input::KeyUp(KeyCode::Escape);
  Input::PointerDown({10, 20});
  t->RunFrame();
  Input::PointerUp({10, 20});
  t->RunFrame();
  t->RunFrame();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"back held ", "held ", "up press down ", "release ", ""}));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));
}

TEST_F(InputTest, ATapOrAKeyPressInOneFrameIsBothDownAndUp) {
  Input::PressKey(KeyCode::Escape);
  Input::Tap({5, 5});
  t->RunFrame();
  EXPECT_EQ(reader->seen.back(), "back up press release ");
  EXPECT_EQ(Input::touchCount(), 0);
  ASSERT_EQ(Input::pointerEventsThisFrame().size(), 2u);
  EXPECT_EQ(Input::pointerEventsThisFrame()[0].action, engine::PointerAction::Down);
  // Other buttons never read pressed; a release without a press is nothing.
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  Input::PointerUp({1, 1});
  t->RunFrame();
  EXPECT_TRUE(Input::pointerEventsThisFrame().empty());
  EXPECT_EQ(reader->seen.back(), "");
}

TEST_F(InputTest, ResetForgetsHeldKeysAndPointer) {
  Input::KeyDown(KeyCode::A);
  Input::PointerDown({1, 1});
  t->RunFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  Input::Reset();
  t->RunFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_STREQ(engine::KeyCodeName(KeyCode::Escape), "Escape");
  EXPECT_STREQ(engine::KeyCodeName(KeyCode::F3), "F3");
  EXPECT_STREQ(engine::KeyCodeName(KeyCode::Q), "Q");
}

struct ScreenCase {
  const char* what;
  int width, height;
  engine::Rect viewport;
  glm::vec2 pixel, canvas;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, TheCanvasIsScaledWholeAndCentred) {
  const ScreenCase& c = GetParam();
  engine::ScreenMetrics s;
  s.SetSize(c.width, c.height);
  EXPECT_TRUE(SameRect(s.canvasViewport(), c.viewport));
  EXPECT_EQ(s.ScreenToCanvas(c.pixel), c.canvas);
  EXPECT_EQ(s.CanvasToScreen(c.canvas), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTest,
    ::testing::Values(ScreenCase{"design size", 720, 1280, {0, 0, 720, 1280}, {100, 200}, {100, 200}},
                      ScreenCase{"half size", 360, 640, {0, 0, 360, 640}, {180, 320}, {360, 640}},
                      ScreenCase{"wide window: bars left and right", 1000, 640, {320, 0, 360, 640}, {320, 0}, {0, 0}},
                      ScreenCase{
                          "tall window: bars top and bottom", 720, 1480, {0, 100, 720, 1280}, {0, 50}, {0, -50}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(ScreenSafeAreaTest, TheSafeAreaInCanvasUnitsStaysOnTheCanvas) {
  engine::ScreenMetrics s;
  s.SetSize(720, 1480);
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{0, 0, 720, 1480}));
  s.SetSafeArea({0, 40, 720, 1340});  // a notch at the top, a bar at the bottom
  EXPECT_TRUE(SameRect(s.safeAreaInCanvas(), engine::Rect{0, 0, 720, 1280}));
  s.SetSafeArea({0, 140, 720, 1240});
  EXPECT_TRUE(SameRect(s.safeAreaInCanvas(), engine::Rect{0, 40, 720, 1240}));
  s.SetSize(0, -5);
  EXPECT_EQ(s.width(), 1);
}

}  // namespace
}  // namespace platform_test
