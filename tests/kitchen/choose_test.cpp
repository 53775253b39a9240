// Choosing the ingredient grade, and the collapsible section.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "kitchen/choose_vegetable_panel.h"
#include "kitchen/main_click_panel.h"
#include "nav_fixture.h"
#include "platform/tween.h"
#include "ui/canvas_layers.h"
#include "ui/panel.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

class ChooseVegetable : public kitchen_test::MainSceneTest {
 protected:
  // Opened as the kitchen's "Switch" button opens it.
  GameObject* Open() {
    GameObject* go = Panel::ShowPanel(CanvasLayers::PopCanvas(), PanelType::ChooseVegetablePanel);
    if (go == nullptr) return nullptr;
    if (auto* panel = go->GetComponent<ChooseVegetablePanel>()) panel->Init();
    t->RunFrame();
    return go;
  }
};

// Each grade sets the points one piece takes to grade × 100 and closes the pop-up.
TEST_F(ChooseVegetable, EachGradeSetsThePointsOfAPieceAndCloses) {
  auto* kitchen = GameObject::FindObjectOfType<MainClickPanel>(true);
  ASSERT_NE(kitchen, nullptr);
  const struct {
    const char* button;
    int32_t points;
  } grades[] = {{"AButton", 100}, {"BButton", 200}, {"CButton", 300}, {"DButton", 400}};
  for (const auto& grade : grades) {
    SCOPED_TRACE(grade.button);
    GameObject* go = Open();
    ASSERT_NE(go, nullptr);
    log.Clear();
    Tap(std::string("PopCanvas/ChooseVegetablePanel/Panel/") + grade.button);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "clickMaxValue:" + std::to_string(grade.points)));
    EXPECT_EQ(kitchen->clickMaxValue, grade.points);
    EXPECT_FALSE(go->activeInHierarchy());
  }
}

// The close button only closes: nothing about the kitchen changes.
TEST_F(ChooseVegetable, ClosingWithoutChoosingChangesNothing) {
  auto* kitchen = GameObject::FindObjectOfType<MainClickPanel>(true);
  ASSERT_NE(kitchen, nullptr);
  const int32_t before = kitchen->clickMaxValue;
  GameObject* go = Open();
  ASSERT_NE(go, nullptr);
  Tap("PopCanvas/ChooseVegetablePanel/Panel/ExitButton");
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(kitchen->clickMaxValue, before);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "clickMaxValue:"));
}

// The section folds while the toggle is on; a second after start it is shown unfolded whatever
// the toggle says.
TEST(ContentToggleSection, FoldsWithTheToggleAndOpensASecondAfterStart) {
  testing_support::TestEngine t;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* header = GameObject::Create("Header", canvas);
  header->AddComponent<engine::Image>();
  auto* toggle = header->AddComponent<engine::Toggle>();
  toggle->isOn(true);
  header->AddComponent<BaseToggle>();
  auto* section = header->AddComponent<ContentToggle>();
  GameObject* arrow = GameObject::Create("Arrow", header);
  section->thisImage = arrow->AddComponent<engine::Image>();
  GameObject* body = GameObject::Create("Body", canvas);
  section->ChildGo = body;

  t->RunFrame();  // starts: the toggle is on, so the section folds
  t->RunFor(0.6);
  EXPECT_NEAR(body->transform().localScale().x, 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(arrow->transform().localEulerAngles().z), 180.0f, 1e-3f);

  t->RunFor(1.0);  // a second after start it unfolds, the toggle still on
  EXPECT_TRUE(toggle->isOn());
  EXPECT_NEAR(body->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(std::fmod(arrow->transform().localEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-3f);

  toggle->isOn(false);
  toggle->isOn(true);
  t->RunFor(0.6);
  EXPECT_NEAR(body->transform().localScale().x, 0.0f, 1e-4f);
}

}  // namespace
