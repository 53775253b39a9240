// Buttons, toggles and their groups, and the snapping scroll list.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::Button;
using engine::Callback;
using engine::GameObject;
using engine::ScrollSnapList;
using engine::Toggle;
using engine::ToggleGroup;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ControlsTest = UiTest;

TEST_F(ControlsTest, AButtonShowsItsStateThroughItsTint) {
  GameObject* go = MakeButton("Button", MakeCanvas("Canvas"), 0, 0, 100, 100);
  auto* button = go->GetComponent<Button>();
  // A default block serves as the expectation because MakeButton leaves the button's colours
  // alone.
  const engine::ColorBlock colours;
  EXPECT_EQ(button->targetGraphic(), go->GetComponent<engine::Image>());
  EXPECT_EQ(button->tintColor(), colours.normalColor);
  engine::EventSystem& es = Dispatcher();
  es.ProcessPointerMove({50, 50});
  EXPECT_EQ(button->currentSelectionState(), engine::Selectable::SelectionState::Highlighted);
  es.ProcessPointerDown({50, 50});
  EXPECT_EQ(button->tintColor(), colours.pressedColor);
  // The pointer is still over the button after the release, so it returns to highlighted and not
  // to normal.
  es.ProcessPointerUp({50, 50});
  EXPECT_EQ(button->tintColor(), colours.highlightedColor);
  button->interactable(false);
  EXPECT_EQ(button->tintColor(), colours.disabledColor);
  // Without a transition the tint is white, even though the button is still not interactable.
  button->transition(engine::Selectable::Transition::None);
  EXPECT_EQ(button->tintColor(), engine::colors::white);
}

// Three presses, one event. The second is stopped by interactable, the third by the inactive
// object, although interactable is true again by then.
TEST_F(ControlsTest, PressFromCodeChecksLikeATap) {
  GameObject* go = MakeButton("Button", MakeCanvas("Canvas"), 0, 0, 100, 100);
  auto* button = go->GetComponent<Button>();
  button->Press();
  button->interactable(false);
  button->Press();
  button->interactable(true);
  go->SetActive(false);
  button->Press();
  EXPECT_THAT(EventsOf("onClick"), ElementsAre("Button.onClick"));
}

// Three tabs in a group, each logging its changes as "Name=on/off".
class ToggleTest : public UiTest {
 protected:
  ToggleTest() {
    GameObject* canvas = MakeCanvas("Canvas");
    group = canvas->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      // Tab i covers x from 100 * i to 100 * i + 100, so taps at x = 150 and x = 250 land on Tab1
      // and Tab2.
      GameObject* go = MakePanel("Tab" + std::to_string(i), canvas, 100.0f * static_cast<float>(i), 0, 100, 100);
      auto* toggle = go->AddComponent<Toggle>();
      const std::string name = go->name();
      // The name is captured by value because the local string is gone before the callback runs.
      toggle->onValueChanged.Add(
          Callback<bool>::Keyed(go, [name](bool on) { EventLog().push_back(name + (on ? "=on" : "=off")); }));
      toggle->group(group);
      tabs.push_back(toggle);
    }
    // Every test starts with Tab0 on. The changes made on the way here are logged too, hence the
    // clear that follows.
    tabs[0]->isOn(true);
    EventLog().clear();
  }
  ToggleGroup* group;
  std::vector<Toggle*> tabs;
};

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOff) {
  tabs[2]->isOn(true);
  // The toggle giving way reports before the one that was turned on.
  EXPECT_THAT(EventLog(), ElementsAre("Tab0=off", "Tab2=on"));
  EXPECT_THAT(group->ActiveToggles(), ElementsAre(tabs[2]));
  // Setting the same state again tells nobody.
  EventLog().clear();
  tabs[2]->isOn(true);
  EXPECT_THAT(EventLog(), IsEmpty());
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessTheGroupAllowsNone) {
  // Switching off the only toggle on is refused, and told as "on" once more.
  tabs[0]->isOn(false);
  EXPECT_TRUE(tabs[0]->isOn());
  EXPECT_THAT(EventLog(), ElementsAre("Tab0=on"));
  group->allowSwitchOff(true);
  tabs[0]->isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  // Without a group a toggle is free.
  tabs[1]->group(nullptr);
  tabs[1]->isOn(true);
  // Tab2 turning on would have switched Tab1 off had it still been in the group.
  tabs[2]->isOn(true);
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_THAT(group->toggles(), ElementsAre(tabs[0], tabs[2]));
}

TEST_F(ToggleTest, ATapFlipsAnInteractableToggle) {
  Dispatcher().ProcessTap({150, 50});
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_FALSE(tabs[0]->isOn());
  tabs[2]->interactable(false);
  // The tap on the disabled toggle changes nothing at all: Tab1 stays on and the log gains no
  // line.
  Dispatcher().ProcessTap({250, 50});
  EXPECT_FALSE(tabs[2]->isOn());
  EXPECT_THAT(EventLog(), ElementsAre("Tab0=off", "Tab1=on"));
}

TEST_F(ToggleTest, WithoutNotifyNobodyHears) {
  // Silence covers the whole group: Tab0 is switched off as usual, but its listener is not called
  // either.
  tabs[1]->SetIsOnWithoutNotify(true);
  EXPECT_THAT(EventLog(), IsEmpty());
  EXPECT_FALSE(tabs[0]->isOn());
  // A check mark shows only while its toggle is on.
  GameObject* mark = MakePanel("Mark", &tabs[2]->gameObject(), 0, 0, 10, 10);
  // Attaching the mark to a toggle that is off hides it at once, without waiting for a change.
  tabs[2]->graphic(mark->GetComponent<engine::Image>());
  EXPECT_EQ(mark->GetComponent<engine::Image>()->rendererAlpha(), 0.0f);
  tabs[2]->isOn(true);
  EXPECT_EQ(mark->GetComponent<engine::Image>()->rendererAlpha(), 1.0f);
}

TEST_F(ToggleTest, AnInactiveToggleLeavesItsGroup) {
  tabs[0]->gameObject().SetActive(false);
  EXPECT_THAT(group->toggles(), ElementsAre(tabs[1], tabs[2]));
  tabs[1]->isOn(true);
  EXPECT_TRUE(tabs[0]->isOn());  // not in the group while away
  tabs[0]->gameObject().SetActive(true);
  // Back in the group while on: the others give way.
  EXPECT_FALSE(tabs[1]->isOn());
}

TEST_F(ControlsTest, AGroupWithNoneOnTurnsItsFirstOnWhenItStarts) {
  GameObject* canvas = MakeCanvas("Canvas");
  auto* g = canvas->AddComponent<ToggleGroup>();
  auto* a = MakePanel("A", canvas, 0, 0, 10, 10)->AddComponent<Toggle>();
  auto* b = MakePanel("B", canvas, 0, 0, 10, 10)->AddComponent<Toggle>();
  a->group(g);
  b->group(g);
  // Joining a group turns nothing on by itself; the group picks its first toggle when it starts,
  // which takes a frame.
  t->RunFrame();
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());
}

// A list of five 100-wide cells, 120 apart, in a 400-wide view; cell 3 has a button of its own.
class ScrollListTest : public UiTest {
 protected:
  ScrollListTest() {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakePanel("View", canvas, 160, 500, 400, 200);
    // The view was placed by its corner. Moving the pivot to the middle and the position to (160 +
    // 200, 500 + 100) leaves it covering the same area.
    view->transform().pivot({0.5f, 0.5f});
    view->transform().anchoredPosition({360, 600});  // centred at (360, 600)
    list = view->AddComponent<ScrollSnapList>();
    list->cellSpacing(120);
    list->onSelect.Add(Callback<int>::Keyed(this, [](int i) { EventLog().push_back("select " + std::to_string(i)); }));
    for (int i = 0; i < 5; ++i) {
      GameObject* cell = MakePanel("Cell" + std::to_string(i), view, 0, 0, 100, 100);
      // With centred pivots a cell's position is its middle, so the selected cell can be compared
      // with 360 directly.
      cell->transform().pivot({0.5f, 0.5f});
    }
    // The button fills Cell3 completely, so no press on that cell can miss it.
    MakeButton("Inner", view->GetChild(3), 0, 0, 100, 100);
    list->SelectIndex(0);
    EventLog().clear();
    es = &Dispatcher();
  }
  float CellX(int i) const { return list->GetCell(i)->position().x; }
  // Swipes along y = 600, the middle of the row, with a stop halfway so that the list sees
  // movement in steps.
  void Drag(float fromX, float toX) {
    es->ProcessPointerDown({fromX, 600});
    es->ProcessPointerMove({(fromX + toX) / 2, 600});
    es->ProcessPointerMove({toX, 600});
    es->ProcessPointerUp({toX, 600});
  }
  ScrollSnapList* list;
  engine::EventSystem* es;
};

TEST_F(ScrollListTest, CellsLineUpAroundTheSelectedOne) {
  EXPECT_EQ(list->cellCount(), 5);
  EXPECT_EQ(CellX(0), 360);
  EXPECT_EQ(CellX(2), 360 + 240);
  list->SelectIndex(2);
  // No frame has run since the call: selecting from code moves the cells at once, unlike the snap
  // after a drag.
  EXPECT_EQ(CellX(2), 360);
  EXPECT_EQ(CellX(0), 360 - 240);
  list->SelectIndex(9);  // clamped
  EXPECT_EQ(list->selectedIndex(), 4);
  EXPECT_THAT(EventLog(), ElementsAre("select 2", "select 4"));
}

TEST_F(ScrollListTest, ADragMovesTheCellsAndTheReleaseSnapsToTheNearest) {
  es->ProcessPointerDown({400, 600});
  es->ProcessPointerMove({300, 600});
  EXPECT_TRUE(list->dragging());
  // The position counts in cells. Moving 100 to the left with a spacing of 120 gives 0.833, and
  // Cell0 goes from 360 to 260. The full distance from the press counts, including what it took to
  // pass the drag threshold.
  EXPECT_NEAR(list->position(), 100.0f / 120.0f, 1e-5f);
  EXPECT_NEAR(CellX(0), 260, 1e-3f);
  es->ProcessPointerMove({250, 600});
  es->ProcessPointerUp({250, 600});
  // 150 / 120 = 1.25, so the nearest cell is 1. It is reported on release, before the slide to it
  // has finished.
  EXPECT_THAT(EventLog(), ElementsAre("select 1"));
  EXPECT_TRUE(list->snapping());
  t->RunFor(0.5);
  EXPECT_FALSE(list->snapping());
  EXPECT_EQ(list->position(), 1.0f);
  EXPECT_EQ(CellX(1), 360);

  // A drag past the end comes back to the last cell.
  EventLog().clear();
  // The press at 700 lies outside the view, whose right edge is at 560, but Cell4 spans 670 to 770
  // there and passes the drag on to the list. The swipe is 1200 long, ten cells' worth.
  Drag(700, -500);
  t->RunFor(0.5);
  EXPECT_EQ(list->selectedIndex(), 4);
  EXPECT_THAT(EventLog(), ElementsAre("select 4"));
}

TEST_F(ScrollListTest, ATapOnACellSelectsIt) {
  es->ProcessTap({360 + 120, 600});
  EXPECT_THAT(EventLog(), ElementsAre("select 1"));
  // A cell with its own button keeps its taps.
  EventLog().clear();
  // Lets Cell1 settle at 360, so that x = 600 is two steps on from it and belongs to Cell3. While
  // the list stood at 0, Cell2 was there.
  t->RunFor(0.5);
  es->ProcessTap({360 + 240, 600});
  EXPECT_THAT(EventsOf("onClick"), ElementsAre("Inner.onClick"));
  EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(ScrollListTest, ADragOverAButtonIsNoClick) {
  list->SelectIndex(3);
  EventLog().clear();
  // 30 / 120 is a quarter of a cell, too little to change the selection but enough to count as a
  // drag. Inner still gets its Up, so a press never stays open.
  Drag(360, 330);
  EXPECT_THAT(EventsOf("Down"), ElementsAre("Inner.Down"));
  EXPECT_THAT(EventsOf("Up"), ElementsAre("Inner.Up"));
  EXPECT_THAT(EventsOf("onClick"), IsEmpty());
  // A short wobble under the drag threshold is still a tap.
  EventLog().clear();
  es->ProcessPointerDown({360, 600});
  es->ProcessPointerMove({365, 600});
  es->ProcessPointerUp({365, 600});
  EXPECT_THAT(EventsOf("onClick"), ElementsAre("Inner.onClick"));
}

TEST_F(ScrollListTest, AClosedListIgnoresSwipesAndTaps) {
  list->interactable(false);
  // In an open list this swipe of 300 would have moved the cells by 2.5 places.
  Drag(400, 100);
  es->ProcessTap({360 + 120, 600});
  t->RunFor(0.5);
  EXPECT_EQ(list->position(), 0.0f);
  EXPECT_THAT(EventLog(), IsEmpty());
  // Code still selects.
  list->SelectIndex(2);
  EXPECT_EQ(list->selectedIndex(), 2);
}

TEST_F(ScrollListTest, AVerticalListRunsDownwards) {
  list->axis(ScrollSnapList::Axis::Vertical);
  list->SelectIndex(1);
  // World y grows upwards, so a later cell has a smaller y.
  EXPECT_EQ(list->GetCell(2)->position().y, 600 - 120);
  // Dragging up brings later cells into the middle.
  es->ProcessPointerDown({360, 560});
  es->ProcessPointerMove({360, 600});
  es->ProcessPointerMove({360, 690});
  // 130 / 120 is a little over one cell, so the release goes from index 1 to the nearest, 2.
  es->ProcessPointerUp({360, 690});
  EXPECT_EQ(list->selectedIndex(), 2);
}

}  // namespace
}  // namespace platform_test
