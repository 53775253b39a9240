/*
 * Checks the object model on a running test engine: when component hooks run, when destruction
 * takes effect, what lookups by path, name, tag and type return, and how edits of the tree change
 * the answers. Probe and some small components write lines such as "P.Awake" to the shared
 * HookLog(), which a test compares with the expected order, clearing it first where only a later
 * stretch counts. Destroy takes effect at the end of a frame and DestroyImmediate at once, so
 * checks often stand on both sides of t->RunFrame(). Raw pointers are usable only until their
 * object is gone; after that the tests ask Ref handles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/internal/world.h"
#include "platform/transform.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---- lifecycle of a component added by code --------------------------------------------------

struct LifecycleCase {
  const char* name;
  // Runs between frames; the probe's object is "P".
  std::function<void(GameObject& go)> act;
  // Holds all that was logged since the test began, unless `act` clears the log itself, as two
  // cases do to leave an earlier Start out.
  std::vector<std::string> afterAct;    // the log right after `act`
  std::vector<std::string> afterFrame;  // the log of the next frame
};

class ComponentLifecycleTest : public EngineTest, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(ComponentLifecycleTest, HooksRunInOrder) {
  GameObject* go = GameObject::Create("P");
  // Takes the object through a frame without a probe, so each case adds its component to an object
  // that is already running.
  t->RunFrame();
  GetParam().act(*go);
  EXPECT_EQ(HookLog(), GetParam().afterAct);
  // Cleared so that the second comparison sees one frame alone; otherwise the lines from `act`
  // would be counted again.
  HookLog().clear();
  t->RunFrame();
  EXPECT_EQ(HookLog(), GetParam().afterFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentLifecycleTest,
    ::testing::Values(LifecycleCase{"AddedToAnActiveObject",
                                    [](GameObject& go) { go.AddComponent<Probe>(); },
                                    {"P.Awake", "P.OnEnable"},
                                    {"P.Start", "P.Update", "P.LateUpdate"}},
                      LifecycleCase{"AddedToAnInactiveObjectWaitsForActivation",
                                    [](GameObject& go) {
                                      // Has to come before AddComponent: on an active object Awake
                                      // and OnEnable run inside that call, and nothing would be
                                      // left to wait for.
                                      go.SetActive(false);
                                      go.AddComponent<Probe>();
                                      // A mark in the log that tells the two calls apart: hooks
                                      // ahead of it would have run in AddComponent, hooks after it
                                      // run in SetActive.
                                      HookLog().push_back("activating");
                                      go.SetActive(true);
                                    },
                                    {"activating", "P.Awake", "P.OnEnable"},
                                    {"P.Start", "P.Update", "P.LateUpdate"}},
                      LifecycleCase{"UnderAnInactiveParentWaitsForTheParent",
                                    [](GameObject& go) {
                                      go.SetActive(false);
                                      GameObject* child = GameObject::Create("C", &go);
                                      child->AddComponent<Probe>();
                                      // The child was never switched off itself. It counts as
                                      // inactive because its parent is, and the hooks go by this
                                      // state, not by the child's own switch.
                                      EXPECT_FALSE(child->activeInHierarchy());
                                      HookLog().push_back("activating");
                                      go.SetActive(true);
                                      EXPECT_TRUE(child->activeInHierarchy());
                                    },
                                    {"activating", "C.Awake", "C.OnEnable"},
                                    {"C.Start", "C.Update", "C.LateUpdate"}},
                      LifecycleCase{"DisabledBeforeItsFirstFrameStartsOnceEnabled",
                                    [](GameObject& go) {
                                      // The object is active, so adding logs Awake and OnEnable at
                                      // once, and switching off right after adds OnDisable. Start
                                      // is still owed at this point.
                                      go.AddComponent<Probe>()->enabled(false);
                                      HookLog().push_back("frame");
                                      // A frame passes while the component is off. It must log
                                      // nothing and must not use up the owed Start, which the
                                      // checked frame then shows ahead of the first Update.
                                      engine::Engine::Current().RunFrame();
                                      go.GetComponent<Probe>()->enabled(true);
                                    },
                                    {"P.Awake", "P.OnEnable", "P.OnDisable", "frame", "P.OnEnable"},
                                    {"P.Start", "P.Update", "P.LateUpdate"}},
                      LifecycleCase{"ReEnabledDoesNotStartAgain",
                                    [](GameObject& go) {
                                      auto* p = go.AddComponent<Probe>();
                                      engine::Engine::Current().RunFrame();
                                      // Drops Awake, OnEnable and the first frame's lines, Start
                                      // among them, so a second Start would stand out in either
                                      // list.
                                      HookLog().clear();
                                      p->enabled(false);
                                      engine::Engine::Current().RunFrame();  // no Update while disabled
                                      p->enabled(true);
                                      // The same off and on as before, now through the object
                                      // instead of the component. Each round gives one OnDisable
                                      // and one OnEnable, four lines in all.
                                      go.SetActive(false);
                                      go.SetActive(true);
                                    },
                                    {"P.OnDisable", "P.OnEnable", "P.OnDisable", "P.OnEnable"},
                                    {"P.Update", "P.LateUpdate"}},
                      LifecycleCase{"DestroyedTakesEffectAtTheEndOfTheFrame",
                                    [](GameObject& go) {
                                      go.AddComponent<Probe>();
                                      // The child shows the order across a tree: OnDisable runs
                                      // for parent and child before OnDestroy runs for either.
                                      GameObject::Create("Q", &go)->AddComponent<Probe>();
                                      engine::Engine::Current().RunFrame();
                                      HookLog().clear();
                                      // Logs nothing by itself, hence the empty first list; the
                                      // hooks come in the frame that follows, without an Update
                                      // before them.
                                      engine::Destroy(&go);
                                    },
                                    {},
                                    // Destroyed objects get no more updates, then go children and all.
                                    {"P.OnDisable", "Q.OnDisable", "P.OnDestroy", "Q.OnDestroy"}},
                      LifecycleCase{"NeverAwokenGetsNoOnDestroy",
                                    [](GameObject& go) {
                                      go.SetActive(false);
                                      go.AddComponent<Probe>();
                                      // The probe was added while its object was off, so Awake
                                      // never ran. Neither OnDisable nor OnDestroy may follow, and
                                      // both lists stay empty.
                                      engine::Destroy(&go);
                                    },
                                    {},
                                    {}}),
    CaseName());

// ---- destruction and weak handles -------------------------------------------------------------

class Marker : public engine::Component {};
// Differs from Marker in type alone, so a lookup for one that returned the other would be noticed.
class OtherMarker : public engine::Component {};

TEST_F(EngineTest, RefsReadEmptyOnlyOnceDestructionTakesEffect) {
  GameObject* go = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", go);
  Ref<GameObject> rootRef = go;
  Ref<GameObject> childRef = child;
  Ref<Marker> markerRef = child->AddComponent<Marker>();
  // Never given an object, for comparison with handles that had one and lost it.
  Ref<GameObject> never;

  engine::Destroy(go);
  EXPECT_TRUE(rootRef && childRef && markerRef) << "still there until the end of the frame";
  EXPECT_TRUE(go->IsDestroying());
  // The call named only the root, yet a component on its child is marked too: the mark covers the
  // whole tree at once.
  EXPECT_TRUE(markerRef->IsDestroying());
  EXPECT_EQ(GameObject::Find("Root"), nullptr) << "lookups skip objects on their way out";

  t->RunFrame();
  // From here `go` and `child` point at objects that are gone, so only the handles may be asked.
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(markerRef);
  EXPECT_EQ(markerRef.Get(), nullptr);
  // Bound() tells a handle that once had an object from one that never did, a difference that the
  // test for emptiness and == both hide.
  EXPECT_TRUE(rootRef.Bound());
  EXPECT_FALSE(never.Bound());
  EXPECT_TRUE(rootRef == never) << "an emptied handle equals an empty one";
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
  GameObject* go = GameObject::Create("P");
  auto* probe = go->AddComponent<Probe>();
  Ref<Marker> marker = go->AddComponent<Marker>();
  t->RunFrame();
  // Leaves out the probe's Awake, OnEnable and first frame, so the log below holds its end only.
  HookLog().clear();

  engine::Destroy(probe);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr) << "a component on its way out is not found";
  t->RunFrame();
  // No Update stands before OnDisable: a component marked for destruction is passed over in the
  // frame that removes it, though its object lives on.
  EXPECT_THAT(HookLog(), ElementsAre("P.OnDisable", "P.OnDestroy"));
  EXPECT_EQ(go->components().size(), 2u);  // the transform and the marker
  EXPECT_TRUE(marker);
  EXPECT_FALSE(go->IsDestroying());

  engine::LogCapture log;
  // The one component that cannot go without its object. The request is refused with an error, and
  // the object can still be found after the frame.
  engine::Destroy(&go->transform());
  t->RunFrame();
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              ElementsAre("a transform cannot be destroyed alone; destroy its object"));
  EXPECT_NE(GameObject::Find("P"), nullptr);
}

TEST_F(EngineTest, DestroyImmediateRunsHooksAtOnce) {
  GameObject* go = GameObject::Create("P");
  go->AddComponent<Probe>();
  Ref<GameObject> ref = go;
  engine::DestroyImmediate(go);
  // No frame runs in this test, so there is no Start: the first two lines come from AddComponent,
  // the last two from DestroyImmediate.
  EXPECT_THAT(HookLog(), ElementsAre("P.Awake", "P.OnEnable", "P.OnDisable", "P.OnDestroy"));
  EXPECT_FALSE(ref);
}

// A destroy hook that takes its whole object down at once, as a last-item-gone cleanup might.
class Demolisher : public engine::Component {
 protected:
  void OnDestroy() override {
    HookLog().push_back(name() + ".Demolisher");
    // Runs while this component is itself being destroyed, so the engine is entered a second time
    // for an object it may already be taking apart.
    engine::DestroyImmediate(&gameObject());
  }
};

// The parameter picks what the test hands to Destroy: true for the whole object, false for the
// Demolisher alone.
class DestroyHookTest : public EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyHookTest, AnOnDestroyThatDeletesItsOwnObjectAtOnce) {
  const bool wholeObject = GetParam();
  GameObject* go = GameObject::Create("P");
  go->AddComponent<Probe>();
  auto* demolisher = go->AddComponent<Demolisher>();
  Ref<GameObject> ref = go;
  t->RunFrame();
  HookLog().clear();
  if (wholeObject) {
    engine::Destroy(go);
  } else {
    engine::Destroy(demolisher);
  }
  t->RunFrame();
  if (wholeObject) {
    // The outer destruction has already run the probe's hooks when the Demolisher asks for the
    // object again. That second request must not repeat them, so each line appears once.
    EXPECT_THAT(HookLog(), ElementsAre("P.OnDisable", "P.OnDestroy", "P.Demolisher"));
  } else {
    // Only the Demolisher was marked, so the probe still gets its frame. At the end the
    // Demolisher's hook takes down the object, and the probe's OnDisable and OnDestroy run inside
    // that hook, after its line.
    EXPECT_THAT(HookLog(), ElementsAre("P.Update", "P.LateUpdate", "P.Demolisher", "P.OnDisable", "P.OnDestroy"));
  }
  EXPECT_FALSE(ref);
  // One more frame with the object gone: an entry for it left behind in the engine's lists would
  // be used here.
  t->RunFrame();
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyHookTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "DestroyingTheObject" : "DestroyingTheComponent"; });

// ---- lookups by type ----------------------------------------------------------------------------

// An interface that components take on beside Component, at a different place in each of them.
struct Sounding {
  virtual ~Sounding() = default;
  // Public here although Bell and Drum override it privately, so the tests can call it on a
  // Sounding pointer but not on a Bell or Drum.
  virtual int Note() const = 0;
};
struct Weight {
  // Gives Weight some size, so that in Drum, where it is listed ahead of Sounding, the Sounding
  // part usually lies further in than it does in Bell.
  double grams[5] = {};
};
class Bell : public engine::Component, public Sounding {
  int Note() const override { return 1; }
};
class Drum : public engine::Component, public Weight, public Sounding {
  int Note() const override { return 2; }
};
// Adds nothing of its own: it must be found when asked for as Bell and as Sounding, and its Note()
// is Bell's 1.
class SmallBell : public Bell {};
class LoudMarker : public Marker {};

TEST_F(EngineTest, TypeLookupsFindTheAskedPartOfEachTypeOfComponent) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Drum* drum = a->AddComponent<Drum>();
  Bell* bell = a->AddComponent<Bell>();
  SmallBell* small = b->AddComponent<SmallBell>();
  LoudMarker* loud = b->AddComponent<LoudMarker>();
  // Makes sure the test can fail: if the Sounding part began where the Drum does, a lookup that
  // forgot to adjust the pointer would still pass.
  ASSERT_NE(static_cast<void*>(static_cast<Sounding*>(drum)), static_cast<void*>(drum));

  // Each question twice: the second answer is the remembered one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Sounding>(), static_cast<Sounding*>(drum));
    // Matches come in the order the components were added, drum before bell, each as a pointer to
    // its own Sounding part.
    EXPECT_THAT(a->GetComponents<Sounding>(), ElementsAre(static_cast<Sounding*>(drum), static_cast<Sounding*>(bell)));
    EXPECT_EQ(b->GetComponent<Sounding>(), static_cast<Sounding*>(small));
    EXPECT_EQ(b->GetComponent<Sounding>()->Note(), 1);
    EXPECT_EQ(a->GetComponent<Bell>(), bell);
    EXPECT_EQ(b->GetComponent<Bell>(), small) << "a derived type answers for its base";
    EXPECT_EQ(a->GetComponent<Weight>(), static_cast<Weight*>(drum));
    EXPECT_EQ(b->GetComponent<Weight>(), nullptr);
    EXPECT_EQ(b->GetComponent<Marker>(), loud);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponent<engine::Transform>(), &a->transform());
  }
  // A new object of a type already asked about gets the same answers for its own parts.
  GameObject* c = GameObject::Create("C");
  // What was remembered for Drum came from the object A. An answer kept as a pointer to that drum,
  // and not as something true of the type, would fail here.
  Drum* second = c->AddComponent<Drum>();
  EXPECT_EQ(c->GetComponent<Sounding>(), static_cast<Sounding*>(second));
  EXPECT_EQ(c->GetComponent<Sounding>()->Note(), 2);
  EXPECT_EQ(c->GetComponent<Bell>(), nullptr);
}

// ---- lookups ------------------------------------------------------------------------------------

// MainUI
//   Mid
//     Right          (inactive)
//       OffLineGold_Button   [Marker]
//     Left
//       Button       tag Gold [Marker, OtherMarker]
// Hidden             (inactive) tag Gold [OtherMarker]
class LookupTest : public EngineTest {
 protected:
  // The order of creation is part of the fixture. Right comes before Left, so a walk meets the
  // inactive marker first: a lookup that includes inactive objects gives offLineMarker, one that
  // does not gives buttonMarker. Both objects are switched off last, when the tree is complete.
  LookupTest() {
    mainUI = GameObject::Create("MainUI");
    GameObject* mid = GameObject::Create("Mid", mainUI);
    right = GameObject::Create("Right", mid);
    offLine = GameObject::Create("OffLineGold_Button", right);
    offLineMarker = offLine->AddComponent<Marker>();
    GameObject* left = GameObject::Create("Left", mid);
    button = GameObject::Create("Button", left);
    button->tag("Gold");
    buttonMarker = button->AddComponent<Marker>();
    button->AddComponent<OtherMarker>();
    hidden = GameObject::Create("Hidden");
    hidden->tag("Gold");
    hiddenMarker = hidden->AddComponent<OtherMarker>();
    right->SetActive(false);
    hidden->SetActive(false);
  }
  // Mid and Left are not kept; tests that need them go through FindChild.
  GameObject *mainUI, *right, *offLine, *button, *hidden;
  Marker *offLineMarker, *buttonMarker;
  OtherMarker* hiddenMarker;
};

TEST_F(LookupTest, FindByPathOrNameSeesActiveObjectsOnly) {
  // A name without a slash matches at any depth, while a path is followed from a top-level object.
  // A leading slash changes nothing, and the empty string finds nothing.
  const std::vector<std::pair<std::string, GameObject*>> cases = {
      {"MainUI/Mid/Left/Button", button},
      {"/MainUI/Mid/Left/Button", button},
      {"Button", button},
      {"MainUI", mainUI},
      {"MainUI/Mid/Right/OffLineGold_Button", nullptr},  // under an inactive object
      {"OffLineGold_Button", nullptr},
      {"Mid/Left/Button", nullptr},  // a path starts at a top-level object
      {"Hidden", nullptr},
      {"MainUI/Nope", nullptr},
      {"", nullptr},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(GameObject::Find(path), expected) << path;
  // The same name gave null above; its object is active itself but stands under the inactive
  // Right.
  EXPECT_EQ(GameObject::FindIncludingInactive("OffLineGold_Button"), offLine);
}

TEST_F(LookupTest, ChildPathsIncludeInactiveObjects) {
  EXPECT_EQ(mainUI->FindChild("Mid/Right/OffLineGold_Button"), offLine);
  EXPECT_EQ(mainUI->transform().Find("Mid/Right/OffLineGold_Button"), &offLine->transform());
  EXPECT_EQ(mainUI->FindChild("Mid/Left/Button"), button);
  // The path starts among the object's direct children, and Left is a grandchild. FindDescendant
  // below is the one that searches by name at any depth.
  EXPECT_EQ(mainUI->FindChild("Left/Button"), nullptr);
  EXPECT_EQ(mainUI->FindChild(""), nullptr);
  EXPECT_EQ(mainUI->FindDescendant("OffLineGold_Button"), offLine);
  EXPECT_EQ(mainUI->transform().Find("Mid")->Find("Right"), &right->transform());
}

TEST_F(LookupTest, TagsAndTypesSkipInactiveUnlessAsked) {
  EXPECT_EQ(GameObject::FindWithTag("Gold"), button);
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Gold"), ElementsAre(button));
  EXPECT_EQ(GameObject::FindWithTag("Silver"), nullptr);

  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), buttonMarker);
  // The inactive marker wins once it is allowed, because Right stands before Left in the tree.
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), offLineMarker);
  EXPECT_THAT(GameObject::FindObjectsOfType<OtherMarker>(true),
              ElementsAre(button->GetComponent<OtherMarker>(), hiddenMarker));

  EXPECT_EQ(mainUI->GetComponentInChildren<Marker>(), buttonMarker);
  EXPECT_EQ(mainUI->GetComponentInChildren<Marker>(true), offLineMarker);
  EXPECT_THAT(mainUI->GetComponentsInChildren<Marker>(), ElementsAre(buttonMarker));
  EXPECT_THAT(mainUI->GetComponentsInChildren<Marker>(true), ElementsAre(offLineMarker, buttonMarker));
  EXPECT_EQ(right->GetComponentInChildren<Marker>(), nullptr) << "an inactive object hides itself too";
  // The search upwards starts at the object itself, and here it succeeds although the object
  // stands under an inactive parent.
  EXPECT_EQ(offLine->GetComponentInParent<Marker>(), offLineMarker);
  EXPECT_EQ(button->GetComponentInParent<engine::Transform>(), &button->transform());

  // A destroyed match is skipped from the moment of the call.
  engine::Destroy(buttonMarker);
  // The other Marker is under the inactive Right, so with this one marked for destruction nothing
  // is left to find, and no frame had to run.
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
  engine::Destroy(button);
  // Hidden has the tag as well but is inactive, so it does not step in for the button.
  EXPECT_EQ(GameObject::FindWithTag("Gold"), nullptr);
}

// Lookups by tag read an index kept as tags change; what they find must be what a walk of the
// loaded scenes would, in its order, whatever order the tags were given in.
TEST_F(LookupTest, TagLookupsFollowTheWalkWhateverTheOrderTagsCameIn) {
  GameObject* late = GameObject::Create("Late", mainUI);  // tagged first, but after the button in the walk
  GameObject* keep = GameObject::Create("Keep");
  keep->tag("Gold");
  late->tag("Gold");
  engine::DontDestroyOnLoad(keep);  // the survivors come after the active scene
  EXPECT_EQ(GameObject::FindWithTag("Gold"), button);
  // The tag was given to button, hidden, keep and late in that order, yet the result is button,
  // late, keep: the walk decides, the inactive object is left out, and the survivors come last.
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Gold"), ElementsAre(button, late, keep));

  button->SetSiblingIndex(0);  // moved ahead of nothing that is tagged: order unchanged
  // Under MainUI the order was Mid, Late and becomes Late, Mid. The button moves behind Late
  // without being touched itself, so a change to an ancestor must reorder the tag's matches too.
  mainUI->FindChild("Mid")->SetSiblingIndex(1);
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Gold"), ElementsAre(late, button, keep));

  // A new tag has to take the object out of the old tag's matches as well as add it to the new
  // one's.
  late->tag("Silver");
  EXPECT_EQ(GameObject::FindWithTag("Silver"), late);
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Gold"), ElementsAre(button, keep));
  hidden->SetActive(true);
  // Hidden is a top-level object of the active scene after MainUI, so it falls between the button
  // and the survivor.
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Gold"), ElementsAre(button, hidden, keep));

  engine::DestroyImmediate(button);
  engine::DestroyImmediate(late);
  // The index must let go of destroyed objects at once, since no frame runs between the two calls
  // above and this lookup.
  EXPECT_EQ(GameObject::FindWithTag("Gold"), hidden);
  EXPECT_EQ(GameObject::FindWithTag("Silver"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), mainUI) << "the untagged are found by a walk";
}

// What a walk of the shown objects of the loaded scenes meets first under that name: Find by name
// remembers its matches between edits of the tree and must still answer this after each of them.
GameObject* FirstShownByWalk(const std::string& name) {
  GameObject* found = nullptr;
  for (GameObject* root : engine::LoadedRootObjects()) {
    root->Walk(
        [&](GameObject& go) {
          // Objects marked for destruction stay in the tree until the frame ends, but Find skips
          // them from the call on, so this walk has to skip them too.
          if (go.name() == name && !go.IsDestroying()) found = &go;
          return found == nullptr;
        },
        false);
    // Needed for the first match to stand: a top-level object of the same name further on would
    // overwrite `found`.
    if (found != nullptr) break;
  }
  return found;
}

TEST_F(LookupTest, FindByNameFollowsEveryEditOfTheTree) {
  GameObject* late = GameObject::Create("Late", mainUI);
  struct Edit {
    const char* what;
    std::function<void()> apply;
  };
  // The edits build on one another and cannot be reordered: the renaming to "Plate" needs the
  // child made by the second edit, and nothing after the last one may touch `late`.
  const Edit edits[] = {
      {"nothing yet", [] {}},
      {"a new object of the name", [&] { GameObject::Create("Button", late); }},
      {"moved ahead of the first", [&] { late->SetSiblingIndex(0); }},
      {"the first hidden", [&] { mainUI->FindChild("Late")->SetActive(false); }},
      {"shown again", [&] { late->SetActive(true); }},
      {"moved behind the other, names kept", [&] { late->SetParent(mainUI->FindChild("Mid/Left")); }},
      {"and ahead of it among siblings", [&] { late->SetSiblingIndex(0); }},
      {"renamed away", [&] { late->FindChild("Button")->name("Plate"); }},
      {"renamed to it", [&] { late->name("Button"); }},
      {"moved under a hidden parent", [&] { late->SetParent(right); }},
      {"the parent shown", [&] { right->SetActive(true); }},
      {"moved to the top level", [&] { late->SetParent(nullptr); }},
      {"kept across loads", [&] { engine::DontDestroyOnLoad(late); }},
      {"the first destroyed", [&] { engine::Destroy(button); }},
      {"and gone", [&] { t->RunFrame(); }},
      {"the other gone at once", [&] { engine::DestroyImmediate(late); }},
  };
  for (const Edit& edit : edits) {
    edit.apply();
    // Asking for every name after each edit leaves remembered answers for the next edit to make
    // stale. That includes misses: "Plate" finds nothing until the renaming, and "Nobody" never
    // does.
    for (const char* name : {"Button", "Plate", "Late", "OffLineGold_Button", "Nobody"})
      EXPECT_EQ(GameObject::Find(name), FirstShownByWalk(name)) << edit.what << ": " << name;
  }
}

TEST_F(LookupTest, DontDestroyOnLoadMovesTheWholeTopLevelTree) {
  engine::DontDestroyOnLoad(button);  // moves the whole top-level tree
  EXPECT_EQ(mainUI->scene(), &t->world().Survivors());
  EXPECT_EQ(button->scene(), &t->world().Survivors());
  EXPECT_EQ(GameObject::Find("MainUI/Mid/Left/Button"), button);
  // Hidden is a top-level object of its own, so it stays behind as the active scene's only root.
  EXPECT_THAT(engine::SceneManager::GetActiveScene().GetRootGameObjects(), ElementsAre(hidden));
}

// ---- hierarchy edits -----------------------------------------------------------------------------

TEST_F(EngineTest, ReparentingUnderAnInactiveObjectDisablesTheMovedObject) {
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->SetActive(false);
  GameObject* go = GameObject::Create("P");
  go->AddComponent<Probe>();
  t->RunFrame();
  HookLog().clear();

  go->SetParent(shelf);
  EXPECT_FALSE(go->activeInHierarchy());
  // The object's own switch is untouched, which is why moving it back to the top level enables it
  // again without a call to SetActive.
  EXPECT_TRUE(go->activeSelf());
  t->RunFrame();
  go->SetParent(nullptr);
  t->RunFrame();
  // The frame spent under the shelf adds nothing between OnDisable and OnEnable, and there is no
  // Start, as that ran in the frame before the log was cleared.
  EXPECT_THAT(HookLog(), ElementsAre("P.OnDisable", "P.OnEnable", "P.Update", "P.LateUpdate"));

  engine::LogCapture log;
  shelf->SetParent(go);
  // Shelf is now a child of P, so this would close a loop. The move is refused with an error and P
  // keeps its place at the top level.
  go->SetParent(shelf);
  EXPECT_EQ(go->parent(), nullptr);
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              ElementsAre("cannot parent \"P\" under its own descendant \"Shelf\""));
}

TEST_F(EngineTest, SiblingOrder) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  GameObject* c = GameObject::Create("C", root);
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& child : root->children()) out.push_back(child->name());
    return out;
  };
  c->SetAsFirstSibling();
  EXPECT_THAT(names(), ElementsAre("C", "A", "B"));
  c->SetAsLastSibling();
  EXPECT_THAT(names(), ElementsAre("A", "B", "C"));
  // The index counts places with the moved object taken out: A, B, C without A is B, C, and
  // putting A at 1 gives B, A, C.
  a->SetSiblingIndex(1);
  EXPECT_THAT(names(), ElementsAre("B", "A", "C"));
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  EXPECT_EQ(root->GetChild(2), c);
  // Three children have the indices 0 to 2, so 3 is the first one out of range; it gives null.
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_THAT(HookLog(), IsEmpty());
}

// ---- the frame's update lists ---------------------------------------------------------------

class UpdateNoter : public engine::Component {
 protected:
  void Update() override { Note(name() + ".Update"); }
};

class OnlyLate : public engine::Component {
 protected:
  void LateUpdate() override { Note(name() + ".LateUpdate"); }
};

// Overrides neither hook, so it should be in neither list once the first frame is over.
class NoFrameHooks : public engine::Component {};

// A component that leaves a hook alone drops out of that hook's list after one frame; the others
// keep their order and run every frame.
TEST_F(EngineTest, UpdateListsKeepOnlyTheComponentsWithTheHook) {
  GameObject* p = GameObject::Create("P");
  auto* first = p->AddComponent<UpdateNoter>();
  auto* late = p->AddComponent<OnlyLate>();
  p->AddComponent<NoFrameHooks>();
  GameObject::Create("Q")->AddComponent<UpdateNoter>();
  GameObject::Create("R")->AddComponent<OnlyLate>();
  t->RunFrame();
  // Five components were added. Those on P and Q with Update make two here, and those on P and R
  // with LateUpdate make the two below.
  EXPECT_EQ(t->world().UpdateListSize(), 2u);
  EXPECT_EQ(t->world().LateUpdateListSize(), 2u);
  HookLog().clear();
  t->RunFrames(2);
  // Within a frame every Update comes before the first LateUpdate, and the four lines repeat
  // unchanged in the second frame.
  EXPECT_THAT(HookLog(), ElementsAre("P.Update", "Q.Update", "P.LateUpdate", "R.LateUpdate", "P.Update", "Q.Update",
                                     "P.LateUpdate", "R.LateUpdate"));

  // Off and on again: listed once, in its place.
  first->enabled(false);
  // A whole frame passes with the component off, so the lists are gone through without it before
  // it comes back.
  t->RunFrame();
  first->enabled(true);
  HookLog().clear();
  t->RunFrame();
  // P.Update stands ahead of Q.Update again: switching on must neither add the component at the
  // end of the list nor list it twice.
  EXPECT_THAT(HookLog(), ElementsAre("P.Update", "Q.Update", "P.LateUpdate", "R.LateUpdate"));
  engine::Destroy(first);
  engine::Destroy(late);
  t->RunFrame();
  // The destroyed components have left the lists by the end of the frame; Q's Update and R's
  // LateUpdate remain.
  EXPECT_EQ(t->world().UpdateListSize(), 1u);
  EXPECT_EQ(t->world().LateUpdateListSize(), 1u);
}

}  // namespace
}  // namespace platform_test
