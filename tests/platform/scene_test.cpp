/*
 * Loads small JSON scenes into a test engine and compares the shared log of component hooks and
 * scene events with the exact order expected. Outside a frame a load completes within the call;
 * inside a frame it waits for the frame's end, and one requested during another load runs after
 * it. Later tests cover bad requests, malformed and included files, and asynchronous loading.
 * Since the log only grows, tests clear it before the stretch they want to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "probe.h"

namespace platform_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two scenes of probes; "A" refers to "C", which is built after it, and "C" back to "A".
class SceneLoadTest : public EngineTest {
 protected:
  SceneLoadTest() {
    // Position in this list is the build index: First is 0 and Second is 1. A scene file that is
    // not listed can still be loaded by name and reports -1.
    t.WriteAsset("Scenes/scenes.json", R"(["First", "Second"])");
    t.WriteAsset("Scenes/First.json", R"({ "objects": [
      { "name": "A", "components": [ { "type": "Probe", "Other": "B/C" } ] },
      { "name": "B", "components": [ { "type": "Probe" } ],
        "children": [ { "name": "C", "components": [ { "type": "Probe", "Other": "A" } ] } ] },
      { "name": "Keeper", "components": [ { "type": "Probe", "KeepAlive": true } ] }
    ] })");
    t.WriteAsset("Scenes/Second.json", R"({ "objects": [
      { "name": "D", "components": [ { "type": "Probe" } ] }
    ] })");
    // Both events write to the same log as the probes, so a test can check where they fall among
    // the hooks.
    engine::SceneManager::sceneLoaded().Add(engine::Callback<engine::SceneInfo>::Keyed(this, [](engine::SceneInfo s) {
      HookLog().push_back("sceneLoaded " + s.name + " #" + std::to_string(s.buildIndex));
    }));
    engine::SceneManager::activeSceneChanged().Add(engine::Callback<engine::SceneInfo, engine::SceneInfo>::Keyed(
        this, [](engine::SceneInfo from, engine::SceneInfo to) {
          HookLog().push_back("activeSceneChanged " + from.name + " -> " + to.name);
        }));
  }
};

TEST_F(SceneLoadTest, LoadRunsEveryAwakeWithReferencesResolvedThenStartsNextFrame) {
  engine::SceneManager::LoadScene("First");  // outside a frame: at once

  // A sees C before C's own Awake has run, so all objects exist and their references are set
  // before the first hook is called. Awake and OnEnable then run as a pair per object, parent
  // before child, and the events come last.
  EXPECT_THAT(HookLog(), ElementsAre("A.Awake", "A.Awake sees C", "A.OnEnable",  //
                                     "B.Awake", "B.OnEnable",                    //
                                     "C.Awake", "C.Awake sees A", "C.OnEnable",  //
                                     "Keeper.Awake", "Keeper.OnEnable",          //
                                     "activeSceneChanged Untitled -> First", "sceneLoaded First #0"));
  HookLog().clear();

  t->RunFrame();
  // Each phase passes over all objects before the next begins, so no Update runs until every
  // waiting Start has.
  EXPECT_THAT(HookLog(), ElementsAre("A.Start", "B.Start", "C.Start", "Keeper.Start",  //
                                     "A.Update", "B.Update", "C.Update", "Keeper.Update", "A.LateUpdate",
                                     "B.LateUpdate", "C.LateUpdate", "Keeper.LateUpdate"));
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "First");
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().buildIndex, 0);
}

TEST_F(SceneLoadTest, LoadRequestedInAFrameReplacesTheSceneAtItsEndAndKeepsSurvivors) {
  engine::SceneManager::LoadScene("First");
  t->RunFrame();
  engine::Ref<engine::GameObject> a = engine::GameObject::Find("A");
  engine::Ref<engine::GameObject> c = engine::GameObject::Find("B/C");
  engine::Ref<engine::GameObject> keeper = engine::GameObject::Find("Keeper");
  ASSERT_TRUE(a && c && keeper);
  HookLog().clear();

  // This phase lies between Update and LateUpdate, so the LateUpdate lines after the request show
  // that the old scene is not torn down on the spot.
  const int system = t->AddSystem(engine::FramePhase::AfterUpdate, [] {
    engine::SceneManager::LoadScene("Second");
    HookLog().push_back("load requested");
  });
  // Teardown goes root by root, and within a root every object is disabled before any is
  // destroyed: B and C both get OnDisable, then both get OnDestroy. Only then does D wake.
  t->RunFrame();
  // Left in place, the system would request Second again in the next frame and the last
  // expectation would see another teardown.
  t->RemoveSystem(system);

  // The old scene keeps running to the end of the frame, then goes; the survivor stays untouched.
  EXPECT_THAT(HookLog(),
              ElementsAre("A.Update", "B.Update", "C.Update", "Keeper.Update", "load requested", "A.LateUpdate",
                          "B.LateUpdate", "C.LateUpdate", "Keeper.LateUpdate", "A.OnDisable", "A.OnDestroy",  //
                          "B.OnDisable", "C.OnDisable", "B.OnDestroy", "C.OnDestroy",                         //
                          "D.Awake", "D.OnEnable",                                                            //
                          "activeSceneChanged First -> Second", "sceneLoaded Second #1"));
  // A reference to a destroyed object tests false, while the one to the surviving object still
  // leads to the same instance.
  EXPECT_FALSE(a);
  EXPECT_FALSE(c);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(engine::GameObject::Find("Keeper"), keeper.Get());
  EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");
  HookLog().clear();

  t->RunFrame();
  // Keeper had its Start in the first frame and gets no second one. It also updates ahead of D,
  // which was created later.
  EXPECT_THAT(HookLog(), ElementsAre("D.Start", "Keeper.Update", "D.Update", "Keeper.LateUpdate", "D.LateUpdate"));
}

TEST_F(SceneLoadTest, LoadByBuildIndexAndBadRequests) {
  engine::SceneManager::LoadScene(1);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");
  EXPECT_THAT(engine::SceneManager::BuildScenes(), ElementsAre("First", "Second"));

  // A scene that is not there, or an index past the list, leaves the current scene alone.
  engine::LogCapture log;
  // Clearing after the good load means an empty log proves that neither bad request destroyed,
  // woke or announced anything.
  HookLog().clear();
  engine::SceneManager::LoadScene("Missing");
  // Two scenes are listed, so 2 is the first index past the end.
  engine::SceneManager::LoadScene(2);
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              ElementsAre("resource not found: Scenes/Missing (prefab)", "scene \"Missing\" could not be loaded",
                          "no scene at build index 2"));
  EXPECT_THAT(HookLog(), IsEmpty());
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");
  EXPECT_NE(engine::GameObject::Find("D"), nullptr);
}

// Loads the named scene from its Awake, as a boot scene does.
class Loader : public engine::Component {
 public:
  static void Describe(engine::FieldList<Loader>& f) { f.Field("Scene", &Loader::scene); }
  std::string scene;

 protected:
  // This runs while the outer load is still waking its objects, so the request must be held back:
  // replacing the scene here would destroy objects whose Awake is still to come.
  void Awake() override { engine::SceneManager::LoadScene(scene); }
};

TEST_F(SceneLoadTest, ALoadRequestedWhileASceneLoadsFollowsIt) {
  // The fixture registers only the probe, so this type has to be known before the boot scene is
  // built.
  t->registry().Register<Loader>("Loader");
  t.WriteAsset("Scenes/Boot.json", R"({ "objects": [
    { "name": "Boot", "components": [ { "type": "Probe" }, { "type": "Loader", "Scene": "Second" } ] },
    { "name": "Splash", "components": [ { "type": "Probe" } ] }
  ] })");
  engine::SceneManager::LoadScene("Boot");
  // Splash still wakes and both events for Boot fire before Boot is torn down. No Start appears
  // because no frame has run.
  EXPECT_THAT(HookLog(),
              ElementsAre("Boot.Awake", "Boot.OnEnable", "Splash.Awake", "Splash.OnEnable",
                          "activeSceneChanged Untitled -> Boot", "sceneLoaded Boot #-1",  //
                          "Boot.OnDisable", "Boot.OnDestroy", "Splash.OnDisable", "Splash.OnDestroy", "D.Awake",
                          "D.OnEnable", "activeSceneChanged Boot -> Second", "sceneLoaded Second #1"));
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");

  // Requested in a frame, by a scene loaded at that frame's end: it follows at once as well.
  HookLog().clear();
  t->AddSystem(engine::FramePhase::Render, [] {
    // The condition limits the request to one frame. Without it, every frame would load Boot
    // again, and the first D would be joined by more than one successor.
    if (engine::Time::frameCount() == 2) engine::SceneManager::LoadScene("Boot");
  });
  t->RunFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");
  EXPECT_EQ(engine::GameObject::Find("Boot"), nullptr);
  t->RunFrame();
  // One Start is from the D already present in frame 1, the other from its replacement in frame 3.
  // Boot and Splash came and went at the end of frame 2, so they never started.
  EXPECT_EQ(LinesWith(".Start"), std::vector<std::string>({"D.Start", "D.Start"}));
}

TEST_F(SceneLoadTest, MalformedSceneEntriesAreReportedAndTheRestIsBuilt) {
  t.WriteAsset("Scenes/Odd.json", R"({ "objects": [ 5, { "name": "Fine" } ] })");
  t.WriteAsset("Scenes/Empty.json", R"({ "things": [] })");
  engine::LogCapture log;
  // The number 5 is reported and skipped, and the entry after it is still built.
  engine::SceneManager::LoadScene("Odd");
  EXPECT_NE(engine::GameObject::Find("Fine"), nullptr);
  engine::SceneManager::LoadScene("Empty");
  // A file without an objects list still becomes the active scene, just with nothing built from
  // it; both of its errors are logged.
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Empty");
  const std::string dir = t.assetsDir().string();
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              ElementsAre(dir + "/Scenes/Odd.json: an entry of \"objects\" is not an object",
                          dir + "/Scenes/Empty.json: unknown member \"things\" of a scene",
                          dir + "/Scenes/Empty.json: a scene needs an \"objects\" list"));
}

// A scene split into files: the included tree is built in place, the including node's members
// win, references cross file borders, and a missing or self-including file is reported.
TEST_F(SceneLoadTest, IncludedFilesAreBuiltInPlaceWithTheIncludingNodesMembersOnTop) {
  // Inner refers to Top, which exists only in the including scene, so the reference can be
  // resolved only once the trees are joined.
  t.WriteAsset("Parts/Panel.json", R"({ "name": "Panel", "active": true,
    "children": [ { "name": "Inner", "components": [ { "type": "Probe", "Other": "Top" } ] } ] })");
  t.WriteAsset("Parts/Loop.json", R"({ "name": "Loop", "include": "Parts/Loop" })");
  t.WriteAsset("Scenes/Split.json", R"({ "objects": [
    { "name": "Top", "children": [ { "include": "Parts/Panel", "name": "Renamed", "active": false } ] },
    { "include": "Parts/Missing" },
    { "include": "Parts/Loop" }
  ] })");
  engine::LogCapture log;
  engine::SceneManager::LoadScene("Split");

  engine::GameObject* top = engine::GameObject::Find("Top");
  ASSERT_NE(top, nullptr);
  engine::GameObject* renamed = top->FindChild("Renamed");
  // The path uses the new name, and the lookup reaches Inner although its parent is inactive.
  engine::GameObject* inner = top->FindChild("Renamed/Inner");
  ASSERT_TRUE(renamed != nullptr && inner != nullptr);
  EXPECT_FALSE(renamed->activeSelf());
  EXPECT_EQ(inner->GetComponent<Probe>()->Other.Get(), top);
  const auto errors = log.Lines(engine::LogLevel::Error);
  EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("\"Parts/Missing\" cannot be read")));
  EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("\"Parts/Loop\" includes itself")));
}

TEST_F(SceneLoadTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  engine::SceneManager::LoadScene("First");
  auto op = engine::SceneManager::LoadSceneAsync("Second");
  // Set before any frame runs, since a load that may activate can finish within a single frame, as
  // the end of this test shows.
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.Add(engine::Callback<>::Keyed(&completed, [&completed] { ++completed; }));

  // Several frames pass to show that progress stays at 0.9 and the old scene remains active for as
  // long as activation is withheld.
  t->RunFrames(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "First");

  op->allowSceneActivation = true;
  t->RunFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The callback must run exactly once, in the frame that activates the scene.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneInfo().name, "Second");
}

}  // namespace
}  // namespace platform_test
