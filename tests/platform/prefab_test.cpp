/*
 * Builds object trees from prefab JSON written on the spot and checks field values, references,
 * the order of hooks and the logged errors. Loading turns a path into a shared, cached prefab;
 * Instantiate makes a fresh tree from it, and given a live object it copies that object's present
 * state. Either way references are tied to the new tree's parts before Awake runs, and a test
 * component notes what its Awake saw to prove it. Bad input has to give error lines and, where the
 * top level is usable, a tree with the rest in it. The cache is tested as well: what it keeps,
 * when it lets go and which problems it remembers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/prefab.h"
#include "platform/skeleton.h"
#include "platform/transform.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::Prefab;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Prefabs give this by number: "Mood": 1 reads as Angry.
enum class Mood { Calm = 0, Angry = 1 };

// Every kind of field a prefab can set, and what Awake saw of the references.
class Stats : public engine::Component {
 public:
  // The names are the keys used in the JSON, and the error lines quote them. The three awake
  // members are left out on purpose: a prefab cannot set them, so they hold only what Awake wrote.
  static void Describe(engine::FieldList<Stats>& f) {
    f.Field("Count", &Stats::count)
        .Field("Big", &Stats::big)
        .Field("Speed", &Stats::speed)
        .Field("Weight", &Stats::weight)
        .Field("Title", &Stats::title)
        .Field("Visible", &Stats::visible)
        .Field("Size", &Stats::size)
        .Field("Offset", &Stats::offset)
        .Field("Tint", &Stats::tint)
        .Field("Mood", &Stats::mood)
        .Field("Target", &Stats::target)
        .Field("Buddy", &Stats::buddy)
        .Field("Points", &Stats::points);
  }

  int count = 0;
  int64_t big = 0;
  float speed = 0;
  double weight = 0;
  std::string title;
  bool visible = true;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{0.0f};
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  Ref<Stats> buddy;
  std::vector<Ref<GameObject>> points;

  std::string awakeTarget;
  Stats* awakeBuddy = nullptr;
  std::size_t awakePoints = 0;

 protected:
  // Notes the references as they stand at this moment, since looking at them after the build could
  // not tell whether they were tied before or after Awake. Only points that lead somewhere are
  // counted: Cook lists four, one of them null, so the count is 3.
  void Awake() override {
    awakeTarget = target ? target->name() : "-";
    awakeBuddy = buddy.Get();
    for (const auto& p : points) awakePoints += p ? 1 : 0;
  }
};

// No test registers this type, so a copy has to leave it out and say so.
class Unregistered : public engine::Component {};

class PrefabTest : public EngineTest {
 protected:
  PrefabTest() {
    // Must come before a prefab is built, or "Stats" would be reported as an unknown component
    // type.
    t->registry().Register<Stats>("Stats");
    // Big is 5000000000, too large for 32 bits, so a narrower read would show. In Points the empty
    // path means Cook itself and null leaves the entry unbound.
    t.WriteAsset("Prefab/Cook.json", R"({
      "name": "Cook", "tag": "Chef", "position": [1, 2, 3], "scale": [2, 2, 2],
      "components": [ { "type": "Stats", "Count": 3, "Big": 5000000000, "Speed": 1.5, "Weight": 0.25,
                        "Title": "厨师", "Visible": false, "Size": [4, 5], "Offset": [1, 2, 3],
                        "Tint": [0.5, 0.25, 0.125, 1], "Mood": 1,
                        "Target": "Hand/Knife", "Buddy": "Hand", "Points": ["", "Hand", "Hand/Knife", null] } ],
      "children": [
        { "name": "Hand", "components": [ { "type": "Stats", "Target": "/Counter", "enabled": false } ],
          "children": [ { "name": "Knife" } ] } ] })");
    // Has to exist before a Cook is built, because Hand's Target "/Counter" is looked up outside
    // the prefab.
    counter = GameObject::Create("Counter");
  }

  std::shared_ptr<const Prefab> Load(const std::string& path) { return engine::Resources::Load<Prefab>(path); }
  // Error lines name the file by its path under the assets directory, so expected lines are put
  // together the same way.
  std::string File(const std::string& relative) const { return (t.assetsDir() / relative).string(); }

  GameObject* counter;
};

TEST_F(PrefabTest, FieldsAndReferencesAreSetBeforeAwake) {
  // Opened before the load, so that a message of any level from loading or building would make the
  // test fail.
  engine::LogCapture log;
  const auto prefab = Load("Prefab/Cook");
  ASSERT_NE(prefab, nullptr);
  GameObject* cook = engine::Instantiate(*prefab);
  ASSERT_NE(cook, nullptr);
  EXPECT_THAT(log.Entries(), IsEmpty());

  GameObject* hand = cook->FindChild("Hand");
  GameObject* knife = cook->FindChild("Hand/Knife");
  ASSERT_TRUE(hand && knife);
  const Stats& s = *cook->GetComponent<Stats>();
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.big, 5000000000);
  EXPECT_FLOAT_EQ(s.speed, 1.5f);
  EXPECT_DOUBLE_EQ(s.weight, 0.25);
  EXPECT_EQ(s.title, "厨师");
  EXPECT_FALSE(s.visible);
  EXPECT_EQ(s.size, glm::vec2(4, 5));
  EXPECT_EQ(s.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(s.tint, glm::vec4(0.5f, 0.25f, 0.125f, 1.0f));
  EXPECT_EQ(s.mood, Mood::Angry);
  EXPECT_EQ(s.target, knife);
  EXPECT_EQ(s.buddy, hand->GetComponent<Stats>());
  ASSERT_EQ(s.points.size(), 4u);
  EXPECT_EQ(s.points[0], cook);
  EXPECT_EQ(s.points[1], hand);
  EXPECT_EQ(s.points[2], knife);
  EXPECT_FALSE(s.points[3].Bound());
  // The child's component is built after the root's Awake would have run in a naive build.
  EXPECT_EQ(s.awakeTarget, "Knife");
  EXPECT_EQ(s.awakeBuddy, hand->GetComponent<Stats>());
  EXPECT_EQ(s.awakePoints, 3u);

  const Stats& handStats = *hand->GetComponent<Stats>();
  EXPECT_EQ(handStats.target, counter) << "a leading / reaches outside the prefab";
  EXPECT_EQ(handStats.awakeTarget, "Counter") << "a disabled component still wakes";
  EXPECT_FALSE(handStats.enabled());

  EXPECT_EQ(cook->tag(), "Chef");
  EXPECT_EQ(cook->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(cook->transform().localScale(), glm::vec3(2, 2, 2));
  // Hand and Knife have no position of their own, so Knife stands where Cook does; Cook's scale of
  // 2 multiplies an offset of zero.
  EXPECT_EQ(knife->transform().position(), glm::vec3(1, 2, 3));
}

TEST_F(PrefabTest, EachInstanceRefersToItsOwnParts) {
  const auto prefab = Load("Prefab/Cook");
  GameObject* first = engine::Instantiate(*prefab);
  // Both trees come from one shared prefab. If a found target were stored in the prefab instead of
  // the instance, this second tree would point at the first one's Knife.
  GameObject* second = engine::Instantiate(*prefab, counter);
  EXPECT_EQ(second->parent(), counter);
  EXPECT_EQ(first->GetComponent<Stats>()->target, first->FindChild("Hand/Knife"));
  EXPECT_EQ(second->GetComponent<Stats>()->target, second->FindChild("Hand/Knife"));
  EXPECT_EQ(Load("Prefab/Cook"), prefab) << "loaded once";
}

TEST_F(PrefabTest, ProblemsAreReportedAndTheRestIsBuilt) {
  // Nine separate faults, among them two numbers for a position that takes three and a number
  // where "enabled" needs true or false. Each must give one line that names the object by its path
  // in the tree.
  t.WriteAsset("Prefab/Broken.json", R"({
    "name": "Broken", "position": [1, 2],
    "components": [ { "type": "Ghost" },
                    { "type": "Stats", "Colour": 3, "Count": "three", "Speed": 2, "Target": "Nope", "enabled": 1 },
                    { "kind": "Stats" } ],
    "children": [ { "name": "Still", "rect": { "pivot": [0, 0], "corner": [1, 1] },
                    "components": [ { "type": "Stats", "Count": 4, "Size": [1, 2, 3] } ] } ] })");
  engine::LogCapture log;
  GameObject* broken = engine::Instantiate(*Load("Prefab/Broken"));
  const std::string f = File("Prefab/Broken.json");
  // Compared without regard to order, so the order in which a build meets its problems may change
  // without breaking this test.
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              UnorderedElementsAre(f + ": object \"Broken\": bad \"position\"",
                                   f + ": object \"Broken\": unknown component type \"Ghost\"",
                                   f + ": object \"Broken\": Stats has no field \"Colour\"",
                                   f + ": object \"Broken\": Stats.Count has a value of the wrong kind: \"three\"",
                                   f + ": object \"Broken\": Stats.enabled is not true or false",
                                   f + ": object \"Broken\": a component without a \"type\"",
                                   f + ": object \"Broken/Still\": unknown rect member \"corner\"",
                                   f + ": object \"Broken/Still\": Stats.Size has a value of the wrong kind: [1,2,3]",
                                   f + ": the reference \"Nope\" leads nowhere"));
  ASSERT_NE(broken, nullptr);
  const Stats* s = broken->GetComponent<Stats>();
  ASSERT_NE(s, nullptr);
  // Speed comes after the bad Count in the file and is still set: a value of the wrong kind costs
  // that field alone, not the component.
  EXPECT_FLOAT_EQ(s->speed, 2.0f);
  EXPECT_FALSE(s->target.Bound());
  GameObject* still = broken->FindChild("Still");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->GetComponent<Stats>()->count, 4);
  // The pivot is applied although "corner" beside it is unknown, just as Count is kept although
  // Size has three numbers for a field of two.
  EXPECT_EQ(still->transform().pivot(), glm::vec2(0, 0));
}

// Trees a hand edit can break; each is reported and the rest of the tree is built.
TEST_F(PrefabTest, MalformedTreesAreErrorsNotCrashes) {
  struct Case {
    const char* json;
    std::vector<std::string> errors;  // after the file name and ": "
    const char* builtChild;           // a child that must exist all the same
  };
  const Case cases[] = {
      {R"({ "name": "Root", "children": [ 5, { "name": "Kept" } ] })",
       {"object \"Root\": a child is not an object"},
       "Kept"},
      {R"({ "name": "Root", "children": [ { "name": 7 } ] })",
       {"object \"Root/GameObject\": \"name\" is not text"},
       "GameObject"},
      {R"({ "name": "Root", "components": 5, "children": { "name": "x" } })",
       {"object \"Root\": \"components\" is not a list", "object \"Root\": \"children\" is not a list"},
       nullptr},
      // The path forms copies use internally, written by hand.
      {R"({ "name": "Paths", "children": [ { "name": "Kept" } ],
            "components": [ { "type": "Stats", "Target": "#x", "Buddy": "@x/1", "Points": ["#5", "@3", "@0/", "@", "@0"] } ] })",
       {"the reference \"#x\" leads nowhere", "the reference \"@x/1\" leads nowhere",
        "the reference \"#5\" leads nowhere", "the reference \"@3\" leads nowhere",
        "the reference \"@0/\" leads nowhere"},
       "Kept"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets a path of its own, since loads are cached per path and a reused one could
    // bring back the prefab of the case before.
    const std::string path = "Prefab/Malformed" + std::to_string(n++);
    t.WriteAsset(path + ".json", c.json);
    engine::LogCapture log;
    GameObject* root = engine::Instantiate(*Load(path));
    std::vector<std::string> expected;
    for (const auto& e : c.errors) expected.push_back(File(path + ".json") + ": " + e);
    EXPECT_THAT(log.Lines(engine::LogLevel::Error), ::testing::UnorderedElementsAreArray(expected)) << c.json;
    ASSERT_NE(root, nullptr);
    if (c.builtChild != nullptr) {
      EXPECT_NE(root->FindChild(c.builtChild), nullptr) << c.json;
    }
  }
  // The well-formed ones among the hand-written forms still work.
  const Stats& s = *GameObject::Find("Paths")->GetComponent<Stats>();
  // A reference that leads nowhere keeps its place in the list, so there are still five entries
  // although three failed. "@" alone is the root, and a number after it picks a child counted from
  // zero: "@0" is Kept, while "@3" finds no fourth child.
  ASSERT_EQ(s.points.size(), 5u);
  EXPECT_EQ(s.points[3], GameObject::Find("Paths"));
  EXPECT_EQ(s.points[4], GameObject::Find("Paths/Kept"));
}

TEST_F(PrefabTest, MissingAndUnreadableResourcesAreErrorsNotCrashes) {
  t.WriteAsset("Prefab/NotJson.json", "{ nope");
  t.WriteAsset("Prefab/List.json", "[1, 2]");
  engine::LogCapture log;
  // Each failed load returns null and logs one line, compared in the order of the calls. Being
  // valid JSON is not enough, as the list shows, and a path that begins with ".." is told as not
  // found.
  EXPECT_EQ(Load("Prefab/Nope"), nullptr);
  EXPECT_EQ(Load("Prefab/NotJson"), nullptr);
  EXPECT_EQ(Load("Prefab/List"), nullptr);
  EXPECT_EQ(Load("../Prefab/Cook"), nullptr);
  EXPECT_THAT(log.Lines(engine::LogLevel::Error),
              ElementsAre("resource not found: Prefab/Nope (prefab)",
                          "resource " + File("Prefab/NotJson.json") + " is broken: not valid JSON",
                          "resource " + File("Prefab/List.json") + " is broken: the top level is not a JSON object",
                          "resource not found: ../Prefab/Cook (prefab)"));
}

// A prefab checked ahead of use reports what building it would, and leaves nothing behind: no
// hook ran, no object stays. Its problems, and those of files that do not read, are kept (once
// each, however often they are met) for the start-up check.
TEST_F(PrefabTest, ACheckBuildsOutOfSightAndKeepsTheFilesProblems) {
  // The Probe writes to the hook log when it wakes, so its presence here is what gives the empty
  // log below a meaning.
  t.WriteAsset("Prefab/Odd.json", R"({ "name": "Odd", "parts": [],
    "components": [ { "type": "Stats", "Count": "three", "Target": "Nope" }, { "type": "Probe" } ] })");
  t.WriteAsset("Prefab/NotJson.json", "{ nope");
  const std::string f = File("Prefab/Odd.json");
  const std::vector<std::string> expected{f + ": object \"Odd\": unknown member \"parts\"",
                                          f + ": object \"Odd\": Stats.Count has a value of the wrong kind: \"three\"",
                                          f + ": the reference \"Nope\" leads nowhere"};
  auto odd = Load("Prefab/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(engine::CheckPrefab(*odd), expected);
  // Cook refers to "/Counter", which the fixture has made, so even its reference to the outside
  // gives no problem.
  EXPECT_EQ(engine::CheckPrefab(*Load("Prefab/Cook")), std::vector<std::string>{});
  // Gives a hook put off until the next frame the chance to show itself before the log is checked.
  t->RunFrame();
  EXPECT_EQ(GameObject::Find("Odd"), nullptr);
  EXPECT_EQ(GameObject::Find("Cook"), nullptr);
  EXPECT_THAT(HookLog(), IsEmpty());

  // The unload between the two tries keeps the second from leaning on an unused cache entry; the
  // problem must still be listed only once.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Load("Prefab/NotJson"), nullptr);
    engine::Resources::UnloadUnusedAssets();
  }
  // The cache lists the problems in the order they were met: first the three from checking Odd,
  // then the unreadable file. Checking Cook added none.
  std::vector<std::string> kept = expected;
  kept.push_back("resource " + File("Prefab/NotJson.json") + " is broken: not valid JSON");
  EXPECT_EQ(t->resources().problems(), kept);
}

TEST_F(PrefabTest, ResourcesAreCachedPerPathAndKindUntilUnused) {
  engine::ResourceCache& cache = t->resources();
  const std::size_t before = cache.CachedCount();
  auto prefab = Load("Prefab/Cook");
  auto text = engine::Resources::Load<engine::TextAsset>("Prefab/Cook");
  ASSERT_TRUE(prefab && text);
  EXPECT_EQ(text->path(), "Prefab/Cook");
  EXPECT_EQ(text->text.substr(0, 1), "{");
  EXPECT_EQ(cache.CachedCount(), before + 2) << "one per kind";
  EXPECT_EQ(Load("Prefab/Cook"), prefab);

  // With the text let go, the prefab is the only resource still held outside the cache, so exactly
  // one entry outlives the unload. Letting go alone removes nothing; the entry leaves when
  // UnloadUnusedAssets runs.
  text.reset();
  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(cache.CachedCount(), 1u) << "the prefab is still held";
  EXPECT_EQ(Load("Prefab/Cook"), prefab);
  prefab.reset();
  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(cache.CachedCount(), 0u);
}

// Skeletons let go are set aside, the newest few, and come back without their file read again;
// other kinds are read again.
TEST_F(PrefabTest, SkeletonsLetGoComeBackUnreadTheNewestFewOnly) {
  engine::ResourceCache& cache = t->resources();
  // The part's name marks which writing of the file a skeleton was read from, which is how the
  // test tells a kept skeleton from one read again.
  auto skeletonFile = [&](int i, const char* part) {
    t.WriteAsset("Figure/F" + std::to_string(i) + ".json", std::string(R"({"parts":[{"name":")") + part + "\"}]}");
  };
  // Returns a copy of the name and lets the skeleton go, so that nothing outside the cache holds
  // it when the next unload runs.
  auto firstPart = [](int i) {
    auto data = engine::Resources::Load<engine::SkeletonData>("Figure/F" + std::to_string(i));
    return data != nullptr ? data->parts.front().name : std::string("(none)");
  };
  // Must be more than the 16 that are set aside, or nothing would be dropped: of 20 skeletons, 4
  // have to be read again.
  constexpr int kMany = 20;
  for (int i = 0; i < kMany; ++i) {
    skeletonFile(i, "old");
    EXPECT_EQ(firstPart(i), "old");
  }
  // The counterpart to the skeletons: a text goes through the same load, unload and rewrite, and
  // must come back with the new content.
  t.WriteAsset("Prefab/Note.json", R"({"name":"old"})");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Prefab/Note")->text, R"({"name":"old"})");
  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(cache.CachedCount(), 0u) << "set aside is not cached";

  // The files are rewritten after the unload, so a skeleton that still says "old" below can only
  // have come from memory.
  for (int i = 0; i < kMany; ++i) skeletonFile(i, "new");
  t.WriteAsset("Prefab/Note.json", R"({"name":"new"})");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Prefab/Note")->text, R"({"name":"new"})");
  int unread = 0;
  for (int i = 0; i < kMany; ++i) unread += firstPart(i) == "old" ? 1 : 0;
  EXPECT_EQ(unread, 16) << "only the newest few are set aside";
  // Taken back, each is cached again, held once more and no longer set aside.
  engine::Resources::UnloadUnusedAssets();
  for (int i = 0; i < kMany; ++i) skeletonFile(i, "third");
  int again = 0;
  // Compares with "third" and not with "old", because the skeletons set aside by now may hold
  // either: the four read again in the last round say "new".
  for (int i = 0; i < kMany; ++i) again += firstPart(i) != "third" ? 1 : 0;
  EXPECT_EQ(again, 16);
}

TEST_F(PrefabTest, HooksFollowActiveAndEnabledFlags) {
  t.WriteAsset("Prefab/Tray.json", R"({
    "name": "Tray", "components": [ { "type": "Probe" } ],
    "children": [ { "name": "Off", "active": false, "components": [ { "type": "Probe" } ] },
                  { "name": "Muted", "components": [ { "type": "Probe", "enabled": false } ] } ] })");
  const auto tray = Load("Prefab/Tray");
  GameObject* shelf = GameObject::Create("Shelf");
  // Switched off before the tray is built under it, so the parts never count as active in the
  // hierarchy. This tray stays silent for the whole test, and later log lines come from the second
  // one.
  shelf->SetActive(false);
  GameObject* stored = engine::Instantiate(*tray, shelf);
  EXPECT_THAT(HookLog(), IsEmpty()) << "nothing wakes under an inactive parent";
  EXPECT_FALSE(stored->activeInHierarchy());

  GameObject* live = engine::Instantiate(*tray);
  // Off is an inactive object and does not even wake. Muted is an active object with a disabled
  // component, so it wakes but gets no OnEnable.
  EXPECT_THAT(HookLog(), ElementsAre("Tray.Awake", "Tray.OnEnable", "Muted.Awake"));
  HookLog().clear();
  live->FindChild("Off")->SetActive(true);
  t->RunFrame();
  // Off catches up on Awake and OnEnable first. The frame then goes phase by phase over the
  // objects, not object by object: both Start calls come before the first Update, and both Update
  // calls before the first LateUpdate. Muted is missing because its component is still disabled.
  EXPECT_THAT(HookLog(), ElementsAre("Off.Awake", "Off.OnEnable", "Tray.Start", "Off.Start", "Tray.Update",
                                     "Off.Update", "Tray.LateUpdate", "Off.LateUpdate"));
}

// ---- copies of live objects ------------------------------------------------------------------

TEST_F(PrefabTest, ACopyOfALiveObjectRefersToItsOwnParts) {
  GameObject* original = engine::Instantiate(*Load("Prefab/Cook"));
  original->GetComponent<Stats>()->count = 7;  // the live state is copied, not the file
  original->transform().localPosition({4, 5, 6});
  original->AddComponent<Unregistered>();
  // Opened only now, so that the log holds what copying says and nothing from building the
  // original.
  engine::LogCapture log;

  GameObject* copy = engine::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_THAT(log.Lines(engine::LogLevel::Warning),
              ElementsAre("copy of \"Cook\" leaves out a component of an unregistered type"));
  EXPECT_THAT(log.Lines(engine::LogLevel::Error), IsEmpty());
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);

  GameObject* hand = copy->FindChild("Hand");
  GameObject* knife = copy->FindChild("Hand/Knife");
  ASSERT_TRUE(hand && knife);
  const Stats& s = *copy->GetComponent<Stats>();
  EXPECT_EQ(s.count, 7);
  EXPECT_EQ(s.title, "厨师");
  EXPECT_EQ(s.mood, Mood::Angry);
  EXPECT_EQ(s.target, knife);
  EXPECT_EQ(s.buddy, hand->GetComponent<Stats>());
  ASSERT_EQ(s.points.size(), 4u);
  // In the original this entry leads to the original itself, so in the copy it must lead to the
  // copy.
  EXPECT_EQ(s.points[0], copy);
  EXPECT_EQ(s.points[1], hand);
  EXPECT_EQ(s.points[2], knife);
  EXPECT_FALSE(s.points[3]);
  // The Awake notes are not among the listed fields, so these two lines show what the copy's own
  // Awake saw: its references were already tied.
  EXPECT_EQ(s.awakeTarget, "Knife");
  EXPECT_EQ(s.awakeBuddy, hand->GetComponent<Stats>());
  // References outside the copied tree keep their targets.
  EXPECT_EQ(hand->GetComponent<Stats>()->target, counter);
  EXPECT_FALSE(hand->GetComponent<Stats>()->enabled());
  EXPECT_EQ(copy->tag(), "Chef");
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(4, 5, 6));
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(PrefabTest, ACopyKeepsPlacementAndRectangles) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->transform().isRect(true);
  canvas->transform().sizeDelta({720, 1280});
  canvas->transform().localPosition({5, 6, 7});
  engine::Transform& button = GameObject::Create("Button", canvas)->transform();
  button.isRect(true);
  button.anchorMin({1, 1});
  button.anchorMax({1, 1});
  button.pivot({1, 1});
  button.anchoredPosition({-10, -20});
  button.sizeDelta({100, 50});
  // Only z is changed. The x and y that follow from the anchors are written back as they are, so
  // the anchored position stays (-10, -20).
  button.localPosition({button.localPosition().x, button.localPosition().y, 3});

  GameObject* copy = engine::Instantiate(*canvas);
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(5, 6, 7)) << "a top-level rectangle's position is plain";
  EXPECT_EQ(copy->transform().sizeDelta(), glm::vec2(720, 1280));
  const engine::Transform& copied = copy->FindChild("Button")->transform();
  EXPECT_EQ(copied.anchorMin(), glm::vec2(1, 1));
  EXPECT_EQ(copied.pivot(), glm::vec2(1, 1));
  EXPECT_EQ(copied.anchoredPosition(), glm::vec2(-10, -20));
  // The canvas measures 720 by 1280 around its centre, so its top right corner, where the button
  // is anchored, lies at (360, 640). The anchored position of (-10, -20) leads from there to (350,
  // 620), and z is the 3 set by hand.
  EXPECT_EQ(copied.localPosition(), glm::vec3(350, 620, 3));
  EXPECT_EQ(copied.position(), button.position());
}

TEST_F(PrefabTest, ACopyMadeWhileAChildIsBeingDestroyedStillMapsReferences) {
  GameObject* original = engine::Instantiate(*Load("Prefab/Cook"));
  GameObject* spare = GameObject::Create("Spare", original);
  // Moved in front of Hand so that child numbers differ: Hand is child 1 in the original but child
  // 0 in the copy. A reference carried over by number has to be counted without the spare, or
  // Target and Buddy would miss their parts.
  spare->SetAsFirstSibling();
  engine::Destroy(spare);  // leaves at the end of the frame; copies leave it out now

  // Takes the place of the reference to the root, to see what a copy does with a target that has
  // no counterpart in it.
  original->GetComponent<Stats>()->points[0] = spare;

  engine::LogCapture log;
  GameObject* copy = engine::Instantiate(*original);
  EXPECT_THAT(log.Lines(engine::LogLevel::Error), IsEmpty());
  // Hand alone: the spare is still in the original at this point but was not copied.
  EXPECT_EQ(copy->childCount(), 1u);
  const Stats& s = *copy->GetComponent<Stats>();
  EXPECT_EQ(s.target, copy->FindChild("Hand/Knife"));
  EXPECT_EQ(s.buddy, copy->FindChild("Hand")->GetComponent<Stats>());
  // The child on its way out has no copy: the reference keeps its original, until it goes.
  EXPECT_EQ(s.points[0], spare);
  // The end of this frame carries out the destruction, after which the copy's reference reads as
  // empty.
  t->RunFrame();
  EXPECT_FALSE(s.points[0]);
}

}  // namespace
}  // namespace platform_test
