/*
 * Checks that systems can be added and removed in mid-frame, and that engines nest. Systems write
 * to a shared log, cleared between frames so that each expectation covers one frame. The nesting
 * test relies on scope: when the inner engine is destroyed, the static lookups must answer for the
 * outer one again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/internal/world.h"
#include "platform/sequence.h"
#include "probe.h"

namespace platform_test {
namespace {

using ::testing::ElementsAre;

TEST_F(EngineTest, SystemsMayAddAndRemoveSystemsWhileTheyRun) {
  // Each reads its own captures after changing the list.
  int once = 0;
  // Captured by reference because the id is assigned only after AddSystem returns; the body reads
  // it later, during RunFrame.
  once = t->AddSystem(engine::FramePhase::AfterUpdate, [this, &once, label = std::string("once")] {
    t->RemoveSystem(once);
    Note(label);
  });
  int spawned = 0;
  t->AddSystem(engine::FramePhase::AfterUpdate, [this, &spawned, label = std::string("spawner")] {
    // Adds only on the first run, when the count is 0, so the second frame still logs "spawned"
    // once.
    if (spawned++ == 0) t->AddSystem(engine::FramePhase::AfterUpdate, [] { Note("spawned"); });
    Note(label);
  });
  const int render = t->AddSystem(engine::FramePhase::Render, [] { Note("render"); });

  t->RunFrame();
  // Removing itself makes no other system miss its turn; an added one runs in the order added.
  EXPECT_THAT(HookLog(), ElementsAre("once", "spawner", "spawned", "render"));
  HookLog().clear();
  t->RunFrame();
  EXPECT_THAT(HookLog(), ElementsAre("spawner", "spawned", "render"));
  HookLog().clear();
  t->RemoveSystem(render);
  t->RemoveSystem(12345);
  t->RunFrame();
  EXPECT_THAT(HookLog(), ElementsAre("spawner", "spawned"));
}

TEST(EngineNestingTest, ANewEngineIsCurrentUntilItGoes) {
  testing_support::TestEngine outer{testing_support::EngineSetup{}};
  engine::GameObject* kept = engine::GameObject::Create("Outer");
  {
    testing_support::TestEngine inner{testing_support::EngineSetup{}};
    EXPECT_EQ(&engine::Engine::Current(), &*inner);
    EXPECT_EQ(engine::GameObject::Find("Outer"), nullptr) << "each engine has its own world";
    engine::GameObject::Create("Inner");
    inner->RunFrames(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
  }
  EXPECT_EQ(&engine::Engine::Current(), &*outer);
  EXPECT_EQ(&engine::World::Current(), &outer->world());
  EXPECT_EQ(&engine::SequenceScheduler::Current(), &outer->sequences());
  EXPECT_EQ(engine::GameObject::Find("Outer"), kept);
  EXPECT_EQ(engine::GameObject::Find("Inner"), nullptr);
  // The outer engine ran no frames, so the inner one's 3 must not show here.
  EXPECT_EQ(engine::Time::frameCount(), 0);
}

}  // namespace
}  // namespace platform_test
