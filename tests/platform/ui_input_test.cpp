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
  glm::vec2 canvasSize;
  engine::Rect viewport;
  glm::vec2 pixel, canvas;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class ScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenTest, TheCanvasKeepsTheDesignWidthAndFillsATallerWindow) {
  const ScreenCase& c = GetParam();
  engine::ScreenMetrics s;
  s.SetSize(c.width, c.height);
  EXPECT_EQ(s.canvasSize(), c.canvasSize);
  EXPECT_TRUE(SameRect(s.canvasViewport(), c.viewport));
  EXPECT_EQ(s.ScreenToCanvas(c.pixel), c.canvas);
  EXPECT_EQ(s.CanvasToScreen(c.canvas), c.pixel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTest,
    ::testing::Values(
        ScreenCase{"design size", 720, 1280, {720, 1280}, {0, 0, 720, 1280}, {100, 200}, {100, 200}},
        ScreenCase{"half size", 360, 640, {720, 1280}, {0, 0, 360, 640}, {180, 320}, {360, 640}},
        ScreenCase{"wide window: bars left and right", 1000, 640, {720, 1280}, {320, 0, 360, 640}, {320, 0}, {0, 0}},
        ScreenCase{"landscape 16:9: bars left and right",
                   1920,
                   1080,
                   {720, 1280},
                   {656.25f, 0, 607.5f, 1080},
                   {656.25f, 0},
                   {0, 0}},
        ScreenCase{
            "taller window: no bars, a taller canvas", 720, 1480, {720, 1480}, {0, 0, 720, 1480}, {0, 50}, {0, 50}},
        ScreenCase{"a 20:9 phone", 1080, 2400, {720, 1600}, {0, 0, 1080, 2400}, {540, 2400}, {360, 1600}},
        ScreenCase{"a 19.5:9 phone", 1170, 2535, {720, 1560}, {0, 0, 1170, 2535}, {0, 1267.5f}, {0, 780}}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(ScreenSafeAreaTest, TheSafeAreaInCanvasUnitsStaysOnTheCanvas) {
  engine::ScreenMetrics s;
  s.SetSize(1000, 1280);  // wider than the design: the canvas spans 140..860
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{0, 0, 1000, 1280}));
  s.SetSafeArea({100, 40, 800, 1180});  // a notch at the top, a bar at the bottom, both sides inside a bar
  EXPECT_TRUE(SameRect(s.safeAreaInCanvas(), engine::Rect{0, 40, 720, 1180}));
  s.SetSize(720, 1480);  // taller: the canvas is the whole window
  s.SetSafeArea({0, 140, 720, 1240});
  EXPECT_TRUE(SameRect(s.safeAreaInCanvas(), engine::Rect{0, 140, 720, 1240}));
  s.SetSize(0, -5);
  EXPECT_EQ(s.width(), 1);
}

// The web page hands over env(safe-area-inset-*) in CSS pixels; the canvas behind has more
// pixels per CSS pixel on a dense screen, and the insets have to survive the window turning.
TEST(ScreenSafeAreaTest, InsetsInPointsFollowThePixelDensityAndTheWindowSize) {
  engine::ScreenMetrics s;
  s.SetSize(1080, 2400);
  s.pixelsPerPoint(2.5f);
  s.SetSafeAreaInsets(/*top=*/40, /*bottom=*/16, /*left=*/0, /*right=*/8);
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{0, 40, 1060, 2260}));
  // 100 pixels at the top are 100 / 1.5 canvas units on a canvas 1600 tall.
  const engine::Rect canvas = s.safeAreaInCanvas();
  EXPECT_FLOAT_EQ(canvas.y + canvas.height, 1600 - 100 / 1.5f);
  s.SetSize(1280, 2800);
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{0, 40, 1260, 2660}));
  // Negative insets count as none, insets larger than the window leave a pixel.
  s.SetSafeAreaInsets(-5, 0, 0, 0);
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{0, 0, 1280, 2800}));
  s.SetSafeAreaInsets(5000, 5000, 0, 0);
  EXPECT_GE(s.safeArea().height, 1.0f);
  EXPECT_GE(s.safeArea().y, 0.0f);
  EXPECT_LE(s.safeArea().y + s.safeArea().height, 2800.0f);
  // A rectangle set later replaces the insets.
  s.SetSafeArea({10, 10, 100, 100});
  EXPECT_TRUE(SameRect(s.safeArea(), engine::Rect{10, 10, 100, 100}));
}

}  // namespace
}  // namespace platform_test
