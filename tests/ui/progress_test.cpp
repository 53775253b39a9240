// The bars: drawing, the integer bookkeeping with its completion list, and the cell bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"
#include "support/test_engine.h"
#include "ui/base_text.h"
#include "ui/progress.h"

namespace {

using engine::Callback;
using engine::GameObject;
using ::testing::ElementsAre;

// Puts the image, the label, the drawing component and the bookkeeping on one object. A recorder
// on the completion list stores the maximum passed to each completion, so the tests can check both
// how often and with what value it ran.
class BarTest : public ::testing::Test {
 protected:
  BarTest() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::Create("CutBar", canvas);
    go->transform().isRect(true);
    fill = go->AddComponent<engine::Image>();
    go->AddComponent<engine::Text>();
    drawn = go->AddComponent<Progess>();
    bar = go->AddComponent<ProgressParent>();
    bar->progess = drawn;
    bar->onCompleteFunAdd(Callback<int>::Keyed(this, [this](int max) { completions.push_back(max); }));
  }
  std::string Label() { return drawn->tmp()->text(); }

  testing_support::TestEngine t;
  engine::Image* fill;
  Progess* drawn;
  ProgressParent* bar;
  std::vector<int> completions;
};

// A flip bar ignores the value given and starts at its maximum: 5 of 20 becomes 20 and a full
// image. The normal bar keeps 5 and fills to 5 / 20 = 0.25.
TEST_F(BarTest, SettingAFlipBarStartsItFullAndANormalOneAtItsValue) {
  struct Case {
    bool flip, setText;
    int value;
    float fill;
    const char* label;
  };
  const Case cases[] = {
      {true, true, 20, 1.0f, "20/20"}, {false, true, 5, 0.25f, "5/20"}, {false, false, 5, 0.25f, "old"}};
  for (const auto& c : cases) {
    // Reset in every round, so a label left by the previous case cannot pass; the third case
    // expects it untouched.
    drawn->SetText("old");
    bar->SetProgress(5, 20, c.flip, c.setText);
    EXPECT_EQ(bar->Value, c.value);
    EXPECT_EQ(bar->MaxValue, 20);
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill);
    EXPECT_EQ(Label(), c.label);
  }
}

// Counts down from 10 by 4: 6, then 2, then 2 - 4 = -2, which completes. The -2 is not carried
// into the next round; the bar ends full, with value and label at 1.
TEST_F(BarTest, AFlipBarRunsEmptyDropsTheOvershootAndHoldsOne) {
  bar->SetProgress(0, 10, true, true);
  bar->AddProgress(4, true);
  EXPECT_EQ(Label(), "6/10");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.6f);
  bar->AddProgress(4, true);
  EXPECT_TRUE(completions.empty());
  bar->AddProgress(4, true);  // 2 left, hit by 4
  EXPECT_EQ(bar->Value, 1);
  EXPECT_EQ(fill->fillAmount(), 1.0f);
  EXPECT_EQ(Label(), "1");
  EXPECT_THAT(completions, ElementsAre(10));
}

// Counts 1, 2, 3 of 3 and completes on the third step, not before. AddProgress writes the label
// even though SetProgress was told not to.
TEST_F(BarTest, ANormalBarCompletesWhenFullAndEndsAtZero) {
  bar->SetProgress(0, 3, false, false);
  bar->AddProgress(1, false);
  bar->AddProgress(1, false);
  EXPECT_TRUE(completions.empty());
  EXPECT_EQ(Label(), "2/3");
  bar->AddProgress(1, false);
  EXPECT_THAT(completions, ElementsAre(3));
  EXPECT_EQ(bar->Value, 0);
  EXPECT_EQ(fill->fillAmount(), 0.0f);
  EXPECT_EQ(Label(), "0");
}

// The direction is chosen by each AddProgress call, not by how the bar was set. 0 of 0 is not full
// for a normal bar, but for a flip bar nothing is left, so it completes with maximum 0 and goes to
// 1.
TEST_F(BarTest, AZeroMaximumCompletesOnlyAFlipBar) {
  bar->SetProgress(0, 0, false, true);
  bar->AddProgress(0, false);  // 0 / 0
  EXPECT_TRUE(completions.empty());
  bar->AddProgress(0, true);
  EXPECT_THAT(completions, ElementsAre(0));
  EXPECT_EQ(bar->Value, 1);
}

TEST_F(BarTest, CompletionCallbacksRunInOrderAndRemovalTakesTheLatest) {
  std::vector<std::string> order;
  // Drops the fixture's recorder, so the list holds just what this test adds.
  bar->onCompleteCreal();
  auto a = Callback<int>::Keyed(&order, [&order](int) { order.push_back("a"); });
  int keyB = 0;
  auto b = Callback<int>::Keyed(&keyB, [&order](int) { order.push_back("b"); });
  bar->onCompleteFunAdd(a);
  bar->onCompleteFunAdd(b);
  bar->onCompleteFunAdd(a);
  // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a, which
  // the order check tells apart.
  bar->onCompleteFunRemove(a);
  bar->Complete();
  EXPECT_THAT(order, ElementsAre("a", "b"));
  bar->onCompleteCreal();
  bar->Complete();
  EXPECT_EQ(order.size(), 2u);
}

// The one-argument call is remembered, while the two-argument call only draws: the image shows
// 0.75 and GetProgress still returns 0.25. Reading the value also logs it.
TEST_F(BarTest, TheDrawnBarRemembersOnlyWhatItIsToldToKeep) {
  drawn->SetProgress(0.25f);
  drawn->SetProgress(0.0f, 0.75f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(drawn->GetProgress(), 0.25f);
  EXPECT_THAT(log.Lines(engine::LogLevel::Info), ElementsAre("0.25"));
  drawn->SetColor(engine::colors::red);
  EXPECT_EQ(fill->color(), engine::colors::red);
}

// This object has neither label nor image: the label is made on first use, and the value is still
// kept without an image to draw.
TEST_F(BarTest, ALabelIsAddedWhenTheBarHasNone) {
  GameObject* go = GameObject::Create("Plain");
  auto* plain = go->AddComponent<Progess>();
  plain->SetText("x");
  EXPECT_NE(go->GetComponent<BaseText>(), nullptr);
  plain->SetProgress(0.5f);  // no image: nothing to draw, nothing breaks
  EXPECT_EQ(plain->GetProgress(), 0.5f);
}

TEST_F(BarTest, ACellBarLightsItsCellsAndSaysWhenAskedForMore) {
  GameObject* row = GameObject::Create("Stars", fill->gameObject().parent());
  row->transform().isRect(true);
  row->AddComponent<engine::HorizontalLayoutGroup>();
  GameObject* cell = GameObject::Create("Star", row);
  cell->transform().isRect(true);
  auto* cells = row->AddComponent<ProgessPro>();
  cells->prog = cell->AddComponent<engine::Image>();
  cells->SetMaxValue(5);
  // The second maximum replaces the first: three cells remain, not eight.
  cells->SetMaxValue(3);
  t->RunFrame();
  EXPECT_FALSE(cell->activeSelf());
  ASSERT_EQ(cells->cells().size(), 3u);
  EXPECT_EQ(row->childCount(), 4u);  // the template and three cells
  for (const auto& c : cells->cells()) EXPECT_EQ(c->color().a, 0.0f);
  engine::LogCapture log;
  // 5 is more than the three cells, so all of them light and a warning is logged. Alpha 1 is a lit
  // cell, alpha 0 a dark one.
  cells->SetValue(5);
  for (const auto& c : cells->cells()) EXPECT_EQ(c->color().a, 1.0f);
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning),
              ElementsAre("5 0", "SetColor=1", "SetColor=1", "SetColor=1", "progess>=_images.Count"));
  // A lower value must also darken cells that were already lit.
  cells->SetValue(1);
  EXPECT_EQ(cells->cells()[0]->color().a, 1.0f);
  EXPECT_EQ(cells->cells()[1]->color().a, 0.0f);
}

}  // namespace
