/*
 * Runs delayed actions on a test engine and counts frames to check when they fire. A wait can be
 * started on the DelayAction service or as a sequence on another component, and it then depends on
 * that component's object staying active. Waits are measured in scaled game time, and even a zero
 * wait needs a frame to pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/test_engine.h"
#include "util/delay_action.h"

using engine::GameObject;
using Marrowfield::DelayAction;
using testing_support::TestEngine;

namespace {

class Panel final : public engine::Component {};

}  // namespace

TEST(DelayAction, ZeroDelayRunsOnTheNextFrameNotAtOnce) {
  TestEngine t;
  int runs = 0;
  DelayAction::Instance()->StartDelayFunc(0.0f, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  t->RunFrame();
  EXPECT_EQ(runs, 1);
  t->RunFrames(5);
  EXPECT_EQ(runs, 1);
}

TEST(DelayAction, AWaitOnAClosedPanelIsDroppedWhileTheServiceOneRuns) {
  TestEngine t;
  Panel* panel = GameObject::Create("Panel")->AddComponent<Panel>();
  std::vector<std::string> ran;
  panel->StartSequence(DelayAction::DelayFunc(1.0f, [&] { ran.push_back("panel"); }));
  DelayAction::Instance()->StartDelayFunc(1.0f, [&] { ran.push_back("service"); });
  t->RunFrames(30);
  // Hidden at 0.5 s and shown again at 1.5 s. Running on to 2.5 s shows that the wait was dropped,
  // not paused.
  panel->gameObject().SetActive(false);  // pooled away
  t->RunFrames(60);
  panel->gameObject().SetActive(true);
  t->RunFrames(60);
  EXPECT_EQ(ran, std::vector<std::string>{"service"});
}

TEST(DelayAction, WaitsCountGameTimeAndEndInOrder) {
  TestEngine t;
  engine::Time::timeScale(0.5f);
  std::vector<std::pair<std::string, int64_t>> ran;
  auto* service = DelayAction::Instance();
  // The longer wait is started first, so the result's order comes from the delays and not from the
  // order of the calls.
  service->StartSequence(service->Delay(1.0f, [&] { ran.emplace_back("1s", engine::Time::frameCount()); }));
  service->StartSequence(DelayAction::Func<int, std::string>(
      0.5f, [&](int n, std::string s) { ran.emplace_back(s + std::to_string(n), engine::Time::frameCount()); }, 7,
      std::string("typed")));
  service->StartDelayFunc(0.5f, {});  // no action: nothing to run, nothing breaks
  t->RunFrames(200);
  // At half speed, half a game second takes 60 frames and one game second 120.
  EXPECT_EQ(ran, (std::vector<std::pair<std::string, int64_t>>{{"typed7", 60}, {"1s", 120}}));

  engine::LogCapture log;
  service->StartSequence(DelayAction::Func<int>(0.0f, {}, 1));
  t->RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DelayAction.Func: no action to run"));
}
