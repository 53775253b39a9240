/*
 * Checks how the pool lends and takes back objects made from prefabs. GetObject reuses an idle
 * object or makes one, and PushObject hides it and queues it under its template's name. The tests
 * follow objects through that cycle, including clones made elsewhere, delayed returns and a scene
 * change in between.
 */
#include <gtest/gtest.h>

#include "platform/internal/world.h"
#include "platform/transform.h"
#include "support/test_engine.h"
#include "util/object_pool.h"

using engine::GameObject;
using ObjPool::ObjectPool;
using testing_support::TestEngine;

namespace {

// Must run before the first GetObject of this path, since these tests do not use the shipped
// assets.
void WriteTip(TestEngine& t) {
  t.WriteAsset("Prefab/UI/TipPanel.json", R"({ "name": "TipPanel", "children": [ { "name": "Text" } ] })");
}

}  // namespace

TEST(ObjectPool, IdleObjectsComeBackInTheOrderTheyWereReturned) {
  TestEngine t;
  WriteTip(t);
  ObjectPool& pool = ObjectPool::Instance();
  GameObject* a = pool.GetObject("Prefab/UI/TipPanel");
  GameObject* b = pool.GetObject("Prefab/UI/TipPanel");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "TipPanel");
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parent()->name(), "TipPanelPool");
  EXPECT_EQ(a->parent()->parent()->name(), "ObjectPool");
  EXPECT_EQ(a->transform().position(), glm::vec3(1.0f));

  // Returned as b, a and handed out as b, a: first in, first out.
  pool.PushObject(b);
  pool.PushObject(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.GetObject("Prefab/UI/TipPanel"), b);
  EXPECT_EQ(pool.GetObject("Prefab/UI/TipPanel"), a);
  EXPECT_TRUE(a->activeSelf());
}

TEST(ObjectPool, ClonesQueueUnderTheirTemplateName) {
  TestEngine t;
  WriteTip(t);
  ObjectPool& pool = ObjectPool::Instance();
  // Returned before the pool ever made anything: still queued, not lost with a fresh holder.
  GameObject* early = GameObject::Create("Early(Clone)");
  pool.PushObject(early);
  EXPECT_EQ(pool.objectPool.at("Early").size(), 1u);
  EXPECT_FALSE(early->activeSelf());
  GameObject* made = pool.GetObject("Prefab/UI/TipPanel");
  pool.PushObject(made);
  // The "(Clone)" suffix is cut from the name to find the queue, so this copy joins the object the
  // pool made itself, giving two.
  GameObject* copy = GameObject::Create("TipPanel(Clone)");
  pool.PushObject(copy);
  EXPECT_EQ(copy->parent()->name(), "TipPanelPool");
  EXPECT_EQ(pool.objectPool.at("TipPanel").size(), 2u);
}

TEST(ObjectPool, MissingResourcesAndDelayedReturns) {
  TestEngine t;
  WriteTip(t);
  ObjectPool& pool = ObjectPool::Instance();
  engine::LogCapture log;
  EXPECT_EQ(pool.GetObject("Prefab/UI/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "没有找到资源：Prefab/UI/Nothing"));

  GameObject* kept = pool.GetObject("Prefab/UI/TipPanel");
  GameObject* doomed = pool.GetObject("Prefab/UI/TipPanel");
  pool.PushObject(kept, 0.5f);
  ObjPool::ExtensionObjectPool::PushObject(pool, doomed, 0.5f);
  // Destroyed while its return is pending. The delayed push must notice this, or a dead object
  // would be handed out later.
  engine::Destroy(doomed);
  // 29 frames at 60 a second are about 0.48 s, just short of the delay; the thirtieth reaches 0.5
  // s.
  t->RunFrames(29);
  EXPECT_TRUE(kept->activeSelf());
  t->RunFrames(1);
  EXPECT_FALSE(kept->activeSelf());
  EXPECT_EQ(pool.objectPool.at("TipPanel").size(), 1u);  // the destroyed one was not queued
}

TEST(ObjectPool, ASceneLoadStartsAFreshHolder) {
  TestEngine t;
  WriteTip(t);
  t.WriteAsset("Scenes/Empty.json", R"({ "objects": [] })");
  ObjectPool& pool = ObjectPool::Instance();
  pool.PushObject(pool.GetObject("Prefab/UI/TipPanel"));
  // The pushed object was idle in the old scene. The next request must give a live, active one and
  // leave the queue empty.
  ASSERT_TRUE(t->world().LoadSceneNow("Empty"));
  GameObject* fresh = pool.GetObject("Prefab/UI/TipPanel");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(pool.objectPool.at("TipPanel").size(), 0u);
}
