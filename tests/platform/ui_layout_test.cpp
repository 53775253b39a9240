/*
 * Checks row, column and grid layout groups by building a small tree of panels, running a layout
 * and comparing exact positions and sizes. Positions are measured from the parent's bottom-left
 * corner with y growing upward, so a child stacked from the top starts with the highest y. Layout
 * runs in one of two ways: ForceRebuildLayoutImmediate applies it to one holder at once, while
 * t->RunFrame() lets the frame pick up what was changed or marked. The tests read rectangles only
 * after one of these calls.
 */
#include <gtest/gtest.h>

#include "platform/prefab.h"
#include "platform/screen.h"
#include "platform/ui_layout.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::LayoutRebuilder;
using engine::RectOffset;
using engine::TextAnchor;
using engine::VerticalLayoutGroup;

// Where a child's rectangle lies inside its parent's, from the parent's bottom-left corner.
engine::Rect InParent(GameObject* child) {
  // The child's position is relative to the parent's pivot and each rect() to its own pivot, so
  // adding the child's offset and subtracting the parent's gives a result that does not depend on
  // either pivot. With both pivots centred, a 50 x 40 child at the top left of a 400 x 300 parent
  // sits at (-175, 130): -175 - 25 + 200 = 0 and 130 - 20 + 150 = 260. Scale and rotation are not
  // taken into account.
  const engine::Rect parent = child->parent()->transform().rect();
  const glm::vec3 at = child->transform().localPosition();
  const engine::Rect own = child->transform().rect();
  return {at.x + own.x - parent.x, at.y + own.y - parent.y, own.width, own.height};
}

// Keeps the order of the list passed in, not the order on screen, so an expected list reads in
// creation order even when the layout runs from another corner.
std::vector<glm::vec2> Corners(const std::vector<GameObject*>& children) {
  std::vector<glm::vec2> out;
  for (GameObject* c : children) out.push_back(InParent(c).min());
  return out;
}

class LayoutTest : public UiTest {
 protected:
  LayoutTest() { canvas = MakeCanvas("Canvas"); }
  // A 400 x 300 holder with `n` children of 50 x 40 (the second 60 x 40 to tell them apart).
  std::vector<GameObject*> Cells(GameObject* holder, int n) {
    std::vector<GameObject*> out;
    // The odd width sits at index 1, so a swapped order or a wrong running offset changes the
    // numbers that follow it.
    for (int i = 0; i < n; ++i)
      out.push_back(MakePanel("Cell" + std::to_string(i), holder, 0, 0, i == 1 ? 60.0f : 50.0f, 40));
    return out;
  }
  GameObject* Holder() { return MakeBox("Holder", canvas, 0, 0, 400, 300); }
  GameObject* canvas;
};

TEST_F(LayoutTest, ARowPlacesItsActiveChildrenWithPaddingSpacingAndAlignment) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 4);
  // The hidden cell must take neither width nor spacing: cell 3 follows cell 1 directly, at 65 +
  // 60 + 5 = 130.
  cells[2]->SetActive(false);
  auto* row = holder->AddComponent<HorizontalLayoutGroup>();
  row->childForceExpandWidth(false);
  row->childForceExpandHeight(false);
  // The order is left, right, top, bottom, as the expected sums below show: 10 and 20 count on the
  // x axis, 30 and 40 on the y axis.
  row->padding({10, 20, 30, 40});
  row->spacing(5);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  // From the top-left: y = 300 - 30 - 40.
  EXPECT_TRUE(SameRect(InParent(cells[0]), engine::Rect{10, 230, 50, 40}));
  EXPECT_TRUE(SameRect(InParent(cells[1]), engine::Rect{65, 230, 60, 40}));
  EXPECT_TRUE(SameRect(InParent(cells[3]), engine::Rect{130, 230, 50, 40}));
  // Axis 0 is the width and axis 1 the height. Along the row the sizes, gaps and padding add up to
  // 200; across it only the tallest child counts, giving 110.
  EXPECT_EQ(row->PreferredSize(0), 10 + 50 + 5 + 60 + 5 + 50 + 20);
  EXPECT_EQ(row->PreferredSize(1), 30 + 40 + 40);

  // Centred on both axes: the block of 170 sits in the middle of the 370 inside the padding.
  row->childAlignment(TextAnchor::MiddleCenter);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  // Across, 370 - 170 leaves 200, half of it before the first cell. Up, 300 - 70 - 40 leaves 190,
  // so the cell sits 95 above the bottom padding of 40, at y = 135.
  EXPECT_EQ(InParent(cells[0]).min(), glm::vec2(10 + 100, 40 + (300 - 70 - 40) / 2.0f));
  // Reversing swaps which child comes first but not where the block begins, so the last cell takes
  // the x of 110 that the first one had.
  row->reverseArrangement(true);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  EXPECT_EQ(InParent(cells[3]).x, 110);
}

// A phone turned or a window resized to 20:9: the root canvas grows to the new shape on the next
// frame, and a column under a stretched rectangle is laid out again from the new top, before
// anything is drawn.
TEST_F(LayoutTest, AWindowThatChangesShapeReplacesTheCanvasAndItsLayouts) {
  GameObject* holder = MakeBox("Holder", canvas, 0, 0, 0, 0);
  // Anchors at opposite corners with a size of 0 x 0 make the holder exactly as large as the
  // canvas, so it follows the canvas without being resized itself.
  holder->transform().anchorMin({0, 0});
  holder->transform().anchorMax({1, 1});
  auto cells = Cells(holder, 2);
  auto* column = holder->AddComponent<VerticalLayoutGroup>();
  column->childForceExpandHeight(false);
  column->childForceExpandWidth(false);
  t->RunFrame();
  // The canvas is 1280 tall: 1280 - 40 = 1240 for the first cell and 40 less for the second.
  EXPECT_EQ(Corners(cells), (std::vector<glm::vec2>{{0, 1240}, {0, 1200}}));

  engine::Screen::SetSize(1080, 2400);
  t->RunFrame();
  // The width stays at 720, so the scale is 1080 / 720 = 1.5 and the height becomes 2400 / 1.5 =
  // 1600. The column then starts at 1600 - 40 = 1560.
  EXPECT_EQ(canvas->transform().sizeDelta(), glm::vec2(720, 1600));
  EXPECT_EQ(Corners(cells), (std::vector<glm::vec2>{{0, 1560}, {0, 1520}}));
  // Going back checks that the canvas also shrinks and that the old positions return exactly.
  engine::Screen::SetSize(720, 1280);
  t->RunFrame();
  EXPECT_EQ(Corners(cells), (std::vector<glm::vec2>{{0, 1240}, {0, 1200}}));
}

TEST_F(LayoutTest, AColumnStacksFromTheTop) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 3);
  auto* column = holder->AddComponent<VerticalLayoutGroup>();
  column->childForceExpandHeight(false);
  column->childForceExpandWidth(false);
  column->spacing(10);
  column->childAlignment(TextAnchor::UpperRight);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  // Right alignment applies to each child by its own width: 400 - 50 = 350, but 400 - 60 = 340 for
  // the wider one. Going down, each step is 40 + 10.
  EXPECT_EQ(Corners(cells), (std::vector<glm::vec2>{{350, 260}, {340, 210}, {350, 160}}));
}

TEST_F(LayoutTest, ControlledSizesShareTheSpareRoom) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 2);
  auto* row = holder->AddComponent<HorizontalLayoutGroup>();
  // With control on, the group sets the children's sizes itself. Forced expansion is left at its
  // default here, which is what hands out the spare width and stretches the height to 300.
  row->childControlWidth(true);
  row->childControlHeight(true);
  row->spacing(20);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  // Preferred 50 and 60, then the spare 400 - 130 = 270 in equal shares; full height.
  EXPECT_TRUE(SameRect(InParent(cells[0]), engine::Rect{0, 0, 185, 300}));
  EXPECT_TRUE(SameRect(InParent(cells[1]), engine::Rect{205, 0, 195, 300}));
  // An element's own sizes count; one that ignores layout is left alone.
  auto* element = cells[0]->AddComponent<engine::LayoutElement>();
  element->preferredWidth = 100;
  // The element's preferred 100 replaces the panel's own 50. With no flexible share and forced
  // expansion off below, the spare room stays unused, so the next cell starts at 100 + 20 = 120.
  element->flexibleWidth = 0;
  GameObject* loose = MakePanel("Loose", holder, 7, 7, 7, 7);
  loose->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  row->childForceExpandWidth(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  EXPECT_EQ(InParent(cells[0]).width, 100);
  EXPECT_EQ(InParent(cells[1]).x, 120);
  EXPECT_TRUE(SameRect(InParent(loose), engine::Rect{7, 7, 7, 7}));
}

TEST_F(LayoutTest, WithoutSizeControlForcedExpansionSpreadsTheChildren) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 2);
  holder->AddComponent<HorizontalLayoutGroup>();  // expands by default, sizes nothing
  // The spare width is 400 - 50 - 60 = 290, or 145 for each of the two slots, which puts the
  // second slot at 50 + 145 = 195.
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  // Slots of 50 + 145 and 60 + 145; children keep their size at the slot's start.
  EXPECT_TRUE(SameRect(InParent(cells[0]), engine::Rect{0, 260, 50, 40}));
  EXPECT_TRUE(SameRect(InParent(cells[1]), engine::Rect{195, 260, 60, 40}));
}

// One grid setup with the expected bottom-left corner of the five cells, listed in creation order.
struct GridCase {
  const char* what;
  GridLayoutGroup::Constraint constraint;
  int count;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  std::vector<glm::vec2> corners;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GridCase. Failures then show the description instead of raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.what; }

// LayoutTest already derives from a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GridTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, CellsFillRowsOrColumnsFromTheStartCorner) {
  const GridCase& c = GetParam();
  GameObject* holder = Holder();
  auto cells = Cells(holder, 5);
  auto* grid = holder->AddComponent<GridLayoutGroup>();
  grid->cellSize({100, 50});
  grid->spacing({10, 5});
  grid->constraint(c.constraint);
  grid->constraintCount(c.count);
  grid->startCorner(c.corner);
  grid->startAxis(c.axis);
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  EXPECT_EQ(Corners(cells), c.corners);
  // The grid's cell size overrides the children's own 50 x 40 and 60 x 40.
  for (GameObject* cell : cells) EXPECT_EQ(InParent(cell).size(), glm::vec2(100, 50));
}

using C = GridLayoutGroup::Constraint;
using K = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
// Rows start at 300 - 50 = 250 and go down by 55. In the last case five cells in two columns need
// three rows, a block of 210 x 160 that still hangs from the top left; only the filling order
// starts at its lower right, (110, 140). Test names use the index because GoogleTest does not
// accept the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(Cases, GridTest,
                         ::testing::Values(
                             // 400 wide fits three columns of 100 with 10 between.
                             GridCase{"flexible",
                                      C::Flexible,
                                      0,
                                      K::UpperLeft,
                                      A::Horizontal,
                                      {{0, 250}, {110, 250}, {220, 250}, {0, 195}, {110, 195}}},
                             GridCase{"two columns",
                                      C::FixedColumnCount,
                                      2,
                                      K::UpperLeft,
                                      A::Horizontal,
                                      {{0, 250}, {110, 250}, {0, 195}, {110, 195}, {0, 140}}},
                             GridCase{"two rows, down first",
                                      C::FixedRowCount,
                                      2,
                                      K::UpperLeft,
                                      A::Vertical,
                                      {{0, 250}, {0, 195}, {110, 250}, {110, 195}, {220, 250}}},
                             GridCase{"from the lower right",
                                      C::FixedColumnCount,
                                      2,
                                      K::LowerRight,
                                      A::Horizontal,
                                      {{110, 140}, {0, 140}, {110, 195}, {0, 195}, {110, 250}}}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(LayoutTest, AFitterSizesItsObjectToTheLayout) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 3);
  auto* column = holder->AddComponent<VerticalLayoutGroup>();
  column->padding({0, 0, 10, 10});
  column->spacing(5);
  column->childForceExpandHeight(false);
  auto* fitter = holder->AddComponent<engine::ContentSizeFitter>();
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(holder->transform());
  EXPECT_EQ(holder->transform().rect().height, 10 + 40 * 3 + 5 * 2 + 10);
  // The holder shrinks from 300 to 150 and the cells must be placed against the new height, so the
  // first one is at 100 rather than 250.
  EXPECT_EQ(InParent(cells[0]).y, 150 - 10 - 40);
}

TEST_F(LayoutTest, EachFrameRebuildsWhatChanged) {
  GameObject* holder = Holder();
  auto cells = Cells(holder, 2);
  auto* row = holder->AddComponent<HorizontalLayoutGroup>();
  row->childForceExpandWidth(false);
  t->RunFrame();
  // No layout call is made here: adding the group is enough for the next frame to place the cells.
  EXPECT_EQ(InParent(cells[1]).x, 50);

  // A new child, a hidden one, a resized one: each is picked up by the next frame.
  GameObject* added = MakePanel("Added", holder, 0, 0, 30, 40);
  t->RunFrame();
  // The new panel comes after the cells of 50 and 60. The later steps follow the same sum: 0 once
  // the first is hidden, 90 after the resize, 100 with the spacing.
  EXPECT_EQ(InParent(added).x, 110);
  cells[0]->SetActive(false);
  t->RunFrame();
  EXPECT_EQ(InParent(cells[1]).x, 0);
  cells[1]->transform().sizeDelta({90, 40});
  t->RunFrame();
  EXPECT_EQ(InParent(added).x, 90);
  row->spacing(10);
  t->RunFrame();
  EXPECT_EQ(InParent(added).x, 100);

  // Moving a child by hand (a tween) is no reason to lay the row out again.
  added->transform().anchoredPosition(added->transform().anchoredPosition() + glm::vec2(0, 25));
  t->RunFrame();
  EXPECT_EQ(InParent(added).y, 260 + 25);
  // An explicit mark does redo the row, which drops the offset of 25 set by hand.
  LayoutRebuilder::MarkLayoutForRebuild(holder->transform());
  t->RunFrame();
  EXPECT_EQ(InParent(added).y, 260);
}

TEST_F(LayoutTest, NestedRowsSettleWithinAFrame) {
  GameObject* outer = Holder();
  auto* column = outer->AddComponent<VerticalLayoutGroup>();
  column->childForceExpandHeight(false);
  // Without height control the outer column would only move the inner box and leave it 10 tall.
  column->childControlHeight(true);
  GameObject* inner = MakeBox("Inner", outer, 0, 0, 400, 10);
  auto* innerColumn = inner->AddComponent<VerticalLayoutGroup>();
  innerColumn->childForceExpandHeight(false);
  GameObject* below = MakePanel("Below", outer, 0, 0, 10, 10);
  // The cells are added last, yet one frame has to carry their size up to the inner column and the
  // new height back down to the outer one.
  Cells(inner, 2);
  t->RunFrame();
  // The inner column wants 80; the outer one gives it that and puts the next child under it.
  EXPECT_EQ(inner->transform().rect().height, 80);
  EXPECT_EQ(InParent(below).y, 300 - 80 - 10);
}

TEST_F(LayoutTest, PaddingReadsFromPrefabsAsFourNumbers) {
  // The alignment is stored as a number, and 4 reads back as MiddleCenter. The path is written
  // with its extension but loaded without it.
  t.WriteAsset("Prefab/Row.json", R"({ "name": "Row", "rect": { "sizeDelta": [100, 100] },
      "components": [ { "type": "HorizontalLayoutGroup", "padding": [1, 2, 3, 4], "spacing": 6,
                        "childAlignment": 4, "childForceExpandWidth": false } ] })");
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefab/Row");
  GameObject* row = engine::Instantiate(*prefab, canvas);
  auto* group = row->GetComponent<HorizontalLayoutGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->padding(), (RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(group->spacing(), 6);
  EXPECT_EQ(group->childAlignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(group->childForceExpandWidth());
}

}  // namespace
}  // namespace platform_test
