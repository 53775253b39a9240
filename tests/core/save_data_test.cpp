/*
 * Checks values kept in the stored settings under a key, as numbers or as text, and a value that
 * notifies without being stored. The tests write through the value object, then look at the store
 * itself, or at a second object on the same key, so that a cached copy cannot hide a wrong store.
 * Where notification matters, callbacks append to a shared list and the test compares its order or
 * length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/save_data.h"
#include "support/test_engine.h"

using engine::Callback;
using engine::Settings;
using testing_support::TestEngine;

namespace {

// Both callback shapes append to one list, which makes their order visible. Callbacks hold its
// address, so it must be alive at each notifying write.
struct CallRecorder {
  std::vector<std::string> calls;
  void Plain() { calls.push_back("plain"); }
  void Value(int32_t v) { calls.push_back("value " + std::to_string(v)); }
};

}  // namespace

TEST(SaveData, MissingKeyReadsTheDefaultAndStoresIt) {
  TestEngine t;
  SaveData level("PlayerLevel", 1);
  EXPECT_EQ(level.Data(), 1);
  // The fallback is -1, so a 1 here can only come from the store.
  EXPECT_EQ(Settings::GetInt("PlayerLevel", -1), 1);
}

// A stored 0 is a value: spending the last stamina point or clearing a flag must stick.
TEST(SaveData, StoredZeroReadsBackAsZeroWhateverTheDefault) {
  struct Case {
    const char* key;
    int32_t defaultValue;
  };
  for (const Case c : {Case{"PlayerHp", 10}, Case{"IsNewPlayer", 1}, Case{"PlayerGold", 0}}) {
    TestEngine t;
    SaveData value(c.key, c.defaultValue);
    value.Data(0);
    EXPECT_EQ(SaveData(c.key, c.defaultValue).Data(), 0) << c.key;
    EXPECT_EQ(Settings::GetInt(c.key, -1), 0) << c.key;
  }
}

TEST(SaveData, EveryWriteNotifiesBothListsPlainFirst) {
  TestEngine t;
  CallRecorder r;
  SaveData gold("PlayerGold", 0);
  // Added first yet called second: the order between the lists is fixed, whatever the order of
  // adding.
  gold.DataChangeActionAdd(Callback<int32_t>::Bind(&r, &CallRecorder::Value));
  gold.DataChangeActionAdd(Callback<>::Bind(&r, &CallRecorder::Plain));
  gold.Data(5);
  gold.Data(5);  // the same value notifies again
  EXPECT_EQ(r.calls, (std::vector<std::string>{"plain", "value 5", "plain", "value 5"}));

  // A newly built callback with the same object and method is enough to remove the earlier one.
  gold.RemoveDataChangeAciton(Callback<>::Bind(&r, &CallRecorder::Plain));
  gold.Data(-20);
  EXPECT_EQ(r.calls.back(), "value -20");
  EXPECT_EQ(r.calls.size(), 5u);
}

TEST(SaveData, DeleteKeepsTheCacheAndTheNextReadRestoresTheDefault) {
  TestEngine t;
  SaveData level("PlayerLevel", 1);
  level.Data(7);
  level.DeleteData();
  EXPECT_FALSE(Settings::HasKey("PlayerLevel"));
  // Must come before the next Data(), which replaces the cached 7 with the default.
  EXPECT_EQ(level.ToString(), "PlayerLevel 7");
  EXPECT_EQ(level.Data(), 1);
  EXPECT_EQ(Settings::GetInt("PlayerLevel", -1), 1);

  int32_t exported = 0;
  EXPECT_EQ(level.ToDic(exported), "PlayerLevel");
  EXPECT_EQ(exported, 1);
}

TEST(SaveDataStr, DefaultsEmptyStringsAndAbsence) {
  TestEngine t;
  SaveDataStr bag("PlayerFoodBag", std::string());
  EXPECT_EQ(bag.Data(), std::optional<std::string>(""));
  EXPECT_EQ(Settings::GetString("PlayerFoodBag"), std::optional<std::string>(""));

  SaveDataStr noDefault("SomeText");
  EXPECT_EQ(noDefault.Data(), std::nullopt);
  EXPECT_FALSE(Settings::HasKey("SomeText"));  // an absent default is not written

  CallRecorder r;
  bag.DataChangeActionAdd(Callback<>::Bind(&r, &CallRecorder::Plain));
  bag.Data("3:5;");
  EXPECT_EQ(SaveDataStr("PlayerFoodBag", std::string()).Data(), std::optional<std::string>("3:5;"));
  EXPECT_EQ(r.calls.size(), 1u);
  bag.DeleteData();
  EXPECT_EQ(bag.Data(), std::optional<std::string>(""));
}

TEST(ActionData, WritesNotifyAndNothingIsStored) {
  TestEngine t;
  CallRecorder r;
  ActionData value;
  value.AddDataAction(Callback<>::Bind(&r, &CallRecorder::Plain));
  value.Data(3);
  EXPECT_EQ(value.Data(), 3);
  value.ClearDataAction();
  value.Data(4);
  EXPECT_EQ(r.calls.size(), 1u);
}
