#include <gtest/gtest.h>

#include "platform/time.h"
#include "platform/ui_effects.h"
#include "ui_fixture.h"

namespace platform_test {
namespace {

using engine::UIGreyscale;
using engine::UIShine;

class EffectsTest : public UiTest {
 protected:
  EffectsTest() { icon = MakePanel("Icon", MakeCanvas("Canvas"), 0, 0, 100, 100); }
  // Runs frames (60 a second) for `seconds` of real time.
  void Run(double seconds) { t->RunFrames(static_cast<int64_t>(seconds * 60 + 0.5)); }
  engine::GameObject* icon;
};

TEST_F(EffectsTest, GreyscaleFadesOnRealTime) {
  auto* grey = icon->AddComponent<UIGreyscale>();
  EXPECT_EQ(grey->amount(), 1.0f);  // added to grey a picture
  grey->FadeTo(0, 1);
  engine::Time::timeScale(0);  // a paused game still fades its interface
  Run(0.5);
  EXPECT_NEAR(grey->amount(), 0.5f, 0.02f);
  EXPECT_TRUE(grey->fading());
  Run(0.6);
  EXPECT_EQ(grey->amount(), 0.0f);
  EXPECT_FALSE(grey->fading());
  // Setting the amount stops a fade; a fade of no length lands at once; targets are clamped.
  grey->FadeTo(1, 1);
  grey->amount(0.3f);
  Run(0.5);
  EXPECT_EQ(grey->amount(), 0.3f);
  grey->FadeTo(7, 0);
  EXPECT_EQ(grey->amount(), 1.0f);
}

TEST_F(EffectsTest, ShineSweepsThenWaitsThenSweepsAgain) {
  auto* shine = icon->AddComponent<UIShine>();
  shine->width(0.2f);
  shine->duration(1);
  shine->delay(2);
  EXPECT_FALSE(shine->playing());
  shine->Play();
  EXPECT_NEAR(shine->position(), -0.1f, 1e-6f);  // just outside the left edge
  Run(0.5);
  EXPECT_TRUE(shine->sweeping());
  EXPECT_NEAR(shine->position(), 0.5f, 0.02f);
  Run(1.0);  // 1.5 s: waiting
  EXPECT_TRUE(shine->playing());
  EXPECT_FALSE(shine->sweeping());
  Run(1.75);  // 3.25 s: a quarter into the second sweep
  EXPECT_TRUE(shine->sweeping());
  EXPECT_NEAR(shine->position(), -0.1f + 1.2f * 0.25f, 0.02f);
  shine->Stop();
  EXPECT_FALSE(shine->playing());
}

TEST_F(EffectsTest, AShineThatDoesNotLoopEndsAfterOneSweep) {
  auto* shine = icon->AddComponent<UIShine>();
  shine->loop(false);
  shine->Play();
  Run(1.1);
  EXPECT_FALSE(shine->playing());
}

TEST_F(EffectsTest, AShineCanStartWhenShown) {
  icon->SetActive(false);
  auto* shine = icon->AddComponent<UIShine>();
  shine->playOnEnable(true);
  EXPECT_FALSE(shine->playing());
  icon->SetActive(true);
  EXPECT_TRUE(shine->playing());
}

}  // namespace
}  // namespace platform_test
