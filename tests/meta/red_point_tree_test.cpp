/*
 * Exercises a tree of counts addressed by paths such as Root|Task|MainTask, and the RedPointUI
 * that puts those counts on labels. A change at one node also changes the counts of the nodes
 * above it, and callbacks bound to the nodes on that path hear the new totals. The tests drive the
 * tree through its public calls, then compare counts, node pointers, log lines and the badge
 * objects. Most of them share a fixture that keeps an engine running beside the tree, while the
 * last builds its tree before any engine exists. The UI tests bind a label first and change the
 * count afterwards, so the update has to arrive through the binding.
 */
#include "meta/red_point_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/internal/world.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::TestEngine;
using Names = RedPointTree::NodeNames;

// The smallest badge label: a component with a text.
class Label final : public engine::Component {
 public:
  // The dash marks a label nobody has written to, which lets a test tell "never set" from a shown
  // "0".
  std::string shown = "-";
  void text(std::string value) { shown = std::move(value); }
};

struct Badge {
  GameObject* badge;
  Label* label;
};

// The label sits on a child called Text, not on the badge object itself. Tests can therefore check
// separately whether the badge and the label's own object are active.
Badge MakeBadge(const char* name) {
  GameObject* badge = GameObject::Create(name);
  GameObject* text = GameObject::Create("Text", badge);
  return {badge, text->AddComponent<Label>()};
}

// Member order matters: the engine is built before the tree and torn down after it. A RedPointUI
// made inside a test body goes away before both, so the tree pointer it was given stays valid for
// its whole life.
struct RedPointTreeTest : ::testing::Test {
  TestEngine t;
  RedPointTree tree;

  // Compares only the paths listed and prints the path on a mismatch, since the line number alone
  // would not tell which one failed.
  void Counts(std::initializer_list<std::pair<std::string_view, int>> expected) {
    for (const auto& [path, count] : expected) EXPECT_EQ(tree.GetRedpointCnt(path), count) << path;
  }
};

TEST_F(RedPointTreeTest, InsertionsCountUpTheirPathsAndAnOverlargeDecreaseIsClamped) {
  engine::LogCapture log;
  tree.InsertNode(Names::MainTask);
  tree.InsertNode(Names::DayTask);
  // Each insertion adds one to every node along its path. Root and Task lie on both paths and
  // reach 2, while each leaf holds 1.
  Counts({{Names::Root, 2}, {Names::Task, 2}, {Names::MainTask, 1}, {Names::DayTask, 1}});
  EXPECT_THAT(log.Lines(LogLevel::Info),
              ElementsAre("插入节点, name: Root|Task|MainTask", "插入节点, name: Root|Task|DayTask"));

  // DayTask holds only 1, so only 1 of the 5 is taken, and the nodes above lose that same 1: Root
  // and Task go from 2 to 1. Subtracting the full 5 there would break the sum.
  tree.ChangeRedpointCnt(Names::DayTask, -5);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "红点数不够减了, name: Root|Task|DayTask"));
  Counts({{Names::Root, 1}, {Names::Task, 1}, {Names::MainTask, 1}, {Names::DayTask, 0}});
  // endCnt holds what was counted at the node itself, without what lies below it. Task has a count
  // of 1 through MainTask but an endCnt of 0.
  EXPECT_EQ(tree.SearchNode(Names::DayTask)->endCnt, 0);
  EXPECT_EQ(tree.SearchNode(Names::MainTask)->endCnt, 1);
  EXPECT_EQ(tree.SearchNode(Names::Task)->endCnt, 0);
}

TEST_F(RedPointTreeTest, PathsSkipRootWhereverItStands) {
  tree.InsertNode(Names::MainTask);
  RedpointNode* mainTask = tree.SearchNode(Names::MainTask);
  ASSERT_NE(mainTask, nullptr);
  EXPECT_EQ(mainTask->name, "MainTask");
  EXPECT_EQ(tree.SearchNode("Task|MainTask"), mainTask);
  EXPECT_EQ(tree.SearchNode("Task|Root|MainTask"), mainTask);
  EXPECT_EQ(tree.SearchNode("Root|Root"), tree.root.get());
  EXPECT_EQ(tree.SearchNode("Root|Task"), tree.SearchNode("Task"));

  engine::LogCapture log;
  EXPECT_EQ(tree.SearchNode("Root|Task|Nothing"), nullptr);
  EXPECT_EQ(tree.SearchNode("Root||Task"), nullptr);  // an empty segment is a segment
  EXPECT_EQ(tree.GetRedpointCnt(Names::Chest), 0);
  // A path that leads nowhere is answered silently with null or 0. Only the empty path logs, once
  // for each of the two calls below.
  EXPECT_THAT(log.Entries(), IsEmpty());
  EXPECT_EQ(tree.SearchNode(""), nullptr);
  EXPECT_EQ(tree.GetRedpointCnt(""), 0);
  EXPECT_THAT(log.Lines(LogLevel::Info), ElementsAre("name为空或null", "name为空或null"));
}

TEST_F(RedPointTreeTest, ANodeMadeOnTheWayCountsAsInserted) {
  tree.InsertNode(Names::MainTask);
  engine::LogCapture log;
  // Inserting MainTask already created Task on the way, so this call warns and must leave the
  // counts at 1. The empty name that follows adds neither a warning nor an info line.
  tree.InsertNode(Names::Task);
  tree.InsertNode("");
  EXPECT_THAT(log.Lines(LogLevel::Warning), ElementsAre("你已经插入过该节点了, name: Root|Task"));
  EXPECT_THAT(log.Lines(LogLevel::Info), IsEmpty());
  Counts({{Names::Root, 1}, {Names::Task, 1}});
}

TEST_F(RedPointTreeTest, DeletingALeafRemovesItAndKeepsAParentThatStillCounts) {
  tree.InsertNode(Names::MainTask);
  tree.InsertNode(Names::DayTask);
  // Removing the leaf also takes its 1 off Task and Root, which drop from 2 to 1. The first
  // argument differs between the calls in this test without changing the outcome.
  tree.DeleteNode("unused", Names::DayTask);
  EXPECT_EQ(tree.SearchNode(Names::DayTask), nullptr);
  ASSERT_NE(tree.SearchNode(Names::Task), nullptr);
  EXPECT_EQ(tree.SearchNode(Names::Task)->children.size(), 1u);
  Counts({{Names::Root, 1}, {Names::Task, 1}, {Names::MainTask, 1}});

  engine::LogCapture log;
  tree.DeleteNode("", Names::DayTask);
  EXPECT_THAT(log.Lines(LogLevel::Info), ElementsAre("节点不存在, name: Root|Task|DayTask"));

  // The last one below Task takes Task with it.
  tree.DeleteNode("", Names::MainTask);
  EXPECT_EQ(tree.SearchNode(Names::Task), nullptr);
  EXPECT_EQ(tree.GetRedpointCnt(Names::Root), 0);
}

TEST_F(RedPointTreeTest, CallbacksRunAtOnceWhenBoundAndWithEachNewCountParentsFirst) {
  tree.InsertNode(Names::MainTask);
  std::vector<std::string> heard;
  int rootKey = 0, taskKey = 0, leafKey = 0;
  // The inner lambda copies the name but refers to the test's own list, so every callback appends
  // to one vector and the order across nodes becomes visible.
  auto note = [&heard](const char* who) { return [&heard, who](int n) { heard.push_back(who + std::to_string(n)); }; };
  tree.SetCallBack(Names::Root, "", engine::Callback<int>::Keyed(&rootKey, note("root ")));
  tree.SetCallBack(Names::Task, "", engine::Callback<int>::Keyed(&taskKey, note("task ")));
  tree.SetCallBack(Names::MainTask, "", engine::Callback<int>::Keyed(&leafKey, note("leaf ")));
  EXPECT_THAT(heard, ElementsAre("root 1", "task 1", "leaf 1"));

  heard.clear();
  // The leaf goes from 1 to 3 and both ancestors rise by the same 2. The order heard shows the
  // walk going from Root down to the leaf.
  tree.ChangeRedpointCnt(Names::MainTask, 2);
  EXPECT_THAT(heard, ElementsAre("root 3", "task 3", "leaf 3"));
  EXPECT_EQ(tree.SearchNode(Names::MainTask)->endCnt, 3);

  // A second callback on a node: binding runs the whole list; removing runs what remains.
  heard.clear();
  int otherKey = 0;
  tree.SetCallBack(Names::MainTask, "", engine::Callback<int>::Keyed(&otherKey, note("other ")));
  EXPECT_THAT(heard, ElementsAre("leaf 3", "other 3"));
  heard.clear();
  // The entry is found by its key, so the empty function passed here is only a placeholder. The
  // callback left on the node then runs with the unchanged count of 3.
  tree.RemoveCallBack(Names::MainTask, "", engine::Callback<int>::Keyed(&leafKey, [](int) {}));
  EXPECT_THAT(heard, ElementsAre("other 3"));

  engine::LogCapture log;
  tree.SetCallBack(Names::Chest, "", engine::Callback<int>::Keyed(&otherKey, note("x")));
  tree.RemoveCallBack(Names::Chest, "", engine::Callback<int>::Keyed(&otherKey, [](int) {}));
  tree.ChangeRedpointCnt(Names::Chest, 1);
  // Chest was never inserted: binding, unbinding and changing each log one line.
  EXPECT_THAT(log.Lines(LogLevel::Info), ElementsAre("节点不存在, name: Root|Chest", "节点不存在, name: Root|Chest",
                                                     "节点不存在, name: Root|Chest"));
}

TEST_F(RedPointTreeTest, ACallbackThatDeletesItsOwnNodeEndsTheChangeSafely) {
  tree.InsertNode(Names::MainTask);
  int key = 0;
  // Task counts 2 during the change; two deletions bring it to 0 and remove it mid-walk.
  tree.SetCallBack(Names::Task, "", engine::Callback<int>::Keyed(&key, [this](int n) {
                     // Binding runs the callback at once with a count of 1, and that run must
                     // delete nothing. Only the change to 2 starts the deletions.
                     if (n != 2) return;
                     tree.DeleteNode("", Names::Task);
                     tree.DeleteNode("", Names::Task);
                   }));
  // Parents are told first, so Task's callback removes the branch before the walk gets down to
  // MainTask, the node the change was asked for.
  tree.ChangeRedpointCnt(Names::MainTask, 1);
  EXPECT_EQ(tree.SearchNode(Names::Task), nullptr);
  EXPECT_EQ(tree.GetRedpointCnt(Names::Root), 0);
}

TEST_F(RedPointTreeTest, ANumberedBadgeShowsTheCountAndHidesAtZero) {
  tree.InsertNode(Names::DayTask);
  // A new node starts at 1, so this brings it to 0 and still keeps it in the tree, unlike a
  // deletion.
  tree.ChangeRedpointCnt(Names::DayTask, -1);
  RedPointUI ui(&tree);
  Badge b = MakeBadge("DayTaskBadge");
  EXPECT_EQ(ui.SetUI(Names::DayTask, b.label), 0);
  EXPECT_FALSE(b.badge->activeSelf());
  EXPECT_EQ(b.label->shown, "0");

  // SetUI is not called again: the binding it made rewrites the text and switches the badge back
  // on.
  tree.ChangeRedpointCnt(Names::DayTask, 3);
  EXPECT_TRUE(b.badge->activeSelf());
  EXPECT_EQ(b.label->shown, "3");

  // A badge bound to a node that does not exist shows 0.
  Badge missing = MakeBadge("ChestBadge");
  EXPECT_EQ(ui.SetUI(Names::Chest, missing.label), 0);
  EXPECT_FALSE(missing.badge->activeSelf());
  // The label type has to be spelled out because it cannot be deduced from nullptr.
  EXPECT_EQ(ui.SetUI<Label>(Names::DayTask, nullptr), 3);  // no label: nothing to show
}

TEST_F(RedPointTreeTest, APlainDotHidesItsLabelAndFollowsTheCount) {
  tree.InsertNode(Names::OffGold);
  tree.ChangeRedpointCnt(Names::OffGold, -1);
  RedPointUI ui(&tree);
  Badge b = MakeBadge("OffGoldDot");
  engine::LogCapture log;
  EXPECT_EQ(ui.SetNormalUI(Names::OffGold, b.label), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Root|OffGold.redNum = 0"));
  // A dot switches off the label's own object as well as the badge. The text keeps its dash, so no
  // number was ever written, and that still holds once the count is 3.
  EXPECT_FALSE(b.label->gameObject().activeSelf());
  EXPECT_FALSE(b.badge->activeSelf());
  EXPECT_EQ(b.label->shown, "-");

  tree.ChangeRedpointCnt(Names::OffGold, 3);
  EXPECT_TRUE(b.badge->activeSelf());
  EXPECT_EQ(b.label->shown, "-");
}

TEST_F(RedPointTreeTest, ASceneChangeDropsTheBadgesButKeepsTheCounts) {
  t.WriteAsset("Scenes/Next.json", R"({ "objects": [] })");
  tree.InsertNode(Names::CheckIn);
  RedPointUI ui(&tree);
  Badge b = MakeBadge("CheckInBadge");
  engine::DontDestroyOnLoad(b.badge);  // the label survives; its binding must not
  ui.SetUI(Names::CheckIn, b.label);
  EXPECT_EQ(b.label->shown, "1");

  ASSERT_TRUE(t->world().LoadSceneNow("Next"));
  // The count goes from 1 to 5 while the label keeps its old 1. The empty callback list below
  // shows the binding was removed from the node, not merely skipped.
  tree.ChangeRedpointCnt(Names::CheckIn, 4);
  EXPECT_EQ(b.label->shown, "1");
  EXPECT_TRUE(tree.SearchNode(Names::CheckIn)->updateCb().Empty());
  EXPECT_EQ(tree.GetRedpointCnt(Names::CheckIn), 5);
  EXPECT_EQ(tree.GetRedpointCnt(Names::Root), 5);
}

TEST_F(RedPointTreeTest, ADestroyedLabelIsNoLongerTold) {
  tree.InsertNode(Names::Rotary);
  RedPointUI ui(&tree);
  Badge b = MakeBadge("RotaryBadge");
  ui.SetUI(Names::Rotary, b.label);
  // The label goes with its parent right here rather than at the end of the frame, so the next
  // change is the first to meet a bound label that is gone.
  engine::DestroyImmediate(b.badge);
  tree.ChangeRedpointCnt(Names::Rotary, 2);  // under the sanitizers: no use of the gone label
  EXPECT_EQ(tree.GetRedpointCnt(Names::Rotary), 3);
}

TEST(RedPointTreeAlone, WorksWithoutAnEngineAndOutlivesOne) {
  // Uses no fixture, so the tree exists before any engine does.
  RedPointTree tree;
  tree.InsertNode(RedPointTree::NodeNames::ModelA_Sub_1);
  EXPECT_EQ(tree.GetRedpointCnt(RedPointTree::NodeNames::ModelA), 1);
  {
    // The engine lives only inside this block. The node inserted while it ran is deleted after it
    // is gone, and its parent, left with nothing below, goes too.
    TestEngine t;
    tree.InsertNode(RedPointTree::NodeNames::ModelB_Sub_2);
  }
  tree.DeleteNode("", RedPointTree::NodeNames::ModelB_Sub_2);
  EXPECT_EQ(tree.SearchNode(RedPointTree::NodeNames::ModelB), nullptr);
}

}  // namespace
