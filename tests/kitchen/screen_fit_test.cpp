// The main screen on phones of other shapes than the design's 9:16: the top bar stays at the top,
// the tab bar at the bottom, the kitchen stands on the tab bar, and the backdrops cover the whole
// canvas, however tall it is. A landscape window keeps the design's canvas (bars at the sides).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/screen.h"
#include "platform/ui.h"
#include "support/main_scene.h"
#include "support/scene_access.h"
#include "ui/canvas_layers.h"
#include "ui/float_text_manager.h"
#include "ui/panel.h"

namespace {

using testing_support::ObjectAt;

struct Box {
  float left, bottom, right, top;
};

Box WorldBoxOf(const std::string& path) {
  engine::GameObject* go = ObjectAt(path);
  if (go == nullptr) {
    ADD_FAILURE() << "no object at " << path;
    return {};
  }
  glm::vec3 corners[4];
  engine::RectTransformUtility::GetWorldCorners(go->transform(), corners);
  Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const glm::vec3& c : corners) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.bottom = std::min(box.bottom, c.y);
    box.top = std::max(box.top, c.y);
  }
  return box;
}

void ExpectCovers(const std::string& path, glm::vec2 canvas) {
  SCOPED_TRACE(path);
  const Box box = WorldBoxOf(path);
  EXPECT_LE(box.left, 0.0f);
  EXPECT_LE(box.bottom, 0.0f);
  EXPECT_GE(box.right, canvas.x);
  EXPECT_GE(box.top, canvas.y);
}

struct Shape {
  const char* what;
  int width, height;
  float canvasHeight;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.what; }

class ScreenFit : public ::testing::TestWithParam<Shape> {
 protected:
  testing_support::MainScene scene{[] { engine::Screen::SetSize(GetParam().width, GetParam().height); }};
  void SetUp() override { ASSERT_TRUE(scene.Started()); }
};

TEST_P(ScreenFit, TheBarsKeepToTheEdgesAndTheBackdropsCover) {
  const glm::vec2 canvas = engine::Screen::canvasSize();
  ASSERT_EQ(canvas, glm::vec2(720, GetParam().canvasHeight));

  // The top bar hangs from the top edge, the tab bar stands on the bottom one.
  const Box topBar = WorldBoxOf("PanelCanvas/MainLable/TopBarBg");
  EXPECT_FLOAT_EQ(topBar.top, canvas.y);
  EXPECT_FLOAT_EQ(topBar.left, 0);
  EXPECT_FLOAT_EQ(topBar.right, 720);
  const Box tabBar = WorldBoxOf("PanelCanvas/MianController/Table/TabBarBg");
  EXPECT_FLOAT_EQ(tabBar.bottom, 0);
  EXPECT_FLOAT_EQ(tabBar.right - tabBar.left, 720);
  const Box kitchenTab = WorldBoxOf("PanelCanvas/MianController/Tabs/MainToggle");
  EXPECT_GT(kitchenTab.bottom, 0);
  EXPECT_LT(kitchenTab.top, tabBar.top + 1);

  // The wall behind covers everything; the picture stands on the bottom edge, with the wall's top
  // part above it as far as a 20:9 screen reaches.
  ExpectCovers("PanelCanvas/KitchenWall", canvas);
  const Box picture = WorldBoxOf("PanelCanvas/KitchenBackground");
  EXPECT_FLOAT_EQ(picture.bottom, 0);
  EXPECT_FLOAT_EQ(picture.top, 1280);
  const Box wallTop = WorldBoxOf("PanelCanvas/KitchenBackground/KitchenWallTop");
  EXPECT_LE(wallTop.bottom, picture.top);
  EXPECT_GE(wallTop.top, std::min(canvas.y, 1600.0f));
  // The shelf on that wall hangs a little into the picture, but no lower than the top bar reaches on
  // the design's shape: there it is wholly behind the bar, and the kitchen looks as it always did.
  // On a taller screen its drawn part (all but its top 84 px) shows below the bar.
  const Box shelf = WorldBoxOf("PanelCanvas/KitchenBackground/KitchenWallShelf");
  EXPECT_GE(shelf.bottom, 1280 - (topBar.top - topBar.bottom));
  EXPECT_LE(shelf.bottom, picture.top);
  if (canvas.y > 1280) {
    EXPECT_LE(shelf.top - 84, topBar.bottom);
  }

  // The kitchen stays on its picture: what stands on the stove, the counter or the floor has the
  // same height above the bottom edge on every shape (the design's numbers).
  EXPECT_FLOAT_EQ(WorldBoxOf("PanelCanvas/MainClickPanel/MianClickButton").bottom, 132);
  EXPECT_FLOAT_EQ(WorldBoxOf("PanelCanvas/MainClickPanel/Pots/LeftPot").bottom, 682);
  EXPECT_FLOAT_EQ(WorldBoxOf("PanelCanvas/MainUI/Mid/Right").bottom, 700);  // the online coin over the hood
  // ... and clear of both bars.
  EXPECT_GT(WorldBoxOf("PanelCanvas/MainClickPanel/MianClickButton").bottom, tabBar.top - 10);
  EXPECT_LT(WorldBoxOf("PanelCanvas/MainClickPanel/GuestParent/LeftGuset/EnumCard").top, topBar.bottom);

  // The challenge menu and a pop-up's backdrop cover the screen too; the pop-up's window sits in
  // the middle.
  ExpectCovers("PanelCanvas/ChangePanel/MenuBackground", canvas);
  engine::GameObject* popup = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::PlayerPowerUpPanel);
  ASSERT_NE(popup, nullptr);
  scene.t->RunFor(0.5);
  ExpectCovers("PopCanvas/PlayerPowerUpPanel", canvas);
  const Box window = WorldBoxOf("PopCanvas/PlayerPowerUpPanel/Panel");
  EXPECT_NEAR((window.bottom + window.top) / 2, canvas.y / 2, 1.0f);
}

// "下一个食材" rises from its own spot over the cupboard: on its whole way (a 44-point word of five
// characters, rising 130) it covers none of the kitchen's buttons, the online coin or the cutting bar.
TEST_P(ScreenFit, TheCompletionWordRisesClearOfTheButtonsAndTheBar) {
  const Box from = WorldBoxOf("PanelCanvas/MainClickPanel/OnComplete_Pos");
  const float x = (from.left + from.right) / 2, y = (from.bottom + from.top) / 2;
  const Box path{x - 5 * 44 / 2.0f, y - 44 / 2.0f, x + 5 * 44 / 2.0f, y + FloatTextManager::_upComplete + 44 / 2.0f};
  for (const char* covered :
       {"PanelCanvas/MainUI/Mid/Daily/SignIn_Button", "PanelCanvas/MainUI/Mid/Daily/DayTask_Button",
        "PanelCanvas/MainUI/Mid/Right/OffLineGold_Button", "PanelCanvas/MainClickPanel/Progress_Parent",
        "PanelCanvas/MainClickPanel/MianClickButton"}) {
    const Box b = WorldBoxOf(covered);
    const bool overlaps = path.left < b.right && b.left < path.right && path.bottom < b.top && b.bottom < path.top;
    EXPECT_FALSE(overlaps) << covered << " at " << b.left << ".." << b.right << " x " << b.bottom << ".." << b.top
                           << ", the word's way " << path.left << ".." << path.right << " x " << path.bottom << ".."
                           << path.top;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFit,
                         ::testing::Values(Shape{"the design, 9:16", 720, 1280, 1280},
                                           Shape{"a 20:9 phone", 1080, 2400, 1600},
                                           Shape{"a 19.5:9 phone", 1170, 2535, 1560},
                                           Shape{"a landscape window: bars at the sides", 1920, 1080, 1280}),
                         [](const auto& p) { return "shape" + std::to_string(p.index); });

}  // namespace
