/*
 * Builds small scenes with the fixture's helpers and checks what the interface code makes of them
 * before anything is drawn. Most tests flatten the scene through engine::CollectDrawList and
 * compare the resulting items: their order, alpha, placement, tint, clipping and effects. Empty
 * boxes are used where a parent should shape the result without adding an item of its own, which
 * is why several tests can insist on exactly one item. The rest ask transforms, groups or images
 * directly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/ui_effects.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::CanvasGroup;
using engine::DrawItem;
using engine::GameObject;
using ::testing::ElementsAre;

std::vector<DrawItem> DrawList() {
  std::vector<DrawItem> items;
  engine::CollectDrawList(items);
  return items;
}

std::vector<std::string> DrawnNames() {
  std::vector<std::string> names;
  for (const DrawItem& item : DrawList()) names.push_back(item.graphic->name());
  return names;
}

// Returns the first match as a pointer into the caller's vector, so it is good only while that
// vector lives unchanged. A missing name gives null.
const DrawItem* Find(const std::vector<DrawItem>& items, const std::string& name) {
  for (const DrawItem& item : items)
    if (item.graphic->name() == name) return &item;
  return nullptr;
}

using CanvasTest = UiTest;

TEST_F(CanvasTest, ARootCanvasSpansTheDesignResolution) {
  // Whatever its own fields say, and wherever its pivot is.
  GameObject* canvas = MakeCanvas("Canvas");
  canvas->transform().sizeDelta({10, 10});
  canvas->transform().pivot({0.25f, 1});
  GameObject* fill = MakePanel("Fill", canvas, 0, 0, 0, 0);
  // The fill takes on the canvas's own rectangle, so its corners show what size the canvas really
  // got.
  fill->transform().StretchOverParent();
  const auto items = DrawList();
  ASSERT_EQ(items.size(), 1u);
  glm::vec3 corners[4];
  engine::RectTransformUtility::GetWorldCorners(fill->transform(), corners);
  EXPECT_EQ(corners[0], glm::vec3(0, 0, 0));
  // Corner 0 is the bottom left and corner 2 the top right.
  EXPECT_EQ(corners[2], glm::vec3(720, 1280, 0));
  // A nested canvas is laid out like any other object.
  GameObject* nested = MakeBox("Nested", canvas, 10, 20, 30, 40);
  nested->AddComponent<engine::Canvas>();
  engine::RectTransformUtility::GetWorldCorners(nested->transform(), corners);
  EXPECT_EQ(corners[0], glm::vec3(10, 20, 0));
}

TEST_F(CanvasTest, TheDrawOrderFollowsCanvasesThenTheTree) {
  // High is created first but has the larger sortingOrder, so H must come after everything in Low.
  // Creation order alone would fail here.
  GameObject* high = MakeCanvas("High", 2);
  MakePanel("H", high, 0, 0, 10, 10);
  GameObject* low = MakeCanvas("Low", 1);
  GameObject* a = MakePanel("A", low, 0, 0, 10, 10);
  MakePanel("A1", a, 0, 0, 10, 10);
  MakePanel("B", low, 0, 0, 10, 10);
  GameObject* popup = MakePanel("Popup", a, 0, 0, 10, 10);
  auto* over = popup->AddComponent<engine::Canvas>();
  // Overriding the sorting lifts Popup and its child out of Low's sequence. With order 3 they
  // follow H, although they sit under A in the tree.
  over->overrideSorting(true);
  over->sortingOrder(3);
  MakePanel("InPopup", popup, 0, 0, 10, 10);
  EXPECT_THAT(DrawnNames(), ElementsAre("A", "A1", "B", "H", "Popup", "InPopup"));

  // Equal orders keep the order of the scene.
  high->GetComponent<engine::Canvas>()->sortingOrder(1);
  // Disabling the nested canvas removes Popup and InPopup from the list; they do not fall back
  // into Low. High and Low now tie at 1, and High was created first.
  over->enabled(false);
  EXPECT_THAT(DrawnNames(), ElementsAre("H", "A", "A1", "B"));
}

// One row of group settings and the alpha the leaf's draw item should end up with. The test
// divides by colourAlpha, so it must not be zero.
struct AlphaCase {
  const char* what;
  float outer, inner;
  bool innerIgnoresParents;
  bool outerEnabled;
  float colourAlpha;
  float expected;
};
void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.what; }

class GroupAlphaTest : public UiTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(GroupAlphaTest, NestedGroupsMultiply) {
  const AlphaCase& c = GetParam();
  GameObject* canvas = MakeCanvas("Canvas");
  // Outer and Middle are boxes without images, so the leaf alone reaches the draw list. Even the
  // "zero hides" case still expects its item, with alpha 0.
  GameObject* outer = MakeBox("Outer", canvas, 0, 0, 100, 100);
  auto* og = outer->AddComponent<CanvasGroup>();
  og->alpha(c.outer);
  og->enabled(c.outerEnabled);
  GameObject* middle = MakeBox("Middle", outer, 0, 0, 100, 100);
  auto* ig = middle->AddComponent<CanvasGroup>();
  ig->alpha(c.inner);
  ig->ignoreParentGroups(c.innerIgnoresParents);
  GameObject* leaf = MakePanel("Leaf", middle, 0, 0, 10, 10);
  leaf->GetComponent<engine::Image>()->color({1, 1, 1, c.colourAlpha});
  const auto items = DrawList();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].alpha, c.expected);
  // EffectOn covers the groups without the graphic's own colour. For "colour alpha too" the item
  // has 0.5 * 0.8 * 0.5 = 0.2, while the groups alone give 0.2 / 0.5 = 0.4.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(*leaf).alpha, c.expected / c.colourAlpha);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupAlphaTest,
                         ::testing::Values(AlphaCase{"both count", 0.5f, 0.5f, false, true, 1, 0.25f},
                                           AlphaCase{"colour alpha too", 0.5f, 0.8f, false, true, 0.5f, 0.2f},
                                           AlphaCase{"inner starts afresh", 0.1f, 0.6f, true, true, 1, 0.6f},
                                           AlphaCase{"disabled group ignored", 0.1f, 0.6f, false, false, 1, 0.6f},
                                           AlphaCase{"zero hides", 0.0f, 1, false, true, 1, 0.0f}));

TEST_F(CanvasTest, AGroupsAlphaIsKeptWithinZeroAndOne) {
  auto* group = MakeCanvas("Canvas")->AddComponent<CanvasGroup>();
  group->alpha(1.5f);
  EXPECT_EQ(group->alpha(), 1.0f);
  group->alpha(-0.5f);
  EXPECT_EQ(group->alpha(), 0.0f);
}

// A chain of rotation, uneven scale and split anchors, so that a wrong order of multiplication or
// a missed parent shows up in the matrices.
TEST_F(CanvasTest, DrawItemsCarryThePlacementTheTransformsGive) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* a = MakePanel("A", canvas, 100, 200, 300, 400);
  a->transform().localEulerAngles({0, 0, 30});
  a->transform().localScale({2, 0.5f, 1});
  GameObject* b = MakePanel("B", a, 10, 20, 50, 60);
  b->transform().anchorMin({0.2f, 0.5f});
  b->transform().anchorMax({0.8f, 0.5f});
  b->transform().pivot({0.5f, 0.5f});
  b->transform().localEulerAngles({0, 0, -75});
  GameObject* c = MakePanel("C", b, 5, 5, 5, 5);
  const auto items = DrawList();
  for (GameObject* go : {a, b, c}) {
    const DrawItem* item = Find(items, go->name());
    ASSERT_NE(item, nullptr);
    const glm::mat4 expected = go->transform().localToWorldMatrix();
    // Indexing a glm matrix yields a column. The tolerance leaves room for rounding in the chained
    // rotations.
    for (int col = 0; col < 4; ++col)
      EXPECT_TRUE(glm::all(glm::epsilonEqual(item->localToWorld[col], expected[col], 1e-3f)))
          << go->name() << " column " << col;
    EXPECT_EQ(item->rect.width, go->transform().rect().width);
  }
}

TEST_F(CanvasTest, DrawItemsCarryTintClipAndEffects) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* view = MakeBox("View", canvas, 10, 10, 100, 100);
  view->AddComponent<engine::RectMask2D>();
  GameObject* button = MakeButton("Button", view, 0, 0, 50, 50);
  button->GetComponent<engine::Button>()->interactable(false);
  button->AddComponent<engine::UIGreyscale>()->amount(0.75f);
  // The shine is never played, yet the item must still point to this very component.
  auto* shine = button->AddComponent<engine::UIShine>();
  const auto items = DrawList();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].tint, engine::ColorBlock{}.disabledColor);
  EXPECT_TRUE(items[0].clipped);
  EXPECT_EQ(items[0].clip.min(), glm::vec2(10, 10));
  // The mask's far corner: 10 + 100 on both axes.
  EXPECT_EQ(items[0].clip.max(), glm::vec2(110, 110));
  EXPECT_EQ(items[0].greyscale, 0.75f);
  EXPECT_EQ(items[0].shine, shine);
}

TEST_F(CanvasTest, ObjectsOutsideCanvasesAreNotInterface) {
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<engine::Image>();
  EXPECT_TRUE(DrawList().empty());
  EXPECT_EQ(loose->GetComponent<engine::Image>()->canvas(), nullptr);
}

TEST_F(CanvasTest, BecomingAnInterfaceObjectKeepsThePlacement) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* go = GameObject::Create("Go", canvas);
  // The position is set while the object still has a plain transform. Adding the Image then turns
  // it into a rectangle, which must not move it.
  go->transform().localPosition({30, 40, 0});
  go->AddComponent<engine::Image>();
  EXPECT_TRUE(go->transform().isRect());
  EXPECT_EQ(go->transform().localPosition(), glm::vec3(30, 40, 0));
}

}  // namespace
}  // namespace platform_test
