#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/input.h"
#include "platform/internal/ui_walk.h"
#include "platform/screen.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::CanvasGroup;
using engine::EventSystem;
using engine::GameObject;
using engine::Input;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two canvases; the one made first sorts above the other.
//   Top (order 5):     Popup   (300, 300) 200 x 200
//   Base (order 0):    Back    (0, 0) 720 x 1280
//                        Icon  (50, 50) 100 x 100, an image without handlers, child of Back
//                      Front   (100, 100) 300 x 300, a later sibling of Back
//                        Label (100, 100) 100 x 100, no raycast target, child of Front
class RoutingTest : public UiTest {
 protected:
  RoutingTest() {
    top = MakeCanvas("Top", 5);
    popup = MakeButton("Popup", top, 300, 300, 200, 200);
    base = MakeCanvas("Base", 0);
    back = MakeButton("Back", base, 0, 0, 720, 1280);
    MakePanel("Icon", back, 50, 50, 100, 100);
    front = MakeButton("Front", base, 100, 100, 300, 300);
    MakePanel("Label", front, 100, 100, 100, 100)->GetComponent<engine::Image>()->raycastTarget(false);
  }
  GameObject *top, *popup, *base, *back, *front;
};

struct HitCase {
  const char* where;
  glm::vec2 point;
  const char* clicked;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.where; }

class TopmostTest : public RoutingTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TopmostTest, TheClickGoesToTheTopmostHandler) { EXPECT_EQ(ClickedAt(GetParam().point), GetParam().clicked); }

INSTANTIATE_TEST_SUITE_P(
    Points, TopmostTest,
    ::testing::Values(HitCase{"only the backdrop", {600, 1000}, "Back"},
                      HitCase{"a later sibling lies on top", {150, 150}, "Front"},
                      HitCase{"a higher canvas lies on top, made first or not", {350, 350}, "Popup"},
                      HitCase{"a child without handlers passes the event up", {60, 60}, "Back"},
                      HitCase{"a graphic that is no raycast target is not hit", {250, 250}, "Front"},
                      HitCase{"outside every canvas", {-10, 50}, ""}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(RoutingTest, RaycastAllListsEveryHitTopmostFirst) {
  std::vector<engine::RaycastResult> hits;
  EventSystem::RaycastAll({350, 350}, hits);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_THAT(names, ElementsAre("Popup", "Front", "Back"));
  EXPECT_EQ(hits[0].sortingOrder, 5);
  EXPECT_GT(hits[1].depth, hits[2].depth);
}

TEST_F(RoutingTest, HiddenThingsAreNotHit) {
  // An inactive object, a disabled canvas: neither is drawn nor hit.
  popup->SetActive(false);
  EXPECT_EQ(ClickedAt({350, 350}), "Front");
  front->SetActive(false);
  EXPECT_EQ(ClickedAt({350, 350}), "Back");
  popup->SetActive(true);
  front->SetActive(true);
  top->GetComponent<engine::Canvas>()->enabled(false);
  EXPECT_EQ(ClickedAt({350, 350}), "Front");
  // A nested canvas switched off takes its subtree with it.
  front->AddComponent<engine::Canvas>()->enabled(false);
  EXPECT_EQ(ClickedAt({350, 350}), "Back");
}

TEST_F(RoutingTest, ChangingTheSortingOrderChangesWhatIsOnTop) {
  top->GetComponent<engine::Canvas>()->sortingOrder(-1);
  EXPECT_EQ(ClickedAt({350, 350}), "Front");
  // A nested canvas that overrides the sorting is drawn by its own order: above everything...
  auto* nested = front->AddComponent<engine::Canvas>();
  nested->overrideSorting(true);
  nested->sortingOrder(1);
  EXPECT_EQ(ClickedAt({350, 350}), "Front");
  // ...or under its own parent canvas.
  nested->sortingOrder(-2);
  EXPECT_EQ(ClickedAt({150, 150}), "Back");
}

TEST_F(RoutingTest, MovingAnObjectToTheFrontOfItsSiblingsPutsItOnTop) {
  back->SetAsLastSibling();
  EXPECT_EQ(ClickedAt({150, 150}), "Back");
}

TEST_F(RoutingTest, AGroupThatDoesNotBlockLetsPressesThrough) {
  auto* group = popup->AddComponent<CanvasGroup>();
  group->blocksRaycasts(false);
  EXPECT_EQ(ClickedAt({350, 350}), "Front");
  // ...unless a group below it starts afresh.
  auto* inner = MakeButton("Inner", popup, 0, 0, 100, 100);
  inner->AddComponent<CanvasGroup>()->ignoreParentGroups(true);
  EXPECT_EQ(ClickedAt({350, 350}), "Inner");
  EXPECT_EQ(ClickedAt({450, 450}), "Back");
  // A disabled group counts for nothing.
  group->enabled(false);
  EXPECT_EQ(ClickedAt({450, 450}), "Popup");
}

TEST_F(RoutingTest, ANonInteractableControlStillAbsorbsThePress) {
  popup->GetComponent<engine::Button>()->interactable(false);
  Dispatcher().ProcessTap({350, 350});
  // The press reaches the control's own handlers, the click raises nothing, and nothing below it
  // hears of the press at all.
  EXPECT_THAT(EventsOf("Down"), ElementsAre("Popup.Down"));
  EXPECT_THAT(EventsOf("onClick"), IsEmpty());
  EXPECT_THAT(EventsOf("Click"), ElementsAre("Popup.Click"));

  EventLog().clear();
  popup->GetComponent<engine::Button>()->interactable(true);
  popup->AddComponent<CanvasGroup>()->interactable(false);  // a group can switch it off too
  Dispatcher().ProcessTap({350, 350});
  EXPECT_THAT(EventsOf("onClick"), IsEmpty());
  EXPECT_THAT(EventsOf("Down"), ElementsAre("Popup.Down"));
}

TEST_F(RoutingTest, ADisabledButtonPassesItsEventsToTheHandlerAbove) {
  // A switched-off button takes no clicks; its object's other handlers still hear of the press.
  front->GetComponent<engine::Button>()->enabled(false);
  Dispatcher().ProcessTap({150, 150});
  EXPECT_THAT(EventsOf("onClick"), IsEmpty());
  EXPECT_THAT(EventsOf("Down"), ElementsAre("Front.Down"));
}

TEST_F(RoutingTest, APressReleasedElsewhereIsNoClick) {
  EventSystem& es = Dispatcher();
  es.ProcessPointerDown({150, 150});
  es.ProcessPointerUp({600, 1000});
  // The pressed control hears the release wherever it happens; nobody gets a click.
  EXPECT_THAT(EventsOf("Down"), ElementsAre("Front.Down"));
  EXPECT_THAT(EventsOf("Up"), ElementsAre("Front.Up"));
  EXPECT_THAT(EventsOf("Click"), IsEmpty());

  // Wandering off and coming back before the release is still a click.
  EventLog().clear();
  es.ProcessPointerDown({150, 150});
  es.ProcessPointerMove({600, 1000});
  es.ProcessPointerUp({160, 160});
  EXPECT_THAT(EventsOf("Click"), ElementsAre("Front.Click"));
  // Releasing on a child of the pressed control counts as releasing on it.
  EventLog().clear();
  es.ProcessPointerDown({600, 1000});
  es.ProcessPointerUp({60, 60});
  EXPECT_THAT(EventsOf("Click"), ElementsAre("Back.Click"));
}

TEST_F(RoutingTest, EnterAndExitFollowThePointer) {
  EventSystem& es = Dispatcher();
  es.ProcessPointerMove({600, 1000});
  es.ProcessPointerMove({150, 150});
  es.ProcessPointerMove({155, 155});
  es.ProcessPointerMove({60, 60});  // the icon is Back's child: Back is entered again
  EXPECT_THAT(EventsOf("Enter"), ElementsAre("Back.Enter", "Front.Enter", "Back.Enter"));
  EXPECT_THAT(EventsOf("Exit"), ElementsAre("Back.Exit", "Front.Exit"));
  EXPECT_TRUE(es.IsPointerOverGameObject());
}

TEST_F(RoutingTest, ADisabledDispatcherRoutesNothing) {
  EventSystem& es = Dispatcher();
  es.enabled(false);
  es.ProcessTap({150, 150});
  Input::TapCanvas({150, 150});
  t->RunFrame();
  EXPECT_THAT(EventLog(), IsEmpty());

  es.enabled(true);
  Input::TapCanvas({150, 150});
  t->RunFrame();
  EXPECT_THAT(EventsOf("onClick"), ElementsAre("Front.onClick"));
}

TEST_F(RoutingTest, AHeldPressLetsGoWithoutAClickWhenInputCloses) {
  EventSystem& es = Dispatcher();
  Input::PointerDownCanvas({150, 150});
  t->RunFrame();
  es.enabled(false);
  Input::PointerUpCanvas({150, 150});
  t->RunFrame();
  es.enabled(true);
  t->RunFrame();
  EXPECT_THAT(EventsOf("Up"), ElementsAre("Front.Up"));
  EXPECT_THAT(EventsOf("Click"), IsEmpty());
}

TEST_F(RoutingTest, TheFrameRoutesInjectedInputThroughTheScreen) {
  Dispatcher();
  // A window twice the design size, wider than the canvas: bars on the left and right.
  engine::Screen::SetSize(1640, 2560);
  const glm::vec2 pixel = engine::Screen::CanvasToScreen({150, 150});
  EXPECT_EQ(pixel, glm::vec2(100 + 300, 300));
  Input::Tap(pixel);
  t->RunFrame();
  EXPECT_THAT(EventsOf("onClick"), ElementsAre("Front.onClick"));
}

// A 20:9 phone: the canvas is 720 x 1600 and fills the window, so a bar anchored to the top
// edge sits under the top rows of pixels and one anchored to the bottom under the bottom rows.
TEST_F(RoutingTest, OnATallScreenTapsReachWhatIsAnchoredToTheEdges) {
  Dispatcher();
  engine::Screen::SetSize(1080, 2400);
  GameObject* edges = MakeCanvas("Edges", 9);
  auto anchorTo = [](GameObject* go, float edge) {
    auto& r = go->transform();
    r.anchorMin({0, edge});
    r.anchorMax({1, edge});
    r.pivot({0.5f, edge});
    r.anchoredPosition({0, 0});
    r.sizeDelta({0, 120});
  };
  anchorTo(MakeButton("TopBar", edges, 0, 0, 0, 0), 1);
  anchorTo(MakeButton("TabBar", edges, 0, 0, 0, 0), 0);
  struct Tap {
    glm::vec2 pixel;  // y up from the bottom-left
    const char* clicked;
  };
  // 120 canvas units are 180 pixels; the design's 1280 would end at pixel 1920.
  const Tap taps[] = {{{540, 2390}, "TopBar.onClick"},
                      {{1070, 2230}, "TopBar.onClick"},
                      {{540, 10}, "TabBar.onClick"},
                      {{20, 170}, "TabBar.onClick"},
                      {{540, 1900}, "Back.onClick"},  // the backdrop is 1280 tall, from the bottom
                      {{540, 2200}, ""}};
  for (const Tap& tap : taps) {
    SCOPED_TRACE(testing::Message() << tap.pixel.x << "," << tap.pixel.y);
    EventLog().clear();
    Input::Tap(tap.pixel);
    t->RunFrame();
    const std::vector<std::string> expected =
        *tap.clicked == '\0' ? std::vector<std::string>{} : std::vector<std::string>{tap.clicked};
    EXPECT_EQ(EventsOf("onClick"), expected);
  }
}

// A click handler that closes input, as the game's click guard does.
class Guard : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData&) override {
    EventLog().push_back("Guard.Click");
    EventSystem::current()->enabled(false);
  }
};

TEST_F(RoutingTest, InputClosedByAClickStopsTheRestOfTheFramesTaps) {
  Dispatcher();
  GameObject* guarded = MakePanel("Guarded", top, 0, 0, 100, 100);
  guarded->AddComponent<Guard>();
  Input::TapCanvas({50, 50});
  Input::TapCanvas({150, 150});
  t->RunFrame();
  EXPECT_THAT(EventLog(), ElementsAre("Guard.Click"));
}

// Lets presses through inside a hole, as a tutorial overlay does.
class Hole : public engine::Component, public engine::IRaycastFilter {
 public:
  engine::Rect hole;
  bool IsRaycastLocationValid(glm::vec2 p) override { return !hole.Contains(p); }
};

TEST_F(RoutingTest, ARaycastFilterLetsPressesThroughWhereItSays) {
  GameObject* overlay = MakeButton("Overlay", top, 0, 0, 720, 1280);
  overlay->AddComponent<Hole>()->hole = {100, 100, 100, 100};
  EXPECT_EQ(ClickedAt({150, 150}), "Front");
  EXPECT_EQ(ClickedAt({650, 650}), "Overlay");
}

TEST_F(RoutingTest, AMaskClipsHitsToItsRectangle) {
  GameObject* view = MakeBox("View", top, 0, 900, 200, 200);
  view->AddComponent<engine::RectMask2D>();
  MakeButton("Wide", view, 0, 0, 600, 200);
  EXPECT_EQ(ClickedAt({150, 1000}), "Wide");
  EXPECT_EQ(ClickedAt({500, 1000}), "Back");
  // Deeper down, past a nested mask: hit inside both rectangles only, wherever the control reaches.
  GameObject* inner = MakeBox("Inner", view, 100, 0, 300, 200);
  inner->AddComponent<engine::RectMask2D>();
  MakeButton("Deep", MakeBox("Row", inner, 0, 0, 600, 200), 50, 0, 500, 200);
  EXPECT_EQ(ClickedAt({180, 1000}), "Deep");
  EXPECT_EQ(ClickedAt({120, 1000}), "Wide");
  EXPECT_EQ(ClickedAt({350, 1000}), "Back");
  EXPECT_EQ(ClickedAt({180, 1150}), "Back") << "above the masks";
}

TEST_F(RoutingTest, TurnedAndScaledControlsAreHitWhereTheyAppear) {
  // Front turned a quarter about its bottom-left corner: it now spans x 100..-200, y 100..400.
  front->transform().localEulerAngles({0, 0, 90});
  EXPECT_EQ(ClickedAt({50, 150}), "Front");
  EXPECT_EQ(ClickedAt({350, 150}), "Back");
  front->transform().localEulerAngles({0, 0, 0});
  front->transform().localScale({0.5f, 0.5f, 1});
  EXPECT_EQ(ClickedAt({200, 200}), "Front");
  EXPECT_EQ(ClickedAt({300, 120}), "Back");
  // Flat to the viewer: not hit at all.
  front->transform().localScale({0, 1, 1});
  EXPECT_EQ(ClickedAt({100, 200}), "Back");
}

// Every hit at `point` by a walk that looks at each shown object (only a mask cuts it short): what
// the hit test must find however it narrows its search.
std::vector<const GameObject*> HitsByWalkingEverything(glm::vec2 point) {
  std::vector<const GameObject*> hits;
  const std::vector<engine::Canvas*> canvases = engine::DrawingCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    engine::WalkCanvas<true>(
        **it,
        [&](const engine::WalkNode& node, const engine::WalkState& s) {
          if (node.graphic->raycastTarget() && s.blocksRaycasts && engine::InClip(s, point) &&
              engine::HitsRect(s.world, s.rect, point) && engine::PassesRaycastFilters(*node.go, point))
            hits.push_back(node.go);
          return true;
        },
        [&](const engine::WalkState& s, const GameObject&) { return !engine::InClip(s, point); });
  return hits;
}

// The hit test skips subtrees that cannot cover the point and remembers what each covers until
// something moves. Random taps between random edits must hit what the plain walk hits, in order.
TEST_F(RoutingTest, SkippingWhatCannotBeHitChangesNoHit) {
  std::mt19937 random(17);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<GameObject*> boxes = {back, front, popup};
  GameObject* list = MakeBox("List", base, 20, 600, 680, 500);
  list->AddComponent<engine::RectMask2D>();
  boxes.push_back(list);
  // A canvas of its own order inside another: a placement above it moves everything on it.
  GameObject* stand = MakeBox("Stand", base, 0, 0, 720, 1280);
  GameObject* side = MakeBox("Side", stand, 0, 0, 720, 1280);
  auto* sideCanvas = side->AddComponent<engine::Canvas>();
  sideCanvas->overrideSorting(true);
  sideCanvas->sortingOrder(3);
  MakePanel("Leaf", MakeButton("Held", side, 100, 100, 400, 600), 50, 50, 100, 100);
  for (int i = 0; i < 40; ++i) {
    GameObject* parent = boxes[random() % boxes.size()];
    boxes.push_back(i % 3 == 0 ? MakePanel("P" + std::to_string(i), parent, uniform(-50, 300), uniform(-50, 300),
                                           uniform(10, 200), uniform(10, 200))
                               : MakeButton("B" + std::to_string(i), parent, uniform(-50, 300), uniform(-50, 300),
                                            uniform(10, 200), uniform(10, 200)));
  }
  struct Edit {
    const char* what;
    std::function<void(GameObject&)> apply;
  };
  const Edit edits[] = {
      {"moved",
       [&](GameObject& go) {
         go.transform().anchoredPosition({uniform(-100, 500), uniform(-100, 900)});
       }},
      {"resized",
       [&](GameObject& go) {
         go.transform().sizeDelta({uniform(0, 400), uniform(0, 400)});
       }},
      {"turned",
       [&](GameObject& go) {
         go.transform().localEulerAngles({0, 0, uniform(-180, 180)});
       }},
      {"scaled",
       [&](GameObject& go) {
         go.transform().localScale({uniform(0, 2), uniform(0, 2), 1});
       }},
      {"stretched",
       [&](GameObject& go) {
         go.transform().anchorMax({uniform(0, 1), uniform(0, 1)});
       }},
      {"hidden or shown", [&](GameObject& go) { go.SetActive(!go.activeSelf()); }},
      {"moved elsewhere", [&](GameObject& go) { go.transform().SetParent(&boxes[random() % 4]->transform(), false); }},
      {"put first", [&](GameObject& go) { go.SetSiblingIndex(0); }},
      {"the canvas's holder moved",
       [&](GameObject&) {
         stand->transform().anchoredPosition({uniform(-300, 300), uniform(-300, 300)});
         stand->transform().localScale({uniform(0.5f, 1.5f), uniform(0.5f, 1.5f), 1});
       }},
      {"a child added",
       [&](GameObject& go) { boxes.push_back(MakeButton("New", &go, uniform(-200, 200), 0, 80, 80)); }},
  };
  std::vector<engine::RaycastResult> hits;
  for (int round = 0; round < 200; ++round) {
    const Edit& edit = edits[random() % std::size(edits)];
    GameObject* target = boxes[4 + random() % (boxes.size() - 4)];
    edit.apply(*target);
    for (int tap = 0; tap < 10; ++tap) {
      const glm::vec2 point(uniform(-50, 770), uniform(-50, 1330));
      EventSystem::RaycastAll(point, hits);
      std::vector<const GameObject*> found;
      for (const auto& h : hits) found.push_back(h.gameObject.Get());
      for (std::size_t i = 1; i < hits.size(); ++i) ASSERT_LT(hits[i].depth, hits[i - 1].depth) << "topmost first";
      ASSERT_EQ(found, HitsByWalkingEverything(point)) << "round " << round << " after " << target->name() << " "
                                                       << edit.what << ", at " << point.x << ", " << point.y;
    }
  }
}

TEST_F(RoutingTest, HandlersMayDestroyWhatTheyWereSentTo) {
  class Destroyer : public engine::Component, public engine::IPointerDownHandler {
   public:
    void OnPointerDown(engine::PointerEventData&) override { engine::DestroyImmediate(&gameObject()); }
  };
  front->AddComponent<Destroyer>();
  EventSystem& es = Dispatcher();
  es.ProcessPointerDown({150, 150});
  es.ProcessPointerUp({150, 150});
  EXPECT_THAT(EventsOf("Click"), IsEmpty());
  EXPECT_EQ(ClickedAt({150, 150}), "Back");
}

}  // namespace
}  // namespace platform_test
