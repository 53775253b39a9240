// Input scripts and the plain geometry under the renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/geometry.h"
#include "frontend/script.h"

namespace {

using engine::KeyCode;
using frontend::ScriptEvent;

// The input is deliberately out of order, since ParseScript sorts by time: the lines at 1.5 and
// 0.25 come after one at 2. Comments, whether a whole line or a tail, and blank lines yield no
// event, and neither "AT" nor "f5" depends on its case.
TEST(ScriptTest, ReadsTimedTapsMovesAndKeysSortedByTime) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(
      frontend::ParseScript("# a tap, a drag and the back key\n"
                            "\n"
                            "at 2 key Escape\n"
                            "AT 1.5 click 360 1100   # the big button\n"
                            "at 0.25 down 100 200\n"
                            "at 0.5 move 300.5 200\n"
                            "at 0.75 up 300 200\n"
                            "at 2 key f5\n",
                            events, error))
      << error;
  // The two events at second 2 must keep the order they have in the text, Escape before F5, so the
  // sort has to be stable. Fields an action does not use hold their neutral value: None for
  // pointer events, position (0, 0) for keys.
  const std::vector<ScriptEvent> expected{
      {0.25, ScriptEvent::Kind::Down, {100, 200}, KeyCode::None},
      {0.5, ScriptEvent::Kind::Move, {300.5f, 200}, KeyCode::None},
      {0.75, ScriptEvent::Kind::Up, {300, 200}, KeyCode::None},
      {1.5, ScriptEvent::Kind::Click, {360, 1100}, KeyCode::None},
      {2, ScriptEvent::Kind::Key, {0, 0}, KeyCode::Escape},
      {2, ScriptEvent::Kind::Key, {0, 0}, KeyCode::F5},
  };
  EXPECT_EQ(events, expected);
}

TEST(ScriptTest, BadLinesNameTheirNumberAndProblem) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case c :
       {Case{"at 1 click 10", "line 1: expected \"click X Y\""}, Case{"\nat x click 1 2", "line 2: the time must be"},
        Case{"at -1 click 1 2", "line 1: the time must be"}, Case{"at 1 jump 1 2", "line 1: unknown action \"jump\""},
        Case{"at 1 key Hyper", "line 1: unknown key \"Hyper\""}, Case{"click 1 2", "line 1: expected \"at SECONDS"},
        Case{"at 1 click 1 2 3", "line 1: expected \"click X Y\""}}) {
    // Starts with one event in the list, so the emptiness check below proves that a failed parse
    // clears what the caller passed in.
    std::vector<ScriptEvent> events{ScriptEvent{}};
    std::string error;
    EXPECT_FALSE(frontend::ParseScript(c.text, events, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(events.empty());
  }
}

TEST(ScriptTest, KeyNamesAndDesignPositions) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Letters match in either case and "esc" is a second name for Escape. Names without a key, F13
  // and the empty one here, give None.
  for (const Case c : {Case{"Escape", KeyCode::Escape}, Case{"esc", KeyCode::Escape}, Case{"Enter", KeyCode::Return},
                       Case{"space", KeyCode::Space}, Case{"a", KeyCode::A}, Case{"Z", KeyCode::Z},
                       Case{"7", KeyCode::Alpha7}, Case{"F12", KeyCode::F12}, Case{"Left", KeyCode::LeftArrow},
                       Case{"F13", KeyCode::None}, Case{"", KeyCode::None}})
    EXPECT_EQ(frontend::KeyFromName(c.name), c.key) << c.name;
  // y down from the top-left, as a screenshot reads, to canvas units with y up.
  EXPECT_EQ(frontend::DesignToCanvas({360, 1100}, {720, 1280}), glm::vec2(360, 180));
  EXPECT_EQ(frontend::DesignToCanvas({0, 0}, {720, 1280}), glm::vec2(0, 1280));
}

// Signed area by the shoelace formula, the modulo joining the last point to the first. With y up
// it is positive for counter-clockwise points: the unit square gives 1, the same square clockwise
// -1.
float Area(const std::vector<glm::vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

TEST(GeometryTest, TrianglesCoverEveryPolygonAFillMakes) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> polygon;
  };
  const std::vector<Case> cases{
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {"left half", {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
      // A radial fill at three quarters: the square less one quarter, a reflex corner at the centre.
      {"three quarters", {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5f}}},
      {"with a straight run", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"arrow", {{0, 0}, {1, 0.5f}, {0, 1}, {0.3f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> tri = frontend::Triangulate(c.polygon);
    // Has to stop the test on failure, as the loop reads tri[i + 1] and tri[i + 2] without a
    // bounds check.
    ASSERT_EQ(tri.size() % 3, 0u);
    float covered = 0;
    for (std::size_t i = 0; i < tri.size(); i += 3) {
      const float a =
          Area({c.polygon[static_cast<std::size_t>(tri[i])], c.polygon[static_cast<std::size_t>(tri[i + 1])],
                c.polygon[static_cast<std::size_t>(tri[i + 2])]});
      // The sum alone would miss a bad split. Fanning the arrow from its first point gives 0.5 and
      // -0.15, which still add up to its true 0.35; only the sign of each triangle shows that one
      // lies outside.
      EXPECT_GT(a, 0) << "triangles wind counter-clockwise and are not empty";
      covered += a;
    }
    // Triangles come out counter-clockwise even for a clockwise polygon, whose own area is
    // negative, hence the absolute value.
    EXPECT_NEAR(covered, std::fabs(Area(c.polygon)), 1e-5f);
  }
  // Two points, or three on one line, enclose nothing and give no triangles.
  EXPECT_TRUE(frontend::Triangulate({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(frontend::Triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
}

TEST(GeometryTest, ShineBandLightsItsStripOnly) {
  auto area = [](const std::vector<std::vector<frontend::Vertex2>>& pieces) {
    float a = 0;
    for (const auto& piece : pieces) {
      std::vector<glm::vec2> pts;
      for (const auto& v : piece) pts.push_back(v.p);
      a += std::fabs(Area(pts));
    }
    return a;
  };
  // Hard edges: a strip 0.2 wide in the middle, all at full brightness.
  const auto hard = frontend::ShineBand(0.5f, 0.2f, 0, 0.8f, 0);
  EXPECT_NEAR(area(hard), 0.2f, 1e-5f);
  for (const auto& piece : hard)
    for (const auto& v : piece) EXPECT_FLOAT_EQ(v.value, 0.8f);
  // Soft edges fade to nothing at the band's borders and are brightest at its centre line.
  const auto soft = frontend::ShineBand(0.5f, 0.4f, 1, 1, 0);
  EXPECT_NEAR(area(soft), 0.4f, 1e-5f);
  // Starting from the opposite extremes makes an empty result fail the checks below.
  float lo = 1, hi = 0;
  for (const auto& piece : soft)
    for (const auto& v : piece) {
      lo = std::min(lo, v.value);
      hi = std::max(hi, v.value);
      // The borders lie half a width from the centre: 0.5 - 0.2 = 0.3 and 0.5 + 0.2 = 0.7.
      // Comparing x alone works because this band is not tilted.
      if (std::fabs(v.p.x - 0.3f) < 1e-5f || std::fabs(v.p.x - 0.7f) < 1e-5f) {
        EXPECT_NEAR(v.value, 0, 1e-5f);
      }
    }
  EXPECT_NEAR(lo, 0, 1e-5f);
  // Brightness is stored per vertex, so reaching 1 takes a vertex on the centre line, not just at
  // the borders.
  EXPECT_NEAR(hi, 1, 1e-5f);
  // Half outside at the left edge, gone past the right one.
  EXPECT_NEAR(area(frontend::ShineBand(0, 0.2f, 0, 1, 0)), 0.1f, 1e-5f);
  // This band would span 1.4 to 1.6, wholly outside the square.
  EXPECT_TRUE(frontend::ShineBand(1.5f, 0.2f, 0, 1, 0).empty());
  // Tilted, the band still crosses the whole height.
  EXPECT_NEAR(area(frontend::ShineBand(0.5f, 0.2f, 0, 1, 20)), 0.2f / std::cos(glm::radians(20.0f)), 1e-4f);
}

TEST(GeometryTest, CanvasPointsLandInTheLetterboxWithYDown) {
  // A 1000 x 1000 window: the canvas is 562.5 wide, centred, at 0.78125 pixels per unit.
  frontend::ViewTransform view;
  view.viewport = {218.75f, 0, 562.5f, 1000};
  view.scale = 1000.0f / 1280;
  view.drawableHeight = 1000;
  // Exact comparison holds because these numbers have exact binary forms. The far corner below
  // lands at 218.75 + 720 * 0.78125 = 781.25.
  EXPECT_EQ(view.ToPixels({0, 0}), glm::vec2(218.75f, 1000));
  EXPECT_EQ(view.ToPixels({720, 1280}), glm::vec2(781.25f, 0));
  // The offset is in pixels, not scaled, with y up: x grows by 3, while the downward pixel y drops
  // from 1000 to 996.
  view.offset = {3, 4};
  EXPECT_EQ(view.ToPixels({0, 0}), glm::vec2(221.75f, 996));
}

}  // namespace
