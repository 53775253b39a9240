/*
 * Checks the JSON text that lists and dictionaries are written as and read back from, the copier
 * that moves members between struct types, and what a component logs after it starts. The copier
 * tests share three small structs, whose Properties functions register members by name as writable
 * or read-only. Log output is collected by a LogCapture, which has to exist before the call under
 * test. The component test also needs a running TestEngine, since its lines appear only once
 * frames are run.
 */
#include "util/serialization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/test_engine.h"

namespace {

using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using StringDic = SerializeDictionary<std::string, std::string>;

TEST(SerializeList, ListsAreWrappedInATargetMember) {
  EXPECT_EQ(SerializeList::ListToJson(std::vector<std::string>{"a", "b"}), R"({"target":["a","b"]})");
  EXPECT_EQ(SerializeList::ListToJson(std::vector<int>{3, -1}), R"({"target":[3,-1]})");
  EXPECT_EQ(SerializeList::ListToJson(std::vector<int>{}), R"({"target":[]})");

  // One record with two named amounts. Each amount becomes a [name, number] pair inside "values",
  // so gold stays ahead of exp in the text and after reading it back.
  const std::vector<SerializableDictionary> records{{7, {{"gold", 10}, {"exp", 2}}}};
  const std::string text = SerializeList::ListToJson(records);
  EXPECT_EQ(text, R"({"target":[{"key":7,"values":[["gold",10],["exp",2]]}]})");
  const auto back = SerializeList::ListFromJson<SerializableDictionary>(text);
  // The ASSERT checks end the test here if the result is absent or has the wrong size, before the
  // lines below dereference it and index element 0.
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].key, 7);
  EXPECT_THAT((*back)[0].values, ElementsAre(Pair("gold", 10), Pair("exp", 2)));
}

TEST(SerializeDictionary, DictionariesAreWrittenAsKeysThenValuesInTheirOwnOrder) {
  EXPECT_EQ(StringDic::DicToJson({{"a", "b"}}), R"({"keys":["a"],"values":["b"]})");
  // The extra parentheses keep the commas in the template arguments and braces from being taken as
  // macro argument separators. Entries given as 2, 1 come out as 1, 2 because the default map
  // sorts its keys, and each value moves with its key.
  EXPECT_EQ((SerializeDictionary<int, float>::DicToJson({{2, 0.5f}, {1, 1.5f}})),
            R"({"keys":[1,2],"values":[1.5,0.5]})");
  // A map that keeps its insertion order is written in that order.
  nlohmann::ordered_map<std::string, int> inserted;
  // "z" goes in before "a", so a map that sorted its keys would produce the opposite order and
  // fail the check.
  inserted.emplace("z", 1);
  inserted.emplace("a", 2);
  EXPECT_EQ((SerializeDictionary<std::string, int, nlohmann::ordered_map<std::string, int>>::DicToJson(inserted)),
            R"({"keys":["z","a"],"values":[1,2]})");
}

TEST(SerializeDictionary, ReadingPairsKeysWithValuesAndIgnoresTheSurplus) {
  // The shorter list decides how many pairs are read: three keys with two values give two entries.
  // A missing list counts as empty.
  const struct {
    const char* text;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {R"({"keys":["a","b","c"],"values":["1","2"]})", {{"a", "1"}, {"b", "2"}}},
      {R"({"keys":["a"],"values":["1","2"]})", {{"a", "1"}}},
      {R"({"values":["1"]})", {}},
      {R"({})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto dic = StringDic::DicFromJson(c.text);
    // An empty dictionary is still a present result; an absent one is kept for input that is
    // refused.
    ASSERT_TRUE(dic.has_value());
    EXPECT_EQ(*dic, c.expected);
  }
}

TEST(SerializationHelpers, BadInputIsAnErrorLineAndAnAbsentResult) {
  // Each read is wrapped in a lambda so that calls with different result types fit one table, and
  // so that none runs before its LogCapture exists.
  const struct {
    const char* what;
    std::function<bool()> read;  // true when the result is absent
    const char* error;
  } cases[] = {
      {"repeated key", [] { return !StringDic::DicFromJson(R"({"keys":["a","a"],"values":["1","2"]})"); },
       R"(SerializeDictionary.DicFromJson: the key "a" appears more than once)"},
      {"not JSON", [] { return !StringDic::DicFromJson("{keys"); }, "SerializeDictionary.DicFromJson: not valid JSON"},
      {"not an object", [] { return !SerializeList::ListFromJson<int>("[1,2]"); },
       "SerializeList.ListFromJson: the text is not a JSON object"},
      {"target not a list", [] { return !SerializeList::ListFromJson<int>(R"({"target":3})"); },
       R"(SerializeList.ListFromJson: "target" is not a list)"},
      {"element of the wrong kind", [] { return !SerializeList::ListFromJson<int>(R"({"target":[1,"two"]})"); },
       R"(SerializeList.ListFromJson: element 1 of "target" has the wrong kind)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case means the single matcher below demands exactly one error line,
    // from this read alone.
    engine::LogCapture log;
    EXPECT_TRUE(c.read());
    EXPECT_THAT(log.Lines(LogLevel::Error), ElementsAre(HasSubstr(c.error)));
  }
}

// ---- property copier ---------------------------------------------------------------------------

struct Dish {
  int id = 0;
  std::string name;
  float price = 0;
  int stock = 0;
  // A read-only property can still be the source of a copy; it is only refused as the destination.
  // The tests use stock for both directions.
  static void Properties(PropertyList<Dish>& p) {
    p.Property("id", &Dish::id)
        .Property("name", &Dish::name)
        .Property("price", &Dish::price)
        .ReadOnly("stock", &Dish::stock);
  }
};

struct DishView {
  // The defaults differ from the values in the test's Dish, so a member that the copy missed would
  // show up as -1 or "?".
  int id = -1;
  std::string name = "?";
  int stock = -1;
  int serial = 99;  // read-only here: never written by a copy
  static void Properties(PropertyList<DishView>& p) {
    p.Property("id", &DishView::id)
        .Property("name", &DishView::name)
        .Property("stock", &DishView::stock)
        .ReadOnly("serial", &DishView::serial);
  }
};

struct Priced {
  // The price stays at -1 after a copy, because a float property is not converted to fit a double
  // one.
  double price = -1;  // a double where Dish has a float
  std::string label;  // Dish has no label
  std::string name;
  static void Properties(PropertyList<Priced>& p) {
    p.Property("price", &Priced::price).Property("label", &Priced::label).Property("name", &Priced::name);
  }
};

TEST(TransExp, CopiesEveryWritablePropertyByName) {
  const Dish dish{3, "番茄炒蛋", 12.5f, 8};
  const DishView view = TransExp<Dish, DishView>::Trans(dish);
  EXPECT_EQ(view.id, 3);
  EXPECT_EQ(view.name, "番茄炒蛋");
  EXPECT_EQ(view.stock, 8);
  EXPECT_EQ(view.serial, 99);
  // Copying a type to itself follows the same rules: price arrives, but stock keeps its default 0
  // instead of 8.
  const Dish same = TransExp<Dish, Dish>::Trans(dish);
  EXPECT_EQ(same.price, 12.5f);
  EXPECT_EQ(same.stock, 0);  // read-only on the way in
}

TEST(TransExp, APropertyThatCannotBeCopiedIsReportedOnceWhenThePairIsBuilt) {
  engine::LogCapture log;
  const Dish dish{1, "汤", 2.0f, 0};
  // Three copies through the same pair show that the problem list does not grow with use: it must
  // still hold two entries below. The matching name is copied each time despite the two properties
  // that cannot be.
  for (int i = 0; i < 3; ++i) {
    const Priced p = TransExp<Dish, Priced>::Trans(dish);
    EXPECT_EQ(p.name, "汤");
    EXPECT_EQ(p.price, -1);
    EXPECT_EQ(p.label, "");
  }
  const auto& problems = TransExp<Dish, Priced>::Problems();
  EXPECT_THAT(problems, ElementsAre(HasSubstr(R"(the property "price" has another type)"),
                                    HasSubstr(R"(no property "label" to copy from)")));
  // Logged when the pair was first used: here, unless an earlier run in this process built it.
  const auto errors = log.Lines(LogLevel::Error);
  // One line per problem is allowed, or none. Logging again on each of the three copies would give
  // more lines than the two in the list and fail here.
  EXPECT_TRUE(errors.empty() || errors == problems);
}

TEST(Serialization, TheComponentWritesItsFourLinesWhenItStarts) {
  testing_support::TestEngine t;
  // Created after the engine, so anything logged while the engine was being set up stays out of
  // the comparison.
  engine::LogCapture log;
  engine::GameObject::Create("Serialization")->AddComponent<Serialization>();
  // Adding the component must not log at Info level by itself; the lines are expected from the
  // frames run next.
  EXPECT_TRUE(log.Lines(LogLevel::Info).empty());
  t->RunFrames(2);
  std::string list, dic, keys, values;
  // Builds the expected text for entries 0 to 9. The separator is empty for the first entry only,
  // giving "listvalue_0","listvalue_1" and so on without a leading comma.
  for (int i = 0; i < 10; ++i) {
    const std::string sep = i == 0 ? "" : ",";
    const std::string n = std::to_string(i);
    list += sep + "\"listvalue_" + n + "\"";
    dic += sep + "\"key_" + n + "\":\"value_" + n + "\"";
    keys += sep + "\"key_" + n + "\"";
    values += sep + "\"value_" + n + "\"";
  }
  EXPECT_THAT(
      log.Lines(LogLevel::Info),
      ElementsAre("list to json: [" + list + "]", "list to json: {\"target\":[" + list + "]}",
                  "dic to json: {" + dic + "}", "dic to json: {\"keys\":[" + keys + "],\"values\":[" + values + "]}"));
}

}  // namespace
