/*
 * Exercises a list of callbacks that are called in the order they were added and removed by
 * identity, not by position. Every listener writes a line into one shared log, and the tests
 * compare that log after each raise. The first fixture needs no engine and covers matching, keys
 * and changes made during a raise. The second runs an engine, because its entries belong to
 * components that are destroyed between raises or in the middle of one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/action.h"
#include "probe.h"

namespace platform_test {
namespace {

using engine::Action;
using engine::Callback;
using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The list is shared by all tests in the process and survives from one to the next, which is why
// both fixtures clear it in their constructors.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

struct Listener {
  std::string name;
  void On(int v) { Calls().push_back(name + std::to_string(v)); }
  void Other(int v) { Calls().push_back(name + "-other" + std::to_string(v)); }
};

void FreeA(int v) { Calls().push_back("freeA" + std::to_string(v)); }
void FreeB(int v) { Calls().push_back("freeB" + std::to_string(v)); }

class ActionTest : public ::testing::Test {
 protected:
  ActionTest() { Calls().clear(); }
  // Clears the log before raising, so the copy returned holds just the calls of this one raise.
  std::vector<std::string> RaiseAndTake(Action<int>& action, int v) {
    Calls().clear();
    action.Raise(v);
    return Calls();
  }
  Listener a{"A"}, b{"B"};
};

TEST_F(ActionTest, RemoveTakesOutTheMostRecentMatchingEntry) {
  Action<int> action;
  action.Add(Callback<int>::Bind(&a, &Listener::On));
  action.Add(Callback<int>::Bind(&b, &Listener::On));
  action.Add(Callback<int>::Bind(&a, &Listener::On));
  // The list is A, B, A. Dropping the newest match leaves A, B; dropping the oldest would leave B,
  // A, which the expected order rules out.
  action.Remove(Callback<int>::Bind(&a, &Listener::On));
  EXPECT_THAT(RaiseAndTake(action, 1), ElementsAre("A1", "B1"));

  // Identity is target plus function: neither alone matches.
  action.Remove(Callback<int>::Bind(&a, &Listener::Other));
  // Has the same name and function as the first listener but another address, so a comparison by
  // content would wrongly remove an entry.
  Listener a2{"A"};
  action.Remove(Callback<int>::Bind(&a2, &Listener::On));
  EXPECT_EQ(action.Count(), 2u);

  action.Add(FreeA);
  action.Add(FreeB);
  action.Add(FreeA);
  action.Remove(FreeA);
  EXPECT_THAT(RaiseAndTake(action, 2), ElementsAre("A2", "B2", "freeA2", "freeB2"));
  action.Remove(FreeB);
  action.Remove(FreeB);  // no longer there: nothing happens
  action.Remove(Callback<int>::Bind(&b, &Listener::On));
  action.Remove(Callback<int>::Bind(&a, &Listener::On));
  // Both members and FreeB are out by now. The first FreeA entry is still there because the single
  // removal above took only the later one.
  EXPECT_THAT(RaiseAndTake(action, 3), ElementsAre("freeA3"));
  action.Clear();
  EXPECT_TRUE(action.Empty());
}

TEST_F(ActionTest, KeyedCallbacksAreRemovedByKey) {
  Action<int> action;
  int keyOne = 0, keyTwo = 0;
  action.Add(Callback<int>::Keyed(&keyOne, [](int v) { Calls().push_back("one" + std::to_string(v)); }));
  action.Add(Callback<int>::Keyed(&keyTwo, [](int v) { Calls().push_back("two" + std::to_string(v)); }));
  // One key may stand on several entries. As with bound members, a removal takes just the newest,
  // so "one again" goes before "one".
  action.Add(Callback<int>::Keyed(&keyOne, [](int v) { Calls().push_back("one again" + std::to_string(v)); }));
  // The function given with the key for removal does not matter.
  action.Remove(Callback<int>::Keyed(&keyOne, [](int) {}));
  EXPECT_THAT(RaiseAndTake(action, 1), ElementsAre("one1", "two1"));
  action.Remove(Callback<int>::Keyed(&keyOne, [](int) {}));
  EXPECT_THAT(RaiseAndTake(action, 2), ElementsAre("two2"));
  // A key never matches a bound member or a free function on the same address.
  action.Add(Callback<int>::Bind(&a, &Listener::On));
  // The key is the very address the bound member has as its target, yet the count stays at 2.
  action.Remove(Callback<int>::Keyed(&a, [](int) {}));
  EXPECT_EQ(action.Count(), 2u);
}

TEST_F(ActionTest, ARaiseCallsTheEntriesPresentWhenItStarted) {
  Action<int> action;
  int key = 0;
  // The first entry removes the second and adds a third while the raise is under way.
  action.Add(Callback<int>::Keyed(&key, [&](int v) {
    Calls().push_back("first" + std::to_string(v));
    action.Remove(Callback<int>::Bind(&b, &Listener::On));
    action.Add(Callback<int>::Bind(&a, &Listener::On));
  }));
  action.Add(Callback<int>::Bind(&b, &Listener::On));
  // The removed B is still called and the added A is not, because this raise works on the entries
  // it began with. The next raise calls that A once, and the further A it adds has to wait in
  // turn.
  EXPECT_THAT(RaiseAndTake(action, 1), ElementsAre("first1", "B1"));
  EXPECT_THAT(RaiseAndTake(action, 2), ElementsAre("first2", "A2"));

  // The sole entry removing itself.
  Action<int> single;
  single.Add(Callback<int>::Keyed(&key, [&](int v) {
    // The entry goes on to record its line after removing itself, so the function must stay alive
    // until it returns even though the list is already empty.
    single.Remove(Callback<int>::Keyed(&key, [](int) {}));
    Calls().push_back("once" + std::to_string(v));
  }));
  EXPECT_THAT(RaiseAndTake(single, 1), ElementsAre("once1"));
  EXPECT_THAT(RaiseAndTake(single, 2), IsEmpty());
}

class Subscriber : public engine::Component {
 public:
  void On(int v) { Calls().push_back(name() + std::to_string(v)); }
};

class ActionOwnerTest : public EngineTest {
 protected:
  ActionOwnerTest() { Calls().clear(); }
};

TEST_F(ActionOwnerTest, EntriesOfADestroyedComponentAreSkipped) {
  auto* gone = GameObject::Create("Gone")->AddComponent<Subscriber>();
  auto* stays = GameObject::Create("Stays")->AddComponent<Subscriber>();
  Action<int> action;
  action.Add(Callback<int>::Bind(gone, &Subscriber::On));
  // The last argument ties the entry to the component. The function never touches that component,
  // so only this tie can make the second raise pass it over.
  action.Add(Callback<int>::Keyed(
      gone, [](int v) { Calls().push_back("keyed" + std::to_string(v)); }, gone));
  action.Add(Callback<int>::Bind(stays, &Subscriber::On));

  engine::Destroy(gone);
  action.Raise(1);  // destruction takes effect at the end of the frame
  t->RunFrame();
  action.Raise(2);
  EXPECT_THAT(Calls(), ElementsAre("Gone1", "keyed1", "Stays1", "Stays2"));
  EXPECT_EQ(action.Count(), 3u) << "skipped entries stay until removed";
  // No owner is given here: the key alone finds the entry, even after its owner is gone.
  action.Remove(Callback<int>::Keyed(gone, [](int) {}));
  EXPECT_EQ(action.Count(), 2u);
}

TEST_F(ActionOwnerTest, ACallbackDestroyingTheNextListenerStillMissesItOnceGone) {
  GameObject* go = GameObject::Create("Next");
  auto* next = go->AddComponent<Subscriber>();
  Action<int> action;
  int key = 0;
  // Destroys at once, while the raise is running. Whether the owner is alive must therefore be
  // checked just before each call, not once at the start.
  action.Add(Callback<int>::Keyed(&key, [go](int) { engine::DestroyImmediate(go); }));
  action.Add(Callback<int>::Bind(next, &Subscriber::On));
  action.Raise(1);  // the snapshot still holds the entry; it must not call into the deleted component
  EXPECT_THAT(Calls(), IsEmpty());
}

}  // namespace
}  // namespace platform_test
